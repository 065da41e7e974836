// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Captions of the threshold models, in enumeration order, for the model selection.
#include "model/testtypes.h"
#include <QStringList>

QString ModellCaption(TModell Model);
QStringList ModellCaptions();

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a user reads of a literature method: its name in the table and its definition for the
// tooltip, translated. The method keys ("Bsln+1.0", ...) stay the same in files and JSON.
#include <QString>

QString LiteratureMethodCaption(const QString &Method);
QString LiteratureMethodDefinition(const QString &Method);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One reader per metabolic cart's export, each filling a TCpetSource from the file's bytes.
// Each returns an empty text when it read the export, else the reason (file, row, column).
#include "devices/cpetsource.h"

#include <QByteArray>
#include <QString>

QString ReadVyntusExport(const QByteArray &Bytes, const QString &FileName, TCpetSource &Source);
QString ReadCortexExport(const QByteArray &Bytes, const QString &FileName, TCpetSource &Source);
QString ReadCosmedExport(const QByteArray &Bytes, const QString &FileName, TCpetSource &Source);
QString ReadZanExport(const QByteArray &Bytes, const QString &FileName, TCpetSource &Source);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The literature threshold methods in the output of tervalo-cli evaluate --methods.
#include <QJsonArray>
#include <QTextStream>

class TTest;

QJsonArray LiteratureMethodsJson(const TTest &Test);
void PrintLiteratureMethods(QTextStream &Out, const TTest &Test);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The literature threshold methods in the output of tervalo-cli evaluate --methods.
#include <QJsonArray>
#include <QJsonObject>
#include <QTextStream>

class TTest;
struct TLoadInterval;
struct TThresholdIntervals;

// "ci": [low, high] (null without an answer in any draw), "share" and "unstable".
void AddIntervalJson(QJsonObject &Object, const TLoadInterval &Interval);
QJsonArray LiteratureMethodsJson(const TTest &Test, const TThresholdIntervals &Intervals);
void PrintLiteratureMethods(QTextStream &Out, const TTest &Test, const TThresholdIntervals &Intervals);

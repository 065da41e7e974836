// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands of tervalo-cli, one file each; RunCliCommand dispatches to them. Each takes the
// arguments after the command name and returns the exit code.
#include <QStringList>

int RunImportCommand(const QStringList &Args);   // cli_import.cpp
int RunScoutCommand(const QStringList &Args);    // cli_scout.cpp
int RunEvaluateCommand(const QStringList &Args); // cli_evaluate.cpp
int RunEvaluateCompare(const QStringList &Args); // cli_compare.cpp: evaluate --compare
int RunReportCommand(const QStringList &Args);   // cli_report.cpp
int RunListCommand(const QStringList &Args);     // cli_list.cpp

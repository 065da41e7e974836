// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the built tervalo-cli in the current program folder (--home), as a user runs it.
#include <QByteArray>
#include <QJsonArray>
#include <QStringList>

struct TRun
{
    int ExitCode = -1; // -1 when it did not run or did not end normally
    QByteArray Out;
    QByteArray Err;
};

TRun runCli(const QStringList &Args);
// The JSON array a run printed; empty when the output is no JSON array.
QJsonArray jsonOf(const TRun &Run);

// SPDX-License-Identifier: GPL-3.0-or-later
#include "clirun.h"

#include "frame/folders.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>

// Puts --home and the current program folder before the caller's arguments; if the binary is
// missing, the run is never started, ExitCode stays -1 and Err names the path looked for.
TRun runCli(const QStringList &Args)
{
    TRun run;
    const QString cli = QStringLiteral(TERVALO_BIN_DIR "/tervalo-cli");
    if (!QFileInfo::exists(cli)) {
        run.Err = "tervalo-cli is not built: " + cli.toUtf8();
        return run;
    }
    QProcess process;
    process.start(cli, QStringList{QStringLiteral("--home"), ProgramFolder()} + Args);
    // A timeout or crash leaves ExitCode at -1, but the output read so far is still collected
    // below.
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        run.ExitCode = process.exitCode();
    run.Out = process.readAllStandardOutput();
    run.Err = process.readAllStandardError();
    return run;
}

// Any parse error gives an empty array, and so does valid JSON whose top level is an object,
// because array() of an object document is empty.
QJsonArray jsonOf(const TRun &Run)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(Run.Out, &error);
    return error.error == QJsonParseError::NoError ? doc.array() : QJsonArray();
}

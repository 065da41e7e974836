// SPDX-License-Identifier: GPL-3.0-or-later
// tervalo-cli: the batch front door over the core (evaluate, import, report, scout).
#include "app/cli/cli_commands.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <memory>
#include <unistd.h>

namespace {
// Without a desktop session there is no XDG_RUNTIME_DIR, and the GUI application warns on every
// call that it takes its own. The command line's output carries only its own messages: take
// that folder (private to the user, as the GUI application would make it) before it is asked.
void ProvideRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QString folder = QDir::tempPath() + QStringLiteral("/runtime-tervalo-") + QString::number(::getuid());
    if (!QDir().mkpath(folder))
        return;
    if (!QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
}
} // namespace

int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // The report draws its charts with the chart widgets, which need a GUI application; it
    // never shows a window, so it runs on the offscreen platform unless told otherwise.
    std::unique_ptr<QCoreApplication> app;
    if (CliCommandName(args) == QLatin1String("report")) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        ProvideRuntimeFolder();
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("Tervalo"));
    args = QCoreApplication::arguments();
    args.removeFirst();
    return RunCliCommand(args);
}

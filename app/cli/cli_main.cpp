// tervalo-cli: the batch front door over the core (evaluate, import, scout).
#include "app/cli/cli_commands.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tervalo"));
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return RunCliCommand(args);
}

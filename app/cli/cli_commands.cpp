// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cli/cli_commands.h"
#include "app/cli/cli_subcommands.h"

#include "frame/folders.h"
#include "frame/version.h"

#include <QTextStream>

namespace {
// Routes the command-line arguments to one of the subcommands in a table of name, one-line summary
// and entry function, after taking an optional leading "--home DIR" that sets the program folder.
// RunCliCommand handles "help", "--help" and "--version" itself. An empty or unknown command
// prints the usage to stderr and returns exit code 2. Any other command gets the remaining
// arguments, without its own name, passed to its entry function. CliCommandName skips "--home" the
// same way, so a caller can learn the command without running it.
struct TCliCommand
{
    const char *Name;
    const char *Summary;
    int (*Run)(const QStringList &Args);
};

// One line per command; each command lives in its own cli_<name>.cpp.
const TCliCommand Commands[] = {
    {"evaluate", "evaluate tests as the main window does; thresholds, zones, assessment (tables or JSON)",
     RunEvaluateCommand},
    {"list", "the tests of a data folder from their headers: athlete, date, sport, load unit, model, steps",
     RunListCommand},
    {"import", "attach heart-rate, analyser or CPET data to a test and save it", RunImportCommand},
    {"report", "write the report of a test, or the comparison report of several, as a PDF", RunReportCommand},
    {"scout", "read a Lactate Scout analyser or a stored .tst file, print or store its tests", RunScoutCommand},
    {nullptr, nullptr, nullptr},
};

// Pads each command name to ten characters so the summaries line up; the all-null end entry of the
// table is skipped by the Name check.
void printUsage(QTextStream &out)
{
    out << "Usage: tervalo-cli [--home DIR] COMMAND [OPTIONS]\n\nCommands:\n";
    for (const TCliCommand &c : Commands)
        if (c.Name)
            out << "  " << QString::fromLatin1(c.Name).leftJustified(10) << "  " << c.Summary << "\n";
    out << "  help        show this text\n"
           "  --version   show the program's version\n\n"
           "COMMAND --help shows the options of a command.\n";
}
} // namespace

int RunCliCommand(const QStringList &Args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = Args;
    // Only a "--home" followed by a value is taken; a lone "--home" stays in the list and is then
    // reported as an unknown command.
    if (args.size() >= 2 && args.first() == QLatin1String("--home")) {
        SetProgramFolder(args.at(1));
        args = args.mid(2);
    }
    if (args.isEmpty()) {
        printUsage(err);
        return 2;
    }
    if (args.first() == QLatin1String("help") || args.first() == QLatin1String("--help")) {
        printUsage(out);
        return 0;
    }
    if (args.first() == QLatin1String("--version")) {
        out << "tervalo-cli " << FileVersionText() << "\n";
        return 0;
    }
    // The range loop also visits the all-null end entry, so Name is tested before it is compared.
    for (const TCliCommand &c : Commands)
        if (c.Name && args.first() == QLatin1String(c.Name))
            return c.Run(args.mid(1));
    err << "tervalo-cli: unknown command \"" << args.first() << "\"\n";
    printUsage(err);
    return 2;
}

QString CliCommandName(const QStringList &Args)
{
    // Skips "--home" the same way RunCliCommand does; value() gives an empty string when nothing
    // follows, e.g. ["--home", "D"] gives index 2 and an empty name.
    const int at = Args.size() >= 2 && Args.first() == QLatin1String("--home") ? 2 : 0;
    return Args.value(at);
}

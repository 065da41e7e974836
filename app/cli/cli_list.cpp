// SPDX-License-Identifier: GPL-3.0-or-later
// tervalo-cli list: the tests of a data folder as the test selection shows them, from
// header-only reads. A file that cannot be read is listed with its reason.
#include "app/cli/cli_commands.h"
#include "app/cli/cli_subcommands.h"

#include "evaluation/modelcaption.h"
#include "frame/numbers.h"
#include "frame/options.h"
#include "frame/translate.h"
#include "model/testlisting.h"
#include "model/unitcaptions.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <cmath>

namespace {

// Lists the test files of one folder from header-only reads, as aligned text or as a JSON array,
// optionally narrowed to athletes whose name contains a given text. RunListCommand parses the
// arguments into a TListArgs. When no folder is given it uses the data folder of the loaded
// options, then hands the folder to ListTestFolder. Each entry is either readable, with header,
// load unit, model and step count, or unreadable with an error text, and both kinds are rendered
// by entryJson and printListing. The count of unreadable files is taken before the person filter,
// so filtering never turns a failing run into exit code 0.
QString usage()
{
    return QStringLiteral(
        "Usage: tervalo-cli list [DIR] [--json] [--person NAME]\n\n"
        "Lists the tests (.itf) of DIR, or of the data folder set in Setup.ini of the program\n"
        "folder (--home DIR before the command), reading only the head of each file: file,\n"
        "athlete, test date, sport, load unit, model and number of steps.\n\n"
        "  --json         a JSON array with one object per file: file, ok, error (when not ok),\n"
        "                 athlete, testDate (yyyy-mm-dd), sport, loadUnit, loadUnitText, model,\n"
        "                 modelText, steps\n"
        "  --person NAME  only the tests whose athlete name contains NAME (without regard to case)\n\n"
        "Exit codes: 0 every file listed, 1 a file or the folder could not be read, 2 bad arguments.\n");
}

// Filled by parseArgs; Person records that --person was given, and an empty Folder means the
// configured data folder is used.
struct TListArgs
{
    bool Json = false;
    bool Person = false;
    QString PersonName;
    QString Folder;
};

// Walks the arguments once and returns the first problem as text, or an empty string when all are
// accepted. A --person takes the next argument as its name, so "--person --json" takes "--json" as
// the name. Only arguments starting with "--" count as options; anything else, even a single-dash
// word, becomes the folder, and a second such word is rejected.
QString parseArgs(const QStringList &Args, TListArgs &A)
{
    for (int i = 0; i < Args.size(); ++i) {
        const QString &arg = Args.at(i);
        if (arg == QLatin1String("--json")) {
            A.Json = true;
        } else if (arg == QLatin1String("--person")) {
            if (++i >= Args.size() || Args.at(i).isEmpty())
                return QStringLiteral("--person needs a name");
            A.Person = true;
            A.PersonName = Args.at(i);
        } else if (arg.startsWith(QLatin1String("--"))) {
            return QStringLiteral("unknown option \"%1\"").arg(arg);
        } else if (!A.Folder.isEmpty()) {
            return QStringLiteral("only one folder can be listed");
        } else {
            A.Folder = arg;
        }
    }
    return QString();
}

QDate dateOf(double Day)
{
    // Day numbers count from 1899-12-30 and the fraction of a day is dropped by floor: 1.75 gives
    // 1899-12-31, while -0.5 floors to -1 and gives 1899-12-29.
    return QDate(1899, 12, 30).addDays(qint64(std::floor(Day)));
}

QJsonObject entryJson(const TTestListEntry &E)
{
    // An unreadable entry carries only file, ok and error; a readable one never has the error key.
    if (!E.Ok())
        return QJsonObject{{"file", E.FileName}, {"ok", false}, {"error", E.Error}};
    // Load unit and model are written both as their numeric value and as display text; file keeps
    // the path as listed, whereas the text table shows only the file name.
    return QJsonObject{{"file", E.FileName},
                       {"ok", true},
                       {"athlete", E.Header.Sportler},
                       {"testDate", dateOf(E.Header.Testdatum).toString(Qt::ISODate)},
                       {"sport", E.Header.Sportart},
                       {"loadUnit", int(E.LoadUnit)},
                       {"loadUnitText", UnitText(E.LoadUnit)},
                       {"model", int(E.Model)},
                       {"modelText", ModellCaption(E.Model)},
                       {"steps", E.StepCount}};
}

// Aligned columns under a header line; a row that could not be read shows its reason.
void printListing(QTextStream &Out, const TTestListing &Listing)
{
    std::vector<QStringList> rows;
    // The header is a full seven-cell row, so its translated captions count toward the column
    // widths like any data row.
    rows.push_back({Translate(QStringLiteral("Dateiname"), QStringLiteral("TestSelection_Filename")),
                    Translate(QStringLiteral("Person"), QStringLiteral("TestSelection_Person")),
                    Translate(QStringLiteral("Datum"), QStringLiteral("TestSelection_Date")),
                    Translate(QStringLiteral("Sportart"), QStringLiteral("CliList_Sport")),
                    Translate(QStringLiteral("Lasteinheit"), QStringLiteral("TestSelection_LoadUnit")),
                    Translate(QStringLiteral("Modell"), QStringLiteral("CliEvaluate_Model")),
                    Translate(QStringLiteral("Stufen"), QStringLiteral("CliEvaluate_Steps"))});
    for (const TTestListEntry &e : Listing.Entries) {
        const QString file = QFileInfo(e.FileName).fileName();
        if (e.Ok())
            rows.push_back({file, e.Header.Sportler, dateOf(e.Header.Testdatum).toString(QStringLiteral("dd.MM.yyyy")),
                            e.Header.Sportart, UnitText(e.LoadUnit), ModellCaption(e.Model),
                            QString::number(e.StepCount)});
        else
            rows.push_back({file, e.Error});
    }
    std::vector<int> widths(7, 0);
    // Only seven-cell rows set the widths, so a long error text never widens the Person column.
    for (const QStringList &row : rows)
        if (row.size() == 7)
            for (int c = 0; c < 7; ++c)
                widths[size_t(c)] = std::max(widths[size_t(c)], int(row.at(c).size()));
    for (const QStringList &row : rows) {
        QString line;
        for (int c = 0; c < row.size(); ++c)
            line += (c + 1 < row.size() ? row.at(c).leftJustified(widths[size_t(c)]) : row.at(c)) + QLatin1String("  ");
        Out << line.trimmed() << "\n";
    }
}

} // namespace

int RunListCommand(const QStringList &Args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    // --help anywhere in the arguments wins, even over an argument that would be rejected.
    if (Args.contains(QLatin1String("--help"))) {
        out << usage();
        return 0;
    }
    TListArgs a;
    const QString wrong = parseArgs(Args, a);
    if (!wrong.isEmpty()) {
        err << "tervalo-cli list: " << wrong << "\n\n" << usage();
        return 2;
    }
    SetDecimalSeparator(QLatin1Char(','));
    if (a.Folder.isEmpty()) {
        TOptions options;
        options.Load();
        a.Folder = options.Databasepath;
    }
    TTestListing listing = ListTestFolder(a.Folder);
    // A folder that cannot be read ends the command with exit code 1 before anything goes to
    // stdout.
    if (!listing.FolderError.isEmpty()) {
        err << "tervalo-cli list: " << listing.FolderError << "\n";
        return 1;
    }
    // Counted on the whole listing, because after FilterByPerson the unreadable files may no
    // longer be among the entries.
    const int failed = listing.FailedCount();
    if (a.Person)
        listing = FilterByPerson(listing, a.PersonName);
    if (a.Json) {
        QJsonArray entries;
        for (const TTestListEntry &e : listing.Entries)
            entries.append(entryJson(e));
        out << QJsonDocument(entries).toJson(QJsonDocument::Indented);
    } else {
        printListing(out, listing);
    }
    // A filter hides unreadable files from the list, not from the exit code.
    if (failed > 0 && a.Person)
        err << "tervalo-cli list: " << failed << " file(s) could not be read\n";
    // Any unreadable file, shown or filtered out, makes the exit code 1 even though the listing
    // was printed.
    return failed > 0 ? 1 : 0;
}

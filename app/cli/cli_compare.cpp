// SPDX-License-Identifier: GPL-3.0-or-later
// tervalo-cli evaluate --compare: loads several tests, evaluates each as the main window does
// and prints the comparison grid and how each person's values moved from test to test.
#include "app/cli/cli_subcommands.h"
#include "evaluation/comparison.h"
#include "evaluation/comparisontable.h"
#include "frame/numbers.h"
#include "frame/translate.h"
#include "model/test.h"
#include "model/unitcaptions.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Implements the comparison mode of the evaluate command. It parses the file list and the --json
// flag, loads every file into its own test and hands the loaded ones to EvaluateAndCompare. The
// result is printed as aligned text grids or as one JSON object. A file that fails to load is
// reported, on stderr or in the JSON "errors" array, and skipped; it sets the exit code to 1 while
// the other files are still compared. The JSON writer takes the names of the loaded files so that
// each row's TestIndex can be turned back into its file.
QString usage()
{
    return QStringLiteral("Usage: tervalo-cli evaluate --compare [--json] FILE.itf FILE.itf…\n\n"
                          "Loads the tests, evaluates each as the main window does and prints the comparison grid\n"
                          "(load and heart rate at 2, 4 and 6 mmol/l, IAS, IANS and the maximum; lactate too at IAS,\n"
                          "IANS and the maximum) and, for tests of the same person in the order of their test dates,\n"
                          "the change from each test to the next, absolute and in per cent of the earlier value.\n"
                          "Loads are compared only between tests in the same load unit. A test with two main steps or\n"
                          "fewer is listed with empty values.\n\n"
                          "  --json   an object with \"rows\" (one per test read), \"differences\" and \"errors\"\n"
                          "           (files that could not be read); values are numbers at full precision, null\n"
                          "           where there is none\n\n"
                          "Exit codes: 0 every file read, 1 a file could not be read, 2 bad arguments.\n");
}

// Turns a day count from 30 December 1899 into an ISO date, with floor dropping the time of day;
// for example 1.5 gives 1899-12-31 and -0.5 gives 1899-12-29.
QString isoDate(double Day)
{
    return QDate(1899, 12, 30).addDays(qint64(std::floor(Day))).toString(Qt::ISODate);
}

QJsonValue valueJson(const TComparisonValue &V)
{
    // A value without a result becomes null rather than an object of zeros.
    if (!V.Valid)
        return QJsonValue::Null;
    return QJsonObject{{"Last", V.Last}, {"HF", V.HF}, {"Lactat", V.Lactat}};
}

QJsonValue changeJson(const TComparisonChange &C)
{
    // The percent can be null on its own: when PercentValid is false the absolute change is still
    // written.
    if (!C.Valid)
        return QJsonValue::Null;
    return QJsonObject{{"absolute", C.Absolute},
                       {"percent", C.PercentValid ? QJsonValue(C.Percent) : QJsonValue(QJsonValue::Null)}};
}

QJsonObject comparisonJson(const TComparison &C, const QStringList &Files)
{
    QJsonArray rows;
    for (const TComparisonRow &row : C.Rows) {
        QJsonObject values;
        for (int c = 0; c < ComparisonColumnCount; ++c)
            values.insert(ComparisonColumnKey(TComparisonColumn(c)), valueJson(row.Values[size_t(c)]));
        // TestIndex is looked up in Files, which holds the names of the files that were read, in
        // load order; value() yields an empty string for an index outside the list.
        rows.append(QJsonObject{{"file", Files.value(row.TestIndex)},
                                {"name", row.Name},
                                {"person", row.Person},
                                {"date", isoDate(row.TestDate)},
                                {"loadUnit", int(row.LoadUnit)},
                                {"loadUnitText", UnitText(row.LoadUnit)},
                                {"color", row.Color},
                                {"evaluable", row.Evaluable},
                                {"values", values}});
    }
    QJsonArray differences;
    for (const TComparisonDelta &d : C.Deltas) {
        QJsonObject values;
        for (int c = 0; c < ComparisonColumnCount; ++c)
            values.insert(
                ComparisonColumnKey(TComparisonColumn(c)),
                QJsonObject{{"load", changeJson(d.Load[size_t(c)])}, {"hr", changeJson(d.HeartRate[size_t(c)])}});
        // A delta names its two rows by their index into Rows, and the file names are found
        // through those rows' TestIndex.
        differences.append(QJsonObject{{"fromRow", d.FromRow},
                                       {"toRow", d.ToRow},
                                       {"fromFile", Files.value(C.Rows[size_t(d.FromRow)].TestIndex)},
                                       {"toFile", Files.value(C.Rows[size_t(d.ToRow)].TestIndex)},
                                       {"person", d.Person},
                                       {"sameLoadUnit", d.SameLoadUnit},
                                       {"values", values}});
    }
    // The "errors" array is added by the caller, which knows which files failed.
    return QJsonObject{{"rows", rows}, {"differences", differences}};
}

// Aligned columns, as the evaluate command prints its grids.
void printTable(QTextStream &Out, const TGridTable &Table)
{
    // Each column is as wide as its longest text over all rows. Every cell is left-justified to
    // that width with two spaces after it, and trimmed() then drops the padding after the last
    // column.
    std::vector<int> widths(size_t(Table.Cols), 0);
    for (int c = 0; c < Table.Cols; ++c)
        for (int r = 0; r < Table.Rows; ++r)
            widths[size_t(c)] = std::max(widths[size_t(c)], int(Table.Text(c, r).size()));
    for (int r = 0; r < Table.Rows; ++r) {
        QString line;
        for (int c = 0; c < Table.Cols; ++c)
            line += Table.Text(c, r).leftJustified(widths[size_t(c)]) + QLatin1String("  ");
        Out << "  " << line.trimmed() << "\n";
    }
}

} // namespace

int RunEvaluateCompare(const QStringList &Args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (Args.contains(QLatin1String("--help"))) {
        out << usage();
        return 0;
    }
    bool json = false;
    QStringList files;
    for (const QString &arg : Args) {
        if (arg == QLatin1String("--compare"))
            continue;
        if (arg == QLatin1String("--json")) {
            json = true;
        } else if (arg.startsWith(QLatin1String("--"))) {
            err << "tervalo-cli evaluate --compare: unknown option \"" << arg << "\"\n\n" << usage();
            return 2;
        } else {
            files << arg;
        }
    }
    if (files.isEmpty()) {
        err << "tervalo-cli evaluate --compare: no test file given\n\n" << usage();
        return 2;
    }
    // Texts in the grids use "," as the decimal separator, as the main window does; the JSON
    // numbers are written as numbers.
    SetDecimalSeparator(QLatin1Char(','));

    // tests owns the loaded objects, and loaded holds raw pointers to them for EvaluateAndCompare.
    // The pointer is taken before the unique_ptr is moved, and the move leaves the heap object in
    // place, so the pointers stay valid while tests exists.
    std::vector<std::unique_ptr<TTest>> tests;
    std::vector<TTest *> loaded;
    QStringList loadedFiles;
    QJsonArray errors;
    int exitCode = 0;
    for (const QString &file : files) {
        auto test = std::make_unique<TTest>();
        test->SetFilename(file);
        QString error;
        // A failed file sets exit code 1 but does not end the loop; the remaining files are still
        // loaded and compared.
        if (!test->Load(false, nullptr, &error)) {
            exitCode = 1;
            if (json)
                errors.append(QJsonObject{{"file", file}, {"error", error}});
            else
                err << "tervalo-cli evaluate: " << error << "\n";
            continue;
        }
        loaded.push_back(test.get());
        loadedFiles << file;
        tests.push_back(std::move(test));
    }
    // Only the tests that loaded are compared.
    const TComparison comparison = EvaluateAndCompare(loaded);

    if (json) {
        QJsonObject result = comparisonJson(comparison, loadedFiles);
        result.insert("errors", errors);
        out << QJsonDocument(result).toJson(QJsonDocument::Indented);
        return exitCode;
    }
    out << Translate(QStringLiteral("Testvergleich"), QStringLiteral("CliEvaluate_Comparison")) << "\n";
    printTable(out, ComparisonTable(comparison));
    out << "\n"
        << Translate(QStringLiteral("Veränderungen von Test zu Test"), QStringLiteral("CliEvaluate_Changes")) << "\n";
    // Without any deltas, a note replaces the grid of changes.
    if (comparison.Deltas.empty())
        out << "  "
            << Translate(QStringLiteral("keine zwei Tests einer Person"), QStringLiteral("CliEvaluate_NoChanges"))
            << "\n";
    else
        printTable(out, ComparisonDeltaTable(comparison));
    return exitCode;
}

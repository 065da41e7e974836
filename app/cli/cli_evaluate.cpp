// SPDX-License-Identifier: GPL-3.0-or-later
// tervalo-cli evaluate: loads tests, evaluates each as the main window's refresh does and
// prints thresholds, training zones, assessment and VO2max, as tables or as JSON.
#include "app/cli/cli_subcommands.h"
#include "cli_methods.h"
#include "evaluation/assessment.h"
#include "evaluation/evaluate.h"
#include "evaluation/modelcaption.h"
#include "evaluation/resulttable.h"
#include "evaluation/uncertainty.h"
#include "evaluation/vo2max.h"
#include "evaluation/zonetable.h"
#include "frame/numbers.h"
#include "frame/options.h"
#include "frame/translate.h"
#include "model/test.h"
#include "model/trainingplan.h"
#include "model/unitcaptions.h"

#include "frame/timeunits.h"
#include <QDate>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Implements the evaluate command. It parses the options into an argument record, loads each test
// file, can override the threshold model, then evaluates the test. The curves, training zones,
// assessment bars and 95 % load intervals are collected into a TEvaluation. That record feeds
// either printEvaluation, which writes aligned text grids, or evaluationJson, which builds one
// JSON object per file; with --methods the literature methods are added from the same intervals.
// When Setup.ini exists it sets the heart-rate rounding and the analyser error used for the
// intervals. A --compare anywhere in the arguments hands everything to the comparison mode
// instead.
QString usage()
{
    QString models;
    // The model list is built from the captions, so the help shows every number --model accepts, 0
    // to ModellCount - 1.
    for (int m = 0; m < ModellCount; ++m)
        models += QStringLiteral("                %1 %2\n").arg(m).arg(ModellCaption(TModell(m)));
    return QStringLiteral(
               "Usage: tervalo-cli evaluate [--json] [--curves] [--methods] [--model N] [--plan FILE.tpr] FILE.itf…\n"
               "       tervalo-cli evaluate --compare [--json] FILE.itf FILE.itf…   (--compare --help)\n\n"
               "Loads each test, evaluates it as the main window does and prints the values at 2, 4 and\n"
               "6 mmol/l, IAS, IANS and the maximum, the training zones, the assessment and VO2max.\n\n"
               "  --json        a JSON array with one object per file: file, ok, error (when not ok),\n"
               "                model, loadUnit, hbEndIndex, steps, thresholds, zones, assessment,\n"
               "                vo2maxAbs, vo2maxRel; points carry every field of the record by name;\n"
               "                IAS, IANS and the 2, 4, 6 mmol/l points (and every method) carry\n"
               "                \"ci\": [low, high], the 95 % interval of the load under the analyser's\n"
               "                error, \"share\" of the draws with an answer and \"unstable\" (share < 0.8)\n"
               "  --curves      add the smoothed lactate and heart-rate curves as [seconds, value] pairs\n"
               "  --methods     add the threshold methods of the literature (LogLog, OBLA, Bsln+, Dmax,\n"
               "                LTP, LTratio) with their fit and R²; in JSON \"methods\": [{method, fit,\n"
               "                load, lactate, hr, r2, error}], null where a method has no answer\n"
               "  --model N     evaluate with threshold model N instead of the one stored in the test:\n"
               "%1"
               "  --plan FILE   training zones from this plan template (.tpr) instead of the test's plan\n\n"
               "Texts use the program's decimal separator (\",\"), as the desktop program shows them;\n"
               "JSON numbers are numbers at full precision. The heart-rate limits of zones are rounded\n"
               "as set in Setup.ini of the program folder (--home DIR before the command).\n"
               "Exit codes: 0 every file evaluated, 1 a file could not be read, 2 bad arguments.\n")
        .arg(models);
}

// Flags and values from the command line; an unset Model keeps the model stored in each test, and
// an empty Plan uses each test's own plan.
struct TEvaluateArgs
{
    bool Json = false;
    bool Curves = false;
    bool Methods = false;
    std::optional<TModell> Model;
    QString Plan;
    QStringList Files;
};

// Empty when the arguments are usable, else what is wrong with them.
QString parseArgs(const QStringList &Args, TEvaluateArgs &A)
{
    // Options may appear anywhere among the file names. Any argument not starting with "--" is
    // taken as a test file, and the first fault ends parsing with its message.
    for (int i = 0; i < Args.size(); ++i) {
        const QString &arg = Args.at(i);
        if (arg == QLatin1String("--json")) {
            A.Json = true;
        } else if (arg == QLatin1String("--curves")) {
            A.Curves = true;
        } else if (arg == QLatin1String("--methods")) {
            A.Methods = true;
        } else if (arg == QLatin1String("--model")) {
            bool ok = false;
            // value() yields an empty string when --model is the last argument, so toInt fails and
            // the same message is returned; "--model N" with N equal to ModellCount is refused as
            // well.
            const int model = Args.value(++i).toInt(&ok);
            if (!ok || model < 0 || model >= ModellCount)
                return QStringLiteral("--model needs a model number from 0 to %1").arg(ModellCount - 1);
            A.Model = TModell(model);
        } else if (arg == QLatin1String("--plan")) {
            // The index moves past the file name so the name is not read again as a test file.
            if (++i >= Args.size())
                return QStringLiteral("--plan needs a file name");
            A.Plan = Args.at(i);
        } else if (arg.startsWith(QLatin1String("--"))) {
            return QStringLiteral("unknown option \"%1\"").arg(arg);
        } else {
            A.Files << arg;
        }
    }
    if (A.Files.isEmpty())
        return QStringLiteral("no test file given");
    return QString();
}

QJsonObject pointJson(const TSchwelle &S)
{
    // Every field of the record goes out under its own name, so steps, thresholds and zone limits
    // share one JSON shape.
    return QJsonObject{{"Device", S.Device}, {"Zeit", S.Zeit}, {"Pause", S.Pause}, {"Last", S.Last}, {"HF", S.HF},
                       {"Lactat", S.Lactat}, {"VCO2", S.VCO2}, {"VO2", S.VO2},     {"BF", S.BF},     {"VE", S.VE},
                       {"RER", S.RER},       {"EE", S.EE},     {"O2HR", S.O2HR},   {"EQO2", S.EQO2}, {"VTex", S.VTex},
                       {"Last2", S.Last2},   {"PSys", S.PSys}, {"PDia", S.PDia},   {"CHO", S.CHO},   {"FAT", S.FAT},
                       {"Prot", S.Prot},     {"Borg", S.Borg}};
}

// Time curves hold days; a point is [seconds, value].
QJsonArray curveJson(const TCurve &Curve)
{
    QJsonArray points;
    for (const TPointD &p : Curve)
        points.append(QJsonArray{p.X * SecondsPerDay, p.Y});
    return points;
}

// Per-test results gathered once and used by both the JSON and the text output. Curves is not
// owned: it points into what EvaluateTest returned and stays null until it is set.
struct TEvaluation
{
    std::vector<TZoneTableColumn> Zones;
    std::vector<TAssessmentBar> Bars;
    const TTestCurves *Curves = nullptr;
    TThresholdIntervals Intervals;
};

// A threshold record with the 95 % interval of its load.
QJsonObject thresholdJson(const TSchwelle &S, const TLoadInterval &I)
{
    // AddIntervalJson puts the interval into the same object as the point's fields.
    QJsonObject o = pointJson(S);
    AddIntervalJson(o, I);
    return o;
}

QJsonObject evaluationJson(const QString &File, const TTest &Test, const TEvaluation &E, bool Curves)
{
    QJsonArray steps;
    for (int i = 0; i < Test.Steps().Count(); ++i)
        steps.append(pointJson(*Test.Steps().Items(i)));
    const TThresholdIntervals &ci = E.Intervals;
    // Only IAS, IANS and the 2, 4 and 6 mmol/l points carry an interval; AE, AT, RCP and the
    // minimum and maximum are plain records.
    const QJsonObject thresholds{{"IAS", thresholdJson(Test.IAS(), ci.IAS)},
                                 {"IANS", thresholdJson(Test.IANS(), ci.IANS)},
                                 {"AE", pointJson(Test.AE())},
                                 {"AT", pointJson(Test.AT())},
                                 {"RCP", pointJson(Test.RCP())},
                                 {"AerobeSchwelle", thresholdJson(Test.Result().AerobeSchwelle, ci.Lactate2)},
                                 {"AnaerobeSchwelle", thresholdJson(Test.Result().AnaerobeSchwelle, ci.Lactate4)},
                                 {"SechsLactat", thresholdJson(Test.Result().SechsLactat, ci.Lactate6)},
                                 {"MinWert", pointJson(Test.Result().MinWert)},
                                 {"MaxWert", pointJson(Test.Result().MaxWert)}};
    QJsonArray zones;
    for (const TZoneTableColumn &z : E.Zones)
        zones.append(QJsonObject{{"Name", z.Name},
                                 {"lower", pointJson(z.Lower)},
                                 {"upper", pointJson(z.Upper)},
                                 {"load", z.Load},
                                 {"lactate", z.Lactate},
                                 {"hr", z.HeartRate},
                                 {"energy", z.Energy},
                                 {"pace", z.Pace}});
    QJsonArray assessment;
    for (const TAssessmentBar &bar : E.Bars)
        assessment.append(QJsonObject{{"label", bar.Label}, {"value", bar.Value}});
    // vo2maxAbs and vo2maxRel hold the texts VO2max returns, not numbers.
    QJsonObject result{{"file", File},
                       {"ok", true},
                       {"model", int(Test.Model())},
                       {"loadUnit", int(Test.LoadUnit())},
                       {"hbEndIndex", Test.HBEndIndex()},
                       {"steps", steps},
                       {"thresholds", thresholds},
                       {"zones", zones},
                       {"assessment", assessment},
                       {"vo2maxAbs", VO2max(Test, false)},
                       {"vo2maxRel", VO2max(Test, true)}};
    // E.Curves is dereferenced only when --curves is given, so it must be set by then.
    if (Curves)
        result.insert("curves",
                      QJsonObject{{"lactate", curveJson(E.Curves->Lactate)}, {"hr", curveJson(E.Curves->HeartRate)}});
    return result;
}

// A grid as aligned columns, the way the main window lays it out.
void printTable(QTextStream &Out, const TGridTable &Table)
{
    // Column widths are the longest text in each column. The first column is left-justified and
    // the others right-justified, so numbers line up on their right edge. Example: with widths 5
    // and 3, the cells "IAS" and "12" give "IAS  ", two spaces, " 12" and two spaces; chopping the
    // trailing blanks leaves "IAS     12".
    std::vector<int> widths(size_t(Table.Cols), 0);
    for (int c = 0; c < Table.Cols; ++c)
        for (int r = 0; r < Table.Rows; ++r)
            widths[size_t(c)] = std::max(widths[size_t(c)], int(Table.Text(c, r).size()));
    for (int r = 0; r < Table.Rows; ++r) {
        QString line;
        for (int c = 0; c < Table.Cols; ++c)
            line += (c == 0 ? Table.Text(c, r).leftJustified(widths[0])
                            : Table.Text(c, r).rightJustified(widths[size_t(c)])) +
                    QLatin1String("  ");
        // Only trailing blanks are removed, so a first cell that starts with blanks keeps them.
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        Out << "  " << line << "\n";
    }
}

// Counts days from 30 December 1899 and shows the date as dd.MM.yyyy, with floor dropping the time
// of day; e.g. 2.75 gives 01.01.1900.
QString dateText(double Day)
{
    return QDate(1899, 12, 30).addDays(qint64(std::floor(Day))).toString(QStringLiteral("dd.MM.yyyy"));
}

void printEvaluation(QTextStream &Out, const QString &File, TTest &Test, const TTrainingPlan &Plan, int HRRound,
                     const TEvaluation &E, bool Curves)
{
    Out << "== " << File << " ==\n";
    Out << Test.Header().Sportler << ", " << dateText(Test.Header().Testdatum) << "\n";
    Out << Translate(QStringLiteral("Modell"), QStringLiteral("CliEvaluate_Model")) << ": "
        << ModellCaption(Test.Model()) << "   "
        << Translate(QStringLiteral("Belastung"), QStringLiteral("CliEvaluate_LoadUnit")) << ": "
        << UnitText(Test.LoadUnit()) << "   "
        << Translate(QStringLiteral("Stufen"), QStringLiteral("CliEvaluate_Steps")) << ": " << Test.Steps().Count()
        << " (" << Translate(QStringLiteral("Ende der Belastung"), QStringLiteral("CliEvaluate_HBEnd")) << ": "
        << Test.HBEndIndex() << ")\n";
    // A test that cannot be evaluated gets a note, but the threshold and zone grids are still
    // printed below it.
    if (!TestIsEvaluable(Test))
        Out << Translate(QStringLiteral("Weniger als drei Belastungsstufen: keine Schwellen."),
                         QStringLiteral("CliEvaluate_NotEvaluable"))
            << "\n";
    Out << "\n" << Translate(QStringLiteral("Schwellenwerte"), QStringLiteral("CliEvaluate_Thresholds")) << "\n";
    printTable(Out, ResultTable(&Test));
    Out << "\n" << Translate(QStringLiteral("Trainingsbereiche"), QStringLiteral("CliEvaluate_Zones"));
    if (!Plan.Name().isEmpty())
        Out << " (" << Plan.Name() << ")";
    Out << "\n";
    // An empty zone list prints a dash instead of an empty grid.
    if (E.Zones.empty())
        Out << "  -\n";
    else
        printTable(Out, ZoneTable(&Test, Plan, HRRound));
    if (!E.Bars.empty()) {
        Out << "\n" << Translate(QStringLiteral("Leistungsbewertung"), QStringLiteral("Assesschart_Title")) << "\n";
        // Line breaks in a label are replaced by spaces so that each bar takes one line; values
        // show one decimal.
        for (const TAssessmentBar &bar : E.Bars)
            Out << "  " << QString(bar.Label).replace(QLatin1Char('\n'), QLatin1Char(' ')) << ": "
                << FloatToStrFixed(bar.Value, 1) << " %\n";
    }
    // The relative VO2max is printed only when the absolute one has a text.
    const QString abs = VO2max(Test, false);
    if (!abs.isEmpty())
        Out << "\n" << abs << "\n" << VO2max(Test, true) << "\n";
    if (Curves) {
        // One loop prints both curves. The unit is chosen by comparing the pointer with the
        // lactate curve, and X, held in days, is printed in seconds with one decimal.
        for (const auto &[name, curve] : {std::pair{QStringLiteral("Laktatkurve"), &E.Curves->Lactate},
                                          std::pair{QStringLiteral("Herzfrequenzkurve"), &E.Curves->HeartRate}}) {
            Out << "\n" << name << " (s, " << (curve == &E.Curves->Lactate ? "mmol/l" : "1/min") << ")\n";
            for (const TPointD &p : *curve)
                Out << "  " << FloatToStrFixed(p.X * SecondsPerDay, 1) << "  " << FloatToStrFixed(p.Y, 2) << "\n";
        }
    }
    Out << "\n";
}

} // namespace

int RunEvaluateCommand(const QStringList &Args)
{
    // This check runs before --help, so "evaluate --compare --help" shows the comparison usage.
    if (Args.contains(QLatin1String("--compare")))
        return RunEvaluateCompare(Args);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (Args.contains(QLatin1String("--help"))) {
        out << usage();
        return 0;
    }
    TEvaluateArgs a;
    const QString wrong = parseArgs(Args, a);
    if (!wrong.isEmpty()) {
        err << "tervalo-cli evaluate: " << wrong << "\n\n" << usage();
        return 2;
    }
    // As the main window: numbers in texts with ",".
    SetDecimalSeparator(QLatin1Char(','));
    // Without Setup.ini, hrRound stays 1 and the analyser error keeps the defaults of
    // TMeasurementError.
    int hrRound = 1;
    TMeasurementError analyser;
    if (QFileInfo::exists(TOptions::FileName())) {
        TOptions options;
        options.Load();
        hrRound = options.RoundTBHRValue;
        analyser.LactateAbsolute = options.LactateErrorAbs;
        // The setting is stored as a percentage and is divided by 100 here.
        analyser.LactateRelative = options.LactateErrorPercent / 100;
    }
    TTrainingPlan templatePlan;
    if (!a.Plan.isEmpty()) {
        QString error;
        // A missing or damaged plan is a file that could not be read, not an empty plan.
        if (!templatePlan.Load(a.Plan, &error)) {
            err << "tervalo-cli evaluate: "
                << (error.isEmpty() ? QStringLiteral("%1 cannot be read").arg(a.Plan) : error) << "\n";
            // A plan that cannot be read stops the command with code 1 before any test is loaded.
            return 1;
        }
    }

    int exitCode = 0;
    QJsonArray results;
    for (const QString &file : a.Files) {
        TTest test;
        test.SetFilename(file);
        QString error;
        // A file that cannot be loaded sets exit code 1 and is skipped; in JSON it still gets an
        // entry, with ok false and the error.
        if (!test.Load(false, nullptr, &error)) {
            exitCode = 1;
            if (a.Json)
                results.append(QJsonObject{{"file", file}, {"ok", false}, {"error", error}});
            else
                err << "tervalo-cli evaluate: " << error << "\n";
            continue;
        }
        // The override is set before EvaluateTest, so the evaluation and everything read from the
        // test afterwards use the chosen model.
        if (a.Model)
            test.SetModel(*a.Model);
        // A --plan template applies to every test; without one, each test uses its own plan.
        const TTrainingPlan &plan = a.Plan.isEmpty() ? test.TrainingPlan() : templatePlan;
        TEvaluation e;
        e.Curves = &EvaluateTest(test).Curves;
        e.Zones = ZoneTableValues(test, plan, hrRound);
        e.Bars = AssessmentBars(test);
        // The intervals use the analyser error from Setup.ini and serve both the threshold JSON
        // and the literature methods.
        CalcThresholdIntervals(test, e.Intervals, analyser);
        if (a.Json) {
            QJsonObject result = evaluationJson(file, test, e, a.Curves);
            if (a.Methods)
                result.insert("methods", LiteratureMethodsJson(test, e.Intervals));
            results.append(result);
        } else {
            printEvaluation(out, file, test, plan, hrRound, e, a.Curves);
            if (a.Methods)
                PrintLiteratureMethods(out, test, e.Intervals);
        }
    }
    // JSON results are collected over all files and written as one array at the end, so the output
    // stays a single document when some files fail.
    if (a.Json)
        out << QJsonDocument(results).toJson(QJsonDocument::Indented);
    return exitCode;
}

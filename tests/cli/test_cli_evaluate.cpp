// SPDX-License-Identifier: GPL-3.0-or-later
// tervalo-cli evaluate, run as a user runs it, on the example tests shipped in Data/.
#include "clirun.h"
#include "testhome.h"

#include "evaluation/evaluate.h"
#include "evaluation/uncertainty.h"
#include "evaluation/vo2max.h"
#include "evaluation/zonetable.h"
#include "frame/folders.h"
#include "frame/inputfile.h"
#include "frame/numbers.h"
#include "frame/version.h"
#include "model/test.h"
#include "model/trainingplan.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>
#include <sys/stat.h>

namespace {

// Gives every .itf file in the data folder as a full path, sorted by name; the slots pick files by
// index, so this order decides which example each slot uses.
QStringList shippedTests()
{
    QStringList files;
    // The folder text and the file name are joined with no separator added.
    for (const QString &name : QDir(DataFolder()).entryList({QStringLiteral("*.itf")}, QDir::Files, QDir::Name))
        files << DataFolder() + name;
    return files;
}

// The test evaluated in this process, as the main window would.
void evaluateHere(TTest &Test, const QString &File, int Model = -1)
{
    // Loads the file and evaluates it in this process, giving the reference values the
    // command-line output must equal.
    Test.SetFilename(File);
    QVERIFY(Test.Load(false));
    // -1 keeps the model stored in the file; any other value replaces it before the evaluation.
    if (Model >= 0)
        Test.SetModel(TModell(Model));
    EvaluateTest(Test);
}

// Compares the eight threshold fields with exact equality, with no tolerance, so the command-line
// numbers must match the in-process ones to the last bit.
void comparePoint(const QJsonObject &Json, const TSchwelle &Point, const char *What)
{
    const std::pair<const char *, double> fields[] = {{"Zeit", Point.Zeit},
                                                      {"Last", Point.Last},
                                                      {"HF", Point.HF},
                                                      {"Lactat", Point.Lactat},
                                                      {"VO2", Point.VO2},
                                                      {"Borg", double(Point.Borg)},
                                                      {"Device", double(Point.Device)},
                                                      {"Prot", Point.Prot}};
    // A failing check prints both values with 17 significant digits, so even a last-bit difference
    // shows up.
    for (const auto &[name, value] : fields)
        QVERIFY2(Json.value(QLatin1String(name)).toDouble() == value,
                 qPrintable(QStringLiteral("%1.%2: %3 vs %4")
                                .arg(What, name)
                                .arg(Json.value(QLatin1String(name)).toDouble(), 0, 'g', 17)
                                .arg(value, 0, 'g', 17)));
    // The thresholds with an interval carry "ci", "share" and "unstable" besides the record.
    QCOMPARE(Json.size() - (Json.contains(QLatin1String("ci")) ? 3 : 0), 22);
}

} // namespace

// Each slot runs the real command-line binary through runCli and checks its output against the
// same evaluation done in this process.
class TestCliEvaluate : public QObject
{
    Q_OBJECT

private slots:
    // A comma separator here makes the texts built in this process (zone strings, VO2max,
    // fixed-point loads) carry a comma; the command-line texts are compared against those.
    void initTestCase() { SetDecimalSeparator(QLatin1Char(',')); }

    // Every shipped example evaluates, with the numbers the main window's evaluation gives.
    void jsonOfTheShippedExamples()
    {
        TTestHome home;
        const QStringList files = shippedTests();
        // Four shipped examples are expected; adding or removing one changes this count, and the
        // value(0..2) picks in the other slots shift with the sorted order.
        QCOMPARE(files.size(), 4);
        // All the files are evaluated in a single run.
        const TRun run = runCli(QStringList{QStringLiteral("evaluate"), QStringLiteral("--json")} + files);
        QVERIFY2(run.ExitCode == 0, run.Err.constData());
        const QJsonArray results = jsonOf(run);
        // One result per file; the loop below checks that they come back in argument order.
        QCOMPARE(results.size(), files.size());
        QSet<int> units;
        for (int i = 0; i < files.size(); ++i) {
            const QJsonObject o = results.at(i).toObject();
            QCOMPARE(o.value("file").toString(), files.at(i));
            QVERIFY(o.value("ok").toBool());
            // A successful result has no error key, and curves only appear when --curves is given
            // (see curvesModelAndPlanOverrides).
            QVERIFY(!o.contains("error"));
            QVERIFY(!o.contains("curves"));
            TTest test;
            evaluateHere(test, files.at(i));
            QCOMPARE(o.value("model").toInt(), int(test.Model()));
            QCOMPARE(o.value("loadUnit").toInt(), int(test.LoadUnit()));
            QCOMPARE(o.value("hbEndIndex").toInt(), test.HBEndIndex());
            units << int(test.LoadUnit());
            const QJsonArray steps = o.value("steps").toArray();
            QCOMPARE(steps.size(), test.Steps().Count());
            // The JSON steps array and the step list share indexes, so entry 1 is compared with
            // Items(1).
            comparePoint(steps.at(1).toObject(), *test.Steps().Items(1), "step 1");
            const QJsonObject t = o.value("thresholds").toObject();
            // Exactly ten threshold entries, no more and no fewer.
            QCOMPARE(t.size(), 10);
            comparePoint(t.value("IANS").toObject(), test.IANS(), "IANS");
            comparePoint(t.value("IAS").toObject(), test.IAS(), "IAS");
            comparePoint(t.value("AnaerobeSchwelle").toObject(), test.Result().AnaerobeSchwelle, "4 mmol/l");
            comparePoint(t.value("MaxWert").toObject(), test.Result().MaxWert, "MaxWert");
            // A non-zero IANS load keeps the comparisons above from passing on records that are
            // empty on both sides.
            QVERIFY(test.IANS().Last > 0);
            // The interval of each model threshold, from the same draws as the core's.
            TThresholdIntervals intervals;
            // Computes the intervals in this process, so the ci values can be compared exactly.
            QVERIFY(CalcThresholdIntervals(test, intervals));
            // Maps the five JSON names to their interval fields; the names in the JSON differ from
            // the field names for the three fixed-lactate thresholds.
            for (const auto &[name, interval] :
                 {std::pair{"IANS", intervals.IANS}, std::pair{"IAS", intervals.IAS},
                  std::pair{"AerobeSchwelle", intervals.Lactate2}, std::pair{"AnaerobeSchwelle", intervals.Lactate4},
                  std::pair{"SechsLactat", intervals.Lactate6}}) {
                const QJsonObject point = t.value(QLatin1String(name)).toObject();
                const QJsonArray ci = point.value("ci").toArray();
                // ci is present as a [low, high] pair exactly when the interval is valid.
                QVERIFY2(interval.Valid() == (ci.size() == 2), name);
                if (interval.Valid()) {
                    QCOMPARE(ci.at(0).toDouble(), interval.Low);
                    QCOMPARE(ci.at(1).toDouble(), interval.High);
                }
                // share and unstable are compared for every model threshold, even when it has no
                // valid interval.
                QCOMPARE(point.value("share").toDouble(), interval.Share);
                QCOMPARE(point.value("unstable").toBool(), interval.Unstable());
            }
            // MaxWert has no interval, so comparePoint's count of 22 fields applies to it with no
            // extra keys.
            QVERIFY(!t.value("MaxWert").toObject().contains("ci"));

            const std::vector<TZoneTableColumn> zones = ZoneTableValues(test, test.TrainingPlan(), 1);
            const QJsonArray z = o.value("zones").toArray();
            QCOMPARE(z.size(), int(zones.size()));
            // Guards against an empty zone table, which would let the loop check nothing.
            QVERIFY(!zones.empty());
            for (int k = 0; k < z.size(); ++k) {
                const QJsonObject zone = z.at(k).toObject();
                QCOMPARE(zone.value("Name").toString(), zones[size_t(k)].Name);
                QCOMPARE(zone.value("load").toString(), zones[size_t(k)].Load);
                QCOMPARE(zone.value("lactate").toString(), zones[size_t(k)].Lactate);
                QCOMPARE(zone.value("hr").toString(), zones[size_t(k)].HeartRate);
                QCOMPARE(zone.value("energy").toString(), zones[size_t(k)].Energy);
                QCOMPARE(zone.value("pace").toString(), zones[size_t(k)].Pace);
                comparePoint(zone.value("upper").toObject(), zones[size_t(k)].Upper, "zone upper");
            }
            // The separator set in initTestCase has to show in the command-line text of the first
            // zone's lactate.
            QVERIFY(z.at(0).toObject().value("lactate").toString().contains(QLatin1Char(',')));
            QCOMPARE(o.value("vo2maxAbs").toString(), VO2max(test, false));
            QCOMPARE(o.value("vo2maxRel").toString(), VO2max(test, true));
            QVERIFY(!o.value("assessment").toArray().isEmpty());
        }
        // Cycling in watts, treadmill in km/h and in mph.
        QCOMPARE(units, (QSet<int>{mgu_ActWatt, mgu_Actkmh, mgu_mph}));
    }

    void curvesModelAndPlanOverrides()
    {
        TTestHome home;
        // Evaluates the second shipped example with the model and the plan both overridden on the
        // command line.
        const QString file = shippedTests().value(1);
        const QString plan = TrainingPlansFolder() + QStringLiteral("DEU/Laufen 5 Zonen Herzfrequenz.tpr");
        const TRun run = runCli({QStringLiteral("evaluate"), QStringLiteral("--json"), QStringLiteral("--curves"),
                                 QStringLiteral("--model"), QStringLiteral("2"), QStringLiteral("--plan"), plan, file});
        QVERIFY2(run.ExitCode == 0, run.Err.constData());
        const QJsonObject o = jsonOf(run).at(0).toObject();
        QCOMPARE(o.value("model").toInt(), 2);
        TTest test;
        // The reference is evaluated with the same model 2, so the IANS from the command line has
        // to equal this value.
        evaluateHere(test, file, 2);
        comparePoint(o.value("thresholds").toObject().value("IANS").toObject(), test.IANS(), "IANS with model 2");
        TTest stored;
        evaluateHere(stored, file);
        // The file's own model differs and gives a different IANS load, so output that ignored
        // --model would fail the comparison above.
        QVERIFY(stored.Model() != tm_mader);
        QVERIFY(stored.IANS().Last != test.IANS().Last);

        TTrainingPlan template_;
        // The plan is loaded here; zone count and first zone name must come from it, which shows
        // --plan replaced the test's own plan.
        QVERIFY(template_.Load(plan));
        const QJsonArray zones = o.value("zones").toArray();
        QCOMPARE(zones.size(), template_.CountTB());
        QCOMPARE(zones.at(0).toObject().value("Name").toString(), template_.ZoneAt(0)->Name);

        const QJsonObject curves = o.value("curves").toObject();
        const QJsonArray lactate = curves.value("lactate").toArray();
        QCOMPARE(lactate.size(), int(test.Result().Curves.Lactate.size()));
        // More than ten points, so the ordering check below is not met by a near-empty curve.
        QVERIFY(lactate.size() > 10);
        // Starts at -1, so the first x only has to exceed -1, and each later x has to rise
        // strictly.
        double last = -1;
        for (const QJsonValue &p : lactate) {
            const QJsonArray point = p.toArray();
            QCOMPARE(point.size(), 2);
            QVERIFY(point.at(0).toDouble() > last);
            last = point.at(0).toDouble();
        }
        // The last point's Y equals the in-process curve's last value.
        QCOMPARE(lactate.last().toArray().at(1).toDouble(), test.Result().Curves.Lactate.back().Y);
        QCOMPARE(curves.value("hr").toArray().size(), int(test.Result().Curves.HeartRate.size()));
    }

    void tablesForPeople()
    {
        TTestHome home;
        // Without --json the output is text tables; their content is checked against the third
        // example's own evaluation.
        const QString file = shippedTests().value(2);
        const TRun run = runCli({QStringLiteral("evaluate"), file});
        QVERIFY2(run.ExitCode == 0, run.Err.constData());
        const QString text = QString::fromUtf8(run.Out);
        TTest test;
        evaluateHere(test, file);
        QVERIFY(text.contains(test.Header().Sportler));
        QVERIFY(text.contains(QLatin1String("Schwellenwerte")));
        QVERIFY(text.contains(QLatin1String("Trainingsbereiche")));
        // The IANS load in the watt format of the result grid, the VO2max texts as shown.
        QVERIFY2(text.contains(VO2max(test, false)), qPrintable(text));
        QVERIFY(text.contains(VO2max(test, true)));
        // The first zone's load text has to appear exactly as the zone table formats it.
        QVERIFY(text.contains(ZoneTableValues(test, test.TrainingPlan(), 1).front().Load));
    }

    void unreadableFileIsReportedAndTheOthersEvaluated()
    {
        TTestHome home;
        // Written under the home folder, so it never touches the shipped data.
        const QString bad = home.File(QStringLiteral("Data/beschädigt.itf"));
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // HRValue0 holds a value that is not a number; the error is expected to quote the key
        // together with the bad value.
        file.write("\xEF\xBB\xBF[Header]\r\nAthlete_Name=X\r\n[Main values]\r\nCount=1\r\nHRValue0=1a0\r\n");
        file.close();
        const QString good = shippedTests().value(0);
        // A damaged file, a good file and a missing file in one run: exit code 1, yet all three
        // are reported in order and the good one still evaluates.
        const TRun run = runCli({QStringLiteral("evaluate"), QStringLiteral("--json"), bad, good,
                                 home.File(QStringLiteral("nowhere.itf"))});
        QCOMPARE(run.ExitCode, 1);
        const QJsonArray results = jsonOf(run);
        QCOMPARE(results.size(), 3);
        const QJsonObject first = results.at(0).toObject();
        QCOMPARE(first.value("ok").toBool(), false);
        QVERIFY2(first.value("error").toString().contains(QLatin1String("HRValue0=\"1a0\"")),
                 qPrintable(first.value("error").toString()));
        QVERIFY(results.at(1).toObject().value("ok").toBool());
        QVERIFY(results.at(2).toObject().value("error").toString().contains(QLatin1String("nowhere.itf")));

        // In text mode the same failure goes to stderr, again with exit code 1.
        const TRun plain = runCli({QStringLiteral("evaluate"), bad});
        QCOMPARE(plain.ExitCode, 1);
        QVERIFY(QString::fromUtf8(plain.Err).contains(QLatin1String("HRValue0")));
    }

    // An argument starting with @ names a file in the home folder and # stands for the first
    // shipped test; the test body resolves both.
    void inputThatIsNoTestOrPlanIsRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("device as test") << QStringList{QStringLiteral("/dev/zero")} << "/dev/zero";
        QTest::newRow("pipe as test") << QStringList{QStringLiteral("@pipe")} << "keine gewöhnliche Datei";
        QTest::newRow("folder as test") << QStringList{QStringLiteral("@")} << "keine gewöhnliche Datei";
        QTest::newRow("test above the size limit") << QStringList{QStringLiteral("@huge.itf")} << "zu groß";
        // A valid test comes after each bad plan, so the plan is the only thing that can be
        // refused.
        QTest::newRow("damaged plan") << QStringList{QStringLiteral("--plan"), QStringLiteral("@kaputt.tpr"),
                                                     QStringLiteral("#")}
                                      << "CountTZ";
        QTest::newRow("empty plan file") << QStringList{QStringLiteral("--plan"), QStringLiteral("@leer.tpr"),
                                                        QStringLiteral("#")}
                                         << "leer.tpr";
        QTest::newRow("missing plan") << QStringList{QStringLiteral("--plan"), QStringLiteral("/nowhere.tpr"),
                                                     QStringLiteral("#")}
                                      << "nicht gefunden: /nowhere.tpr";
        QTest::newRow("device as plan") << QStringList{QStringLiteral("--plan"), QStringLiteral("/dev/zero"),
                                                       QStringLiteral("#")}
                                        << "/dev/zero";
    }
    void inputThatIsNoTestOrPlanIsRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        TTestHome home;
        // A named pipe; a program that opened and read it without checking would wait for a
        // writer.
        QVERIFY(mkfifo(QFile::encodeName(home.File(QStringLiteral("pipe"))).constData(), 0600) == 0);
        QFile damaged(home.File(QStringLiteral("kaputt.tpr")));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // Plan content the tool must refuse, with CountTZ in its message.
        damaged.write(QByteArray("\x13\x37 kein Plan \xFF\xFE\r\n[TZ0]\r\nName=?\r\n"));
        damaged.close();
        // Left at zero bytes; the refusal has to name the file.
        QFile empty(home.File(QStringLiteral("leer.tpr")));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        QFile huge(home.File(QStringLiteral("huge.itf")));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // One byte over MaxInputFileSize, so a file exactly at the limit would still be read.
        QVERIFY(huge.resize(MaxInputFileSize + 1)); // sparse
        huge.close();
        for (QString &arg : args) {
            if (arg.startsWith(QLatin1Char('@')))
                arg = home.File(arg.mid(1));
            else if (arg == QLatin1String("#"))
                arg = shippedTests().value(0);
        }
        // The 20-second bound shows that the pipe and the endless /dev/zero are refused without
        // being read to the end.
        QElapsedTimer clock;
        clock.start();
        const TRun run = runCli(QStringList{QStringLiteral("evaluate")} + args);
        QCOMPARE(run.ExitCode, 1);
        QVERIFY(clock.elapsed() < 20000);
        // Nothing on stdout: the refusal comes before any output.
        QVERIFY(run.Out.isEmpty());
        QVERIFY2(QString::fromUtf8(run.Err).contains(message), run.Err.constData());
    }

    // Usage errors must give exit code 2, apart from the 1 for input that cannot be evaluated.
    void badArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no file") << QStringList{QStringLiteral("--json")};
        QTest::newRow("model out of range")
            << QStringList{QStringLiteral("--model"), QStringLiteral("5"), QStringLiteral("a.itf")};
        QTest::newRow("model not a number")
            << QStringList{QStringLiteral("--model"), QStringLiteral("x"), QStringLiteral("a.itf")};
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--csv"), QStringLiteral("a.itf")};
        QTest::newRow("plan without name") << QStringList{QStringLiteral("--plan")};
    }
    void badArguments()
    {
        QFETCH(QStringList, args);
        TTestHome home;
        const TRun run = runCli(QStringList{QStringLiteral("evaluate")} + args);
        QCOMPARE(run.ExitCode, 2);
        QVERIFY(run.Out.isEmpty());
        // Every usage error message begins with the command's name.
        QVERIFY(run.Err.contains("tervalo-cli evaluate:"));
    }

    void helpDocumentsTheOptions()
    {
        TTestHome home;
        const TRun run = runCli({QStringLiteral("evaluate"), QStringLiteral("--help")});
        QCOMPARE(run.ExitCode, 0);
        // The help has to name each option and contain the section on exit codes.
        for (const char *option : {"--json", "--curves", "--model", "--plan", "Exit codes"})
            QVERIFY2(run.Out.contains(option), option);
        QVERIFY(runCli({QStringLiteral("help")}).Out.contains("evaluate"));
        const TRun version = runCli({QStringLiteral("--version")});
        QCOMPARE(version.ExitCode, 0);
        // Version output is the tool name followed by the program's file version, with nothing
        // else apart from surrounding white space.
        QCOMPARE(version.Out.trimmed(), QStringLiteral("tervalo-cli ") + FileVersionText());
    }

    // --compare: the comparison grid and the changes from one test of a person to the next,
    // with the values the evaluation gives each test.
    void compareTestsOfOnePersonOverTime()
    {
        TTestHome home;
        const QString earlier = shippedTests().value(1);
        TTest first;
        evaluateHere(first, earlier);
        QCOMPARE(first.Header().Sportler, QStringLiteral("Mustermann, Max"));
        // Three months later every load step is 10 W higher.
        TTest later;
        later.SetFilename(earlier);
        QVERIFY(later.Load(false));
        // Steps 1 up to HBEndIndex get 10 more load each, so the maximum load rises by exactly 10.
        for (int i = 1; i <= later.HBEndIndex(); ++i)
            later.Steps().Items(i)->Last += 10;
        T_TestHeader header = later.Header();
        header.Testdatum += 91;
        later.SetHeader(header);
        const QString laterFile = home.File(QStringLiteral("Data/later.itf"));
        QVERIFY(later.Save(laterFile));
        // A third test of another person, and a test that cannot be evaluated.
        const QString other = shippedTests().value(0);
        TTest shortTest;
        shortTest.SetFilename(earlier);
        QVERIFY(shortTest.Load(false));
        // With HBEndIndex at 2 the test has too few steps, and row 3 is expected to report it as
        // not evaluable.
        shortTest.SetHBEndIndex(2);
        header = shortTest.Header();
        header.Sportler = QStringLiteral("Kurz, Karl");
        shortTest.SetHeader(header);
        const QString shortFile = home.File(QStringLiteral("Data/short.itf"));
        QVERIFY(shortTest.Save(shortFile));

        // The later test is passed first, yet the one difference must run from the earlier file to
        // the later one; the rows keep the argument order.
        const TRun run = runCli({QStringLiteral("evaluate"), QStringLiteral("--compare"), QStringLiteral("--json"),
                                 laterFile, other, earlier, shortFile});
        QVERIFY2(run.ExitCode == 0, run.Err.constData());
        QJsonParseError error;
        const QJsonObject result = QJsonDocument::fromJson(run.Out, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonArray rows = result.value("rows").toArray();
        // Four rows, the one that cannot be evaluated included.
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.at(2).toObject().value("file").toString(), earlier);
        const QJsonObject ians = rows.at(2).toObject().value("values").toObject().value("IANS").toObject();
        QCOMPARE(ians.value("Last").toDouble(), first.IANS().Last);
        QCOMPARE(ians.value("HF").toDouble(), first.IANS().HF);
        QCOMPARE(rows.at(3).toObject().value("evaluable").toBool(), false);
        QVERIFY(rows.at(3).toObject().value("values").toObject().value("IANS").isNull());
        // A test that cannot be evaluated is no error, unlike the missing file in the next slot.
        QVERIFY(result.value("errors").toArray().isEmpty());

        const QJsonArray differences = result.value("differences").toArray();
        // A single difference: the other person has only one test, and the short test cannot be
        // evaluated.
        QCOMPARE(differences.size(), 1);
        const QJsonObject d = differences.at(0).toObject();
        QCOMPARE(d.value("fromFile").toString(), earlier);
        QCOMPARE(d.value("toFile").toString(), laterFile);
        const QJsonObject maxLoad = d.value("values").toObject().value("MaxWert").toObject().value("load").toObject();
        QVERIFY(qAbs(maxLoad.value("absolute").toDouble() - 10) < 1e-9);
        // Percent is 10 divided by the earlier maximum load times 100; for example, an earlier
        // maximum of 250 W gives 4 percent.
        QVERIFY(qAbs(maxLoad.value("percent").toDouble() - 10 / first.Result().MaxWert.Last * 100) < 1e-9);

        const TRun plain = runCli({QStringLiteral("evaluate"), QStringLiteral("--compare"), earlier, laterFile});
        QVERIFY2(plain.ExitCode == 0, plain.Err.constData());
        const QString text = QString::fromUtf8(plain.Out);
        QVERIFY(text.contains(QLatin1String("Testvergleich")));
        QVERIFY(text.contains(QStringLiteral("Veränderungen")));
        // The comma in the change comes from the separator set in initTestCase.
        QVERIFY2(text.contains(QLatin1String("+10,0 Watt")), qPrintable(text));
        // The IANS load is shown with one decimal, followed by the unit.
        QVERIFY(text.contains(FloatToStrFixed(first.IANS().Last, 1) + QLatin1String(" Watt")));
    }

    void compareReportsUnreadableFilesAndBadArguments()
    {
        TTestHome home;
        const QString good = shippedTests().value(0);
        const QString missing = home.File(QStringLiteral("nowhere.itf"));
        const TRun run =
            runCli({QStringLiteral("evaluate"), QStringLiteral("--compare"), QStringLiteral("--json"), good, missing});
        // The missing file makes the exit code 1, while the readable file still gets its row and
        // the missing one an entry in errors.
        QCOMPARE(run.ExitCode, 1);
        const QJsonObject result = QJsonDocument::fromJson(run.Out).object();
        QCOMPARE(result.value("rows").toArray().size(), 1);
        QCOMPARE(result.value("errors").toArray().size(), 1);
        QVERIFY(result.value("errors").toArray().at(0).toObject().value("error").toString().contains(
            QLatin1String("nowhere.itf")));

        // --compare with no file, and --compare together with --curves, are both usage errors.
        for (const QStringList &args : {QStringList{QStringLiteral("--compare")},
                                        QStringList{QStringLiteral("--compare"), QStringLiteral("--curves"), good}}) {
            const TRun bad = runCli(QStringList{QStringLiteral("evaluate")} + args);
            QCOMPARE(bad.ExitCode, 2);
            QVERIFY(bad.Out.isEmpty());
        }
        QVERIFY(runCli({QStringLiteral("evaluate"), QStringLiteral("--compare"), QStringLiteral("--help")})
                    .Out.contains("differences"));
    }
};

// Runs without widgets, since the command-line tool and the evaluation need no GUI.
QTEST_GUILESS_MAIN(TestCliEvaluate)
#include "test_cli_evaluate.moc"

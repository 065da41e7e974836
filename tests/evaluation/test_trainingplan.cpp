// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/inifile.h"
#include "frame/numbers.h"
#include "frame/progress.h"
#include "model/trainingplan.h"
#include "testhome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Returns the whole file, or an empty array when it cannot be opened, so a file that was never
// written compares equal to an empty one.
QByteArray ReadAll(const QString &Path)
{
    QFile F(Path);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// Writes the text as UTF-8 and is true only when the file opened and the write reported no error;
// the tests use it to hand-write .tpr files as CRLF ini text.
bool WriteText(const QString &Path, const QString &Text)
{
    QFile F(Path);
    return F.open(QIODevice::WriteOnly) && F.write(Text.toUtf8()) >= 0;
}

// Fills a plan whose fields all differ from the load defaults checked in defaultsOfMissingKeys: a
// fractional Min, BezugRuhe set, a two-line Langtext, a non-default colour and border. A round
// trip that dropped any field would then show.
void MakePlan(TTrainingPlan &Plan)
{
    PTrainingZone A = Plan.AddTB();
    A->Name = "REKOM";
    A->Langtext = "Regeneration\nlocker";
    A->Orientierung = to_HF;
    A->Bezug = tb_IAS;
    A->Min = 60.5;
    A->Max = 75;
    A->BezugRuhe = true;
    A->Farbe = 0x80FF80;
    PTrainingZone B = Plan.AddTB();
    B->Name = "EB";
    B->Orientierung = to_lactat;
    B->Bezug = tb_Max;
    B->Min = 90;
    B->Max = 105;
    // A fractional day number, so the date must be written and read as a decimal, not as an
    // integer.
    Plan.SetDate(45000.25);
    Plan.SetBorder(tbb_End);
    Plan.SetComment("Vorbereitung");
    Plan.SetName("Grundlage");
    // The day count is set before the days are assigned, because DayAt returns null for an index
    // at or beyond CountTE, as zonesAndDays shows.
    Plan.SetCountTE(3);
    *Plan.DayAt(0) = {0, 3600, "locker"};
    *Plan.DayAt(1) = {-1, 0, "Ruhetag"};
    *Plan.DayAt(2) = {1, 1800, "Intervalle 4x4"};
}

// Filename is not compared; the tests that need it check it on their own. A failing QCOMPARE here
// returns only from this helper, but the failure is still recorded for the calling slot.
void ComparePlans(const TTrainingPlan &A, const TTrainingPlan &B)
{
    QCOMPARE(B.CountTB(), A.CountTB());
    for (int i = 0; i < A.CountTB(); ++i)
        QVERIFY2(*A.ZoneAt(i) == *B.ZoneAt(i), qPrintable(QString("zone %1").arg(i)));
    QCOMPARE(B.CountTE(), A.CountTE());
    for (int i = 0; i < A.CountTE(); ++i)
        QVERIFY2(*A.DayAt(i) == *B.DayAt(i), qPrintable(QString("day %1").arg(i)));
    QCOMPARE(B.Date(), A.Date());
    QCOMPARE(B.Border(), A.Border());
    QCOMPARE(B.Comment(), A.Comment());
    QCOMPARE(B.Name(), A.Name());
}

// Keeps only the last progress text and percent and counts the calls; the cancel flag passed by
// reference is never set, so progress can never cancel a save.
class TCountingSink : public TProgressSink
{
public:
    void Progress(const QString &Text, bool &, int, double Percent) override
    {
        LastText = Text;
        LastPercent = Percent;
        ++Calls;
    }
    void SetCancelEnabled(bool Enabled) override { CancelEnabledLog << Enabled; }
    QString LastText;
    // Starts at -1 so that a sink that never received a percent can be told apart from one that
    // received 0.
    double LastPercent = -1;
    int Calls = 0;
    QList<bool> CancelEnabledLog;
};
} // namespace

class TestTrainingPlan : public QObject
{
    Q_OBJECT
private slots:
    // The comma is set once for every slot: roundTripThroughAFile expects "60,5" in the file, and
    // pointDecimalsAndDamagedValues expects a point and a comma to be read alike.
    void initTestCase() { SetDecimalSeparator(','); }

    void roundTripThroughAFile()
    {
        QTemporaryDir Dir;
        TTrainingPlan Plan;
        MakePlan(Plan);
        TCountingSink Sink;
        QString Error;
        QVERIFY2(Plan.Save(Dir.filePath("plan.tpr"), &Sink, &Error), qPrintable(Error));
        QVERIFY(!Plan.Changed());
        // Three progress reports, the last at 100 % with the save text; cancelling is switched off
        // and then on again.
        QCOMPARE(Sink.Calls, 3);
        QCOMPARE(Sink.LastText, QString("Trainingsplan speichern"));
        QCOMPARE(Sink.LastPercent, 100.0);
        QCOMPARE(Sink.CancelEnabledLog, (QList<bool>{false, true}));
        // Decimals are written with the program's separator.
        const TIniFile Ini(Dir.filePath("plan.tpr"));
        QCOMPARE(Ini.ReadString("TZ0", "Min", ""), QString("60,5"));
        // BezugRuhe is stored as the integer 1 under the key "Rest value based".
        QCOMPARE(Ini.ReadString("TZ0", "Rest value based", ""), QString("1"));

        TTrainingPlan Back;
        QVERIFY2(Back.Load(Dir.filePath("plan.tpr"), &Error), qPrintable(Error));
        ComparePlans(Plan, Back);
        QCOMPARE(Back.Filename(), Dir.filePath("plan.tpr"));
    }

    void defaultsOfMissingKeys()
    {
        QTemporaryDir Dir;
        const QString File = Dir.filePath("Ausdauer Lauf.tpr");
        // TZ1 holds only an empty Description and Day0 only Dauer=0, so nearly every field takes
        // its default; there is no Name key, so the name comes from the file's base name without
        // ".tpr".
        QVERIFY(WriteText(File, "[General]\r\nCountTZ=2\r\n[TZ0]\r\nName=GA1\r\n[TZ1]\r\nDescription=\r\n"
                                "[Training Schedule]\r\nCountDays=1\r\n[Day0]\r\nDauer=0\r\n"));
        TTrainingPlan Plan;
        QString Error;
        QVERIFY2(Plan.Load(File, &Error), qPrintable(Error));
        QCOMPARE(Plan.CountTB(), 2);
        QCOMPARE(Plan.ZoneAt(0)->Name, QString("GA1"));
        const TTrainingZone &Z = *Plan.ZoneAt(1);
        QCOMPARE(Z.Name, QString("?"));
        QCOMPARE(Z.Langtext, QString());
        QCOMPARE(Z.Orientierung, to_leist);
        QCOMPARE(Z.Bezug, tb_IAS); // a file's default reference is the IAS, not the new-zone IANS
        QCOMPARE(Z.Min, 90.0);
        QCOMPARE(Z.Max, 100.0);
        QCOMPARE(Z.Farbe, 255);
        QVERIFY(!Z.BezugRuhe);
        QCOMPARE(Plan.Border(), tbb_Start);
        QCOMPARE(Plan.Name(), QString("Ausdauer Lauf")); // no Name key: the file name
        // The default date is today as a day number with 1899-12-30 as day 0; one day of tolerance
        // covers a run across midnight.
        QVERIFY(std::fabs(Plan.Date() - NowAsDayNumberForTest()) < 1);
        QCOMPARE(Plan.CountTE(), 1);
        QCOMPARE(*Plan.DayAt(0), (TTrainingDay{-1, 0, QString()}));
    }

    void pointDecimalsAndDamagedValues()
    {
        QTemporaryDir Dir;
        const QString File = Dir.filePath("damaged.tpr");
        QVERIFY(WriteText(File, "[General]\r\nCountTZ=2\r\n[TZ0]\r\nMin=72.5\r\nMax=85,5\r\n"
                                "[TZ1]\r\nMin=abc\r\n[Training Schedule]\r\nDatum=45000.5\r\nCountDays=0\r\n"));
        TTrainingPlan Plan;
        QString Error;
        // The load reports failure but keeps what it could read: "72.5" and "85,5" both parse,
        // "abc" leaves Min at its default of 90, and the message names the file, the section, the
        // key and the bad text.
        QVERIFY(!Plan.Load(File, &Error));
        QCOMPARE(Plan.ZoneAt(0)->Min, 72.5);
        QCOMPARE(Plan.ZoneAt(0)->Max, 85.5);
        QCOMPARE(Plan.ZoneAt(1)->Min, 90.0); // unreadable: the default
        QCOMPARE(Plan.Date(), 45000.5);
        QVERIFY2(Error.contains("damaged.tpr") && Error.contains("TZ1") && Error.contains("Min") &&
                     Error.contains("abc"),
                 qPrintable(Error));
    }

    void absurdCountsAreCapped()
    {
        QTemporaryDir Dir;
        const QString File = Dir.filePath("huge.tpr");
        // A count of two billion zones is capped at 1000 or fewer and reported by key; a negative
        // day count gives no days.
        QVERIFY(WriteText(File, "[General]\r\nCountTZ=2000000000\r\n[Training Schedule]\r\nCountDays=-4\r\n"));
        TTrainingPlan Plan;
        QString Error;
        QVERIFY(!Plan.Load(File, &Error));
        QVERIFY(Plan.CountTB() <= 1000);
        QCOMPARE(Plan.CountTE(), 0);
        QVERIFY(Error.contains("CountTZ"));
    }

    void missingFileGivesAnEmptyPlanAndAMessage()
    {
        TTrainingPlan Plan;
        MakePlan(Plan);
        QString Error;
        // A failed load empties a plan that was filled before, so no old zones remain beside the
        // error.
        QVERIFY(!Plan.Load("/nonexistent/dir/x.tpr", &Error));
        QCOMPARE(Plan.CountTB(), 0);
        QVERIFY(Error.contains("x.tpr"));
    }

    void planWithoutZonesWritesNothing()
    {
        QTemporaryDir Dir;
        const QString File = Dir.filePath("keep.tpr");
        TTrainingPlan Full;
        MakePlan(Full);
        QVERIFY(Full.Save(File));
        const QByteArray Before = ReadAll(File);
        TTrainingPlan Empty;
        Empty.SetCountTE(2);
        // Save with no zones returns true but leaves the existing file byte for byte as it was;
        // two days with no zones do not count as content.
        QVERIFY(Empty.Save(File));
        QCOMPARE(ReadAll(File), Before);
        QVERIFY(Empty.Save(Dir.filePath("never.tpr")));
        // And no file is created where none existed.
        QVERIFY(!QFile::exists(Dir.filePath("never.tpr")));
    }

    // A shorter plan saved over a longer one leaves the extra sections; the counts decide.
    void shorterPlanOverALongerOne()
    {
        QTemporaryDir Dir;
        const QString File = Dir.filePath("p.tpr");
        TTrainingPlan Long;
        MakePlan(Long);
        QVERIFY(Long.Save(File));
        TTrainingPlan Short;
        Short.AddTB()->Name = "nur";
        Short.SetName("kurz");
        QVERIFY(Short.Save(File));
        const TIniFile Ini(File);
        // The old TZ1 section is still in the file, yet Back reads only CountTZ=1 zones, so it
        // matches Short.
        QVERIFY(Ini.SectionExists("TZ1"));
        TTrainingPlan Back;
        QVERIFY(Back.Load(File));
        ComparePlans(Short, Back);
    }

    // The test file writes its plan into the same in-memory ini before one write.
    void planInsideAnotherIni()
    {
        // An ini with no file behind it; SaveToIni adds the plan's keys and leaves the other keys
        // in General and Header alone.
        TIniFile Ini;
        Ini.WriteString("General", "Version", "4020");
        Ini.WriteString("Header", "Athlete_Name", "Meier");
        TTrainingPlan Plan;
        MakePlan(Plan);
        Plan.SetName(QString());
        Plan.SetFilename("/data/Meier 2024.itf");
        Plan.SaveToIni(Ini);
        QCOMPARE(Ini.ReadString("General", "Version", ""), QString("4020"));
        QCOMPARE(Ini.ReadInteger("General", "CountTZ", 0), 2);
        // With an empty name, the name written is the base name of Filename, without ".itf".
        QCOMPARE(Ini.ReadString("Training Schedule", "Name", ""), QString("Meier 2024"));
        TTrainingPlan Back;
        QVERIFY(Back.LoadFromIni(Ini));
        // The name is set to what was written, so that the comparison with Back can succeed.
        Plan.SetName("Meier 2024");
        ComparePlans(Plan, Back);
    }

    void shippedTemplatesLoad()
    {
        TTestHome Home;
        QDir Folder(Home.Path() + "Training Profiles");
        const QStringList Languages = Folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        int Loaded = 0;
        for (const QString &Lang : Languages) {
            QDir Sub(Folder.filePath(Lang));
            for (const QString &Name : Sub.entryList({"*.tpr"}, QDir::Files)) {
                TTrainingPlan Plan;
                QString Error;
                QVERIFY2(Plan.Load(Sub.filePath(Name), &Error), qPrintable(Lang + "/" + Name + ": " + Error));
                QVERIFY2(Plan.CountTB() > 0, qPrintable(Name));
                for (int i = 0; i < Plan.CountTB(); ++i) {
                    const TTrainingZone &Z = *Plan.ZoneAt(i);
                    // to_HF and tb_Max are used as the highest valid values of their enums.
                    QVERIFY2(Z.Orientierung <= to_HF && Z.Bezug <= tb_Max && Z.Min <= Z.Max,
                             qPrintable(QString("%1 zone %2").arg(Name).arg(i)));
                }
                // What is read is written and read back unchanged.
                QTemporaryDir Dir;
                QVERIFY(Plan.Save(Dir.filePath("copy.tpr"), nullptr, &Error));
                TTrainingPlan Back;
                QVERIFY(Back.Load(Dir.filePath("copy.tpr"), &Error));
                ComparePlans(Plan, Back);
                ++Loaded;
            }
        }
        // The skip comes after the loop, so a run with no templates reports a skip instead of
        // passing with nothing checked.
        if (Loaded == 0)
            QSKIP("no training-plan templates shipped yet");
    }

    void zonesAndDays()
    {
        TTrainingPlan Plan;
        MakePlan(Plan);
        // Insert copies the zone at the position; out of range inserts nothing.
        const PTrainingZone Inserted = Plan.InsertTB(1);
        QVERIFY(Inserted && Inserted == Plan.ZoneAt(1));
        // InsertTB(1) puts a copy of the zone at index 1 (EB) in front of it, so the new zone
        // equals the one that is now at index 2.
        QCOMPARE(*Inserted, *Plan.ZoneAt(2));
        QCOMPARE(Plan.CountTB(), 3);
        QVERIFY(!Plan.InsertTB(7));
        // An out-of-range delete changes nothing and returns the unchanged count, 3; a valid one
        // returns the new count.
        QCOMPARE(Plan.DeleteTB(9), 3);
        QCOMPARE(Plan.DeleteTB(1), 2);
        QVERIFY(!Plan.ZoneAt(-1) && !Plan.ZoneAt(2) && !Plan.DayAt(3));

        // TB -1 and indexes beyond the last zone are no training time.
        Plan.AddTE()->TB = 5;
        Plan.DayAt(3)->DauerSec = 999;
        // Days: TB 0 for 3600 s, TB -1 for 0 s, TB 1 for 1800 s, TB 5 for 999 s. With two zones,
        // TB 5 is no training time, so the total is 3600 + 1800 = 5400.
        QCOMPARE(Plan.TotalTrainTime(), 5400);
        QCOMPARE(Plan.TotalTimeInTB(-1), 0);
        Plan.DayAt(1)->DauerSec = 600;
        // TotalTimeInTB(-1) sums the rest days, here 600 s, although TotalTrainTime leaves them
        // out.
        QCOMPARE(Plan.TotalTimeInTB(-1), 600);
        // 3600 / 5400 = 66.7 % rounds to 67, and 1800 / 5400 rounds to 33.
        QCOMPARE(Plan.PercentInTB(0), 67);
        QCOMPARE(Plan.PercentInTB(1), 33);

        // None of the calls so far has set Changed; InsertTE does.
        QVERIFY(!Plan.Changed());
        Plan.InsertTE(0);
        QVERIFY(Plan.Changed());
        QCOMPARE(*Plan.DayAt(0), TTrainingDay());
        // Lowering the count drops the days at the end.
        Plan.SetCountTE(2);
        QCOMPARE(Plan.CountTE(), 2);

        QStringList Lines;
        std::vector<int> Objects;
        // With the flag, each line is "Name: Langtext" and Objects gets 1-based zone numbers; the
        // second call replaces Lines rather than appending to it.
        Plan.FillList(Lines, true, &Objects);
        QCOMPARE(Lines, (QStringList{"REKOM: Regeneration\nlocker", "EB: "}));
        QCOMPARE(Objects, (std::vector<int>{1, 2}));
        Plan.FillList(Lines, false);
        QCOMPARE(Lines, (QStringList{"REKOM", "EB"}));

        TTrainingPlan Copy;
        // Assign copies the filename as well as the contents.
        Copy.Assign(Plan);
        ComparePlans(Plan, Copy);
        QCOMPARE(Copy.Filename(), Plan.Filename());
    }

    void scheduleDates()
    {
        TTrainingPlan Plan;
        Plan.SetDate(100);
        Plan.SetCountTE(7);
        QCOMPARE(Plan.DayDate(0), 100.0);
        Plan.SetBorder(tbb_End);
        // With the end border, the seven days end the day before the date: day 0 is 100 - 7 = 93
        // and day 6 is 99. With the start border, day 0 is the date itself.
        QCOMPARE(Plan.DayDate(0), 93.0); // seven days ending the day before the date
        QCOMPARE(Plan.DayDate(6), 99.0);
    }

private:
    // The same day numbering as the plan's Date, with 1899-12-30 as day 0.
    static double NowAsDayNumberForTest() { return QDate(1899, 12, 30).daysTo(QDate::currentDate()); }
};

QTEST_GUILESS_MAIN(TestTrainingPlan)
#include "test_trainingplan.moc"

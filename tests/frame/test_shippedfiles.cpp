// SPDX-License-Identifier: GPL-3.0-or-later
// The step profiles and training-plan templates that ship with the program must read back as
// what they claim to be, and the German and English plans must describe the same zones.
#include "frame/fileops.h"
#include "frame/inifile.h"
#include "frame/measunit.h"
#include "model/personfields.h"
#include "model/trainingplan.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {
// Built from a string macro set at build time, so the tests read the files in the source tree and
// not any installed copies.
const QString resources = QStringLiteral(TERVALO_SOURCE_DIR "/resources/");

// Returns whatever ListFiles puts into the fresh list. An empty or missing folder gives an empty
// list, and the callers' size checks then fail.
QStringList shipped(const QString &Folder, const QString &Mask)
{
    QStringList files;
    ListFiles(resources + Folder, Mask, true, 0, true, files);
    return files;
}
} // namespace

class TestShippedFiles : public QObject
{
    Q_OBJECT
private slots:
    // Adds one row per .pro file, named after the file without its extension. Requiring at least
    // three files makes an empty folder fail instead of passing with no rows.
    void stepProfiles_data()
    {
        QTest::addColumn<QString>("file");
        const QStringList files = shipped("Profiles", "*.pro");
        QVERIFY(files.size() >= 3);
        for (const QString &file : files)
            QTest::newRow(qPrintable(FileNameNoExt(file))) << file;
    }
    void stepProfiles()
    {
        QFETCH(QString, file);
        QFile raw(file);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        // Reads the raw first two bytes before TIniFile opens the file, so the check sees the
        // bytes on disk rather than parsed content.
        QVERIFY2(raw.read(2) == "\xFF\xFE", "written as the program writes ini files");
        TIniFile ini(file);
        // The default -1 is not in the accepted list, so a missing LoadUnit key fails just like an
        // unknown unit.
        const int unit = ini.ReadInteger("Profile", "LoadUnit", -1);
        const QList<int> loadUnits{mgu_ActWatt, mgu_kpm_min, mgu_Actkmh, mgu_ms, mgu_mph, mgu_Neigung};
        QVERIFY2(loadUnits.contains(unit), qPrintable(QString::number(unit)));
        // The defaults 0 and -1 are chosen to fail the checks, so a missing key counts as wrong.
        QVERIFY(ini.ReadInteger("Steps", "Count", 0) >= 5);
        QVERIFY(ini.ReadFloat("Steps", "Startload", -1) > 0);
        QVERIFY(ini.ReadFloat("Steps", "Increment", -1) > 0);
        const int duration = ini.ReadInteger("Steps", "Duration", 0);
        // A duration of 180 passes. A duration of 90 or 0 fails.
        QVERIFY(duration >= 60 && duration % 60 == 0); // the profile window edits whole minutes
        // Recovery times are read from the keys Time0 to Time(Count-1). A missing key reads as -1
        // and fails the rising check.
        const int recoveries = ini.ReadInteger("RecoverySteps", "Count", -1);
        QVERIFY(recoveries >= 1);
        // Because previous starts at 0, the first time must be at least 1. A list such as 60, 120,
        // 180 passes, but 60, 60 fails at the second entry.
        int previous = 0;
        for (int k = 0; k < recoveries; ++k) {
            const int time = ini.ReadInteger("RecoverySteps", "Time" + QString::number(k), -1);
            QVERIFY(time > previous && time <= 999); // rising, within the grid's mask "000"
            previous = time;
        }
        // Only the presence of the key is checked, not its value.
        QVERIFY(ini.ValueExists("Rest", "Reststep"));
        // Reading alone must leave the ini unmodified. A read that set the flag would fail here.
        QVERIFY(!ini.Modified());
    }

    // Every German plan is loaded against every English plan, which means n × n loads. The return
    // value of Load is ignored here, and trainingPlans checks it.
    void trainingPlans_data()
    {
        QTest::addColumn<QString>("german");
        QTest::addColumn<QString>("english");
        const QStringList de = shipped("Training Profiles/DEU", "*.tpr");
        const QStringList en = shipped("Training Profiles/ENG", "*.tpr");
        QVERIFY(de.size() >= 2);
        // Equal counts are checked here. A German plan whose zones match no English plan simply
        // gets no row below.
        QCOMPARE(en.size(), de.size());
        // Listed by name: the pairs are matched by their zones below, not by position.
        for (const QString &g : de)
            for (const QString &e : en) {
                TTrainingPlan a, b;
                a.Load(g);
                b.Load(e);
                // The zone count must be non-zero before ZoneAt(0) is read on either plan.
                if (a.CountTB() == b.CountTB() && a.CountTB() > 0 &&
                    a.ZoneAt(0)->Orientierung == b.ZoneAt(0)->Orientierung)
                    QTest::newRow(qPrintable(FileNameNoExt(g))) << g << e;
            }
    }
    void trainingPlans()
    {
        QFETCH(QString, german);
        QFETCH(QString, english);
        TTrainingPlan de, en;
        QString error;
        QVERIFY2(de.Load(german, &error), qPrintable(error));
        QVERIFY2(en.Load(english, &error), qPrintable(error));
        // Exactly five zones are required, and the English plan has the same count because the row
        // was only made when the counts matched.
        QCOMPARE(de.CountTB(), 5);
        // The name stored inside each plan must equal its file name without the extension.
        QCOMPARE(de.Name(), FileNameNoExt(german));
        QCOMPARE(en.Name(), FileNameNoExt(english));
        for (int i = 0; i < de.CountTB(); ++i) {
            // en.ZoneAt(i) is in range for every i because trainingPlans_data only pairs plans
            // whose CountTB values are equal.
            const TTrainingZone &g = *de.ZoneAt(i), &e = *en.ZoneAt(i);
            QVERIFY(g.Min < g.Max);
            QVERIFY(g.Name != "?" && !g.Langtext.isEmpty() && !e.Langtext.isEmpty());
            // Every zone must refer to one of the two references tb_IAS or tb_IANS.
            QVERIFY(g.Bezug == tb_IAS || g.Bezug == tb_IANS);
            // Same zone in both languages, only the texts differ.
            QCOMPARE(e.Orientierung, g.Orientierung);
            QCOMPARE(e.Bezug, g.Bezug);
            QCOMPARE(e.Min, g.Min);
            QCOMPARE(e.Max, g.Max);
            QCOMPARE(e.Farbe, g.Farbe);
            // Equal minimums are allowed. For example, 55 followed by 55 or by 60 passes, but 60
            // followed by 55 fails.
            if (i > 0)
                QVERIFY2(g.Min >= de.ZoneAt(i - 1)->Min, "zones rise in intensity");
        }
        // The comments are stored in the delimited form the program writes.
        for (const TTrainingPlan *plan : {&de, &en}) {
            // A plan must have comment lines, and joining them has to rebuild the stored Comment
            // text exactly.
            QVERIFY(!plan->CommentLines().isEmpty());
            QCOMPARE(JoinDelimited(plan->CommentLines()), plan->Comment());
        }
        QCOMPARE(en.CountTE(), de.CountTE());
        QVERIFY(de.TotalTrainTime() > 0);
        for (int k = 0; k < de.CountTE(); ++k) {
            // Each training day must name the same zone and last the same number of seconds in
            // both languages.
            QCOMPARE(en.DayAt(k)->TB, de.DayAt(k)->TB);
            QCOMPARE(en.DayAt(k)->DauerSec, de.DayAt(k)->DauerSec);
            // TB may be -1 or a zone index. With five zones, the accepted range is -1 to 4.
            QVERIFY(de.DayAt(k)->TB >= -1 && de.DayAt(k)->TB < de.CountTB());
        }
    }
};

QTEST_GUILESS_MAIN(TestShippedFiles)
#include "test_shippedfiles.moc"

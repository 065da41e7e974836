// SPDX-License-Identifier: GPL-3.0-or-later
// Step profiles: the ".pro" file (the shipped profiles read and write back byte for byte,
// old and damaged files), the list of the profiles folder, template names, and the steps a
// profile lays out in a test.
#include "testhome.h"

#include "frame/folders.h"
#include "frame/numbers.h"
#include "model/test.h"
#include "protocols/profile.h"
#include "protocols/profilelayout.h"
#include "protocols/profilename.h"
#include "protocols/profiles.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QtTest>

namespace {

QByteArray utf16(const QString &Text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : Text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

QByteArray readBytes(const QString &Path)
{
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &Path, const QByteArray &Bytes)
{
    QFile file(Path);
    return file.open(QIODevice::WriteOnly) && file.write(Bytes) == Bytes.size();
}

TProfile profile(double Start, double Increment, int Steps, int Seconds, std::vector<int> Recovery,
                 TMeasUnit Unit = mgu_ActWatt)
{
    TProfile p;
    p.SetStartLoad(Start);
    p.SetIncrement(Increment);
    p.SetStepCount(Steps);
    p.SetSteplength(Seconds);
    p.SetRecoverySteps_Sec(Recovery);
    p.SetLoadUnit(Unit);
    p.SetReststep(true);
    return p;
}

const char *const Complete = "[Profile]\nLoadUnit=%1\n[Steps]\nCount=8\nStartload=50\nIncrement=25\nDuration=180\n"
                             "[RecoverySteps]\nCount=1\nTime0=60\n[Rest]\nReststep=0\n";

} // namespace

class TestProfiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { SetDecimalSeparator(QLatin1Char(',')); }

    // Each of the four .pro files in the test home's profiles folder is parsed and must be written
    // back as exactly the same bytes; then the whole folder is loaded through TProfiles and saved
    // again.
    void shippedProfilesReadAndWriteBackByteForByte()
    {
        // With the default home, the profiles folder holds four .pro files that the last loop
        // compares against the copies under resources/Profiles in the source tree.
        TTestHome home;
        const QStringList files = QDir(ProfilesFolder()).entryList({"*.pro"}, QDir::Files, QDir::Name);
        QCOMPARE(files.size(), 4);
        for (const QString &name : files) {
            const QByteArray bytes = readBytes(ProfilesFolder() + name);
            TProfile p;
            QString error;
            // QVERIFY2 prints the reader's own error text, so a failing shipped file shows which
            // key and value it refused.
            QVERIFY2(ReadProfileBytes(p, bytes, name, &error), qPrintable(error));
            QCOMPARE(ProfileBytes(p), bytes);
        }

        TProfiles list;
        QStringList errors;
        QVERIFY(list.Load(&errors));
        QVERIFY(errors.isEmpty());
        QStringList shown;
        list.FillList(shown);
        // FillList gives the names in the same alphabetical order as the QDir::Name listing above,
        // so the indices used below follow this order.
        QCOMPARE(shown, (QStringList{"Fahrrad 100W + 20W 3min.pro", "Fahrrad 25W + 25W 2min.pro",
                                     "Fahrrad 50W + 50W 3min.pro", "Laufband 8kmh + 2kmh 3min.pro"}));
        // Index 2 is "Fahrrad 50W + 50W 3min.pro": start 50, increment 50 and 3 min per step, so
        // Steplength is 3 * 60 = 180 seconds.
        const TProfile *p = list[2];
        QCOMPARE(p->LoadUnit(), mgu_ActWatt);
        QCOMPARE(p->StepCount(), 8);
        QCOMPARE(p->StartLoad(), 50.0);
        QCOMPARE(p->Increment(), 50.0);
        QCOMPARE(p->Steplength(), 180);
        QCOMPARE(p->RecoverySteps_Sec(), (std::vector<int>{60, 180, 300}));
        QVERIFY(p->Reststep());
        QCOMPARE(list[3]->LoadUnit(), mgu_Actkmh);

        // Saving the unchanged list rewrites every file as it was.
        QVERIFY(list.Save());
        // Each file left by Save is compared against its source-tree copy, so Save must keep
        // encoding, line ends and key order unchanged when nothing was edited.
        for (const QString &name : files)
            QCOMPARE(readBytes(ProfilesFolder() + name),
                     readBytes(QStringLiteral(TERVALO_SOURCE_DIR "/resources/Profiles/") + name));
    }

    // Each row gives file text and the expected load unit, start load, recovery times and rest
    // flag; keys the text leaves out must come back as the defaults in the row.
    void readsWhatFilesHold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("start");
        QTest::addColumn<std::vector<int>>("recovery");
        QTest::addColumn<bool>("rest");
        QTest::newRow("0 is watts") << QString(Complete).arg(0) << int(mgu_ActWatt) << 50.0 << std::vector<int>{60}
                                    << false;
        QTest::newRow("1 is km/h") << QString(Complete).arg(1) << int(mgu_Actkmh) << 50.0 << std::vector<int>{60}
                                   << false;
        QTest::newRow("kpm/min ordinal") << QString(Complete).arg(55) << int(mgu_kpm_min) << 50.0
                                         << std::vector<int>{60} << false;
        // A file without a [Rest] section reads Reststep as true, and without Startload the start
        // load is 0.
        QTest::newRow("no Rest section") << "[Profile]\nLoadUnit=4\n[Steps]\nCount=2\n"
                                         << int(mgu_ActWatt) << 0.0 << std::vector<int>{} << true;
        // The recovery count decides the vector's length: Count=3 with only Time0=90 yields {90,
        // 0, 0}, the missing times filled with 0.
        QTest::newRow("three recovery times, one given")
            << "[Steps]\nCount=2\n[RecoverySteps]\nCount=3\nTime0=90\n"
            << int(mgu_ActWatt) << 0.0 << std::vector<int>{90, 0, 0} << true;
        // Start load is read with either separator: "12.5" here and "12,5" in the next row both
        // give 12.5.
        QTest::newRow("point decimal") << "[Steps]\nStartload=12.5\n"
                                       << int(mgu_ActWatt) << 12.5 << std::vector<int>{} << true;
        QTest::newRow("comma decimal") << "[Steps]\nStartload=12,5\n"
                                       << int(mgu_ActWatt) << 12.5 << std::vector<int>{} << true;
        // Unknown keys in a known section and whole unknown sections are skipped rather than
        // refused.
        QTest::newRow("keys beyond the format ignored") << "[Steps]\nStartload=7\nColour=red\n[Other]\nx=y\n"
                                                        << int(mgu_ActWatt) << 7.0 << std::vector<int>{} << true;
    }
    // The text is fed as UTF-8 without a byte order mark, so the reader must accept that as well
    // as the UTF-16 the writer produces.
    void readsWhatFilesHold()
    {
        QFETCH(QString, text);
        QFETCH(int, unit);
        QFETCH(double, start);
        QFETCH(std::vector<int>, recovery);
        QFETCH(bool, rest);
        TProfile p;
        p.SetName("x.pro");
        QString error;
        QVERIFY2(ReadProfileBytes(p, text.toUtf8(), "x.pro", &error), qPrintable(error));
        QCOMPARE(int(p.LoadUnit()), unit);
        QCOMPARE(p.StartLoad(), start);
        QCOMPARE(p.RecoverySteps_Sec(), recovery);
        QCOMPARE(p.Reststep(), rest);
        QCOMPARE(p.Name(), QString("x.pro"));
        // Written back, the unit is its ordinal, never the old 0 or 1.
        TProfile again;
        // The written bytes read again must give the same unit, so writing and reading agree on
        // how the unit is stored.
        QVERIFY(ReadProfileBytes(again, ProfileBytes(p), "x.pro"));
        QCOMPARE(int(again.LoadUnit()), unit);
        // ProfileBytes starts with a two-byte byte order mark, skipped by mid(2); the rest is
        // UTF-16LE with CRLF line ends, and LoadUnit is written as the enum's int value.
        const QString written = QStringDecoder(QStringDecoder::Utf16LE).decode(ProfileBytes(p).mid(2));
        QVERIFY(written.contains(QString("LoadUnit=%1\r\n").arg(unit)));
    }

    // Each row gives a damaged text and the fragment the error must hold, as Key="value"; text
    // that holds no profile section must be reported as "kein Belastungsprotokoll".
    void damagedFileNamesKeyAndText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");
        QTest::newRow("step count not a number") << "[Steps]\nCount=acht\n"
                                                 << "Count=\"acht\"";
        QTest::newRow("start load not a number") << "[Steps]\nStartload=50 W\n"
                                                 << "Startload=\"50 W\"";
        QTest::newRow("increment two separators") << "[Steps]\nIncrement=1,2.5\n"
                                                  << "Increment=\"1,2.5\"";
        QTest::newRow("negative step count") << "[Steps]\nCount=-3\n"
                                             << "Count=\"-3\"";
        // Counts and durations are range checked, not only parsed: 99999999 steps, 2000000000
        // recovery times and 999999 seconds (more than the 86400 of a day) are all refused.
        QTest::newRow("huge step count") << "[Steps]\nCount=99999999\n"
                                         << "Count=\"99999999\"";
        QTest::newRow("huge recovery count") << "[Steps]\nCount=3\n[RecoverySteps]\nCount=2000000000\n"
                                             << "Count=\"2000000000\"";
        QTest::newRow("recovery time not a number") << "[Steps]\nCount=3\n[RecoverySteps]\nCount=2\nTime1=1:30\n"
                                                    << "Time1=\"1:30\"";
        QTest::newRow("duration beyond a day") << "[Steps]\nDuration=999999\n"
                                               << "Duration=\"999999\"";
        // A number that is a valid measurement unit elsewhere but not a load unit is refused as a
        // LoadUnit.
        QTest::newRow("weight is no load unit") << "[Profile]\nLoadUnit=64\n[Steps]\nCount=3\n"
                                                << "LoadUnit=\"64\"";
        QTest::newRow("rest flag not a number") << "[Steps]\nCount=3\n[Rest]\nReststep=ja\n"
                                                << "Reststep=\"ja\"";
        QTest::newRow("not a profile") << "Dear user,\nthis is a letter.\n"
                                       << "kein Belastungsprotokoll";
        QTest::newRow("other ini file") << "[Settings]\nLanguage=DEU\n"
                                        << "kein Belastungsprotokoll";
    }
    // The text is fed as UTF-16 with a byte order mark; the read must fail, name the key and the
    // path in native separators, and leave p equal to its earlier copy, so a failed read never
    // half-fills a profile.
    void damagedFileNamesKeyAndText()
    {
        QFETCH(QString, text);
        QFETCH(QString, named);
        TProfile p = profile(10, 5, 4, 120, {30});
        const TProfile before = p;
        QString error;
        QVERIFY(!ReadProfileBytes(p, utf16(text), "/profiles/kaputt.pro", &error));
        QVERIFY2(error.contains(named), qPrintable(error));
        QVERIFY2(error.contains(QDir::toNativeSeparators("/profiles/kaputt.pro")), qPrintable(error));
        QCOMPARE(p, before);
    }

    // A damaged file among good ones: Load still succeeds with the four good profiles and one
    // error naming the file and its bad value, and Save afterwards leaves the damaged file's bytes
    // as they were.
    void damagedFileIsLeftOutAndNeverOverwritten()
    {
        TTestHome home;
        const QString damaged = ProfilesFolder() + "Kaputt.pro";
        const QByteArray bytes = utf16("[Steps]\nCount=zwölf\nStartload=100\n");
        QVERIFY(writeBytes(damaged, bytes));
        TProfiles list;
        QStringList errors;
        QVERIFY(list.Load(&errors));
        QCOMPARE(list.Count(), 4);
        QCOMPARE(list.IndexOfName("Kaputt.pro"), -1);
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors[0].contains("Kaputt.pro") && errors[0].contains("zwölf"));
        QVERIFY(list.Save());
        QCOMPARE(readBytes(damaged), bytes);
    }

    // TTestHome(false) leaves the profiles folder missing: Load returns false and keeps the entry
    // already in the list; a single profile's Load with an empty path fails, names the file and
    // leaves every field unchanged.
    void missingFolderOrFileChangesNothing()
    {
        TTestHome home(false);
        TProfiles list;
        list.Add()->SetName("keep.pro");
        QVERIFY(!list.Load());
        QCOMPARE(list.Count(), 1);

        TProfile p = profile(1, 2, 3, 60, {10});
        p.SetName("nowhere.pro");
        const TProfile before = p;
        QString error;
        QVERIFY(!p.Load(QString(), &error));
        QVERIFY(error.contains("nowhere.pro"));
        QCOMPARE(p, before);

        // Saving creates the folder.
        QVERIFY(list.Save());
        QVERIFY(QFileInfo::exists(ProfilesFolder() + "keep.pro"));
    }

    // Names that are valid must both pass ProfileNameError and save; reserved device names are
    // refused as the whole first part before any dot, in any case ("aux.x.pro"), but not as the
    // start of a longer word ("console.pro"); 304 characters is too long.
    void namesThatLeaveTheFolderAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "Fahrrad 30W + 30W 3min.pro" << true;
        QTest::newRow("umlauts") << "Laufband für Anfänger.pro" << true;
        QTest::newRow("dots inside") << "Test.protocol.pro" << true;
        QTest::newRow("slash") << "sub/x.pro" << false;
        QTest::newRow("backslash") << "sub\\x.pro" << false;
        QTest::newRow("parent") << "../x.pro" << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("hidden") << ".pro" << false;
        QTest::newRow("wildcard") << "x*.pro" << false;
        QTest::newRow("question mark") << "x?.pro" << false;
        QTest::newRow("colon") << "C:x.pro" << false;
        QTest::newRow("quote") << "\"x\".pro" << false;
        QTest::newRow("pipe") << "a|b.pro" << false;
        QTest::newRow("control character") << "a\tb.pro" << false;
        QTest::newRow("reserved name") << "con.pro" << false;
        QTest::newRow("reserved name upper case") << "LPT1.pro" << false;
        QTest::newRow("reserved with more extensions") << "aux.x.pro" << false;
        QTest::newRow("reserved only as a whole word") << "console.pro" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank") << "   " << false;
        QTest::newRow("too long") << QString(300, 'x') + ".pro" << false;
    }
    // ProfileNameError and Save must agree: Save returns the row's validity and fills the error
    // exactly when the name is refused.
    void namesThatLeaveTheFolderAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(ProfileNameError(name).isEmpty(), valid);

        TTestHome home(false);
        QVERIFY(QDir().mkpath(ProfilesFolder()));
        TProfile p = profile(1, 2, 3, 60, {});
        p.SetName(name);
        QString error;
        QCOMPARE(p.Save(QString(), &error), valid);
        QCOMPARE(error.isEmpty(), valid);
        // Nothing lands beside the profiles folder.
        QCOMPARE(QDir(home.Path()).entryList(QDir::Files), QStringList());
    }

    // ProfileFileName trims the answer and appends ".pro" unless it already ends with ".pro" in
    // any case; "Test.protocol" ends differently, so it becomes "Test.protocol.pro".
    void templateFileNames_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("file");
        QTest::newRow("appended") << "Mein Protokoll"
                                  << "Mein Protokoll.pro";
        QTest::newRow("kept") << "Mein Protokoll.pro"
                              << "Mein Protokoll.pro";
        QTest::newRow("kept in other case") << "Mein.PRO"
                                            << "Mein.PRO";
        // ".pro" inside the name is no extension: the template must show up in the list.
        QTest::newRow(".pro in the middle") << "Test.protocol"
                                            << "Test.protocol.pro";
        QTest::newRow("trimmed") << "  Test  "
                                 << "Test.pro";
    }
    void templateFileNames()
    {
        QFETCH(QString, answer);
        QFETCH(QString, file);
        QCOMPARE(ProfileFileName(answer), file);
    }

    // After Assign the two profiles compare equal; then changing b's first recovery time must
    // leave a's at 60, so the times are not shared between them.
    void assignCopiesTheRecoveryTimes()
    {
        TProfile a = profile(50, 25, 8, 180, {60, 180});
        a.SetName("a.pro");
        TProfile b;
        b.Assign(a);
        QCOMPARE(b, a);
        b.RecoverySteps_Sec()[0] = 99;
        QCOMPARE(a.RecoverySteps_Sec()[0], 60);
    }

    // The profile used below needs 11 steps: rest step 0, load steps 1 to 8 and two recovery steps
    // 9 and 10; the rows show that 2 steps are cleared, 3 to 11 keep their values, and 12 lose
    // them after the window asks.
    void layingOutSteps_data()
    {
        QTest::addColumn<int>("before");       // steps the test has
        QTest::addColumn<bool>("keepsValues"); // measured values of reused steps stay
        QTest::addColumn<bool>("asks");        // the window asks before values go
        QTest::newRow("2 steps are cleared") << 2 << false << false;
        QTest::newRow("3 steps are reused") << 3 << true << false;
        QTest::newRow("exactly what the profile needs") << 11 << true << false;
        QTest::newRow("more than the profile needs") << 12 << false << true;
    }
    void layingOutSteps()
    {
        QFETCH(int, before);
        QFETCH(bool, keepsValues);
        QFETCH(bool, asks);
        // The steps are filled with marker values, HF 100 + i and Lactat 1 + i, so step 2 carries
        // HF 102 and Lactat 3 whenever its values survive the layout.
        TTest test;
        test.Steps().Clear();
        for (int i = 0; i < before; ++i) {
            P_Step s = test.Steps().Add();
            s->Zeit = 999;
            s->Last = 999;
            s->HF = 100 + i;
            s->Lactat = 1 + i;
        }
        // The test starts in km/h so the switch to the profile's watts is visible afterwards.
        test.SetLoadUnit(mgu_Actkmh);
        const TProfile p = profile(50, 25, 8, 180, {60, 180});
        QCOMPARE(LayoutDropsValues(test, p), asks);
        LayOutSteps(test, p);

        QCOMPARE(test.LoadUnit(), mgu_ActWatt);
        QCOMPARE(test.HBEndIndex(), 8);
        QCOMPARE(test.Steps().Count(), 11);
        // Step i ends at 180 * i seconds and carries 50 + 25 * (i - 1): step 8 ends at 1440 s with
        // 225.
        for (int i = 1; i <= 8; ++i) {
            QCOMPARE(test.Steps()[i]->Zeit, 180.0 * i);
            QCOMPARE(test.Steps()[i]->Last, 50.0 + 25 * (i - 1));
        }
        // Recovery steps are timed from the end of the last load step: 1440 + 60 and 1440 + 180,
        // with load 0.
        QCOMPARE(test.Steps()[9]->Zeit, 1440.0 + 60);
        QCOMPARE(test.Steps()[10]->Zeit, 1440.0 + 180);
        QCOMPARE(test.Steps()[9]->Last, 0.0);
        // The rest step is never laid out.
        QCOMPARE(test.Steps()[0]->Zeit, keepsValues ? 999.0 : 0.0);
        QCOMPARE(test.Steps()[2]->Lactat, keepsValues ? 3.0 : 0.0);
        QCOMPARE(test.Steps()[2]->HF, keepsValues ? 102.0 : 0.0);
    }

    // 8 steps of 25 from 50 end at 50 + 25 * 7 = 225 W after 8 * 180 = 1440 s = 24 min; the
    // preview has 8 load rows plus 2 recovery rows and no rest row.
    void summaryAndPreview()
    {
        TProfile p = profile(50, 25, 8, 180, {60, 900});
        QCOMPARE(ProfileSummary(p), QString("225 Watt nach 24 min."));
        TProfilePreview preview = ProfilePreviewRows(p);
        QCOMPARE(preview.Header, (QStringList{"Stufe", "Watt", "Zeitpunkt"}));
        QCOMPARE(preview.Rows.size(), size_t(10));
        QCOMPARE(preview.Rows[0], (QStringList{"1", "50,0", "03:00"}));
        QCOMPARE(preview.Rows[7], (QStringList{"8", "225,0", "24:00"}));
        // The first recovery row shows load "0" at 1440 + 60 = 1500 s, which is 25:00.
        QCOMPARE(preview.Rows[8], (QStringList{"9", "0", "25:00"}));
        // Minutes and seconds as a clock shows them: the hour is dropped.
        QCOMPARE(preview.Rows[9], (QStringList{"10", "0", "39:00"}));

        // In km/h: 8 + 1.5 * 2 = 11 after 3 * 150 = 450 s, shown as 7 whole minutes; row 2 is 8 +
        // 1.5 = 9,5 at 300 s = 05:00.
        p = profile(8, 1.5, 3, 150, {}, mgu_Actkmh);
        QCOMPARE(ProfileSummary(p), QString("11 km/h nach 7 min."));
        QCOMPARE(ProfilePreviewRows(p).Rows[1], (QStringList{"2", "9,5", "05:00"}));

        // No steps: one empty row, and the end load is the one before the first.
        p = profile(100, 20, 0, 180, {});
        preview = ProfilePreviewRows(p);
        QCOMPARE(preview.Rows.size(), size_t(1));
        QCOMPARE(preview.Rows[0], (QStringList{"", "", ""}));
        // With no steps the end load is the start minus one increment: 100 - 20 = 80.
        QCOMPARE(ProfileSummary(p), QString("80 Watt nach 0 min."));
    }
};

QTEST_GUILESS_MAIN(TestProfiles)
#include "test_profiles.moc"

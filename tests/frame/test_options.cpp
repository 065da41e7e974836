// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/folders.h"
#include "frame/inifile.h"
#include "frame/options.h"
#include "testhome.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {
// Writes Text as UTF-8 bytes to Path, replacing any content, so a test can put hand-made ini text
// where the options are read from; a failed open fails the test but returns only from this helper.
void writeText(const QString &Path, const QString &Text)
{
    QFile file(Path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Text.toUtf8());
}

// Reads the file back through TIniFile rather than raw bytes, since Save writes it with the UTF-16
// byte-order mark checked in writesKeysInOrder; AsText joins lines with CRLF, and dropping empty
// parts leaves only sections and keys to compare.
QStringList fileLines(const QString &Path)
{
    TIniFile ini(Path);
    return ini.AsText().split("\r\n", Qt::SkipEmptyParts);
}
} // namespace

class TestOptions : public QObject
{
    Q_OBJECT
private slots:
    // TTestHome(false) leaves the data folder missing at first; Load must still reset fields set
    // beforehand (the stale logo path and rounding value) to defaults, create the data folder for
    // Databasepath, and write no options file.
    void missingFileGivesDefaults()
    {
        TTestHome home(false);
        QVERIFY(!QDir(DataFolder()).exists());
        TOptions options;
        options.LogoPath = "stale";
        options.RoundTBHRValue = 7;
        options.Load();
        QCOMPARE(options.LogoPath, QString());
        QCOMPARE(options.Databasepath, DataFolder());
        QVERIFY(QDir(DataFolder()).exists());
        QCOMPARE(options.LastTrainPlan, QString());
        QCOMPARE(options.Assess3D, true);
        QCOMPARE(options.UseFileDialogForLoad, false);
        QCOMPARE(options.WeightUnit, mgu_kg);
        QCOMPARE(options.HeightUnit, mgu_cm);
        QCOMPARE(options.ImportPerfUnit, mgu_ActWatt);
        QCOMPARE(options.ImportSpeedUnit, mgu_Actkmh);
        QCOMPARE(options.RoundTBHRValue, 1);
        QCOMPARE(options.Institut + options.Abteilung + options.Strasse + options.PLZOrt + options.FonFax, QString());
        QVERIFY(!QFile::exists(TOptions::FileName()));
    }

    // The whole file is compared line by line, so the order of sections, the order of keys inside
    // each and the numbers written for the default units all count; the default kg and cm units
    // appear as 64 and 66.
    void writesKeysInOrder()
    {
        TTestHome home(false);
        TOptions options;
        options.Load();
        options.LogoPath = home.File("logo.png");
        options.LastTrainPlan = "Radsport";
        options.ReportFolder = home.File("Berichte");
        options.Institut = "Institut";
        options.Abteilung = "Abteilung";
        options.Strasse = "Weg 1";
        options.PLZOrt = "12345 Ort";
        options.FonFax = "0123";
        options.UseFileDialogForLoad = true;
        options.Assess3D = false;
        QVERIFY(options.Save());
        const QStringList expected{"[General]",
                                   "Version=4020",
                                   "LogoPath=" + home.File("logo.png"),
                                   "[Options]",
                                   "Databasepath=" + DataFolder(),
                                   "LastTrainingplan=Radsport",
                                   "ReportFolder=" + home.File("Berichte"),
                                   "Assess3D=0",
                                   "WeightUnit=64",
                                   "HeightUnit=66",
                                   "ImportPerfUnit=4",
                                   "ImportSpeedUnit=6",
                                   "ImportHRMeanTime=30",
                                   "ImportHRMeanAll=0",
                                   "UseFileDialog=1",
                                   "TBHRRoundValue=1",
                                   "[Customer]",
                                   "Institute=Institut",
                                   "Department=Abteilung",
                                   "Street=Weg 1",
                                   "ZIPCity=12345 Ort",
                                   "PhoneFax=0123"};
        QCOMPARE(fileLines(TOptions::FileName()), expected);
        // A set report folder comes back with a trailing '/'; with none set, the PDF folder under
        // the program folder is used.
        QCOMPARE(options.ReportFolderOrDefault(), home.File("Berichte") + QLatin1Char('/'));
        options.ReportFolder.clear();
        QCOMPARE(options.ReportFolderOrDefault(), ProgramFolder() + "PDF/");
        QFile file(TOptions::FileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // FF FE is the UTF-16 little-endian byte-order mark.
        QVERIFY(file.read(2) == QByteArray("\xFF\xFE", 2));
    }

    // Every field is set away from its default, partly with non-ASCII text, saved, and read into a
    // fresh object, which must match field by field.
    void roundTripsEveryField()
    {
        TTestHome home(false);
        // Load replaces a Databasepath that does not exist, as readsRepairedValues shows, so the
        // folder is created first and given with its trailing '/' to compare equal.
        QDir().mkpath(home.File("Tests"));
        TOptions saved;
        saved.LogoPath = "/bilder/logo ä.png";
        saved.Institut = "Institut für Sport";
        saved.Abteilung = "Leistungsdiagnostik";
        saved.Strasse = "Hauptstraße 5";
        saved.PLZOrt = "80331 München";
        saved.FonFax = "Tel 089 / Fax 090";
        saved.Databasepath = home.File("Tests/");
        saved.LastTrainPlan = "Laufen";
        saved.Assess3D = false;
        saved.WeightUnit = mgu_lb;
        saved.HeightUnit = mgu_inch;
        saved.ImportPerfUnit = mgu_kpm_min;
        saved.ImportSpeedUnit = mgu_mph;
        saved.UseFileDialogForLoad = true;
        saved.RoundTBHRValue = 5;
        QVERIFY(saved.Save());
        TOptions loaded;
        loaded.Load();
        QCOMPARE(loaded.LogoPath, saved.LogoPath);
        QCOMPARE(loaded.Institut, saved.Institut);
        QCOMPARE(loaded.Abteilung, saved.Abteilung);
        QCOMPARE(loaded.Strasse, saved.Strasse);
        QCOMPARE(loaded.PLZOrt, saved.PLZOrt);
        QCOMPARE(loaded.FonFax, saved.FonFax);
        QCOMPARE(loaded.Databasepath, saved.Databasepath);
        QCOMPARE(loaded.LastTrainPlan, saved.LastTrainPlan);
        QCOMPARE(loaded.Assess3D, false);
        QCOMPARE(loaded.WeightUnit, mgu_lb);
        QCOMPARE(loaded.HeightUnit, mgu_inch);
        QCOMPARE(loaded.ImportPerfUnit, mgu_kpm_min);
        QCOMPARE(loaded.ImportSpeedUnit, mgu_mph);
        QCOMPARE(loaded.UseFileDialogForLoad, true);
        QCOMPARE(loaded.RoundTBHRValue, 5);
    }

    // Each row is the [Options] text to load and the values Load must end with; databasepath is
    // "<data>" for the data folder or else a folder under the test home, and "<home>" in the text
    // stands for the home path.
    void readsRepairedValues_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("databasepath"); // relative to the home, "<data>" for the data folder
        QTest::addColumn<int>("round");
        QTest::addColumn<int>("weight");
        QTest::addColumn<int>("height");
        // A rounding value below 1, or one that is no number, is read as 1.
        QTest::newRow("round 0 becomes 1") << "TBHRRoundValue=0"
                                           << "<data>" << 1 << 64 << 66;
        QTest::newRow("negative round becomes 1") << "TBHRRoundValue=-4"
                                                  << "<data>" << 1 << 64 << 66;
        QTest::newRow("round not a number") << "TBHRRoundValue=fünf"
                                            << "<data>" << 1 << 64 << 66;
        // A path without a trailing separator gets one; a missing folder or an empty path falls
        // back to the data folder.
        QTest::newRow("path gets its separator") << "Databasepath=<home>Tests"
                                                 << "Tests/" << 1 << 64 << 66;
        QTest::newRow("missing folder is the data folder") << "Databasepath=<home>Gone/"
                                                           << "<data>" << 1 << 64 << 66;
        QTest::newRow("empty path is the data folder") << "Databasepath="
                                                       << "<data>" << 1 << 64 << 66;
        // 65 and 68 are kept as valid units, while codes that are no valid choice, and negative
        // ones, fall back to the defaults 64 and 66.
        QTest::newRow("pound and feet") << "WeightUnit=65\r\nHeightUnit=68"
                                        << "<data>" << 1 << 65 << 68;
        QTest::newRow("units that are no choice") << "WeightUnit=13\r\nHeightUnit=300"
                                                  << "<data>" << 1 << 64 << 66;
        QTest::newRow("negative unit") << "WeightUnit=-1"
                                       << "<data>" << 1 << 64 << 66;
    }

    void readsRepairedValues()
    {
        QFETCH(QString, options);
        QFETCH(QString, databasepath);
        QFETCH(int, round);
        QFETCH(int, weight);
        QFETCH(int, height);
        TTestHome home(false);
        QDir().mkpath(home.File("Tests"));
        // Only an [Options] section is written, so every key the row leaves out is read with its
        // default.
        writeText(TOptions::FileName(), "[Options]\r\n" + QString(options).replace("<home>", home.Path()) + "\r\n");
        TOptions loaded;
        loaded.Load();
        QCOMPARE(loaded.Databasepath, databasepath == "<data>" ? DataFolder() : home.File(databasepath));
        // Whatever path Load settles on must exist afterwards.
        QVERIFY(QDir(loaded.Databasepath).exists());
        QCOMPARE(loaded.RoundTBHRValue, round);
        QCOMPARE(int(loaded.WeightUnit), weight);
        QCOMPARE(int(loaded.HeightUnit), height);
    }

    // RoundTBHRValue below 1 is written as 1, the same repair Load applies when reading.
    void roundingBelowOneIsWrittenAsOne()
    {
        TTestHome home(false);
        TOptions options;
        options.Load();
        options.RoundTBHRValue = 0;
        QVERIFY(options.Save());
        QVERIFY(fileLines(TOptions::FileName()).contains("TBHRRoundValue=1"));
    }

    // Save keeps sections and keys it does not own, here [Extra] Keep=1 from the hand-written
    // file.
    void keepsKeysOfOthersAndReportsWriteFailure()
    {
        TTestHome home(false);
        writeText(TOptions::FileName(), "[Extra]\r\nKeep=1\r\n[Options]\r\nTBHRRoundValue=3\r\n");
        TOptions options;
        options.Load();
        QVERIFY(options.Save());
        QVERIFY(fileLines(TOptions::FileName()).contains("Keep=1"));
        QString error;
        // Saving into a folder that does not exist fails, and the error text names the target
        // file.
        QVERIFY(!options.Save(home.File("no/such/folder/Setup.ini"), &error));
        QVERIFY(error.contains("Setup.ini"));
    }
};

QTEST_GUILESS_MAIN(TestOptions)
#include "test_options.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/folders.h"
#include "frame/translate.h"
#include "testhome.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestFolders : public QObject
{
    Q_OBJECT
private slots:
    // TERVALO_HOME sets the program folder, returned with a trailing slash, until SetProgramFolder
    // gives one; the empty string and qunsetenv at the end undo both for the tests that follow.
    void explicitHomeWinsOverEnvironment()
    {
        QTemporaryDir env, home;
        qputenv("TERVALO_HOME", env.path().toUtf8());
        QCOMPARE(ProgramFolder(), env.path() + "/");
        SetProgramFolder(home.path());
        QCOMPARE(ProgramFolder(), home.path() + "/");
        SetProgramFolder(QString());
        qunsetenv("TERVALO_HOME");
    }

    void pathsHangBelowTheProgramFolder()
    {
        TTestHome home;
        QCOMPARE(ProfilesFolder(), home.Path() + "Profiles/");
        QCOMPARE(ReportSubFolder(true), home.Path() + "Reports/Single Reports/");
        QCOMPARE(ReportSubFolder(false), home.Path() + "Reports/Multi analyse/");
        // The extension is given in lower case, yet the folder is named ENG in upper case.
        SetCurrentLanguageExt("eng");
        QCOMPARE(TrainingPlansLangFolder(), home.Path() + "Training Profiles/ENG/");
        SetCurrentLanguageExt("DEU");
        // TempFolder creates the folder on its first call.
        QVERIFY(!QDir(home.Path() + "Temp").exists());
        QCOMPARE(TempFolder(), home.Path() + "Temp/");
        QVERIFY(QDir(home.Path() + "Temp").exists());
    }

    void translateFallsBackToDefaultUntilAnEngineIsInstalled()
    {
        QCOMPARE(Translate("Laktat", "Unit_Lactate"), QString("Laktat"));
        QString seenIdent;
        SetTranslateFunction([&](const QString &d, const QString &i) {
            seenIdent = i;
            return d + "!";
        });
        QCOMPARE(Translate("Laktat", ""), QString("Laktat!"));
        QCOMPARE(seenIdent, QString("???_Laktat"));
        SetTranslateFunction(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestFolders)
#include "test_folders.moc"

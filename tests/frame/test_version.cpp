// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/folders.h"
#include "frame/version.h"
#include "testhome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

class TestVersion : public QObject
{
    Q_OBJECT
private slots:
    // The program's own version must be four dot-separated numbers. A blank argument and the
    // running executable's path must both give that same text.
    void ownVersionHasFourNumbers()
    {
        const QString own = FileVersionText();
        QVERIFY2(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$").match(own).hasMatch(), qPrintable(own));
        QCOMPARE(FileVersionText("   "), own);
        QCOMPARE(FileVersionText(QCoreApplication::applicationFilePath()), own);
        // VersionNumber with no argument must match parsing the program's own version text.
        QCOMPARE(VersionNumber(), VersionNumber(own));
        // A path that does not exist gives a fixed message instead of an empty string.
        QCOMPARE(FileVersionText("/no/such/file.exe"), QString("File not found or no version specification"));
    }

    void versionNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("expected");
        QTest::newRow("four parts") << "1.2.3.4" << 1.0 << 1002003004.0;
        QTest::newRow("factor") << "1.2.3.4" << 0.001 << 1002003.004;
        // Only the first two parts are given, so 2·10^9 + 5·10^6 = 2005000000.
        QTest::newRow("missing parts count 0") << "2.5" << 1.0 << 2005000000.0;
        // The unreadable x counts as 0, leaving 1·10^6 + 7 = 1000007.
        QTest::newRow("unreadable part counts 0") << "x.1.0.7" << 1.0 << 1000007.0;
        QTest::newRow("newer release wins") << "1.2.10.0" << 1.0 << 1002010000.0;
    }
    void versionNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, factor);
        QFETCH(double, expected);
        // QCOMPARE on doubles compares fuzzily, so the 0.001 factor row does not depend on exact
        // binary fractions.
        QCOMPARE(VersionNumber(text, factor), expected);
    }

    // An Updater.exe is placed in the updates folder of the program folder, and StartUpdater must
    // still return false.
    void noUpdaterIsStarted()
    {
        TTestHome home(false);
        SetProgramFolder(home.Path());
        QDir().mkpath(home.File("updates"));
        QFile updater(home.File("updates/Updater.exe"));
        QVERIFY(updater.open(QIODevice::WriteOnly));
        updater.close();
        QVERIFY(!StartUpdater(1, 2, 3, 4));
        // Clears the program folder again so that later code does not keep pointing at the removed
        // temporary home.
        SetProgramFolder(QString());
    }
};

QTEST_GUILESS_MAIN(TestVersion)
#include "test_version.moc"

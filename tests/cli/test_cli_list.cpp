// SPDX-License-Identifier: GPL-3.0-or-later
// tervalo-cli list, run as a user runs it, on the example tests shipped in Data/.
#include "clirun.h"
#include "testhome.h"

#include "frame/folders.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// Each slot builds its own TTestHome for its length, so the broken file that one slot writes into
// Data/ is not listed by the others.
class TestCliList : public QObject
{
    Q_OBJECT

private slots:
    void listsTheDataFolderOfTheSettings()
    {
        TTestHome home;
        // Without DIR the data folder of Setup.ini (here the default Data/) is listed.
        const TRun run = runCli({"list"});
        QVERIFY2(run.ExitCode == 0, run.Err.constData());
        const QStringList lines = QString::fromUtf8(run.Out).split('\n', Qt::SkipEmptyParts);
        // The text listing is a header line starting with "Dateiname" and one line per example,
        // four here, in file-name order, so Musterfrau comes first and Sample, John last.
        QCOMPARE(lines.size(), 5);
        QVERIFY(lines[0].startsWith("Dateiname"));
        QVERIFY(lines[1].startsWith("Musterfrau, Erika_2024_04_18.itf"));
        QVERIFY(lines[1].contains("18.04.2024"));
        QVERIFY(lines[4].startsWith("Sample, John_2024_05_06.itf"));
        QVERIFY(lines[4].contains("mph"));

        // The JSON listing has no header row, so the same four examples give four entries; "file"
        // holds the full path DataFolder() + name, not the name alone.
        const TRun json = runCli({"list", "--json"});
        QCOMPARE(json.ExitCode, 0);
        const QJsonArray entries = jsonOf(json);
        QCOMPARE(entries.size(), 4);
        const QJsonObject john = entries[3].toObject();
        QCOMPARE(john["file"].toString(), DataFolder() + "Sample, John_2024_05_06.itf");
        QVERIFY(john["ok"].toBool());
        QCOMPARE(john["athlete"].toString(), QString("Sample, John"));
        QCOMPARE(john["testDate"].toString(), QString("2024-05-06"));
        QCOMPARE(john["sport"].toString(), QString("Running"));
        QCOMPARE(john["loadUnitText"].toString(), QString("mph"));
        QCOMPARE(john["steps"].toInt(), 8);
        QVERIFY(!john["modelText"].toString().isEmpty());
    }

    void unreadableFilesAreListedAndFailTheRun()
    {
        TTestHome home;
        // Birthdate holds no date, so this file cannot be read; "Kaputt.itf" sorts before every
        // shipped name, which puts it at entries[0].
        QFile damaged(DataFolder() + "Kaputt.itf");
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("[Header]\r\nAthlete_Name=Kaputt\r\nBirthdate=gestern\r\n");
        damaged.close();

        // A file that fails to read makes the run end with exit 1, yet the listing still holds all
        // five files, the readable ones marked ok.
        const TRun run = runCli({"list", DataFolder(), "--json"});
        QCOMPARE(run.ExitCode, 1);
        const QJsonArray entries = jsonOf(run);
        QCOMPARE(entries.size(), 5);
        const QJsonObject bad = entries[0].toObject();
        QCOMPARE(bad["file"].toString(), DataFolder() + "Kaputt.itf");
        QVERIFY(!bad["ok"].toBool());
        QVERIFY(bad["error"].toString().contains("Birthdate"));
        QVERIFY(entries[1].toObject()["ok"].toBool());

        // The text form fails the same way and still shows the broken file, its bad value and the
        // readable examples.
        const TRun plain = runCli({"list", DataFolder()});
        QCOMPARE(plain.ExitCode, 1);
        QVERIFY(plain.Out.contains("Kaputt.itf"));
        QVERIFY(plain.Out.contains("gestern"));
        QVERIFY(plain.Out.contains("Sample, John"));
    }

    void personFilter()
    {
        TTestHome home;
        // The lower-case "mustermann" still finds both Mustermann examples, and a name that
        // matches nobody gives an empty array.
        const TRun run = runCli({"list", "--person", "mustermann", "--json"});
        QCOMPARE(run.ExitCode, 0);
        const QJsonArray entries = jsonOf(run);
        QCOMPARE(entries.size(), 2);
        for (const QJsonValue &e : entries)
            QVERIFY(e.toObject()["athlete"].toString().startsWith("Mustermann"));
        QCOMPARE(jsonOf(runCli({"list", "--person", "Nobody", "--json"})).size(), 0);
    }

    // The columns are the arguments after "list", the expected exit code and text that stderr must
    // contain: 2 for a misused argument, 1 for a folder that does not exist.
    void badFolderAndArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");
        QTest::newRow("missing folder") << QStringList{"/no/such/folder"} << 1 << "existiert nicht";
        QTest::newRow("unknown option") << QStringList{"--xml"} << 2 << "unknown option";
        QTest::newRow("person without a name") << QStringList{"--person"} << 2 << "--person needs a name";
        QTest::newRow("two folders") << QStringList{"a", "b"} << 2 << "only one folder";
    }
    void badFolderAndArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        TTestHome home;
        const TRun run = runCli(QStringList{"list"} + args);
        QCOMPARE(run.ExitCode, exitCode);
        QVERIFY2(QString::fromUtf8(run.Err).contains(said), run.Err.constData());
        // Whatever the failure, stdout stays empty, so no partial listing reaches a reader of the
        // output.
        QVERIFY(run.Out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCliList)
#include "test_cli_list.moc"

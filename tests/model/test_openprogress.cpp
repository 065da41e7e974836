// SPDX-License-Identifier: GPL-3.0-or-later
// Opening several tests is one operation for the progress window: each file is its share of
// the whole, the window closes (100 %) only after the last one, and a cancel stops there.
#include "test_testfile_fixtures.h"

#include "frame/numbers.h"
#include "model/test.h"
#include "model/testsession.h"

#include <QTemporaryDir>
#include <QtTest>

class TestOpenProgress : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    QStringList files;

private slots:
    void initTestCase()
    {
        // The comma separator is set once for the whole run, before any of the three files is
        // saved.
        SetDecimalSeparator(QLatin1Char(','));
        for (int i = 0; i < 3; ++i) {
            TTest test;
            FillLargeTest(test, 10, 400, QStringLiteral("Athlet %1").arg(i));
            files << tmp.filePath(QStringLiteral("t%1.itf").arg(i));
            // A failed save here fails initTestCase, and QtTest then runs none of the cases.
            QVERIFY(test.Save(files.last()));
        }
    }

    void filesAreSharesOfOneProgress()
    {
        TTestSession session;
        TRecordingSink sink;
        QCOMPARE(session.OpenTests(files, nullptr, &sink), 3);
        double last = -1;
        int hundreds = 0;
        for (const auto &call : sink.Calls) {
            // Only level-1 calls that carry a percentage count; negative percentages and calls on
            // other levels are skipped.
            if (call.Level != 1 || call.Percent < 0)
                continue;
            QVERIFY2(call.Percent >= last, qPrintable(QString::number(call.Percent)));
            last = call.Percent;
            // Counting every value at or above 100 catches a file that reached 100 before the last
            // one, not just a missing end.
            hundreds += call.Percent >= 100 ? 1 : 0;
        }
        QCOMPARE(last, 100.0);
        QCOMPARE(hundreds, 1);
        QVERIFY(sink.Calls.front().Text.endsWith("(1/3)"));
        QVERIFY(sink.Calls.back().Text.endsWith("(3/3)"));
    }

    void cancelStopsBeforeTheNextFile()
    {
        TTestSession session;
        TRecordingSink sink;
        // Cancel is answered on the first level-2 call ending in "(2/3)", so the first file opens
        // and the second is aborted.
        sink.Cancel = [](const TRecordingSink::TCall &Call) { return Call.Level == 2 && Call.Text.endsWith("(2/3)"); };
        QStringList errors;
        // One file is opened; the aborted second file gives the single error, and the third is
        // never reported.
        QCOMPARE(session.OpenTests(files, &errors, &sink), 1);
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors[0].contains("abgebrochen"));
        for (const auto &call : sink.Calls)
            QVERIFY(!call.Text.endsWith("(3/3)"));
    }
};

QTEST_GUILESS_MAIN(TestOpenProgress)
#include "test_openprogress.moc"

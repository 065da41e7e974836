// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/test.h"
#include "model/tests.h"

#include "frame/colors.h"

#include <QtTest>
#include <cmath>

class TestTestList : public QObject
{
    Q_OBJECT
private slots:
    // Items returns null for any index outside 0 to Count() - 1, here -1 and 2.
    void ownershipAndRange()
    {
        TTests List;
        TTest *A = List.Add();
        TTest *B = List.Add();
        QCOMPARE(List.Count(), 2);
        QCOMPARE(A->Tests(), &List);
        QVERIFY(!List.Items(-1) && !List.Items(2));
        QCOMPARE(List.Items(1), B);
        // Delete and Remove return the count that is left: an index past the end removes nothing
        // and gives 2, Delete(0) removes A, gives 1 and moves B to index 0.
        QCOMPARE(List.Delete(5), 2);
        QCOMPARE(List.Delete(0), 1);
        QCOMPARE(List.Items(0), B);
        // A test released by another owner leaves the list first.
        TTest *C = List.Add();
        // Deleting the test directly takes the count from 2 back to 1, so the list holds no
        // dangling pointer.
        delete C;
        QCOMPARE(List.Count(), 1);
        QCOMPARE(List.Remove(B), 0);
        QCOMPARE(List.Count(), 0);
        // Clear empties a list that still holds two tests, not only an empty one.
        List.Add();
        List.Add();
        List.Clear();
        QCOMPARE(List.Count(), 0);
    }

    void fillStrings()
    {
        TTests List;
        T_TestHeader header;
        header.Sportler = "Neu, Anna";
        List.Add()->SetHeader(header);
        TTest *Saved = List.Add();
        header.Sportler = "Meier";
        Saved->SetHeader(header);
        Saved->SetFilename("/data/tests/Meier 2024-03-01.itf");
        QStringList S{"old"};
        // FillStrings replaces the "old" entry, giving one string per test: the athlete's name for
        // a test without a file name, and for a saved test the file name with extension but
        // without its folder.
        List.FillStrings(S);
        QCOMPARE(S, (QStringList{"Neu, Anna", "Meier 2024-03-01.itf"}));
    }

    void samePerson_data()
    {
        QTest::addColumn<QString>("nameA");
        QTest::addColumn<QString>("nameB");
        QTest::addColumn<QString>("streetB");
        QTest::addColumn<double>("birthB");
        QTest::addColumn<bool>("same");
        // The rows together show that names match regardless of the case of a to z, while the
        // street, umlauts and the birth date must match exactly: one day off (30001) is another
        // person.
        QTest::newRow("case of a-z ignored") << "Meier"
                                             << "MEIER"
                                             << "Hauptstr. 1" << 30000.0 << true;
        QTest::newRow("street differs in case") << "Meier"
                                                << "Meier"
                                                << "hauptstr. 1" << 30000.0 << false;
        QTest::newRow("umlaut differs in case") << "Ötzi"
                                                << "ötzi"
                                                << "Hauptstr. 1" << 30000.0 << false;
        QTest::newRow("other birth date") << "Meier"
                                          << "Meier"
                                          << "Hauptstr. 1" << 30001.0 << false;
    }
    void samePerson()
    {
        QFETCH(QString, nameA);
        QFETCH(QString, nameB);
        QFETCH(QString, streetB);
        QFETCH(double, birthB);
        QFETCH(bool, same);
        TTests List;
        // A test of another person sits at index 0, so a match must be found at index 1 rather
        // than at the first entry.
        TTest *Other = List.Add();
        T_TestHeader header = Other->Header();
        header.Sportler = "Schulz";
        Other->SetHeader(header);
        TTest *A = List.Add();
        header = A->Header();
        header.Sportler = nameA;
        header.Anschrift2 = "Hauptstr. 1";
        header.Anschrift3 = "12345 Ort";
        header.GebDat = 30000;
        A->SetHeader(header);
        TTest B;
        B.SetHeader(A->Header());
        header = B.Header();
        header.Sportler = nameB;
        header.Anschrift2 = streetB;
        header.GebDat = birthB;
        B.SetHeader(header);
        // SamePerson and FindEqualPerson must agree: when the headers match, B, which is not in
        // the list, is found at A's index 1; otherwise the search gives -1.
        QCOMPARE(SamePerson(A->Header(), B.Header()), same);
        QCOMPARE(List.FindEqualPerson(&B), same ? 1 : -1);
        QCOMPARE(List.FindEqualPerson(A), 1); // a test in the list finds itself
    }

    // The test colours tell the tests apart on screen, on white paper and printed in grey.
    void testColors()
    {
        const int white = 0xFFFFFF;
        for (int i = 0; i < 9; ++i) {
            const int c = TTests::TestColor(i);
            // Each of the first nine colours needs a contrast ratio of at least 2.2 against white
            // and must differ from every colour before it.
            QVERIFY2(ContrastRatio(c, white) >= 2.2, qPrintable(QString::number(i)));
            for (int j = 0; j < i; ++j)
                QVERIFY2(c != TTests::TestColor(j), qPrintable(QStringLiteral("%1 %2").arg(i).arg(j)));
        }
        // The first four, the usual season, differ in grey as well.
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < i; ++j)
                QVERIFY2(std::fabs(RelativeLuminance(TTests::TestColor(i)) - RelativeLuminance(TTests::TestColor(j))) >
                             0.04,
                         qPrintable(QStringLiteral("%1 %2").arg(i).arg(j)));
        // Indices outside 0 to 8 give 0.
        QCOMPARE(TTests::TestColor(9), 0);
        QCOMPARE(TTests::TestColor(-1), 0);
    }
};

QTEST_GUILESS_MAIN(TestTestList)
#include "test_testlist.moc"

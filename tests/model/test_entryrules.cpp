// SPDX-License-Identifier: GPL-3.0-or-later
// What the entry fields show and take: a step not rated shows no Borg value (on the grid and
// so on the report) while a stored rating stays; dates out of range are refused with a message
// in the field's own format, and the header keeps its date.
#include "model/personfields.h"
#include "model/stepgridrules.h"
#include "model/test.h"

#include <QDate>
#include <QtTest>

namespace {

double day(int Year, int Month, int Day)
{
    return double(QDate(1899, 12, 30).daysTo(QDate(Year, Month, Day)));
}

} // namespace

class TestEntryRules : public QObject
{
    Q_OBJECT

private slots:
    void borgRatingShownOnlyWhenRated_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("not rated") << 0 << QString();
        QTest::newRow("lowest rating") << 6 << QStringLiteral("6");
        QTest::newRow("highest rating") << 20 << QStringLiteral("20");
        QTest::newRow("below the scale") << 5 << QString();
    }
    void borgRatingShownOnlyWhenRated()
    {
        QFETCH(int, stored);
        QFETCH(QString, shown);
        TSchwelle step;
        QCOMPARE(step.Borg, 0); // a new step is not rated
        step.Borg = stored;
        QCOMPARE(StepRowTexts(step, mgu_ActWatt)[sc_Borg], shown);
        QCOMPARE(BorgColor(stored) >= 0, !shown.isEmpty());

        // Written back unchanged, the rating stays as stored; an empty cell is no rating.
        T_Steps steps;
        *steps.Add() = step;
        std::vector<TStepRow> rows{StepRowTexts(step, mgu_ActWatt)};
        QVERIFY(!WriteBackStepRows(rows, steps, mgu_ActWatt));
        QCOMPARE(steps.Items(0)->Borg, stored);
    }

    // New rows and new steps look unrated; a row appended by the arrow proposes no rating.
    void newRowsAreNotRated()
    {
        TTest test;
        for (int i = 0; i < test.Steps().Count(); ++i)
            QCOMPARE(StepRows(test)[size_t(i)][sc_Borg], QString());
        const TStepRow proposal = ProposedAppendRow(StepRows(test), test, 2);
        QCOMPARE(proposal[sc_Borg], QString());
        std::vector<TStepRow> rows = StepRows(test);
        rows.push_back(proposal);
        QVERIFY(WriteBackStepRows(rows, test));
        QCOMPARE(test.Steps().Items(2)->Borg, 0);
    }

    // Delete asks before a step with measured values goes, naming its row and values.
    void deleteQuestionNamesTheStep()
    {
        TTest test;
        TSchwelle &step = *test.Steps().Add();
        step.Zeit = 31 * 60;
        step.HF = 105;
        step.Lactat = 5.2;
        step.Last = 200;
        const QString question = StepDeleteQuestion(test, 2);
        const QString lactate = StepRowTexts(step, mgu_ActWatt)[sc_Lactate]; // in the program's decimal format
        QVERIFY2(question.contains(QStringLiteral("Zeile 3")) && question.contains(QStringLiteral("31:00")) &&
                     question.contains(QStringLiteral("105")) && question.contains(lactate),
                 qPrintable(question));
        step.HF = 0;
        step.Lactat = 0;
        QVERIFY(StepDeleteQuestion(test, 2).isEmpty());
        step.Borg = 13;
        QVERIFY(!StepDeleteQuestion(test, 2).isEmpty());
        QVERIFY(StepDeleteQuestion(test, 7).isEmpty());
    }

    void datesOutOfRangeAreRefused_data()
    {
        QTest::addColumn<bool>("birth");
        QTest::addColumn<double>("date");
        QTest::addColumn<QString>("refusedText");
        QTest::newRow("birth date typed 14031995") << true << day(3199, 10, 13) << "13.10.3199";
        QTest::newRow("birth date tomorrow") << true << day(2026, 12, 14) << "14.12.2026";
        QTest::newRow("birth date 111 years back") << true << day(1915, 12, 12) << "12.12.1915";
        QTest::newRow("birth date 110 years back") << true << day(1916, 12, 13) << "";
        QTest::newRow("birth date 1995") << true << day(1995, 3, 14) << "";
        QTest::newRow("test date next year") << false << day(2027, 12, 13) << "";
        QTest::newRow("test date beyond a year") << false << day(2027, 12, 14) << "14.12.2027";
        QTest::newRow("test date long ago") << false << day(1990, 1, 1) << "";
    }
    void datesOutOfRangeAreRefused()
    {
        QFETCH(bool, birth);
        QFETCH(double, date);
        QFETCH(QString, refusedText);
        const double today = day(2026, 12, 13) + 0.5;
        const QString refusal = birth ? BirthDateRefusal(date, today) : TestDateRefusal(date, today);
        if (refusedText.isEmpty()) {
            QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
            return;
        }
        QVERIFY2(refusal.contains(refusedText), qPrintable(refusal));
        QVERIFY(refusal.contains(birth ? QStringLiteral("Geburtsdatum") : QStringLiteral("Testdatum")));
    }

    // The header keeps its dates when the texts bring a date the rules refuse.
    void headerKeepsItsDateWhenRefused()
    {
        T_TestHeader header;
        InitTestHeader(header);
        header.GebDat = day(1995, 3, 14);
        const double testDate = header.Testdatum;
        TPersonTexts texts = PersonTextsFromHeader(header, mgu_kg, mgu_cm);
        texts.GebDat = day(3199, 10, 13);
        texts.Testdatum = testDate + 400;
        QVERIFY(!ApplyPersonTexts(texts, header, mgu_kg, mgu_cm));
        QCOMPARE(header.GebDat, day(1995, 3, 14));
        QCOMPARE(header.Testdatum, testDate);
    }
};

QTEST_GUILESS_MAIN(TestEntryRules)
#include "test_entryrules.moc"

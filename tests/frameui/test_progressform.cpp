// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/ui/progressform.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

class TestProgressform : public QObject
{
    Q_OBJECT
private slots:
    // The bar shows the whole part of the value: 99.5 gives 99 and 42.7 gives 42. Only exactly 100
    // hides the form.
    void barsLabelsAndClosing_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("bar");
        QTest::addColumn<bool>("visible");
        QTest::newRow("level 1 half") << 1 << 50.0 << 50 << true;
        QTest::newRow("99.5 shows 99 and stays") << 1 << 99.5 << 99 << true;
        QTest::newRow("100 closes") << 1 << 100.0 << 100 << false;
        QTest::newRow("just below 100 stays") << 1 << 99.99 << 99 << true;
        QTest::newRow("level 2") << 2 << 42.7 << 42 << true;
        QTest::newRow("level 2 closes too") << 2 << 100.0 << 100 << false;
    }

    void barsLabelsAndClosing()
    {
        QFETCH(int, level);
        QFETCH(double, value);
        QFETCH(int, bar);
        QFETCH(bool, visible);
        TFProgressform form;
        form.SetLevels(2);
        bool cancelled = true;
        // A call with value 0 starts over and clears cancelled.
        form.Progress("Start", cancelled, level, 0);
        QVERIFY(!cancelled);
        form.Progress("Datei 3", cancelled, level, value);
        const QString n = QString::number(level);
        QCOMPARE(form.findChild<QProgressBar *>("ProgressBar" + n)->value(), bar);
        QCOMPARE(form.findChild<QLabel *>("lblProgress" + n)->text(), QString("Datei 3"));
        // Each Progress call adds its text to the level's list, so two calls leave two entries,
        // with the latest one current.
        auto *list = form.findChild<QListWidget *>("lbMessages" + n);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->currentItem()->text(), QString("Datei 3"));
        QCOMPARE(form.isVisible(), visible);
        QCOMPARE(form.GetProgress(level), value);
        // 3 - level is the other of the two levels, which stays at 0.
        QCOMPARE(form.GetProgress(3 - level), 0.0);
    }

    void negativeValueChangesOnlyTheText()
    {
        TFProgressform form;
        bool cancelled = false;
        form.Progress("a", cancelled, 1, 30);
        // A negative value only replaces the label. The bar and GetProgress keep 30.
        form.Progress("b", cancelled, 1, -1);
        QCOMPARE(form.findChild<QProgressBar *>("ProgressBar1")->value(), 30);
        QCOMPARE(form.GetProgress(1), 30.0);
        QCOMPARE(form.findChild<QLabel *>("lblProgress1")->text(), QString("b"));
    }

    void cancelFlagLastsUntilTheNextStart()
    {
        TFProgressform form;
        bool cancelled = false;
        form.Progress("Start", cancelled, 1, 0);
        // The cancel flag set by the button is reported by every Progress call until one with
        // value 0 starts over.
        form.findChild<QPushButton *>("btnCancel")->click();
        QVERIFY(form.Canceled());
        form.Progress("weiter", cancelled, 1, 10);
        QVERIFY(cancelled);
        form.Progress("neu", cancelled, 1, 0);
        QVERIFY(!cancelled);
        QVERIFY(!form.Canceled());
    }

    void levelsAndCancelButton_data()
    {
        QTest::addColumn<int>("levels");
        QTest::addColumn<int>("shown");
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("two") << 2 << 2;
        // Level counts are held to 1 or 2.
        QTest::newRow("three counts as two") << 3 << 2;
        QTest::newRow("zero counts as one") << 0 << 1;
    }

    void levelsAndCancelButton()
    {
        QFETCH(int, levels);
        QFETCH(int, shown);
        TFProgressform form;
        QVERIFY(form.HandleCancelButton());
        QCOMPARE(form.Levels(), 1);
        form.SetLevels(levels);
        QCOMPARE(form.Levels(), shown);
        const bool two = shown == 2;
        // The second bar and label, and lbMessages1, are visible only with two levels.
        QCOMPARE(!form.findChild<QProgressBar *>("ProgressBar2")->isHidden(), two);
        QCOMPARE(!form.findChild<QLabel *>("lblProgress2")->isHidden(), two);
        QCOMPARE(!form.findChild<QListWidget *>("lbMessages1")->isHidden(), two);
        form.SetHandleCancelButton(false);
        QVERIFY(form.findChild<QPushButton *>("btnCancel")->isHidden());
        form.SetTitle("Tests werden geladen");
        QCOMPARE(form.Title(), QString("Tests werden geladen"));
    }

    // The form also works through the TProgressSink interface. SetCancelEnabled maps onto
    // HandleCancelButton, Progress shows the form and Finish hides it.
    void servesAsProgressSink()
    {
        TFProgressform form;
        TProgressSink &sink = form;
        sink.SetCancelEnabled(false);
        QVERIFY(!form.HandleCancelButton());
        bool cancelled = false;
        sink.Progress("x", cancelled, 1, 20);
        QVERIFY(form.isVisible());
        sink.Finish();
        QVERIFY(!form.isVisible());
    }
};

QTEST_MAIN(TestProgressform)
#include "test_progressform.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/numbers.h"
#include "frame/ui/autosizepanel.h"
#include "frame/ui/inputwin.h"
#include "frame/ui/numinp.h"
#include "frame/ui/scripteddialogs.h"
#include "frame/ui/timeinp.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

namespace {
// The top and height grow with Left, so the buttons differ. Left 0 gives y 4 and height 25, Left
// 50 gives 9 and 26, and Left 120 gives 16 and 27.
QPushButton *button(QWidget *Parent, const QString &Name, const QString &Caption, int Left, int Width)
{
    auto *b = new QPushButton(Caption, Parent);
    b->setObjectName(Name);
    b->setGeometry(Left, 4 + Left / 10, Width, 25 + Left / 50);
    return b;
}
} // namespace

class TestInputWin : public QObject
{
    Q_OBJECT
private slots:
    // A decimal comma is set before every test, so "2,75" below reads as 2.75.
    void init() { SetDecimalSeparator(QLatin1Char(',')); }

    void textQuery_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("canceled");
        QTest::newRow("ok") << true << "Neue Vorlage" << false;
        QTest::newRow("cancel returns Fail") << false << "<fail>" << true;
    }

    void textQuery()
    {
        QFETCH(bool, ok);
        QFETCH(QString, result);
        QFETCH(bool, canceled);
        TScriptedDialogs dialogs;
        TFInputWin window;
        window.SetTitelString("Profil");
        // The answer returns -1 unless only the text field is shown, with the preset, title and
        // prompt as given. After the click it returns the result the click set.
        dialogs.AnswerModal([&](QDialog &Dialog) {
            auto *text = Dialog.findChild<QLineEdit *>("edText");
            if (text->isHidden() || !Dialog.findChild<TNumInp *>("edNumber")->isHidden() || text->text() != "Vorgabe" ||
                Dialog.windowTitle() != "Profil" ||
                Dialog.findChild<QLabel *>("lblPrompt")->text() != "Name der Vorlage:")
                return -1;
            text->setText("Neue Vorlage");
            Dialog.findChild<QPushButton *>(ok ? "btnOK" : "btnCancel")->click();
            return Dialog.result();
        });
        // On cancel the fail value "<fail>" comes back and Canceled() is set.
        QCOMPARE(window.GetText("Name der Vorlage:", "Vorgabe", "<fail>"), result);
        QCOMPARE(window.Canceled(), canceled);
        QCOMPARE(window.InputModus(), im_text);
    }

    void showingResetsCanceled()
    {
        TScriptedDialogs dialogs;
        TFInputWin window;
        // The first answer rejects without a click, which leaves Canceled set.
        dialogs.AnswerModal([](QDialog &) { return int(QDialog::Rejected); });
        QCOMPARE(window.GetInteger("Zahl", 3, -1), -1);
        QVERIFY(window.Canceled());
        dialogs.AnswerModal([&](QDialog &Dialog) {
            // If the flag were still set from the previous call when the dialog is shown, the
            // answer would return -1 and the test would fail.
            if (window.Canceled())
                return -1;
            Dialog.findChild<QPushButton *>("btnOK")->click();
            return Dialog.result();
        });
        // OK with an untouched field returns the preset 3.
        QCOMPARE(window.GetInteger("Zahl", 3, -1), 3);
        QVERIFY(!window.Canceled());
    }

    void numbersAndTimes()
    {
        TScriptedDialogs dialogs;
        TFInputWin window;
        auto typeAndOk = [&](const char *Field, const QString &Text) {
            dialogs.AnswerModal([=](QDialog &Dialog) {
                auto *edit = Dialog.findChild<QLineEdit *>(Field);
                if (!edit || edit->isHidden())
                    return -1;
                edit->setText(Text);
                Dialog.findChild<QPushButton *>("btnOK")->click();
                return Dialog.result();
            });
        };
        typeAndOk("edNumber", "2,75");
        QCOMPARE(window.GetNumeric("Wert", 1.5, -1), 2.75);
        // After GetNumeric, the number field shows 4 decimals. GetInteger then uses the same
        // field.
        QCOMPARE(window.findChild<TNumInp *>("edNumber")->Decimals(), 4);
        typeAndOk("edNumber", "12");
        QCOMPARE(window.GetInteger("Anzahl", 1, -1), 12);
        typeAndOk("edTime", "00:75:30");
        // 75 minutes is held to 59, so 00:75:30 is read as 00:59:30, which is 59 × 60 + 30 = 3570
        // seconds.
        QCOMPARE(window.GetSeconds("Dauer", 0, -1), 59 * 60 + 30);
        dialogs.AnswerModal([](QDialog &Dialog) {
            auto *spin = Dialog.findChild<QSpinBox *>("seInteger");
            if (spin->isHidden() || spin->value() != 4 || spin->maximum() != 9)
                return -1;
            spin->setValue(20); // held in its range
            Dialog.findChild<QPushButton *>("btnOK")->click();
            return Dialog.result();
        });
        // The bounds {1.7, 9.9} arrive as a spin maximum of 9. The 20 typed in is held to 9.
        QCOMPARE(window.GetIntegerSpin("Stufe", 4, -1, {1.7, 9.9}), 9);
    }

    void invalidNumberKeepsTheWindowOpen()
    {
        TScriptedDialogs dialogs;
        TFInputWin window;
        dialogs.AnswerModal([](QDialog &Dialog) {
            Dialog.findChild<QLineEdit *>("edNumber")->setText("1+2");
            Dialog.findChild<QPushButton *>("btnOK")->click();
            // The answer returns Rejected only if the invalid input left the result not Accepted.
            // It returns -1 if the dialog is still visible or was accepted.
            return Dialog.isVisible() || Dialog.result() == QDialog::Accepted ? -1 : int(QDialog::Rejected);
        });
        dialogs.AnswerMessage(mrOk);
        // GetNumeric returns the fail value -7. Asked()[0] is the input window and Asked()[1] is
        // the error message, which the queued mrOk answers.
        QCOMPARE(window.GetNumeric("Wert", 1, -7), -7.0);
        QCOMPARE(dialogs.Asked().at(1).Text, QString("'1+2' is no valid numeric input."));
    }

    void buttonPanelOrders_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("autoSize");
        QTest::addColumn<QList<int>>("lefts");
        // The lefts fit a margin of 2 and a gap of 5. From the left: a at 2, b at 2 + 60 + 5 = 67,
        // c at 67 + 70 + 5 = 142. From the right of 300: c at 300 - 2 - 70 = 228, b at 228 - 5 -
        // 70 = 153, a at 153 - 5 - 60 = 88.
        QTest::newRow("left") << int(od_left) << false << QList<int>{2, 67, 142};
        QTest::newRow("right") << int(od_right) << false << QList<int>{88, 153, 228};
    }

    void buttonPanelOrders()
    {
        QFETCH(int, direction);
        QFETCH(bool, autoSize);
        QFETCH(QList<int>, lefts);
        TAutoSizePanel panel;
        panel.resize(300, 40);
        // Designed order: a, b, c from the left; they overlap and differ in height.
        QPushButton *c = button(&panel, "c", "Drei", 120, 70);
        QPushButton *a = button(&panel, "a", "Eins", 0, 60);
        QPushButton *b = button(&panel, "b", "Zwei", 50, 70);
        panel.SetAutoSizeButtons(autoSize);
        panel.SetOrderDirection(TOrderDirection(direction));
        QCOMPARE(QList<int>({a->x(), b->x(), c->x()}), lefts);
        // Every button takes the top and height of the first button in the chosen direction. That
        // is a (y 4, height 25) for left and c (y 16, height 27) for right.
        const QPushButton *first = direction == od_left ? a : c;
        for (QPushButton *each : {a, b, c}) {
            QCOMPARE(each->y(), first->y());
            QCOMPARE(each->height(), first->height());
        }
        // Changing the gap lays the buttons out again, now with 10 pixels between neighbours.
        panel.SetGap(10);
        if (direction == od_left)
            QCOMPARE(b->x(), a->x() + a->width() + 10);
        else
            QCOMPARE(c->x(), b->x() + b->width() + 10);
    }

    void buttonPanelSizesToCaptions()
    {
        TAutoSizePanel panel;
        panel.resize(400, 40);
        QPushButton *a = button(&panel, "a", "OK", 0, 200);
        QPushButton *b = button(&panel, "b", "Sehr langer Knopftext", 210, 20);
        panel.SetButtonMinWidth(75);
        panel.SetAutoSizeButtons(true);
        // Auto-sizing shrinks the 200-pixel "OK" button down to the minimum width of 75. The
        // 20-pixel button grows wider than its caption.
        QCOMPARE(a->width(), 75);
        QVERIFY(b->width() > b->fontMetrics().horizontalAdvance("Sehr langer Knopftext"));
        // With the default gap of 5, b follows a at a.x + 75 + 5.
        QCOMPARE(b->x(), a->x() + a->width() + 5);
    }
};

QTEST_MAIN(TestInputWin)
#include "test_inputwin.moc"

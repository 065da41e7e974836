// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/numbers.h"
#include "frame/ui/dialogs.h"
#include "frame/ui/numinp.h"
#include "frame/ui/numinpkeys.h"
#include "frame/ui/scripteddialogs.h"
#include "frame/ui/timeinp.h"

#include <QVBoxLayout>
#include <QtTest>

namespace {
// Typing Keys into a field whose text is Start with the caret at its end.
QString typed(const QString &Start, const QString &Keys, const TNumKeyRules &Rules, int *Refused = nullptr)
{
    // Each pass clears the selection and puts its start at the caret that the previous
    // FilterNumKey call left behind. This makes the keys act as if typed one after another at the
    // insertion point.
    TNumEditState state;
    state.Text = Start;
    // The caret starts after the last character, so the first key appends to Start.
    state.Caret = Start.size();
    for (QChar key : Keys) {
        state.SelLength = 0;
        state.SelStart = state.Caret;
        // Only nk_Refused results are counted, and only when a counter was passed. The "letters
        // dropped" row expects no count, so FilterNumKey drops letters without returning
        // nk_Refused.
        if (FilterNumKey(state, key, Rules) == nk_Refused && Refused)
            ++*Refused;
    }
    return state.Text;
}

// Builds filter rules with ',' as the decimal separator. This is the same separator that init()
// sets globally for the widget tests.
TNumKeyRules rules(bool Decimals, int DecimalCount, int MaxLength, bool Exponent = false)
{
    TNumKeyRules r;
    r.HasDecimals = Decimals;
    r.Decimals = DecimalCount;
    r.MaxLength = MaxLength;
    r.Exponent = Exponent;
    r.DecimalSeparator = QLatin1Char(',');
    return r;
}

// A visible window holding a field that can be left for a second one.
struct TFieldWindow
{
    // Field and Next are created with Window as parent, so Window's destructor removes them along
    // with itself.
    QWidget Window;
    TNumInp *Field;
    QLineEdit *Next;
    TFieldWindow()
    {
        // These object names make up the "FTest.edValue" prefix that leavingOutOfRange expects in
        // the range message.
        Window.setObjectName("FTest");
        auto *layout = new QVBoxLayout(&Window);
        Field = new TNumInp(&Window);
        Field->setObjectName("edValue");
        Next = new QLineEdit(&Window);
        layout->addWidget(Field);
        layout->addWidget(Next);
        Window.show();
        // The window must really be shown and active. Otherwise moving focus to Next would not
        // take focus away from Field, and the leave check would never run.
        QVERIFY(QTest::qWaitForWindowExposed(&Window));
        Window.activateWindow();
        Field->setFocus();
    }
};
} // namespace

class TestNumInp : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function, so texts such as "1,5" and "5,0" hold no matter which test
    // ran first.
    void init() { SetDecimalSeparator(QLatin1Char(',')); }

    // None of the rows says whether exponents are on. keyFilter switches them on for every row
    // whose tag starts with "exponent".
    void keyFilter_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("decimals");
        QTest::addColumn<int>("decimalCount");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("beeps");
        QTest::newRow("comma refused in integer field") << ""
                                                        << "1,5" << false << 0 << 12 << "15" << 0;
        QTest::newRow("letters dropped") << ""
                                         << "1a2" << true << 2 << 12 << "12" << 0;
        QTest::newRow("second separator") << ""
                                          << "1,2,3" << true << 2 << 12 << "1,23" << 1;
        QTest::newRow("decimals full") << ""
                                       << "1,234" << true << 2 << 12 << "1,23" << 1;
        QTest::newRow("minus only first") << ""
                                          << "1-" << true << 2 << 12 << "1" << 1;
        QTest::newRow("minus first") << ""
                                     << "-1" << true << 2 << 12 << "-1" << 0;
        // Trace: with MaxLength 5 and two decimals, "123" fills the whole part. The '4' is taken
        // as ',' without a refusal and is lost, and '5' becomes the first decimal.
        QTest::newRow("integer part full turns digit into separator") << ""
                                                                      << "12345" << true << 2 << 5 << "123,5" << 0;
        // Without decimals no digit can turn into a separator. The fourth digit is simply refused.
        QTest::newRow("integer part full without decimals") << ""
                                                            << "1234" << false << 0 << 3 << "123" << 1;
        // The '.' in the starting text is grouping, not a decimal point. It is gone after one key
        // is typed.
        QTest::newRow("thousands separators vanish") << "1.234"
                                                     << "5" << true << 2 << 12 << "12345" << 0;
        QTest::newRow("backspace") << "12"
                                   << "\b" << true << 2 << 12 << "1" << 0;
        // The filter lets '+' through after a digit. leavingWithAnInvalidText shows that such text
        // is only rejected when the field is left.
        QTest::newRow("plus goes in as typed") << "1"
                                               << "+" << true << 2 << 12 << "1+" << 0;
        // Exponent rows: 'e' is stored as 'E', a second 'E' is refused, and so is an 'E' with no
        // digit before it.
        QTest::newRow("exponent: lower e upper") << ""
                                                 << "1e5" << true << 2 << 12 << "1E5" << 0;
        QTest::newRow("exponent: second E") << ""
                                            << "1E5E" << true << 2 << 12 << "1E5" << 1;
        QTest::newRow("exponent: E after no digit") << ""
                                                    << "E" << true << 2 << 12 << "" << 1;
        QTest::newRow("exponent: sign after E") << ""
                                                << "-1E-5" << true << 2 << 12 << "-1E-5" << 0;
        // These are the same keys as "minus only first", but with exponents on. A minus after a
        // digit is still refused; only after 'E' is it accepted, as the row above shows.
        QTest::newRow("exponent: sign in the middle") << ""
                                                      << "1-" << true << 2 << 12 << "1" << 1;
    }

    void keyFilter()
    {
        QFETCH(QString, start);
        QFETCH(QString, keys);
        QFETCH(bool, decimals);
        QFETCH(int, decimalCount);
        QFETCH(int, maxLength);
        QFETCH(QString, result);
        QFETCH(int, beeps);
        // The data table has no exponent column, so the tag prefix carries that flag.
        const bool exponent = QString(QTest::currentDataTag()).startsWith("exponent");
        int refused = 0;
        QCOMPARE(typed(start, keys, rules(decimals, decimalCount, maxLength, exponent), &refused), result);
        QCOMPARE(refused, beeps);
    }

    void selectionOverSeparatorTakesTheDecimals()
    {
        // Replacing a selection that covers the separator drops the decimals after it as well.
        // "12,34" with "2," replaced by '9' becomes "19", not "1934".
        TNumEditState state{"12,34", 2, 1, 2}; // "2," selected
        QCOMPARE(FilterNumKey(state, QLatin1Char('9'), rules(true, 2, 12)), nk_Changed);
        QCOMPARE(state.Text, QString("19"));
        // A selection inside the decimals is replaced like plain text: the '3' becomes '9'.
        TNumEditState inside{"12,34", 4, 3, 1};
        FilterNumKey(inside, QLatin1Char('9'), rules(true, 2, 12));
        QCOMPARE(inside.Text, QString("12,94"));
    }

    void backspaceOverSeparatorThatWouldOverflow()
    {
        // Deleting the ',' of "123,45" would join the parts into the five-digit whole part
        // "12345". With MaxLength 6 that is refused; the next call reuses the same state.
        TNumEditState state{"123,45", 4, 4, 0};
        QCOMPARE(FilterNumKey(state, QLatin1Char('\b'), rules(true, 2, 6)), nk_Refused);
        // With MaxLength 8 the same backspace succeeds and the separator disappears.
        QCOMPARE(FilterNumKey(state, QLatin1Char('\b'), rules(true, 2, 8)), nk_Changed);
        QCOMPARE(state.Text, QString("12345"));
    }

    // Real key events sent to the widget pass through the same filtering. dtInteger refuses the
    // ',', so "1,5" arrives as "15".
    void typingIntoTheWidget()
    {
        TNumInp field;
        field.SetDataType(dtInteger);
        field.setText(QString());
        QTest::keyClicks(&field, "1,5");
        QCOMPARE(field.text(), QString("15"));
    }

    void leavingWithAnInvalidText()
    {
        TScriptedDialogs dialogs;
        dialogs.AnswerMessage(mrOk);
        TFieldWindow w;
        // 7 becomes the last valid value. The field falls back to it after the failed leave below.
        w.Field->SetValue(7);
        QApplication::processEvents();
        w.Field->setText("12");
        w.Field->setCursorPosition(1);
        // The key is typed at position 1, between the two digits, and the filter accepts it.
        QTest::keyClick(w.Field, '+');
        QCOMPARE(w.Field->text(), QString("1+2"));
        // Moving focus to the second control triggers the leave check. The scripted dialogs answer
        // its error box with mrOk.
        w.Next->setFocus();
        QApplication::processEvents();
        QCOMPARE(dialogs.Asked().size(), 1);
        QCOMPARE(dialogs.Asked().first().Text, QString("'1+2' is no valid numeric input."));
        QCOMPARE(dialogs.Asked().first().Type, mtError);
        // After the error the field shows the last valid value again and reports itself not valid,
        // while Value() still returns 7.
        QCOMPARE(w.Field->text(), QString("7"));
        QVERIFY(!w.Field->IsValid());
        QCOMPARE(w.Field->Value(), 7.0);
        // QTRY_VERIFY keeps processing events until the check passes, because focus comes back to
        // the field only after further events.
        QTRY_VERIFY(w.Field->hasFocus());
    }

    // Here the leave check is called directly through ValidateLeave, without moving focus.
    void leavingOutOfRange()
    {
        TScriptedDialogs dialogs;
        dialogs.AnswerMessage(mrOk);
        TFieldWindow w;
        // With one decimal and ffFixed, both the field text and the bounds in the message are
        // shown as "5,0", "1,0" and "10,0".
        w.Field->SetDecimals(1);
        w.Field->SetNumericType(ffFixed);
        w.Field->SetMin(1);
        w.Field->SetMax(10);
        w.Field->SetValue(5);
        QCOMPARE(w.Field->text(), QString("5,0"));
        w.Field->setText("11");
        // "11" is above the maximum of 10. The message names the window and field, and the text is
        // reset to the last valid value.
        QVERIFY(!w.Field->ValidateLeave());
        QCOMPARE(dialogs.Asked().first().Text, QString("FTest.edValue\n\nValue must be between 1,0 and 10,0 !"));
        QCOMPARE(w.Field->text(), QString("5,0"));
        w.Field->setText("9,5");
        QVERIFY(w.Field->ValidateLeave());
        QCOMPARE(w.Field->Value(), 9.5);
        QVERIFY(w.Field->IsValid());
    }

    // The long window and field names push the message beyond 80 characters. The text asked for
    // must be exactly 80 long, so it is cut.
    void rangeMessageIsCutAt80Characters()
    {
        TScriptedDialogs dialogs;
        dialogs.AnswerMessage(mrOk);
        TFieldWindow w;
        w.Window.setObjectName("FEinSehrLangerFensternameDerDieMeldungVerlaengert");
        w.Field->setObjectName("edEinNochLaengererFeldnameFuerDieGrenze");
        w.Field->SetMin(1);
        w.Field->SetMax(2);
        w.Field->setText("5");
        QVERIFY(!w.Field->ValidateLeave());
        QCOMPARE(dialogs.Asked().first().Text.size(), 80);
    }

    void handlersReplaceTheMessages()
    {
        TScriptedDialogs dialogs;
        TFieldWindow w;
        int range = 0, format = 0;
        // With handlers set, errors call them instead of opening a message box. No answer is
        // scripted, and Asked() must stay empty.
        w.Field->SetOnRangeError([&](TCustomNumInp *) { ++range; });
        w.Field->SetOnFormatError([&](TCustomNumInp *) { ++format; });
        w.Field->SetMax(3);
        w.Field->setText("4");
        // "4" is above the maximum of 3, so the range handler runs.
        QVERIFY(!w.Field->ValidateLeave());
        // "1E" has no exponent digits, so the format handler runs instead.
        w.Field->setText("1E");
        QVERIFY(!w.Field->ValidateLeave());
        QCOMPARE(range, 1);
        QCOMPARE(format, 1);
        QVERIFY(dialogs.Asked().isEmpty());
    }

    // No range is set here, so min and max are equal. Then any integer is accepted, up to
    // 2147483647 and including negatives.
    void noRangeWhenMinEqualsMax()
    {
        TNumInp field;
        field.SetDataType(dtInteger);
        field.setText("2147483647");
        QVERIFY(field.ValidateLeave());
        QCOMPARE(field.Value(), 2147483647.0);
        field.setText("-5");
        QVERIFY(field.ValidateLeave());
        QCOMPARE(field.Value(), -5.0);
        field.setText("");
        QVERIFY(field.ValidateLeave()); // empty counts as 0
        QCOMPARE(field.Value(), 0.0);
    }

    // Trace of how the data type limits value, decimals, format and range. Each step depends on
    // the state the previous one left behind.
    void rangeAndTypeChanges()
    {
        TNumInp field;
        field.SetValue(500);
        // 500 does not fit in dtByte, so the value falls to 0, and decimals are forced to 0.
        field.SetDataType(dtByte);
        QCOMPARE(field.Value(), 0.0); // outside the type
        QCOMPARE(field.Decimals(), 0);
        field.SetNumericType(ffFixed);
        QCOMPARE(field.NumericType(), ffGeneral); // not for whole numbers
        // -10 is raised to the type's lower limit 0. Max stays 0, so min equals max.
        field.SetMin(-10);
        QCOMPARE(field.Min(), 0.0); // held inside the type
        QCOMPARE(field.Max(), 0.0);
        // 1000 is lowered to 255.
        field.SetMax(1000);
        QCOMPARE(field.Max(), 255.0);
        field.SetMax(100);
        // SetRangeValue clamps into the range: 300 becomes the max of 100.
        field.SetRangeValue(300);
        QCOMPARE(field.Value(), 100.0);
        // The min of 150 is above the max of 100. Max is reset to the type limit 255, and the
        // value 100 is raised to the new min of 150.
        field.SetMin(150); // above max: max back to the type limit
        QCOMPARE(field.Max(), 255.0);
        QCOMPARE(field.Value(), 150.0);
        field.SetAsText("200");
        QCOMPARE(field.Value(), 200.0);
        // Text that does not parse leaves the value at 200.
        field.SetAsText("abc");
        QCOMPARE(field.Value(), 200.0);
    }

    void valueChecksTheRange()
    {
        TNumInp field;
        field.SetMin(0);
        field.SetMax(10);
        field.SetValue(5);
        // An out-of-range SetValue is not clamped while validation is on. The value stays 5.
        field.SetValue(50);
        QCOMPARE(field.Value(), 5.0);
        // With validation off, out-of-range values are stored as given.
        field.SetValidate(false);
        field.SetValue(50);
        QCOMPARE(field.Value(), 50.0);
        // Turning validation back on clamps the stored 50 to the max of 10.
        field.SetValidate(true);
        QCOMPARE(field.Value(), 10.0);
    }

    void display_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("general") << int(dtDouble) << int(ffGeneral) << 2 << 1.5 << "1,5";
        QTest::newRow("fixed") << int(dtDouble) << int(ffFixed) << 2 << 1.5 << "1,50";
        // ffNumber groups thousands with '.', because ',' is the decimal separator, and rounds to
        // the two decimals.
        QTest::newRow("number") << int(dtDouble) << int(ffNumber) << 2 << 1234567.891 << "1.234.567,89";
        // The expected exponent form has more mantissa digits than the two decimals set.
        QTest::newRow("exponent") << int(dtDouble) << int(ffExponent) << 2 << 1234.5 << "1,23450000000E+03";
        // Whole-number types round the value: 1234.6 is shown as 1235.
        QTest::newRow("integer plain") << int(dtInteger) << int(ffGeneral) << 0 << 1234.6 << "1235";
        QTest::newRow("integer number") << int(dtInteger) << int(ffNumber) << 0 << -1234567.0 << "-1.234.567";
    }

    void display()
    {
        QFETCH(int, type);
        QFETCH(int, format);
        QFETCH(int, decimals);
        QFETCH(double, value);
        QFETCH(QString, text);
        TNumInp field;
        field.SetDataType(TDataType(type));
        field.SetNumericType(TFloatFormat(format));
        field.SetDecimals(decimals);
        QCOMPARE(field.FormatValue(value), text);
    }

    void timeFormatAndNegativeColour()
    {
        TNumInp field;
        field.SetTimeFormat(true);
        // 3725 seconds = 1 h 2 min 5 s, shown as "1:02:05" with unpadded hours.
        field.SetValue(3725);
        QCOMPARE(field.text(), QString("1:02:05"));
        // Parsing back: "1:00:30" gives 3600 + 30 = 3630.
        field.setText("1:00:30");
        QVERIFY(field.ValidateLeave());
        QCOMPARE(field.Value(), 3630.0);
        field.SetTimeFormat(false);
        field.SetNegativeColor(Qt::blue);
        // Negative values switch the palette's Text role to the colour set.
        field.SetValue(-1);
        QCOMPARE(field.palette().color(QPalette::Text), QColor(Qt::blue));
    }

    void timeField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("seconds");
        QTest::newRow("plain") << "01:02:05" << 3725;
        // Parts over 59 are clamped, not carried: 75 minutes becomes 59 minutes, not 1 h 15 min.
        QTest::newRow("minutes clamp to 59") << "00:75:00" << 59 * 60;
        QTest::newRow("seconds clamp to 59") << "00:00:99" << 59;
        // The blank minutes keep the 5 from the starting value 01:05:07.
        QTest::newRow("blank part keeps its value") << "02:  :10" << 2 * 3600 + 5 * 60 + 10;
    }

    void timeField()
    {
        QFETCH(QString, typed);
        QFETCH(int, seconds);
        TTimeInp field;
        // 3600 + 300 + 7 seconds is the common start for every row, shown with two-digit hours.
        field.SetTimeAsSeconds(3600 + 300 + 7);
        QCOMPARE(field.text(), QString("01:05:07"));
        field.setText(typed);
        field.ValidateEdit();
        QCOMPARE(field.TimeAsSeconds(), seconds);
    }

    void timeFieldShowsManyHours()
    {
        TTimeInp field;
        // Hours are not wrapped or limited to two digits: 100 h plus 61 s gives "100:01:01".
        field.SetTimeAsSeconds(100 * 3600 + 61);
        QCOMPARE(field.text(), QString("100:01:01"));
        QCOMPARE(field.Hours(), 100);
        QCOMPARE(field.TimeAsSeconds(), 100 * 3600 + 61);
    }
};

// QTEST_MAIN supplies main() with an application object. The moc include is needed because the
// Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TestNumInp)
#include "test_numinp.moc"

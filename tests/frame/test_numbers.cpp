// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/numbers.h"

#include <QtTest>

namespace {
// Value the parseNumber rows expect from ParseNumber for text that is no number at all; text with
// one separator of each kind gives 0.0 instead, so the two results must stay apart.
const double invalid = -999999;
}

// Data-driven Qt tests of the number and time text helpers: each slot ending in _data adds named
// rows, and Qt Test runs the slot of the same name once per row, reading the columns back with
// QFETCH.
class TestNumbers : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before every test function and every data row, so the comma decimal and
    // point thousand separators are back after a normalizeDecimal row switched them; formatFloat,
    // FloatToStr and the parsers below all expect exactly these separators.
    void init()
    {
        SetDecimalSeparator(',');
        SetThousandSeparator('.');
    }

    // Each row gives the program's decimal and thousand separators, the input and the expected
    // text: the last separator in the input is taken as the decimal one and written with the
    // program's decimal character, any earlier one as a thousand separator.
    void normalizeDecimal_data()
    {
        QTest::addColumn<QChar>("decimal");
        QTest::addColumn<QChar>("thousand");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("point to comma") << QChar(',') << QChar('.') << "2.35"
                                        << "2,35";
        // Example: with ',' as decimal, "1,234.5" ends in '.', so that point becomes ',' and the
        // earlier comma becomes '.', giving "1.234,5".
        QTest::newRow("thousands swapped") << QChar(',') << QChar('.') << "1,234.5"
                                           << "1.234,5";
        QTest::newRow("already comma") << QChar(',') << QChar('.') << "2,35"
                                       << "2,35";
        // The last separator already is the decimal one, so the "." before it is taken as the
        // decimal point and the text no longer converts.
        QTest::newRow("german thousands") << QChar(',') << QChar('.') << "1.234,5"
                                          << "1,234,5";
        // The same rules with the roles turned round: under a point locale "1.234,5" becomes
        // "1,234.5" and "2,5" becomes "2.5".
        QTest::newRow("point locale") << QChar('.') << QChar(',') << "1.234,5"
                                      << "1,234.5";
        QTest::newRow("point locale comma") << QChar('.') << QChar(',') << "2,5"
                                            << "2.5";
        QTest::newRow("no separator") << QChar(',') << QChar('.') << "42"
                                      << "42";
        QTest::newRow("empty") << QChar(',') << QChar('.') << ""
                               << "";
    }
    void normalizeDecimal()
    {
        QFETCH(QChar, decimal);
        QFETCH(QChar, thousand);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The row's separators are set here; init puts the defaults back before the next row.
        SetDecimalSeparator(decimal);
        SetThousandSeparator(thousand);
        QCOMPARE(NormalizeDecimal(text), expected);
    }

    // Format strings as the rows use them: '0' is a digit always written, '#' one written only
    // when needed, '.' the decimal place written with the program's separator, ',' asks for
    // thousand grouping, quoted text is copied, and ';' splits sections for positive, negative and
    // zero values.
    void formatFloat_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two decimals") << "0.00" << 2.5 << "2,50";
        // 2.675 has no exact double and is stored just below it, yet "2,68" is expected; halves
        // round away from zero on both signs, so -2.5 gives "-3" and 149.5 gives "150".
        QTest::newRow("half away from zero") << "0.00" << 2.675 << "2,68";
        QTest::newRow("negative half") << "0" << -2.5 << "-3";
        QTest::newRow("integer rounds") << "0" << 149.5 << "150";
        QTest::newRow("optional digits") << "###" << 142.6 << "143";
        // With only optional digits, zero writes no digit at all and the result is empty.
        QTest::newRow("optional digits zero is empty") << "###" << 0.0 << "";
        QTest::newRow("leading zeros") << "00" << 3.0 << "03";
        QTest::newRow("three digits") << "000" << 85.0 << "085";
        // Example: 5.04 rounds to 5.0 at one decimal, and the three '0' before the point pad the
        // integer part to "005".
        QTest::newRow("work") << "000.0" << 5.04 << "005,0";
        QTest::newRow("optional decimals") << "0.###" << 1.5 << "1,5";
        QTest::newRow("optional decimals integer") << "0.###" << 2.0 << "2";
        // Grouping uses the thousand separator set in init: 1234567.89 rounds to 1234567.9 and is
        // written "1.234.567,9".
        QTest::newRow("grouping") << "#,##0.0" << 1234567.89 << "1.234.567,9";
        // -0.04 rounds to zero at one decimal and is written without a minus sign.
        QTest::newRow("negative rounds to zero") << "0.0" << -0.04 << "0,0";
        // 9.96 rounds up to 10.0, so the result gains a digit before the separator.
        QTest::newRow("carry into new digit") << "0.0" << 9.96 << "10,0";
        QTest::newRow("small below 1") << "0.000" << 0.0005 << "0,001";
        QTest::newRow("literal suffix") << "0.0 \"km\"" << 12.34 << "12,3 km";
        // The second section serves negative values and supplies no minus sign of its own: -1.25
        // rounds half away to 1.3 and is wrapped as "(1,3)".
        QTest::newRow("negative section") << "0.0;(0.0)" << -1.25 << "(1,3)";
        QTest::newRow("zero section") << "0.0;-0.0;\"none\"" << 0.0 << "none";
        // 1e15 is still written in full digits, with no exponent.
        QTest::newRow("large") << "0" << 1e15 << "1000000000000000";
    }
    void formatFloat()
    {
        QFETCH(QString, format);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(FormatFloat(format, value), expected);
    }

    // FloatToStr writes the shortest digits that read back as the same double, with the program
    // separator; -0.0 loses its sign, and 1e20 switches to "1E+20" while 1e6 stays in plain
    // digits.
    void floatToStrIsShortestWithProgramSeparator_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("tenth") << 0.1 << "0,1";
        QTest::newRow("integer") << 100.0 << "100";
        QTest::newRow("million") << 1e6 << "1000000";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("huge") << 1e20 << "1E+20";
        QTest::newRow("many digits") << 1.0 / 3 << "0,3333333333333333";
    }
    // Each expected text is also parsed back with TryStrToFloat, so what FloatToStr writes must be
    // accepted by the program's own parser.
    void floatToStrIsShortestWithProgramSeparator()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(FloatToStr(value), expected);
        double back = 0;
        QVERIFY(TryStrToFloat(expected, back));
        QCOMPARE(back, value);
    }

    // Only the program decimal separator (',' from init) is accepted, so "1.5" fails; blanks
    // around the number, a sign and an exponent are allowed, while nan, inf, empty text and a
    // second separator fail.
    void tryStrToFloatTakesOnlyTheProgramSeparator_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("comma") << "1,5" << true << 1.5;
        QTest::newRow("point") << "1.5" << false << 0.0;
        QTest::newRow("blanks") << " 2 " << true << 2.0;
        QTest::newRow("sign and exponent") << "-1,5E2" << true << -150.0;
        QTest::newRow("word") << "abc" << false << 0.0;
        QTest::newRow("nan") << "nan" << false << 0.0;
        QTest::newRow("inf") << "inf" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("two separators") << "1,2,3" << false << 0.0;
    }
    void tryStrToFloatTakesOnlyTheProgramSeparator()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        double result = 0;
        QCOMPARE(TryStrToFloat(text, result), ok);
        // The value column is read only for rows that succeed; failing rows carry 0.0 just to fill
        // it.
        if (ok)
            QCOMPARE(result, value);
    }

    // Either separator counts, even one of each, as long as neither appears twice; surrounding
    // blanks are ignored, while a letter, a colon, blank text or a lone point make the text no
    // number.
    void isNumberText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("integer") << "12" << true;
        QTest::newRow("program separator") << "1,5" << true;
        QTest::newRow("other separator") << "1.5" << true;
        QTest::newRow("both once") << "1.234,5" << true;
        QTest::newRow("two points") << "1.2.3" << false;
        QTest::newRow("two commas") << "1,2,3" << false;
        QTest::newRow("letter") << "12a" << false;
        QTest::newRow("blank") << "   " << false;
        QTest::newRow("lone point") << "." << false;
        QTest::newRow("trimmed") << " 7 " << true;
        QTest::newRow("colon") << "12:30" << false;
    }
    void isNumberText()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(IsNumberText(text), expected);
    }

    // CleanNumberText keeps digits, turns the first '.' or ',' into the program separator when
    // allowDecimal is set and drops later ones, keeps ':' only with allowColon, and drops
    // everything else such as units.
    void cleanNumberText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("allowDecimal");
        QTest::addColumn<bool>("allowColon");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero unchanged") << "0" << false << false << "0.00"
                                        << "0";
        QTest::newRow("units dropped") << " 12,5 km/h" << true << false << ""
                                       << "12,5";
        QTest::newRow("point becomes separator") << "3.75" << true << false << ""
                                                 << "3,75";
        // Example: "1.2.3" keeps "1", turns the first point into ',' and drops the second, giving
        // "1,23".
        QTest::newRow("second separator dropped") << "1.2.3" << true << false << ""
                                                  << "1,23";
        QTest::newRow("no decimals") << "3.75" << false << false << ""
                                     << "375";
        QTest::newRow("colon kept") << "12:30 min" << false << true << ""
                                    << "12:30";
        QTest::newRow("colon dropped") << "12:30" << false << false << ""
                                       << "1230";
        // A non-empty format is applied to the cleaned number: "2.5 mmol" becomes "2,5" and then
        // "2,50" with "0.00".
        QTest::newRow("formatted") << "2.5 mmol" << true << false << "0.00"
                                   << "2,50";
        // Text with a colon comes back unformatted, and so does "0" in the first row; when nothing
        // numeric remains the result is empty even with a format.
        QTest::newRow("colon not formatted") << "1:5" << true << true << "0.00"
                                             << "1:5";
        QTest::newRow("nothing left") << "abc" << true << true << "0.0"
                                      << "";
    }
    void cleanNumberText()
    {
        QFETCH(QString, text);
        QFETCH(bool, allowDecimal);
        QFETCH(bool, allowColon);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(CleanNumberText(text, allowDecimal, allowColon, format), expected);
    }

    // ParseNumber accepts either separator alone; one of each gives 0.0, while empty text, a
    // letter and a leading minus give the invalid value.
    void parseNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("comma") << "2,5" << 2.5;
        QTest::newRow("point") << "2.5" << 2.5;
        QTest::newRow("integer") << "17" << 17.0;
        QTest::newRow("two separators") << "1.2,3" << 0.0;
        QTest::newRow("empty") << "" << invalid;
        QTest::newRow("letter") << "2a" << invalid;
        QTest::newRow("minus is another character") << "-2" << invalid;
    }
    void parseNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(ParseNumber(text), expected);
    }

    // MinSecText reads two-character minute and second fields at fixed places around the colon,
    // turns blanks into leading zeros and writes "MM:SS"; a field that is no number gives "00:00".
    void minSecText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The first two characters here are "1:", no number, so the whole result falls back to
        // "00:00".
        QTest::newRow("short") << "1:30"
                               << "00:00";
        QTest::newRow("full") << "12:30"
                              << "12:30";
        QTest::newRow("blank minutes") << "  :05"
                                       << "00:05";
        QTest::newRow("single digits") << " 3: 7"
                                       << "03:07";
        // Only two characters after the colon are read, so "12:345" gives "12:34".
        QTest::newRow("positions are fixed") << "12:345"
                                             << "12:34";
        QTest::newRow("no number") << "ab:cd"
                                   << "00:00";
    }
    void minSecText()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(MinSecText(text), expected);
    }

    // StrToTimeByFormat returns a fraction of a day; the seconds column is that fraction times
    // 86400, so "12:30" under "NN:SS" is 12*60+30 = 750.
    void strToTimeByFormat_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("seconds"); // -1 failure, else seconds of the day
        QTest::newRow("NN:SS") << "12:30"
                               << "NN:SS" << 750.0;
        // The trimmed text must have the format's length and the format's separator at the same
        // places, or the result is -1.
        QTest::newRow("lengths differ") << "1230"
                                        << "NN:SS" << -1.0;
        QTest::newRow("separator not in format") << "12.30"
                                                 << "NN:SS" << -1.0;
        QTest::newRow("NN.SS") << "12.30"
                               << "NN.SS" << 750.0;
        QTest::newRow("lower-case format") << "12:30"
                                           << "nn:ss" << 750.0;
        // "SS" on its own takes 90 seconds and "NNN" takes 120 minutes (7200 seconds), while in
        // "NN:SS" 60 seconds fail; "HHMMSS" reads MM as minutes, so "010203" is 3600+120+3 = 3723.
        QTest::newRow("SS beyond a minute") << "90"
                                            << "SS" << 90.0;
        QTest::newRow("NNN minutes") << "120"
                                     << "NNN" << 7200.0;
        QTest::newRow("N:SS") << "5:07"
                              << "N:SS" << 307.0;
        QTest::newRow("HH:NN") << "01:30"
                               << "HH:NN" << 5400.0;
        QTest::newRow("HH:NN:SS") << "01:02:03"
                                  << "HH:NN:SS" << 3723.0;
        QTest::newRow("H:NN:SS") << "1:02:03"
                                 << "H:NN:SS" << 3723.0;
        QTest::newRow("HHMMSS") << "010203"
                                << "HHMMSS" << 3723.0;
        QTest::newRow("seconds out of range") << "12:60"
                                              << "NN:SS" << -1.0;
        QTest::newRow("hours out of range") << "24:00"
                                            << "HH:NN" << -1.0;
        QTest::newRow("field no number") << "1a:30"
                                         << "NN:SS" << -1.0;
        QTest::newRow("empty") << ""
                               << "NN:SS" << -1.0;
        QTest::newRow("trimmed") << " 12:30 "
                                 << "NN:SS" << 750.0;
        // A format with no known field letters gives 0, not -1.
        QTest::newRow("unknown format") << "1234"
                                        << "XXXX" << 0.0;
    }
    void strToTimeByFormat()
    {
        QFETCH(QString, text);
        QFETCH(QString, format);
        QFETCH(double, seconds);
        const double result = StrToTimeByFormat(text, format);
        // The failure value -1 and the unknown-format 0 are compared as they are; other rows
        // compare whole seconds after scaling by 86400, since a day fraction need not scale back
        // exactly.
        if (seconds <= 0)
            QCOMPARE(result, seconds);
        else
            QCOMPARE(qRound(result * 86400), qRound(seconds));
    }
};

// QTEST_GUILESS_MAIN gives the tests a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestNumbers)
#include "test_numbers.moc"

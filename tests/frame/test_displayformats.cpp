// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers and dates are shown in the forms of the language spoken, and files keep theirs: a
// German screen shows 4,07 and 13.12.2026, an English one 4.07 and 12/13/2026, and a number
// written to a file while English is spoken still has its decimal comma.
#include "testhome.h"

#include "frame/displayformats.h"
#include "frame/inifile.h"
#include "frame/language.h"
#include "frame/numbers.h"
#include "model/unitcaptions.h"

#include <QDate>
#include <QtTest>

namespace {

double dayNumber(const QDate &Date)
{
    return double(QDate(1899, 12, 30).daysTo(Date));
}

const QLocale german(QLocale::German, QLocale::Germany);

} // namespace

class TestDisplayFormats : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { ApplyDisplayFormats(german); }

    void formsFollowTheLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("date");
        QTest::newRow("German") << german << "dd.MM.yyyy"
                                << "4,07"
                                << "13.12.2026";
        QTest::newRow("Austrian") << QLocale(QLocale::German, QLocale::Austria) << "dd.MM.yyyy"
                                  << "4,07"
                                  << "13.12.2026";
        QTest::newRow("US English") << QLocale(QLocale::English, QLocale::UnitedStates) << "MM/dd/yyyy"
                                    << "4.07"
                                    << "12/13/2026";
        QTest::newRow("British English") << QLocale(QLocale::English, QLocale::UnitedKingdom) << "dd/MM/yyyy"
                                         << "4.07"
                                         << "13/12/2026";
        // The C locale's short date names the month ("13 Dec 2026"): the program's own form instead.
        QTest::newRow("C") << QLocale::c() << "dd.MM.yyyy"
                           << "4.07"
                           << "13.12.2026";
    }

    void formsFollowTheLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, pattern);
        QFETCH(QString, number);
        QFETCH(QString, date);
        QCOMPARE(DatePatternOfLocale(locale), pattern);
        ApplyDisplayFormats(locale);
        QCOMPARE(FloatToStrFixed(4.0712, 2), number);
        QCOMPARE(FormatUnitValue(mgu_Datetime, dayNumber(QDate(2026, 12, 13))), date);
        QCOMPARE(DayNumberDateText(dayNumber(QDate(1987, 1, 3)) + 0.5), QDate(1987, 1, 3).toString(pattern));
        double back = 0;
        QVERIFY(TryStrToFloat(number, back));
        QCOMPARE(back, 4.07);
        // Whatever is shown, the file form keeps the decimal comma.
        QCOMPARE(FloatToFileStr(4.07), QStringLiteral("4,07"));
    }

    void filesKeepTheirFormInEnglish()
    {
        TTestHome home(false);
        ApplyDisplayFormats(QLocale(QLocale::English, QLocale::UnitedStates));
        const QString file = home.File(QStringLiteral("numbers.ini"));
        {
            TIniFile ini(file);
            ini.WriteFloat(QStringLiteral("S"), QStringLiteral("Lactate"), 4.07);
            QVERIFY(ini.UpdateFile());
        }
        TIniFile again(file);
        QCOMPARE(again.ReadString(QStringLiteral("S"), QStringLiteral("Lactate"), QString()), QStringLiteral("4,07"));
        QCOMPARE(again.ReadFloat(QStringLiteral("S"), QStringLiteral("Lactate"), 0), 4.07);
    }

    void languageSetsTheForms()
    {
        TTestHome home(false);
        TAppLanguage language;
        language.Start();
        QCOMPARE(DecimalSeparator(), QLatin1Char(','));
        QCOMPARE(DisplayDatePattern(), QStringLiteral("dd.MM.yyyy"));
        // A report in English switches silently and back.
        language.SetSilentLanguage(1033);
        QCOMPARE(DecimalSeparator(), QLatin1Char('.'));
        QCOMPARE(DisplayDatePattern(), QStringLiteral("MM/dd/yyyy"));
        language.SetSilentLanguage(1031);
        QCOMPARE(DecimalSeparator(), QLatin1Char(','));
        language.SetLanguage(2057);
        QCOMPARE(DisplayDatePattern(), QStringLiteral("dd/MM/yyyy"));
    }
};

QTEST_GUILESS_MAIN(TestDisplayFormats)
#include "test_displayformats.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/numbers.h"
#include "frame/translate.h"
#include "model/unitcaptions.h"

#include <QLocale>
#include <QSet>
#include <QtTest>

// Lets TMeasUnit serve as a data column type for addColumn and QFETCH.
Q_DECLARE_METATYPE(TMeasUnit)

class TestUnits : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every slot: comma decimals, dot thousands and no translation. The expected
    // German captions and the "2,35" style values depend on this, whatever an earlier slot
    // changed.
    void init()
    {
        SetDecimalSeparator(',');
        SetThousandSeparator('.');
        SetTranslateFunction(nullptr);
    }

    // For each unit: short caption, long caption, unit text, and long caption with the unit in
    // brackets. Without a unit text the brackets are left out. mph uses the speed caption, kpm/min
    // has one caption for both lengths, mgu_LastValue reads "empty", and a value beyond the
    // enumeration such as 200 gives "-" everywhere.
    void captionsAndUnits_data()
    {
        QTest::addColumn<TMeasUnit>("unit");
        QTest::addColumn<QString>("shortCaption");
        QTest::addColumn<QString>("longCaption");
        QTest::addColumn<QString>("unitText");
        QTest::addColumn<QString>("longWithUnit");
        QTest::newRow("watts") << mgu_ActWatt << "Leist."
                               << "Leistung"
                               << "Watt"
                               << "Leistung [Watt]";
        QTest::newRow("lactate") << mgu_Lactate << "Lak"
                                 << "Laktat"
                                 << "mmol/l"
                                 << "Laktat [mmol/l]";
        QTest::newRow("RQ has no unit") << mgu_RQ << "RQ"
                                        << "Respiratorischer Quotient"
                                        << ""
                                        << "Respiratorischer Quotient";
        QTest::newRow("mph as km/h") << mgu_mph << "Geschw."
                                     << "Geschwindigkeit"
                                     << "mph"
                                     << "Geschwindigkeit [mph]";
        QTest::newRow("kpm one caption") << mgu_kpm_min << "Leistung"
                                         << "Leistung"
                                         << "kpm/min"
                                         << "Leistung [kpm/min]";
        QTest::newRow("CHO kcal as CHO") << mgu_CHO_kCal << "abs. Kohlenhyd."
                                         << "abs. Kohlenhydratstoffwechsel"
                                         << "kCal/h"
                                         << "abs. Kohlenhydratstoffwechsel [kCal/h]";
        QTest::newRow("feet") << mgu_feet << "Größe"
                              << "Größe"
                              << "Fuss"
                              << "Größe [Fuss]";
        QTest::newRow("age in years") << mgu_MasterAge << "Alter"
                                      << "Alter"
                                      << "Jahr"
                                      << "Alter [Jahr]";
        QTest::newRow("fixed text") << mgu_EPOC << "EPOC"
                                    << "EPOC"
                                    << ""
                                    << "EPOC";
        QTest::newRow("empty caption") << mgu_Ammoniac << ""
                                       << ""
                                       << ""
                                       << "";
        QTest::newRow("last value") << mgu_LastValue << "empty"
                                    << "empty"
                                    << ""
                                    << "empty";
        QTest::newRow("out of range is none") << static_cast<TMeasUnit>(200) << "-"
                                              << "-"
                                              << ""
                                              << "-";
    }
    void captionsAndUnits()
    {
        QFETCH(TMeasUnit, unit);
        QFETCH(QString, shortCaption);
        QFETCH(QString, longCaption);
        QFETCH(QString, unitText);
        QFETCH(QString, longWithUnit);
        QCOMPARE(UnitCaption(unit, true), shortCaption);
        QCOMPARE(UnitCaption(unit, false), longCaption);
        QCOMPARE(UnitText(unit), unitText);
        QCOMPARE(UnitCaptionWithUnit(unit, false), longWithUnit);
    }

    void captionsGoThroughTheTranslation()
    {
        QSet<QString> asked;
        // The translate function gets the default text and an identifier, records the identifier
        // and translates only two of them.
        SetTranslateFunction([&](const QString &Default, const QString &Ident) {
            asked.insert(Ident);
            if (Ident == "Unit_Performance")
                return QString("Power");
            if (Ident == "Unit_Feet")
                return QString("feet");
            return Default;
        });
        QCOMPARE(UnitCaption(mgu_ActWatt, true), QString("Power"));
        // The short watt caption and the long kpm/min caption share one identifier, so both turn
        // into "Power". The long watt caption asks another identifier and keeps its default.
        QCOMPARE(UnitCaption(mgu_kpm_min, false), QString("Power")); // same identifier, other default
        QCOMPARE(UnitCaption(mgu_ActWatt, false), QString("Leistung"));
        // The caption and the unit text are looked up separately: the length caption keeps "Größe"
        // while the unit text "Fuss" becomes "feet".
        QCOMPARE(UnitCaptionWithUnit(mgu_feet, true), QString("Größe [feet]"));
        QCOMPARE(UnitCaption(mgu_EPOC, true), QString("EPOC"));
        QVERIFY(asked.contains("UnitR_Performance"));
        QVERIFY(asked.contains("Unit_Length"));
        for (const QString &ident : asked)
            QVERIFY2(ident.startsWith("Unit"), qPrintable(ident)); // fixed texts are not looked up
        SetTranslateFunction(nullptr);
    }

    // Patterns per unit. '#' digits leave a zero value blank, while '0' digits always print.
    // "nn:ss" is minutes and seconds.
    void formats_data()
    {
        QTest::addColumn<TMeasUnit>("unit");
        QTest::addColumn<QString>("format");
        QTest::newRow("heart rate") << mgu_HR << "###";
        QTest::newRow("ammoniac") << mgu_Ammoniac << "0";
        QTest::newRow("protein") << mgu_Prot << "0";
        QTest::newRow("step") << mgu_stepno << "00";
        QTest::newRow("time") << mgu_time << "nn:ss";
        QTest::newRow("work") << mgu_Work << "000.0";
        QTest::newRow("m/s") << mgu_ms << "0.00";
        // The date pattern of the language shown, German until another is applied.
        QTest::newRow("date") << mgu_Datetime << "dd.MM.yyyy";
    }
    void formats()
    {
        QFETCH(TMeasUnit, unit);
        QFETCH(QString, format);
        QCOMPARE(UnitFormat(unit), format);
    }

    void formatValues_data()
    {
        QTest::addColumn<TMeasUnit>("unit");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // Values are rounded half up: 2.345 gives 2,35 and 249.5 gives 250. A zero heart rate
        // under "###" prints nothing, and NaN prints nothing for any unit.
        QTest::newRow("heart rate") << mgu_HR << 142.4 << "142";
        QTest::newRow("no heart rate shows empty") << mgu_HR << 0.0 << "";
        QTest::newRow("lactate rounds half up") << mgu_Lactate << 2.345 << "2,35";
        QTest::newRow("step two digits") << mgu_stepno << 3.0 << "03";
        QTest::newRow("work") << mgu_Work << 5.04 << "005,0";
        QTest::newRow("watts") << mgu_ActWatt << 249.5 << "250";
        // Times are fractions of a day: 754 s is 12 min 34 s, so "12:34". 59.6 s rounds to a full
        // minute, "01:00". 4500 s stays 75 minutes instead of rolling over into hours.
        QTest::newRow("time") << mgu_time << 754 / 86400.0 << "12:34";
        QTest::newRow("time rounds to the second") << mgu_duration << 59.6 / 86400.0 << "01:00";
        QTest::newRow("time beyond an hour") << mgu_time << 4500 / 86400.0 << "75:00";
        QTest::newRow("not a number") << mgu_Lactate << qQNaN() << "";
    }
    void formatValues()
    {
        QFETCH(TMeasUnit, unit);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(FormatUnitValue(unit, value), text);
    }

    void formatsDates()
    {
        // A date pattern uses only the whole day, so 45000.75 is 15 March 2023 and 0 is the epoch
        // day. A pattern with digits and quoted text formats the number instead: 2.25 gives "2,3
        // days", rounded half up with the comma.
        QCOMPARE(FormatByPattern("dd.MM.yyyy", 45000.75), QString("15.03.2023"));
        QCOMPARE(FormatByPattern("dd.MM.yyyy", 0), QString("30.12.1899"));
        QCOMPARE(FormatByPattern("0.0 \"days\"", 2.25), QString("2,3 days")); // digits, not a date
    }

    void fillUnitList()
    {
        QList<TUnitListEntry> list{{"stale", mgu_none}};
        // FillUnitList replaces the list, so the stale entry goes. The middle argument picks the
        // text: 1 the unit text, 0 the long caption, 2 the long caption with its unit. An empty
        // unit set leaves an empty list.
        FillUnitList({mgu_kg, mgu_lb}, 1, list);
        QCOMPARE(list, (QList<TUnitListEntry>{{"kg", mgu_kg}, {"lbs", mgu_lb}}));
        FillUnitList({mgu_Lactate, mgu_RQ}, 0, list);
        QCOMPARE(list, (QList<TUnitListEntry>{{"Laktat", mgu_Lactate}, {"Respiratorischer Quotient", mgu_RQ}}));
        FillUnitList({mgu_Actkmh, mgu_ms}, 2, list);
        QCOMPARE(list,
                 (QList<TUnitListEntry>{{"Geschwindigkeit [km/h]", mgu_Actkmh}, {"Geschwindigkeit [m/s]", mgu_ms}}));
        FillUnitList({}, 0, list);
        QVERIFY(list.isEmpty());
    }

    void convertUnit_data()
    {
        QTest::addColumn<TMeasUnit>("from");
        QTest::addColumn<TMeasUnit>("to");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        // Speeds go by the factors 3.6 (km/h per m/s), 2.2369 (mph per m/s) and 1.609 (km/h per
        // mph), so 16.09 km/h is 10 mph. Pairs of different kinds, watts to kpm/min, and the same
        // unit return the value unchanged.
        QTest::newRow("km/h to m/s") << mgu_Actkmh << mgu_ms << 10.0 << 10 / 3.6;
        QTest::newRow("mph to m/s") << mgu_mph << mgu_ms << 10.0 << 10 / 2.2369;
        QTest::newRow("km/h to mph") << mgu_Actkmh << mgu_mph << 16.09 << 10.0;
        QTest::newRow("m/s to mph") << mgu_ms << mgu_mph << 2.0 << 4.4738;
        QTest::newRow("kg to lbs") << mgu_kg << mgu_lb << 70.0 << 154.322;
        QTest::newRow("lbs to kg") << mgu_lb << mgu_kg << 22.046 << 10.0;
        QTest::newRow("cm to inch") << mgu_cm << mgu_inch << 254.0 << 100.0000007;
        QTest::newRow("cm to feet") << mgu_cm << mgu_feet << 100.0 << 3.281;
        QTest::newRow("mile to cm") << mgu_mile << mgu_cm << 1.0 << 160934.4;
        QTest::newRow("inch to feet") << mgu_inch << mgu_feet << 36.0 << 3.0;
        QTest::newRow("feet to mile") << mgu_feet << mgu_mile << 5280.0 << 1.0;
        QTest::newRow("different kinds unchanged") << mgu_kg << mgu_cm << 70.0 << 70.0;
        QTest::newRow("watts not converted") << mgu_ActWatt << mgu_kpm_min << 100.0 << 100.0;
        QTest::newRow("same unit") << mgu_ms << mgu_ms << 3.5 << 3.5;
    }
    void convertUnit()
    {
        QFETCH(TMeasUnit, from);
        QFETCH(TMeasUnit, to);
        QFETCH(double, value);
        QFETCH(double, expected);
        // The tolerance is relative, 1e-9 of the expected value once that is above 1, so 160934.4
        // may differ by about 1.6e-4.
        QVERIFY2(qAbs(ConvertUnit(from, to, value) - expected) < 1e-9 * qMax(1.0, qAbs(expected)),
                 qPrintable(QString::number(ConvertUnit(from, to, value), 'g', 17)));
        // ConvertToUnit takes the target first and must agree exactly with ConvertUnit.
        QCOMPARE(ConvertToUnit(to, from, value), ConvertUnit(from, to, value));
    }

    void speedChainUsesTheListedFactors()
    {
        // 36 km/h goes to mph by 1.609 and then to m/s by 2.2369. Since 1.609 × 2.2369 ≈ 3.5992
        // rather than 3.6, the result is about 10.002 instead of 10.
        const double viaMph = ConvertUnit(mgu_mph, mgu_ms, ConvertUnit(mgu_Actkmh, mgu_mph, 36));
        QCOMPARE(viaMph, 36 / 1.609 / 2.2369);
        QVERIFY(qAbs(viaMph - 10) > 1e-4); // the factors are not exact inverses
    }

    void energyExpenditure_data()
    {
        QTest::addColumn<TMeasUnit>("unit");
        QTest::addColumn<double>("weight");
        QTest::addColumn<double>("load");
        QTest::addColumn<double>("expected");
        // Watts give 4.186 per watt (200 W gives 837.2). 611.83 kpm/min gives 418.6, the value of
        // 100 W. Speeds give weight times km/h: 70 × 12 = 840, 3 m/s is 10.8 km/h and gives 756,
        // and 5 mph is 8.045 km/h and gives 563.15. A unit that is no load gives 0.
        QTest::newRow("watts") << mgu_ActWatt << 70.0 << 200.0 << 837.2;
        QTest::newRow("kpm/min") << mgu_kpm_min << 70.0 << 611.829727787 << 418.6;
        QTest::newRow("km/h") << mgu_Actkmh << 70.0 << 12.0 << 840.0;
        QTest::newRow("m/s") << mgu_ms << 70.0 << 3.0 << 756.0;
        QTest::newRow("mph") << mgu_mph << 70.0 << 5.0 << 563.15;
        QTest::newRow("incline 70 kg") << mgu_Neigung << 70.0 << 10.0 << 569.5821072666665;
        QTest::newRow("incline 80 kg") << mgu_Neigung << 80.0 << 10.0 << 650.9509797333333;
        QTest::newRow("no load unit") << mgu_HR << 70.0 << 150.0 << 0.0;
    }
    void energyExpenditure()
    {
        QFETCH(TMeasUnit, unit);
        QFETCH(double, weight);
        QFETCH(double, load);
        QFETCH(double, expected);
        QVERIFY2(qAbs(EnergyExpenditure(unit, weight, load) - expected) < 1e-9,
                 qPrintable(QString::number(EnergyExpenditure(unit, weight, load), 'g', 17)));
    }

    // The enumeration values are pinned, so reordering the units fails here. MeasUnitFromInt maps
    // 13 to lactate and anything outside 0 to 85, such as 86 or -1, to mgu_none.
    void ordinalsAreFixed()
    {
        QCOMPARE(int(mgu_ActWatt), 4);
        QCOMPARE(int(mgu_Actkmh), 6);
        QCOMPARE(int(mgu_kpm_min), 55);
        QCOMPARE(int(mgu_LastValue), 85);
        QCOMPARE(MeasUnitCount, 86);
        QCOMPARE(MeasUnitFromInt(13), mgu_Lactate);
        QCOMPARE(MeasUnitFromInt(86), mgu_none);
        QCOMPARE(MeasUnitFromInt(-1), mgu_none);
    }
};

// Runs the slots without a GUI application; the .moc include builds the meta-object code for the
// class declared in this file.
QTEST_GUILESS_MAIN(TestUnits)
#include "test_units.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The speed converter's conversions: speeds in km/h, m/s and mph, and the times they give
// over fixed distances, in every direction.
#include "protocols/speedconversion.h"

#include <QtTest>
#include <cmath>

// Registers TSpeedUnit with Qt's meta-type system so it can be a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(TSpeedUnit)

class TestSpeedConversion : public QObject
{
    Q_OBJECT
private slots:
    // Each row converts value from source to target. For a speed unit the value is a speed. For a
    // distance unit it is the time in seconds for that distance. So 10 km/h over 400 m expects 400
    // / (10 / 3.6) = 144 s.
    void conversions_data()
    {
        QTest::addColumn<TSpeedUnit>("source");
        QTest::addColumn<double>("value");
        QTest::addColumn<TSpeedUnit>("target");
        QTest::addColumn<double>("expected");
        // 10 km/h: 2.7778 m/s, 6 min per km, one hour for 10 km.
        QTest::newRow("10 km/h in m/s") << ts_kmh << 10.0 << ts_ms << 10 / 3.6;
        // 10000 m / 1609.344 m per mile gives 6.21371192 mph.
        QTest::newRow("10 km/h in mph") << ts_kmh << 10.0 << ts_mh << 6.21371192;
        QTest::newRow("10 km/h over 400 m") << ts_kmh << 10.0 << ts_400 << 144.0;
        QTest::newRow("10 km/h over 1000 m") << ts_kmh << 10.0 << ts_1000 << 360.0;
        QTest::newRow("10 km/h over 10 km") << ts_kmh << 10.0 << ts_10000 << 3600.0;
        // The expected 15190.2 s is 42195 m at 10/3.6 m/s, that is 42195 × 0.36.
        QTest::newRow("10 km/h over the marathon") << ts_kmh << 10.0 << ts_mar << 15190.2;
        QTest::newRow("5 m/s in km/h") << ts_ms << 5.0 << ts_kmh << 18.0;
        QTest::newRow("5 m/s in mph") << ts_ms << 5.0 << ts_mh << 11.18468146;
        QTest::newRow("5 m/s over 400 m") << ts_ms << 5.0 << ts_400 << 80.0;
        // 42195 m at 5 m/s takes 42195 / 5 = 8439 s.
        QTest::newRow("5 m/s over the marathon") << ts_ms << 5.0 << ts_mar << 8439.0;
        // A mile is 1609.344 m: 6 mph are 9.656064 km/h.
        QTest::newRow("6 mph in km/h") << ts_mh << 6.0 << ts_kmh << 9.656064;
        QTest::newRow("6 mph in m/s") << ts_mh << 6.0 << ts_ms << 2.68224;
        QTest::newRow("6 mph over 10 km") << ts_mh << 6.0 << ts_10000 << 10000 / 2.68224;
        // 400 m in 60 s is 6.667 m/s, which × 3.6 gives 24 km/h.
        QTest::newRow("400 m in 60 s in km/h") << ts_400 << 60.0 << ts_kmh << 24.0;
        QTest::newRow("400 m in 60 s in mph") << ts_400 << 60.0 << ts_mh << 400 / 60.0 * 3600 / 1609.344;
        // Between two distances the speed is kept: 10000 / (400 / 60) = 1500 s.
        QTest::newRow("400 m in 60 s over 10 km") << ts_400 << 60.0 << ts_10000 << 1500.0;
        QTest::newRow("10 km in 30 min in km/h") << ts_10000 << 1800.0 << ts_kmh << 20.0;
        // 10 km in 1800 s is 5.556 m/s, so 400 m takes 400 / 5.556 = 72 s.
        QTest::newRow("10 km in 30 min over 400 m") << ts_10000 << 1800.0 << ts_400 << 72.0;
        // The same speed over 42195 m gives 42195 × 0.18 = 7595.1 s.
        QTest::newRow("10 km in 30 min over the marathon") << ts_10000 << 1800.0 << ts_mar << 7595.1;
        QTest::newRow("marathon in 2 h in km/h") << ts_mar << 7200.0 << ts_kmh << 21.0975;
        QTest::newRow("marathon in 2 h over 10 km") << ts_mar << 7200.0 << ts_10000 << 10000 / (42195 / 7200.0);
        // 21097.5 m in 5400 s is 3.907 m/s, which × 3.6 gives 14.065 km/h.
        QTest::newRow("half marathon in 1:30 h in km/h") << ts_hmar << 5400.0 << ts_kmh << 14.065;
        // 25 m in 15 s means 50 m in 30 s: the time scales with the ratio of the distances.
        QTest::newRow("25 m in 15 s over 50 m") << ts_25 << 15.0 << ts_50 << 30.0;
        // With equal source and target the value comes back unchanged.
        QTest::newRow("same unit") << ts_ms << 3.3 << ts_ms << 3.3;
        // Nothing to convert: no value, a negative one, or the unit without conversion.
        QTest::newRow("zero speed") << ts_kmh << 0.0 << ts_400 << 0.0;
        QTest::newRow("zero time") << ts_400 << 0.0 << ts_kmh << 0.0;
        QTest::newRow("negative speed") << ts_kmh << -10.0 << ts_ms << 0.0;
        QTest::newRow("from no unit") << ts_user << 10.0 << ts_kmh << 0.0;
        QTest::newRow("into no unit") << ts_kmh << 10.0 << ts_user << 0.0;
    }
    // GetSpeed takes source, target, value, which is not the column order of the data rows.
    void conversions()
    {
        QFETCH(TSpeedUnit, source);
        QFETCH(double, value);
        QFETCH(TSpeedUnit, target);
        QFETCH(double, expected);
        const double result = GetSpeed(source, target, value);
        // The tolerance is relative, 1e-6 × |expected|, but never below an absolute 1e-6. For
        // 15190.2 it allows 0.0152, and for 0 it allows 1e-6.
        QVERIFY2(std::fabs(result - expected) <= 1e-6 * std::max(1.0, std::fabs(expected)),
                 qPrintable(QStringLiteral("%1 instead of %2").arg(result, 0, 'g', 12).arg(expected, 0, 'g', 12)));
    }

    // Every distance converts to a speed and back to the same time.
    void everyDistanceRoundTrips()
    {
        // The loop walks the enum by its integer value, so every unit from ts_25 through ts_mar
        // must be a distance unit in that range.
        for (int u = ts_25; u <= ts_mar; ++u) {
            const TSpeedUnit unit = TSpeedUnit(u);
            QVERIFY(IsDistanceUnit(unit));
            // 600 s over the distance goes to km/h and back, and must land within 1e-9 of 600.
            const double kmh = GetSpeed(unit, ts_kmh, 600);
            QVERIFY(std::fabs(GetSpeed(ts_kmh, unit, kmh) - 600) < 1e-9);
            QVERIFY(!SpeedUnitLabel(unit).isEmpty());
        }
        QCOMPARE(SpeedUnitDistance(ts_hmar), 21097.5);
        QCOMPARE(SpeedUnitLabel(ts_10000), QStringLiteral("10 km"));
        QCOMPARE(SpeedUnitLabel(ts_mar), QStringLiteral("Marathon"));
        // An integer outside the enum's range maps to ts_user.
        QCOMPARE(SpeedUnitFromInt(99), ts_user);
    }

    // Maps load units of a test to converter units. mgu_kpm_min maps to ts_user but still offers
    // the converter. Watt and Neigung loads offer none.
    void loadUnits()
    {
        QCOMPARE(SpeedUnitOfLoad(mgu_Actkmh), ts_kmh);
        QCOMPARE(SpeedUnitOfLoad(mgu_ms), ts_ms);
        QCOMPARE(SpeedUnitOfLoad(mgu_mph), ts_mh);
        QCOMPARE(SpeedUnitOfLoad(mgu_kpm_min), ts_user);
        QVERIFY(SpeedConverterOffered(mgu_Actkmh));
        QVERIFY(SpeedConverterOffered(mgu_kpm_min));
        QVERIFY(!SpeedConverterOffered(mgu_ActWatt));
        QVERIFY(!SpeedConverterOffered(mgu_Neigung));
    }
};

// No widgets are involved, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestSpeedConversion)
#include "test_speedconversion.moc"

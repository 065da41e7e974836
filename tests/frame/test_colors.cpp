// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/colors.h"

#include <QtTest>

namespace {
// The constants keep red in the lowest byte and blue in the highest, so red is 0x0000FF and yellow
// 0x00FFFF; every expected value below uses that byte order.
const int green = 0x008000, yellow = 0x00FFFF, red = 0x0000FF, white = 0xFFFFFF;
}

class TestColors : public QObject
{
    Q_OBJECT
private slots:
    // With three true, 0 to 50 percent runs from low to mid and 50 to 100 from mid to high, and
    // percent outside 0..100 is clamped; with three false mid is not used.
    void colorBlend_data()
    {
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("mid");
        QTest::addColumn<int>("high");
        QTest::addColumn<bool>("three");
        QTest::addColumn<double>("percent");
        QTest::addColumn<int>("expected");
        QTest::newRow("three at 0") << green << yellow << red << true << 0.0 << green;
        // 25 percent is halfway from green to yellow: the middle byte goes 0x80 to 0xFF, 128 +
        // 63.5 = 191.5, kept as 0xBF, and the low byte 127.5 becomes 0x7F.
        QTest::newRow("three at 25") << green << yellow << red << true << 25.0 << 0x00BF7F;
        QTest::newRow("three at 50") << green << yellow << red << true << 50.0 << yellow;
        QTest::newRow("three at 75") << green << yellow << red << true << 75.0 << 0x007FFF;
        QTest::newRow("three at 100") << green << yellow << red << true << 100.0 << red;
        QTest::newRow("clamped above") << green << yellow << red << true << 150.0 << red;
        QTest::newRow("clamped below") << green << yellow << red << true << -10.0 << green;
        QTest::newRow("two colours ignore mid") << 0 << red << white << false << 50.0 << 0x7F7F7F;
        // White to black at 33.4 percent gives 255 × 0.666 = 169.83 in each byte, cut to 169,
        // which is 0xA9.
        QTest::newRow("truncated, not rounded") << white << 0 << 0 << false << 33.4 << 0xA9A9A9;
        QTest::newRow("negative colour is black") << -5 << 0 << white << false << 0.0 << 0;
    }
    void colorBlend()
    {
        QFETCH(int, low);
        QFETCH(int, mid);
        QFETCH(int, high);
        QFETCH(bool, three);
        QFETCH(double, percent);
        QFETCH(int, expected);
        QCOMPARE(ColorBlend(low, mid, high, three, percent), expected);
    }

    // The switch lies between byte sums 381 and 382: 0x7F × 3 = 381 still gets white text, while
    // 0x80 + 0x7F + 0x7F = 382 gets black.
    void contrastTextColor_data()
    {
        QTest::addColumn<int>("color");
        QTest::addColumn<int>("expected");
        QTest::newRow("black") << 0 << white;
        QTest::newRow("white") << white << 0;
        QTest::newRow("sum 381") << 0x7F7F7F << white;
        QTest::newRow("sum 382") << 0x807F7F << 0;
        QTest::newRow("pure red") << red << white;
        QTest::newRow("yellow") << yellow << 0;
    }
    void contrastTextColor()
    {
        QFETCH(int, color);
        QFETCH(int, expected);
        QCOMPARE(ContrastTextColor(color), expected);
    }

    // The expected values fit amount as tenths of a percent of lightness, with hue kept: grey 0x66
    // at 40% plus 20% gives 60%, 0x99; red at 50% plus 25% gives 0x8080FF; white at 100% minus 50%
    // gives 127.5, shown as 0x80.
    void darkerOrLighter_data()
    {
        QTest::addColumn<int>("color");
        QTest::addColumn<int>("amount");
        QTest::addColumn<int>("expected");
        QTest::newRow("no change") << 0x123456 << 0 << 0x123456;
        QTest::newRow("grey lighter") << 0x666666 << 200 << 0x999999;
        QTest::newRow("white darker") << white << -500 << 0x808080;
        QTest::newRow("red keeps its hue") << red << 250 << 0x8080FF;
        QTest::newRow("clamped to white") << 0x2040A0 << 1000 << white;
        QTest::newRow("clamped to black") << 0x2040A0 << -1000 << 0;
    }
    void darkerOrLighter()
    {
        QFETCH(int, color);
        QFETCH(int, amount);
        QFETCH(int, expected);
        QCOMPARE(DarkerOrLighter(color, amount), expected);
    }

    void lighterIsLighterForEveryHue()
    {
        for (int c : {green, yellow, red, 0xBFBC91, 0x800000, 0x404040}) {
            const int light = DarkerOrLighter(c, 50);
            // sum adds the three channel bytes, and a lighter colour must raise it for each colour
            // listed.
            auto sum = [](int v) { return (v & 0xFF) + ((v >> 8) & 0xFF) + ((v >> 16) & 0xFF); };
            QVERIFY2(sum(light) > sum(c), qPrintable(QString::number(c, 16)));
        }
    }

    // Labels on chart bands are made readable: a pale label on grey gets darker until it reads
    // at 4.5 : 1, a label that already reads stays as it is.
    void readableOn_data()
    {
        QTest::addColumn<int>("color");
        QTest::addColumn<int>("background");
        QTest::addColumn<bool>("unchanged");
        QTest::newRow("pale green on grey") << 0x90EE90 << 0xD3D3D3 << false;
        QTest::newRow("yellow on white") << 0x00FFFF << 0xFFFFFF << false;
        QTest::newRow("black on white") << 0x000000 << 0xFFFFFF << true;
        QTest::newRow("navy on light blue") << 0x800000 << 0xFFE0C0 << true;
        // Dark grey on black has to change as well, and no darker grey can read on black.
        QTest::newRow("grey on black") << 0x404040 << 0x000000 << false;
    }
    void readableOn()
    {
        QFETCH(int, color);
        QFETCH(int, background);
        QFETCH(bool, unchanged);
        const int readable = ReadableOn(color, background);
        QVERIFY2(ContrastRatio(readable, background) >= 4.5, qPrintable(QString::number(readable, 16)));
        QCOMPARE(readable == color, unchanged);
    }

    // Black on white rounds to 21, equal colours give exactly 1.0, and swapping the arguments
    // gives the same ratio.
    void contrastRatioBounds()
    {
        QCOMPARE(qRound(ContrastRatio(0x000000, 0xFFFFFF)), 21);
        QCOMPARE(ContrastRatio(0x123456, 0x123456), 1.0);
        QCOMPARE(ContrastRatio(0xFFFFFF, 0x000000), ContrastRatio(0x000000, 0xFFFFFF));
    }
};

QTEST_GUILESS_MAIN(TestColors)
#include "test_colors.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The three visible diagram pages rendered with a cycling and a running test: each page draws
// its curves, thresholds and zones. With TERVALO_SCREENSHOT_DIR set the main window is saved
// once per page and test (scripts/screenshot-diagrams.sh runs this under Xvfb).
#include "diagramfixture.h"
#include "findwidget.h"

#include "mainwindow/diagrams.h"
#include "mainwindow/fmain.h"
#include "model/test.h"

#include <QDir>
#include <QTabWidget>
#include <QtTest>

namespace {
// Pixels of Chart close to Color.
int countColor(const QImage &Image, const QColor &Color, int Tolerance = 40)
{
    int n = 0;
    for (int y = 0; y < Image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(Image.constScanLine(y));
        for (int x = 0; x < Image.width(); ++x) {
            const QColor c(line[x]);
            if (qAbs(c.red() - Color.red()) + qAbs(c.green() - Color.green()) + qAbs(c.blue() - Color.blue()) <
                Tolerance)
                ++n;
        }
    }
    return n;
}
} // namespace

class TestScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void pages_data()
    {
        QTest::addColumn<QString>("test");
        QTest::newRow("cycling") << "cycling";
        QTest::newRow("running") << "running";
    }
    void pages()
    {
        QFETCH(QString, test);
        TDiagramWindow w;
        w.Window->resize(1400, 950);
        if (test == "cycling")
            w.Show([](TTest &T) { FillCyclingTest(T); });
        else
            w.Show(FillRunningTest);
        const QString dir = qEnvironmentVariable("TERVALO_SCREENSHOT_DIR");
        const struct
        {
            TChartView *Chart;
            const char *Name;
        } pages[] = {{w.Diagrams->LactateChart(), "lactate"},
                     {w.Diagrams->LoadChart(), "load"},
                     {w.Diagrams->AssessmentChart(), "assessment"}};
        for (const auto &p : pages) {
            Find<QTabWidget>(w.Window.get(), "FTBControl")->setCurrentWidget(p.Chart->parentWidget());
            QApplication::processEvents();
            p.Chart->replot();
            const QImage chart = p.Chart->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QVERIFY(chart.width() > 300 && chart.height() > 200);
            if (QString(p.Name) == "lactate") {
                QVERIFY(countColor(chart, Qt::blue) > 200);                    // lactate points and curve
                QVERIFY(countColor(chart, Qt::red) > 200);                     // heart rate
                QVERIFY(countColor(chart, QColor(0xC5, 0x93, 0xBE), 20) > 50); // IANS line
            } else if (QString(p.Name) == "load") {
                QVERIFY(countColor(chart, Qt::blue) > 100);
                QVERIFY(countColor(chart, QColor(0xA7, 0xE0, 0x85), 20) > 50); // IAS line
            } else {
                // maximal performance and IANS at least; the IAS bar only above 50 %
                QVERIFY(w.Diagrams->AssessmentChart()->bars("SeriesSetValues")->data()->size() >= 2);
                QVERIFY(countColor(chart, QColor(192, 192, 192), 30) > 500);
            }
            if (!dir.isEmpty()) {
                QDir().mkpath(dir);
                QVERIFY(w.Window->grab().save(QStringLiteral("%1/%2-%3.png").arg(dir, test, p.Name)));
            }
        }
    }
};

QTEST_MAIN(TestScreenshots)
#include "test_screenshots.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The chart layer on its own: dragging lines and points, the lower axis rect, automatic and
// equal scaling, decorations and export.
#include "charts/chartexport.h"
#include "charts/chartview.h"
#include "frame/numbers.h"
#include "testhome.h"
#include "tests/charts/mousedrag.h"
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

// Each slot builds its own chart, so no state carries over between slots; most slots use the
// fixture below, while equalScaling and popupMenuIsLent set up bare charts of their own.
class TestChartView : public QObject
{
    Q_OBJECT

    // A chart like the lactate diagram: lactate left, heart rate right, load below.
    struct TFixture
    {
        TChartView Chart;
        // Bottom axis of the main rect, used as the key axis by the lactate points, the load graph
        // and the vertical line alike.
        QCPAxis *Time;
        // Value axis of the lower rect, made by addLowerAxis; the load graph is drawn against it.
        QCPAxis *Load;
        // The vertical line the drag tests grab; it starts at 450, and tests compare against 450
        // to prove it did or did not move.
        TChartLine *Line;
        // Eleven lactate points: X runs 0 to 1000 in steps of 100, Y runs 1 to 6 in steps of 0.5,
        // and each tag equals the index, so point 3 sits at (300, 2.5).
        TPointSeries *Points;

        TFixture()
        {
            // A fixed widget size keeps the pixel targets of the drags and the height share in
            // lowerRectFollowsTimeAxis the same from run to run.
            Chart.resize(800, 600);
            Time = Chart.mainRect()->axis(QCPAxis::atBottom);
            // The lower rect's value axis; lowerRectFollowsTimeAxis expects the upper rect to keep
            // between 0.65 and 0.75 of the outer height.
            Load = Chart.addLowerAxis(0.70, 0.72);
            Points = Chart.addPointSeries("SeriesLactat", "Lactat", Time, Chart.mainRect()->axis(QCPAxis::atLeft));
            for (int i = 0; i <= 10; ++i)
                Points->add(i * 100, 1 + i * 0.5, QColor(), i);
            QCPGraph *load = Chart.addGraphSeries("SeriesLast", "Last", Time, Load);
            // Load rises from 50 to 300 over the same times and belongs to the lower rect, because
            // its value axis is Load.
            for (int i = 0; i <= 10; ++i)
                load->addData(i * 100, 50 + i * 25);
            Line = Chart.addVerticalLine("IANS", Time);
            Line->setValue(450);
            // Time is fixed to 0..1000 so that adjustAxes leaves it alone and the
            // coordinate-to-pixel mapping each drag relies on stays put.
            TAxisScale fixed;
            fixed.AutoMin = fixed.AutoMax = false;
            fixed.Min = 0;
            fixed.Max = 1000;
            Chart.setAxisScale(Time, fixed);
            // Shown, scaled and replotted before any slot reads pixels, because coordToPixel and
            // the rect geometry come from the laid-out axis rects.
            Chart.show();
            Chart.adjustAxes();
            Chart.replot();
        }
        // X comes from the line's current value rather than from 450, so it stays correct after
        // setValue or a zoom.
        QPointF linePixel(double Y) const { return QPointF(Time->coordToPixel(Line->value()), Y); }
        // A height inside the upper rect, so a press there can only hit the line's item in that
        // rect.
        double upperMiddle() const { return Chart.mainRect()->rect().center().y(); }
    };

private slots:
    // visibleKeyAxis gives the lower rect a time axis of its own, and that axis has to mirror
    // every range change of Time.
    void lowerRectFollowsTimeAxis()
    {
        TFixture f;
        QCPAxis *lowerTime = f.Chart.visibleKeyAxis(f.Time);
        QVERIFY(lowerTime != f.Time);
        QCOMPARE(lowerTime->range(), f.Time->range());
        // The new range is checked at once, with no replot in between, so the lower axis has to
        // follow the range change itself.
        f.Time->setRange(100, 700);
        QCOMPARE(lowerTime->range(), QCPRange(100, 700));
        // the lower rect starts below the end of the upper one
        QVERIFY(f.Chart.lowerRect()->rect().top() > f.Chart.mainRect()->rect().bottom());
        // Share of the outer heights; for example, heights of 420 and 180 pixels give 420 / 600 =
        // 0.70.
        const double share = double(f.Chart.mainRect()->outerRect().height()) /
                             (f.Chart.mainRect()->outerRect().height() + f.Chart.lowerRect()->outerRect().height());
        QVERIFY2(share > 0.65 && share < 0.75, qPrintable(QString::number(share)));
        // a series of the lower rect is drawn over that rect's time axis (else it is clipped away)
        QCOMPARE(f.Chart.graph("SeriesLast")->keyAxis(), lowerTime);
        // The lactate points stay on the upper time axis, because they belong to the upper rect.
        QCOMPARE(f.Points->keyAxis(), f.Time);
    }

    // Runs dragLine once for each rect, since the line has an item in both (lineLifetime counts
    // two).
    void dragLine_data()
    {
        QTest::addColumn<bool>("inLowerRect");
        QTest::newRow("upper rect") << false;
        QTest::newRow("lower rect") << true;
    }
    void dragLine()
    {
        QFETCH(bool, inLowerRect);
        TFixture f;
        QSignalSpy moved(f.Line, &TChartLine::moved);
        QSignalSpy released(f.Line, &TChartLine::released);
        const double y = inLowerRect ? f.Chart.lowerRect()->rect().center().y() : f.upperMiddle();
        const QPointF from = f.linePixel(y);
        const QPointF to = from + QPointF(100, 0);
        // Taken from the target pixel before the drag; with Time fixed to 0..1000, a 100-pixel
        // move shifts the value by 100 × 1000 / (axis width in pixels).
        const double expected = f.Time->pixelToCoord(to.x());
        QList<double> live;
        // Records the line's value after each of the four moves, so that value changes during the
        // drag and not only at release.
        MouseDrag(&f.Chart, from, to, 4, [&](int) { live.append(f.Line->value()); });
        // Exactly one moved signal per mouse move, and one released signal for the single release.
        QCOMPARE(moved.count(), 4);
        QCOMPARE(released.count(), 1);
        // Each move goes further right, so the recorded values must never fall.
        QVERIFY(std::is_sorted(live.begin(), live.end()));
        // The first argument of released carries the final value.
        QVERIFY(qAbs(released.at(0).at(0).toDouble() - expected) < 1e-6);
        QVERIFY(qAbs(f.Line->value() - expected) < 1e-6);
        // The line has to end more than 50 away from its start, so a drag that did nothing cannot
        // pass.
        QVERIFY(qAbs(f.Line->value() - 450) > 50);
    }

    // A drag to x = 2, left of the axis rect, has to stop the line at the range minimum 0 rather
    // than below it.
    void lineStaysInsideTheAxisRange()
    {
        TFixture f;
        const QPointF from = f.linePixel(f.upperMiddle());
        MouseDrag(&f.Chart, from, QPointF(2, from.y()));
        QCOMPARE(f.Line->value(), 0.0);
    }

    // A replaced line takes its items along; when the chart goes first (the line is its child),
    // the line must not touch the half-destroyed chart (UBSan reports a bad downcast).
    void lineLifetime()
    {
        // Two items: one for the line in the upper rect and one in the lower rect.
        TFixture f;
        QCOMPARE(f.Chart.itemCount(), 2); // one item in the upper rect, one in the lower rect
        QPointer<TChartLine> old = f.Line;
        // A second line with the same name replaces the first; the old object is deleted and the
        // item count stays at two, so its items went with it.
        f.Chart.addVerticalLine("IANS", f.Time);
        QVERIFY(old.isNull());
        QCOMPARE(f.Chart.itemCount(), 2);

        // Made on the heap so that the chart can be deleted while the line still exists, which
        // makes the chart go first.
        auto *chart = new TChartView;
        QPointer<TChartLine> line = chart->addVerticalLine("IAS", chart->mainRect()->axis(QCPAxis::atBottom));
        delete chart;
        QVERIFY(line.isNull());
    }

    // Each row switches off just one of the two flags, to show that either flag alone blocks a
    // drag.
    void inactiveOrFixedLineIsNotDragged_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("draggable");
        QTest::newRow("inactive") << false << true;
        QTest::newRow("not draggable") << true << false;
    }
    void inactiveOrFixedLineIsNotDragged()
    {
        QFETCH(bool, active);
        QFETCH(bool, draggable);
        TFixture f;
        f.Line->setActive(active);
        f.Line->setDraggable(draggable);
        QSignalSpy moved(f.Line, &TChartLine::moved);
        const QPointF from = f.linePixel(f.upperMiddle());
        MouseDrag(&f.Chart, from, from + QPointF(80, 0));
        QCOMPARE(moved.count(), 0);
        // The value is unchanged at 450, and no moved signal was sent.
        QCOMPARE(f.Line->value(), 450.0);
    }

    // In vertical mode a dragged point keeps its X; in free mode it follows the mouse on both
    // axes.
    void dragPoint_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("vertical") << int(TPointSeries::dmVertical);
        QTest::newRow("free") << int(TPointSeries::dmFree);
    }
    void dragPoint()
    {
        QFETCH(int, mode);
        TFixture f;
        f.Points->setDragMode(TPointSeries::TDragMode(mode));
        QSignalSpy moved(&f.Chart, &TChartView::pointMoved);
        QSignalSpy released(&f.Chart, &TChartView::pointReleased);
        // The press lands 2 pixels off the point, so the hit test must allow some distance.
        const QPointF from = f.Points->pixelOf(3) + QPointF(2, 2); // near, not exactly on it
        // Screen y grows downward, so -60 moves the point up to a higher lactate value.
        const QPointF to = from + QPointF(30, -60);
        MouseDrag(&f.Chart, from, to, 3);
        QCOMPARE(moved.count(), 3);
        QCOMPARE(released.count(), 1);
        // The second argument of pointReleased is the index of the point that was dragged.
        QCOMPARE(released.at(0).at(1).toInt(), 3);
        const TChartPoint p = f.Points->point(3);
        // Dragging a point keeps its tag.
        QCOMPARE(p.Tag, 3);
        // In both modes Y follows the mouse exactly, to the value the left axis gives at the
        // release pixel.
        QVERIFY(qAbs(p.Y - f.Chart.mainRect()->axis(QCPAxis::atLeft)->pixelToCoord(to.y())) < 1e-9);
        if (mode == TPointSeries::dmVertical)
            QCOMPARE(p.X, 300.0);
        else
            QVERIFY(qAbs(p.X - f.Time->pixelToCoord(to.x())) < 1e-9);
        // the line was not touched
        QCOMPARE(f.Line->value(), 450.0);
    }

    // Puts the line at X = 300, right over point 3 at (300, 2.5); the points have no drag mode, so
    // the press must go to the line and not stop at the point.
    void pointsNotDraggableLeaveTheLineFree()
    {
        TFixture f;            // points without drag mode
        f.Line->setValue(300); // right over point 3
        // Replotted so that the line's item sits at its new pixel position before the press is
        // hit-tested.
        f.Chart.replot();
        QSignalSpy moved(f.Line, &TChartLine::moved);
        const QPointF from = f.Points->pixelOf(3);
        MouseDrag(&f.Chart, from, from + QPointF(40, 0));
        QVERIFY(moved.count() > 0);
        // Point 3 keeps its Y of 2.5, since it was not dragged.
        QCOMPARE(f.Points->point(3).Y, 2.5);
    }

    void automaticAxes()
    {
        TFixture f;
        QCPAxis *left = f.Chart.mainRect()->axis(QCPAxis::atLeft);
        TAxisScale s;
        // Only the upper end gets a 10-pixel gap; the lower end and the minimum stay automatic.
        s.MaxOffset = 10;
        f.Chart.setAxisScale(left, s);
        f.Chart.adjustAxes();
        // data 1 .. 6, the top 10 pixels left free
        QCOMPARE(left->range().lower, 1.0);
        // The data maximum 6 sits 10 pixels below the rect's top, with 1.5 pixels allowed for
        // rounding.
        QVERIFY(qAbs(left->coordToPixel(6.0) - (left->axisRect()->rect().top() + 10)) < 1.5);
        // a hidden series does not count
        f.Chart.setSeriesActive("SeriesLactat", false);
        QVERIFY(!f.Chart.seriesActive("SeriesLactat"));
        f.Chart.adjustAxes();
        QVERIFY(left->range().upper < 6);
        // a fixed minimum stays whatever the data
        TAxisScale hr;
        hr.AutoMin = false;
        hr.Min = 40;
        QCPAxis *right = f.Chart.mainRect()->axis(QCPAxis::atRight);
        f.Chart.setAxisScale(right, hr);
        TPointSeries *pulse = f.Chart.addPointSeries("SeriesPuls", "Puls", f.Time, right);
        pulse->add(100, 120);
        pulse->add(200, 180);
        f.Chart.adjustAxes();
        // The data run from 120 to 180, so the range becomes 40 to 180; the maximum stays exactly
        // 180 because hr keeps the default MaxOffset.
        QCOMPARE(right->range(), QCPRange(40, 180));
    }

    // Tick labels take the decimal separator the program shows numbers with, whatever the
    // system's locale, and follow a change of language at the next draw.
    void tickLabelsFollowTheShownNumbers()
    {
        TFixture f;
        QCPAxis *left = f.Chart.mainRect()->axis(QCPAxis::atLeft);
        // A range of 0..3, where 2.5 is expected to be among the tick labels.
        left->setRange(0, 3);
        // Saved so it can be restored at the end, because the separator is set through free
        // functions outside the chart.
        const QChar before = DecimalSeparator();
        // Replots before reading, because tick labels are only rebuilt when the chart is drawn.
        const auto labels = [&] {
            f.Chart.replot();
            return left->tickVectorLabels().join(QLatin1Char(' '));
        };
        SetDecimalSeparator(QLatin1Char(','));
        QVERIFY2(labels().contains(QStringLiteral("2,5")), qPrintable(labels()));
        SetDecimalSeparator(QLatin1Char('.'));
        QVERIFY2(labels().contains(QStringLiteral("2.5")), qPrintable(labels()));
        SetDecimalSeparator(before);
    }

    void equalScaling()
    {
        TChartView chart;
        chart.resize(600, 400);
        QCPAxis *x = chart.xAxis;
        QCPAxis *a = chart.yAxis;
        QCPAxis *b = chart.yAxis2;
        QCPGraph *ga = chart.addGraphSeries("A", "A", x, a);
        QCPGraph *gb = chart.addGraphSeries("B", "B", x, b);
        // A has data from 1.5 to 3.0 and B from 2.0 to 4.5; equal scaling gives both axes the
        // union, 1.5 to 4.5.
        ga->setData({0, 1}, {1.5, 3.0});
        gb->setData({0, 1}, {2.0, 4.5});
        chart.adjustAxes();
        chart.equalScale(a, b, true);
        QCOMPARE(a->range(), QCPRange(1.5, 4.5));
        QCOMPARE(b->range(), QCPRange(1.5, 4.5));
        // stays fixed when the data change
        gb->setData({0, 1}, {2.0, 9.0});
        chart.adjustAxes();
        QCOMPARE(b->range(), QCPRange(1.5, 4.5));
        // Switched off, each axis goes back to its own data range.
        chart.equalScale(a, b, false);
        QCOMPARE(a->range(), QCPRange(1.5, 3.0));
        QCOMPARE(b->range(), QCPRange(2.0, 9.0));
    }

    void decorationsFollowTheAxes()
    {
        TFixture f;
        QCPAxis *left = f.Chart.mainRect()->axis(QCPAxis::atLeft);
        TDecoText text;
        // x is Time = 500 plus 5 pixels; y is 20 pixels above the bottom edge of the rect that
        // Time belongs to.
        text.At = {TDecoCoord::At(f.Time, 500, 5), TDecoCoord::AtEdge(TDecoCoord::edBottom, -20)};
        text.Text = "IANS";
        f.Chart.overlay()->addText(text);
        const QPointF at = f.Chart.overlay()->pixelOf(text.At);
        QCOMPARE(at.x(), f.Time->coordToPixel(500) + 5);
        QCOMPARE(at.y(), double(f.Chart.mainRect()->rect().bottom() - 20));
        // an axis of the lower rect puts edges on the lower rect
        const TDecoPoint lower{TDecoCoord::AtEdge(TDecoCoord::edLeft), TDecoCoord::At(f.Load, 100)};
        QCOMPARE(f.Chart.overlay()->pixelOf(lower).y(), f.Load->coordToPixel(100));
        QCOMPARE(f.Chart.overlay()->pixelOf(lower).x(), double(f.Chart.lowerRect()->rect().left()));
        // a zoom moves the decoration with the data
        f.Time->setRange(0, 2000);
        QCOMPARE(f.Chart.overlay()->pixelOf(text.At).x(), f.Time->coordToPixel(500) + 5);
        // right-aligned texts end at their anchor
        text.Align = Qt::AlignRight | Qt::AlignTop;
        // A right-aligned text's rect ends at the anchor's x.
        QCOMPARE(f.Chart.overlay()->textRect(text).right(), f.Chart.overlay()->pixelOf(text.At).x());
        Q_UNUSED(left)
    }

    void exportBitmapAndPrint()
    {
        TTestHome home(false);
        TFixture f;
        const QString bmp = home.File("TV_Chart.bmp");
        // The bitmap is 1024 × 768 while the widget is 800 × 600, so the export size does not come
        // from the widget.
        QVERIFY(SaveChartBitmap(&f.Chart, bmp));
        QImage image(bmp);
        QCOMPARE(image.size(), QSize(1024, 768));

        const QString pdf = home.File("chart.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QVERIFY(PrintChart(&f.Chart, printer, "Laktatdiagnostik"));
        // The printer's orientation is checked after the call, so PrintChart is expected to set
        // landscape.
        QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A PDF file starts with these five bytes.
        QVERIFY(file.read(5) == "%PDF-");
        QProcess text;
        text.start("pdftotext", {pdf, "-"});
        // The title is only checked when the text extractor exists and ends within 10 seconds;
        // otherwise that part is skipped.
        if (text.waitForFinished(10000) && text.exitCode() == 0)
            QVERIFY(text.readAllStandardOutput().contains("Laktatdiagnostik"));
    }

    // The chart borrows the menu: with a menu set, a context menu event emits popupOpening; with
    // none set, the same event emits nothing.
    void popupMenuIsLent()
    {
        TChartView chart;
        QMenu menu;
        chart.setPopupMenu(&menu);
        QSignalSpy opening(&chart, &TChartView::popupOpening);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), chart.mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(&chart, &event);
        QCOMPARE(opening.count(), 1);
        // Closes the menu that the first event may have shown, before the second event is sent.
        menu.close();
        chart.setPopupMenu(nullptr);
        QApplication::sendEvent(&chart, &event);
        QCOMPARE(opening.count(), 1);
    }
};

// Creates the full QApplication that the widget tests need.
QTEST_MAIN(TestChartView)
#include "test_chartview.moc"

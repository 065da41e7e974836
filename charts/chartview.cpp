// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/chartview.h"
#include "frame/numbers.h"
#include <algorithm>
#include <cmath>

namespace {
constexpr double LineGrip = 4;  // pixels either side of a line that grab it
constexpr double PointGrip = 3; // pixels beyond a point's radius that still grab it

// Tick labels in the form the program (or a report) shows numbers, not the system's.
QLocale displayedNumbers()
{
    // A comma separator selects German number forms, any other separator US English. With group
    // separators off, 12000 shows as "12000".
    QLocale locale = DecimalSeparator() == QLatin1Char(',') ? QLocale(QLocale::German, QLocale::Germany)
                                                            : QLocale(QLocale::English, QLocale::UnitedStates);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}
} // namespace

TChartView::TChartView(QWidget *Parent) : QCustomPlot(Parent)
{
    // QCustomPlot's built-in interactions are off; dragging of lines and points is done in the
    // mouse handlers below.
    setInteractions(QCP::Interactions());
    setNoAntialiasingOnDrag(false);
    setAntialiasedElements(QCP::aePlottables | QCP::aeItems);
    // The two decoration layers sit directly below and above "main", so the underlay draws beneath
    // the series and the overlay above them.
    addLayer(QStringLiteral("decorationsBelow"), layer(QStringLiteral("main")), limBelow);
    addLayer(QStringLiteral("decorationsAbove"), layer(QStringLiteral("main")), limAbove);
    FUnderlay = new TChartDecorations(this, mainRect(), QStringLiteral("decorationsBelow"));
    FOverlay = new TChartDecorations(this, mainRect(), QStringLiteral("decorationsAbove"));
    // Series and items created after this land on "main", between the two decoration layers.
    setCurrentLayer(QStringLiteral("main"));
    // The language can change between two draws; each draw takes the forms in force.
    connect(this, &QCustomPlot::beforeReplot, this, [this] { setLocale(displayedNumbers()); });
}

// After the first call it returns the existing lower left axis, and the split arguments are
// ignored.
QCPAxis *TChartView::addLowerAxis(double UpperEnd, double LowerStart)
{
    if (FLowerRect)
        return FLowerRect->axis(QCPAxis::atLeft);
    QCPAxisRect *upper = mainRect();
    FLowerRect = new QCPAxisRect(this, true);
    // upper rect, gap, lower rect
    plotLayout()->addElement(1, 0, new QCPLayoutElement(this));
    plotLayout()->addElement(2, 0, FLowerRect);
    plotLayout()->setRowSpacing(0);
    // The rows take fractions of the height: UpperEnd 0.6 and LowerStart 0.65 give 0.6 upper, 0.05
    // gap and 0.35 lower. This needs UpperEnd <= LowerStart <= 1.
    plotLayout()->setRowStretchFactors({UpperEnd, LowerStart - UpperEnd, 1.0 - LowerStart});
    plotLayout()->element(1, 0)->setMinimumSize(0, 0);

    // A shared margin group for left and right lines up the plot areas of both rects horizontally.
    auto *group = new QCPMarginGroup(this);
    upper->setMarginGroup(QCP::msLeft | QCP::msRight, group);
    FLowerRect->setMarginGroup(QCP::msLeft | QCP::msRight, group);
    FLowerRect->axis(QCPAxis::atRight)->setVisible(true);
    FLowerRect->axis(QCPAxis::atRight)->setTicks(false);
    FLowerRect->axis(QCPAxis::atRight)->setTickLabels(false);
    FLowerRect->axis(QCPAxis::atRight)->setBasePen(Qt::NoPen);
    FLowerRect->axis(QCPAxis::atTop)->setVisible(false);

    // The upper rect's time axis only positions the series; the lower one shows the labels.
    QCPAxis *upperBottom = upper->axis(QCPAxis::atBottom);
    QCPAxis *lowerBottom = FLowerRect->axis(QCPAxis::atBottom);
    upperBottom->setTickLabels(false);
    upperBottom->setLabel(QString());
    // Sharing the ticker and forwarding rangeChanged keep the lower time axis identical to the
    // upper one. FFollowers records this pairing for the lookups below.
    lowerBottom->setTicker(upperBottom->ticker());
    FFollowers.insert(upperBottom, lowerBottom);
    connect(upperBottom, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), lowerBottom,
            qOverload<const QCPRange &>(&QCPAxis::setRange));
    lowerBottom->setRange(upperBottom->range());
    // Range dragging is disabled on the upper rect.
    upper->setRangeDragAxes(QList<QCPAxis *>());
    return FLowerRect->axis(QCPAxis::atLeft);
}

// Returns the axis that draws the labels: the follower of a leader, otherwise the axis itself.
QCPAxis *TChartView::visibleKeyAxis(QCPAxis *Axis) const
{
    return FFollowers.value(Axis, Axis);
}

// Searches the leader-to-follower map backwards. An axis that follows nothing is its own leader.
QCPAxis *TChartView::leaderOf(QCPAxis *Axis) const
{
    for (auto it = FFollowers.constBegin(); it != FFollowers.constEnd(); ++it) {
        if (it.value() == Axis)
            return it.key();
    }
    return Axis;
}

QCPAxis *TChartView::keyAxisFor(QCPAxis *Key, QCPAxis *Value) const
{
    QCPAxis *follower = FFollowers.value(Key);
    // A series whose value axis lies in the lower rect gets the follower as key axis so it draws
    // there; every other series keeps Key.
    return follower && Value->axisRect() == follower->axisRect() ? follower : Key;
}

void TChartView::registerSeries(QCPAbstractPlottable *Series, const QString &Id, const QString &Title)
{
    Series->setObjectName(Id);
    Series->setName(Title);
    // One series per Id: an earlier series with the same Id is removed from the plot before the
    // new one is stored.
    if (QCPAbstractPlottable *old = FSeries.value(Id))
        removePlottable(old);
    FSeries.insert(Id, Series);
}

QCPGraph *TChartView::addGraphSeries(const QString &Id, const QString &Title, QCPAxis *Key, QCPAxis *Value)
{
    auto *g = new QCPGraph(keyAxisFor(Key, Value), Value);
    registerSeries(g, Id, Title);
    return g;
}

TPointSeries *TChartView::addPointSeries(const QString &Id, const QString &Title, QCPAxis *Key, QCPAxis *Value)
{
    auto *s = new TPointSeries(keyAxisFor(Key, Value), Value);
    registerSeries(s, Id, Title);
    return s;
}

QCPBars *TChartView::addBarSeries(const QString &Id, const QString &Title, QCPAxis *Key, QCPAxis *Value)
{
    auto *b = new QCPBars(keyAxisFor(Key, Value), Value);
    registerSeries(b, Id, Title);
    return b;
}

// Empties the data of graphs, point series and bars but keeps the series themselves, with their
// styles and visibility.
void TChartView::clearSeries()
{
    for (QCPAbstractPlottable *p : qAsConst(FSeries)) {
        if (auto *g = qobject_cast<QCPGraph *>(p))
            g->data()->clear();
        else if (auto *s = qobject_cast<TPointSeries *>(p))
            s->clear();
        else if (auto *b = qobject_cast<QCPBars *>(p))
            b->data()->clear();
    }
}

void TChartView::removeAllSeries()
{
    for (QCPAbstractPlottable *p : qAsConst(FSeries))
        removePlottable(p);
    FSeries.clear();
}

void TChartView::setSeriesActive(const QString &Id, bool Active)
{
    if (QCPAbstractPlottable *s = series(Id))
        s->setVisible(Active);
}

bool TChartView::seriesActive(const QString &Id) const
{
    QCPAbstractPlottable *s = series(Id);
    return s && s->visible();
}

TChartLine *TChartView::addVerticalLine(const QString &Id, QCPAxis *KeyAxis)
{
    QList<QCPAxis *> axes{KeyAxis};
    if (QCPAxis *follower = FFollowers.value(KeyAxis))
        axes.append(follower);
    // The line spans the key axis and its follower, if it has one. A repeated Id deletes the
    // previous line and drops it from the drag order, and the new line goes last.
    auto *l = new TChartLine(this, Id, axes);
    delete FLines.value(Id);
    FLineOrder.removeAll(FLines.value(Id));
    FLines.insert(Id, l);
    FLineOrder.append(l);
    return l;
}

void TChartView::setAxisAutomatic(QCPAxis *Axis)
{
    TAxisScale s = axisScale(Axis);
    s.AutoMin = true;
    s.AutoMax = true;
    setAxisScale(Axis, s);
}

// Unites the ranges of visible series only. A series gives its key range when its key axis, or
// that axis's leader, is Axis, and its value range when its value axis is Axis. Found stays false
// if none matches.
QCPRange TChartView::dataRange(QCPAxis *Axis, bool &Found) const
{
    QCPRange range;
    Found = false;
    for (QCPAbstractPlottable *p : FSeries) {
        if (!p->visible())
            continue;
        bool found = false;
        QCPRange r;
        if (leaderOf(p->keyAxis()) == Axis)
            r = p->getKeyRange(found);
        else if (p->valueAxis() == Axis)
            r = p->getValueRange(found);
        if (!found)
            continue;
        if (!Found) {
            range = r;
            Found = true;
        } else {
            range.expand(r);
        }
    }
    return range;
}

void TChartView::adjustAxis(QCPAxis *Axis)
{
    const TAxisScale s = axisScale(Axis);
    bool found = false;
    QCPRange span = dataRange(Axis, found);
    // Without data, both ends automatic give 0..1, and a fixed Max of 10 with an automatic minimum
    // gives 9..10.
    if (!found && (s.AutoMin || s.AutoMax)) {
        // Nothing to scale to: keep the fixed end and show one unit.
        span =
            QCPRange(s.AutoMin ? (s.AutoMax ? 0 : s.Max - 1) : s.Min, s.AutoMax ? (s.AutoMin ? 1 : s.Min + 1) : s.Max);
    }
    double lower = s.AutoMin ? span.lower : s.Min;
    double upper = s.AutoMax ? span.upper : s.Max;
    // Equal ends are widened on their automatic side: 50..50 with both ends automatic gives pad 5,
    // so 50..55. With only the minimum automatic and Max 50, the result is 45..50.
    if (upper <= lower) {
        // A single value: give it room on both automatic sides.
        const double pad = std::max(1.0, std::abs(lower) * 0.1);
        if (s.AutoMax)
            upper = lower + pad;
        if (s.AutoMin && upper <= lower)
            lower = upper - pad;
        if (upper <= lower)
            upper = lower + pad;
    }
    const QRect rect = Axis->axisRect()->rect();
    const double length = Axis->orientation() == Qt::Horizontal ? rect.width() : rect.height();
    const int minOffset = s.AutoMin ? s.MinOffset : 0;
    const int maxOffset = s.AutoMax ? s.MaxOffset : 0;
    // The pixel offsets become value margins: range 100..200 on 420 px with offsets 10 and 10
    // gives 0.25 per pixel, so 97.5..202.5. Axes no longer than the offsets plus 10 px get no
    // margin.
    if (length > minOffset + maxOffset + 10) {
        const double perPixel = (upper - lower) / (length - minOffset - maxOffset);
        lower -= minOffset * perPixel;
        upper += maxOffset * perPixel;
    }
    Axis->setRange(lower, upper);
}

void TChartView::adjustAxes()
{
    // The layout is updated first, so the rect sizes used for the pixel offsets are current.
    updateLayout();
    for (QCPAxisRect *rect : axisRects()) {
        for (QCPAxis *axis : rect->axes()) {
            if (leaderOf(axis) != axis)
                continue; // follows its leader
            adjustAxis(axis);
        }
    }
}

void TChartView::setAxisColor(QCPAxis *Axis, const QColor &Color)
{
    QPen pen = Axis->basePen();
    pen.setColor(Color);
    Axis->setBasePen(pen);
    pen = Axis->tickPen();
    pen.setColor(Color);
    Axis->setTickPen(pen);
    pen = Axis->subTickPen();
    pen.setColor(Color);
    Axis->setSubTickPen(pen);
    Axis->setLabelColor(Color);
    Axis->setTickLabelColor(Color);
    QColor grid = Color;
    // Grid lines take the axis colour at alpha 60 of 255.
    grid.setAlpha(60);
    pen = Axis->grid()->pen();
    pen.setColor(grid);
    Axis->grid()->setPen(pen);
}

void TChartView::equalScale(QCPAxis *A, QCPAxis *B, bool Equal)
{
    if (Equal) {
        for (QCPAxis *axis : {A, B}) {
            // A collapsed axis is scaled to its data first, so it does not drag the shared range
            // toward a single value.
            if (axis->range().lower == axis->range().upper) {
                setAxisAutomatic(axis);
                adjustAxis(axis);
            }
        }
        // Both axes are fixed to the union of their ranges: 0..100 and 20..150 give 0..150 on
        // each.
        const double lower = std::min(A->range().lower, B->range().lower);
        const double upper = std::max(A->range().upper, B->range().upper);
        for (QCPAxis *axis : {A, B}) {
            TAxisScale s;
            s.AutoMin = false;
            s.AutoMax = false;
            s.Min = lower;
            s.Max = upper;
            setAxisScale(axis, s);
        }
    } else {
        setAxisAutomatic(A);
        setAxisAutomatic(B);
    }
    adjustAxis(A);
    adjustAxis(B);
}

void TChartView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const QPointF pos = event->position();
        // A point under the mouse wins over a line beside it.
        for (int i = plottableCount() - 1; i >= 0; --i) {
            auto *s = qobject_cast<TPointSeries *>(plottable(i));
            if (!s || !s->visible() || s->dragMode() == TPointSeries::dmNone)
                continue;
            const int index = s->nearestPoint(pos, s->size() / 2 + PointGrip);
            if (index >= 0) {
                FDragSeries = s;
                FDragIndex = index;
                event->accept();
                return;
            }
        }
        TChartLine *best = nullptr;
        double bestDistance = LineGrip;
        for (TChartLine *l : qAsConst(FLineOrder)) {
            if (!l->active() || !l->draggable())
                continue;
            const double d = l->pixelDistance(pos);
            // The nearest line within LineGrip wins. On equal distance, the one later in
            // FLineOrder is taken because of <=.
            if (d >= 0 && d <= bestDistance) {
                best = l;
                bestDistance = d;
            }
        }
        if (best) {
            FDragLine = best;
            event->accept();
            return;
        }
    }
    QCustomPlot::mousePressEvent(event);
}

void TChartView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    if (FDragLine) {
        // The line clamps the mouse column to its axis range and emits moved(). The replot is
        // queued, so several moves can share one redraw.
        FDragLine->dragTo(pos.x());
        replot(rpQueuedReplot);
        return;
    }
    if (FDragSeries) {
        const TChartPoint p = FDragSeries->point(FDragIndex);
        const double y = FDragSeries->valueAxis()->pixelToCoord(pos.y());
        // In dmFree mode the point follows the mouse on both axes; in any other mode it keeps its
        // X and only its Y follows.
        const double x =
            FDragSeries->dragMode() == TPointSeries::dmFree ? FDragSeries->keyAxis()->pixelToCoord(pos.x()) : p.X;
        FDragSeries->setPoint(FDragIndex, x, y);
        emit pointMoved(FDragSeries, FDragIndex);
        replot(rpQueuedReplot);
        return;
    }
    // Show that a line or point can be grabbed.
    bool grab = false;
    for (TChartLine *l : qAsConst(FLineOrder)) {
        const double d = l->active() && l->draggable() ? l->pixelDistance(pos) : -1;
        if (d >= 0 && d <= LineGrip)
            grab = true;
    }
    setCursor(grab ? Qt::SizeHorCursor : Qt::ArrowCursor);
    QCustomPlot::mouseMoveEvent(event);
}

void TChartView::mouseReleaseEvent(QMouseEvent *event)
{
    if (FDragLine) {
        TChartLine *l = FDragLine;
        // The drag state is cleared before the final signal is emitted, so receivers of released()
        // or pointReleased() run with no drag in progress.
        FDragLine = nullptr;
        l->dragEnd(event->position().x());
        replot(rpQueuedReplot);
        return;
    }
    if (FDragSeries) {
        TPointSeries *s = FDragSeries;
        const int index = FDragIndex;
        FDragSeries = nullptr;
        FDragIndex = -1;
        emit pointReleased(s, index);
        replot(rpQueuedReplot);
        return;
    }
    QCustomPlot::mouseReleaseEvent(event);
}

void TChartView::contextMenuEvent(QContextMenuEvent *event)
{
    // Without a popup menu the base class handles the event.
    if (!FPopup)
        return QCustomPlot::contextMenuEvent(event);
    // Receivers are told before the menu appears, so they can still adapt its entries.
    emit popupOpening(this);
    FPopup->popup(event->globalPos());
}

void TChartView::resizeEvent(QResizeEvent *event)
{
    QCustomPlot::resizeEvent(event);
    // Pixel offsets of the automatic axes depend on the size.
    adjustAxes();
}

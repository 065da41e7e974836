// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart widget every diagram of the program is drawn with: series found by name, a lower
// axis rect for the load profile, draggable threshold lines and points, decorations below and
// above the series, TeeChart-like automatic axes with pixel offsets, and a popup menu that a
// window can lend and take back.
#include "charts/chartline.h"
#include "charts/decorations.h"
#include "charts/pointseries.h"
#include <QHash>
#include <QMenu>
#include <QPointer>
#include <qcustomplot.h>

// How adjustAxes() scales one axis: automatic ends follow the data of the visible series.
struct TAxisScale
{
    bool AutoMin = true;
    bool AutoMax = true;
    double Min = 0;
    double Max = 1;
    int MinOffset = 0; // pixels left free below / left of the data
    int MaxOffset = 0; // pixels left free above / right of the data
};

class TChartView : public QCustomPlot
{
    Q_OBJECT
public:
    explicit TChartView(QWidget *Parent = nullptr);

    QCPAxisRect *mainRect() const { return axisRect(0); }
    // Splits the chart: the main rect ends at UpperEnd of the height, a second rect starting at
    // LowerStart shows a vertical axis of its own on the left over the same horizontal axis.
    // Returns that vertical axis. The main rect's bottom axis stays the one series use; the
    // lower rect's bottom axis (which carries the labels) follows it.
    QCPAxis *addLowerAxis(double UpperEnd, double LowerStart);
    QCPAxisRect *lowerRect() const { return FLowerRect; }
    // The axis that shows Axis's range in the lower rect, or Axis itself.
    QCPAxis *visibleKeyAxis(QCPAxis *Axis) const;

    // --- series, found by their identifier (objectName); Title is the series' own name.
    // A series on a vertical axis of the lower rect is drawn over that rect's time axis. ---
    QCPGraph *addGraphSeries(const QString &Id, const QString &Title, QCPAxis *Key, QCPAxis *Value);
    TPointSeries *addPointSeries(const QString &Id, const QString &Title, QCPAxis *Key, QCPAxis *Value);
    QCPBars *addBarSeries(const QString &Id, const QString &Title, QCPAxis *Key, QCPAxis *Value);
    QCPAbstractPlottable *series(const QString &Id) const { return FSeries.value(Id); }
    QCPGraph *graph(const QString &Id) const { return qobject_cast<QCPGraph *>(series(Id)); }
    TPointSeries *points(const QString &Id) const { return qobject_cast<TPointSeries *>(series(Id)); }
    QCPBars *bars(const QString &Id) const { return qobject_cast<QCPBars *>(series(Id)); }
    // Empties every series (they keep their look and their place).
    void clearSeries();
    // Removes every series, for a chart that builds its series anew each time.
    void removeAllSeries();
    void setSeriesActive(const QString &Id, bool Active);
    bool seriesActive(const QString &Id) const;
    using QCustomPlot::graph;

    // --- threshold lines ---
    TChartLine *addVerticalLine(const QString &Id, QCPAxis *KeyAxis);
    TChartLine *line(const QString &Id) const { return FLines.value(Id); }

    // --- decorations: under the series and over them ---
    TChartDecorations *underlay() const { return FUnderlay; }
    TChartDecorations *overlay() const { return FOverlay; }

    // --- axes ---
    TAxisScale axisScale(QCPAxis *Axis) const { return FScales.value(Axis); }
    void setAxisScale(QCPAxis *Axis, const TAxisScale &Scale) { FScales.insert(Axis, Scale); }
    void setAxisAutomatic(QCPAxis *Axis);
    // Scales every axis as its TAxisScale says.
    void adjustAxes();
    void adjustAxis(QCPAxis *Axis);
    // Axis line, ticks, title, labels and grid in one colour.
    static void setAxisColor(QCPAxis *Axis, const QColor &Color);
    // Gives two value axes one common fixed range (checked) or makes both automatic again.
    void equalScale(QCPAxis *A, QCPAxis *B, bool Equal);

    // --- popup menu, lent by the window ---
    void setPopupMenu(QMenu *Menu) { FPopup = Menu; }
    QMenu *popupMenu() const { return FPopup; }

signals:
    // A point of a draggable series was moved by the mouse (point already updated).
    void pointMoved(TPointSeries *Series, int Index);
    void pointReleased(TPointSeries *Series, int Index);
    // The popup menu is about to open over this chart.
    void popupOpening(TChartView *Chart);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QCPRange dataRange(QCPAxis *Axis, bool &Found) const;
    QCPAxis *leaderOf(QCPAxis *Axis) const;
    QCPAxis *keyAxisFor(QCPAxis *Key, QCPAxis *Value) const;
    void registerSeries(QCPAbstractPlottable *Series, const QString &Id, const QString &Title);

    QCPAxisRect *FLowerRect = nullptr;
    QHash<QCPAxis *, QCPAxis *> FFollowers; // leader -> axis in the lower rect
    QHash<QString, QCPAbstractPlottable *> FSeries;
    QHash<QString, TChartLine *> FLines;
    QList<TChartLine *> FLineOrder;
    QHash<QCPAxis *, TAxisScale> FScales;
    TChartDecorations *FUnderlay = nullptr;
    TChartDecorations *FOverlay = nullptr;
    QPointer<QMenu> FPopup;

    TChartLine *FDragLine = nullptr;
    TPointSeries *FDragSeries = nullptr;
    int FDragIndex = -1;
};

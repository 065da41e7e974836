// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagrams/diagram_assessment.h"
#include "diagrams/diagram_style.h"
#include "evaluation/assessment.h"
#include "frame/chartids.h"
#include "frame/numbers.h"
#include "frame/translate.h"
#include "model/test.h"

using namespace Diagram;

TAssessmentDiagram::TAssessmentDiagram(TChartView *Chart) : FChart(Chart)
{
    // The bars lie on the left axis at keys 1, 2, 3, and so on, while their length runs along the
    // bottom axis in percent of the set value.
    PrepareChart(FChart, ChartIdAssessment);
    FValue = FChart->mainRect()->axis(QCPAxis::atBottom);
    FBars = FChart->mainRect()->axis(QCPAxis::atLeft);
    FBars->setTickLabels(false);
    FBars->setTicks(false);
    FBars->grid()->setVisible(false);

    // The value axis starts as a fixed 50 to 240 with a tick every 10; DrawSetValues may lower its
    // minimum later.
    TAxisScale value;
    value.AutoMin = value.AutoMax = false;
    value.Min = 50;
    value.Max = 240;
    FChart->setAxisScale(FValue, value);
    QSharedPointer<QCPAxisTickerFixed> ticker(new QCPAxisTickerFixed);
    ticker->setTickStep(10);
    FValue->setTicker(ticker);
    TAxisScale bars;
    bars.AutoMin = bars.AutoMax = false;
    // A bar at key 1 spans 0.7 to 1.3, so the range 0.4 to 3.6 shows keys 1 to 3 with 0.3 room
    // beyond the outer bars.
    bars.Min = 0.4;
    bars.Max = 3.6;
    FChart->setAxisScale(FBars, bars);

    // A new top row of the layout holds the title above the plot.
    FChart->plotLayout()->insertRow(0);
    FTitle = new QCPTextElement(FChart, QString(), PixelFont(14, true));
    FChart->plotLayout()->addElement(0, 0, FTitle);

    QCPBars *series = FChart->addBarSeries(QStringLiteral("SeriesSetValues"), QString(), FBars, FValue);
    series->setWidth(0.6);
    // ObjectMode stretches 0 to 1 across each bar's own rectangle, so every bar shades from white
    // on its left to darker silver at its end.
    QLinearGradient gradient(0, 0, 1, 0);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(0.6, Silver());
    gradient.setColorAt(1, Silver().darker(115));
    series->setBrush(gradient);
    series->setPen(QPen(Qt::gray, 1));

    // The 100 % band.
    QColor lime(0, 255, 0, 128);
    // The box spans 99.5 to 100.5 on the value axis and the full height of the plot. Because it is
    // on the underlay, it is drawn behind the bars.
    FChart->underlay()->addBox({{TDecoCoord::At(FValue, 99.5), TDecoCoord::AtEdge(TDecoCoord::edTop)},
                                {TDecoCoord::At(FValue, 100.5), TDecoCoord::AtEdge(TDecoCoord::edBottom)},
                                lime,
                                Qt::NoPen,
                                0});
    SetTitles();
    FChart->adjustAxes();
}

void TAssessmentDiagram::SetTitles()
{
    FTitle->setText(Translate(QStringLiteral("Leistungsbewertung"), QStringLiteral("Assesschart_Title")));
    FValue->setLabel(Translate(QStringLiteral("% von Sollwert"), QStringLiteral("Assesschart_BottomAxisTitle")));
}

void TAssessmentDiagram::DrawSetValues(const TTest *Test)
{
    // The series is found by the name given in the constructor. The overlay is cleared so that
    // marks of the previous test disappear with its bars.
    QCPBars *series = FChart->bars(QStringLiteral("SeriesSetValues"));
    series->data()->clear();
    FChart->overlay()->clear();
    std::vector<TAssessmentBar> bars;
    // Without a test, the bar list stays empty: the axis is set from an empty list and no bars are
    // drawn.
    if (Test)
        bars = AssessmentBars(*Test);
    {
        // A bar below 50 % shows as well: the axis starts below it.
        TAxisScale value;
        value.AutoMin = value.AutoMax = false;
        value.Min = AssessmentAxisMin(bars);
        value.Max = 240;
        FChart->setAxisScale(FValue, value);
    }
    if (Test) {
        for (size_t i = 0; i < bars.size(); ++i) {
            // Keys start at 1 to match the fixed bar range.
            const double key = double(i + 1);
            series->addData(key, bars[i].Value);
            // The mark: the bar's label at its end.
            TDecoText mark;
            // Beside the end of the bar, inside it when the bar reaches the right edge.
            const bool inside = bars[i].Value > 200;
            mark.At = {TDecoCoord::At(FValue, std::min(bars[i].Value, 240.0), inside ? -6 : 6),
                       TDecoCoord::At(FBars, key)};
            mark.Text = bars[i].Label;
            mark.Font = PixelFont(11);
            mark.Align = (inside ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            mark.Background = QColor(255, 255, 225);
            FChart->overlay()->addText(mark);
        }
    }
    FChart->adjustAxes();
    // A queued replot merges several redraw requests into one.
    FChart->replot(QCustomPlot::rpQueuedReplot);
}

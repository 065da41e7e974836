// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's page of the literature methods: the table follows the active test, the
// selected method's curve is drawn on the lactate diagram, and its point can become the IANS.
#include "diagrams/diagram_lactate.h"
#include "evaluation/literaturemethods.h"
#include "frame/options.h"
#include "mainwindow/diagrams.h"
#include "mainwindow/fmain.h"
#include "mainwindow/methodspage.h"
#include "mainwindow/resultgrid.h"
#include "model/test.h"

QWidget *TFMain::createMethodsPage()
{
    FMethodsPage = new TMethodsPage(this);
    connect(FMethodsPage, &TMethodsPage::TakeOverAsIANS, this, &TFMain::takeOverMethodAsIANS);
    // The intervals arrive after the refresh: the threshold grid shows them then.
    connect(FMethodsPage, &TMethodsPage::IntervalsChanged, this, [this] {
        FResultGrid->SetIntervals(FMethodsPage->Intervals());
        FResultGrid->Fill(ActTest(), FFramedResultColumn);
        showIANSInterval();
    });
    connect(FMethodsPage, &TMethodsPage::CurveChanged, this, [this] {
        if (!FDiagrams)
            return;
        const TMethodCurve curve = FMethodsPage->CurveToShow();
        FDiagrams->Lactate().SetMethodCurve(ActTest(), curve.Load, curve.Lactate);
        FDiagrams->LactateChart()->replot();
    });
    return FMethodsPage;
}

void TFMain::showMethods()
{
    if (!FMethodsPage)
        return;
    FMethodsPage->Retranslate();
    TMeasurementError error;
    error.LactateAbsolute = FOptions->LactateErrorAbs;
    error.LactateRelative = FOptions->LactateErrorPercent / 100;
    FMethodsPage->ShowTest(ActTest(), error);
    FResultGrid->SetIntervals(FMethodsPage->Intervals());
    FResultGrid->Fill(ActTest(), FFramedResultColumn);
    showIANSInterval();
    if (FDiagrams) {
        const TMethodCurve curve = FMethodsPage->CurveToShow();
        FDiagrams->Lactate().SetMethodCurve(ActTest(), curve.Load, curve.Lactate);
        FDiagrams->LactateChart()->replot();
    }
}

void TFMain::showIANSInterval()
{
    if (!FDiagrams)
        return;
    const TThresholdIntervals *intervals = FMethodsPage->Intervals();
    const bool shown = intervals && intervals->IANS.Valid();
    FDiagrams->Lactate().SetIANSInterval(ActTest(), shown ? intervals->IANS.Low : 0, shown ? intervals->IANS.High : 0);
    FDiagrams->LactateChart()->replot();
}

void TFMain::takeOverMethodAsIANS(const QString &Method, double Load)
{
    CommitGrid();
    // One change of the test: marked, undoable, and the views follow it.
    FSession.Edit(ek_TakeOver, [Method, Load](TTest &Test) { TakeOverAsIANS(Test, Method, Load); });
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's page of the literature methods: the table follows the active test, the
// selected method's curve is drawn on the lactate diagram, and its point can become the IANS.
#include "diagrams/diagram_lactate.h"
#include "evaluation/literaturemethods.h"
#include "mainwindow/diagrams.h"
#include "mainwindow/fmain.h"
#include "mainwindow/methodspage.h"
#include "model/test.h"

QWidget *TFMain::createMethodsPage()
{
    FMethodsPage = new TMethodsPage(this);
    connect(FMethodsPage, &TMethodsPage::TakeOverAsIANS, this, &TFMain::takeOverMethodAsIANS);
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
    FMethodsPage->ShowTest(ActTest());
    if (FDiagrams) {
        const TMethodCurve curve = FMethodsPage->CurveToShow();
        FDiagrams->Lactate().SetMethodCurve(ActTest(), curve.Load, curve.Lactate);
        FDiagrams->LactateChart()->replot();
    }
}

void TFMain::takeOverMethodAsIANS(double Load)
{
    TTest *test = ActTest();
    if (!test)
        return;
    TakeOverAsIANS(*test, Load);
    ShowTest();
}

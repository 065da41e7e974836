// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's page of the literature methods: the table follows the active test, the
// selected method's curve is drawn on the lactate diagram, and its point can become the IANS.
#include "evaluation/literaturemethods.h"
#include "mainwindow/diagram_lactate.h"
#include "mainwindow/diagrams.h"
#include "mainwindow/fmain.h"
#include "mainwindow/methodspage.h"
#include "model/test.h"

QWidget *TFMain::createMethodsPage()
{
    MethodsPage = new TMethodsPage(this);
    connect(MethodsPage, &TMethodsPage::TakeOverAsIANS, this, &TFMain::takeOverMethodAsIANS);
    connect(MethodsPage, &TMethodsPage::CurveChanged, this, [this] {
        if (!Diagrams)
            return;
        const TMethodCurve curve = MethodsPage->CurveToShow();
        Diagrams->Lactate().SetMethodCurve(ActTest(), curve.Load, curve.Lactate);
        Diagrams->Chart1()->replot();
    });
    return MethodsPage;
}

void TFMain::showMethods()
{
    if (!MethodsPage)
        return;
    MethodsPage->Retranslate();
    MethodsPage->ShowTest(ActTest());
    if (Diagrams) {
        const TMethodCurve curve = MethodsPage->CurveToShow();
        Diagrams->Lactate().SetMethodCurve(ActTest(), curve.Load, curve.Lactate);
        Diagrams->Chart1()->replot();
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

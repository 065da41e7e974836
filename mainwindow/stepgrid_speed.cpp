// SPDX-License-Identifier: GPL-3.0-or-later
// The speed converter behind the data-entry grid's popup: the load of the current step is
// preset in the test's speed unit, and on OK the converted speed becomes that step's load.
#include "mainwindow/stepgrid.h"

#include "model/stepgridrules.h"
#include "model/test.h"
#include "protocols/speedconversion.h"
#include "protocols/ui/speedconverter.h"

#include <QAction>
#include <cmath>

void TStepGrid::updateSpeedConverterAction()
{
    FSpeedAction->setVisible(FTest && currentColumn() == sc_Load && SpeedConverterOffered(FTest->LoadUnit()));
}

void TStepGrid::popupSpeedConverter()
{
    const int row = CurrentGridRow();
    if (!FTest || row < 1 || !SpeedConverterOffered(FTest->LoadUnit()))
        return;
    // Typed cells reach the step before its load is read.
    WriteBack();
    TSchwelle *step = FTest->Steps().Items(row - 1);
    if (!step)
        return;
    if (!FSpeedConverter) {
        FSpeedConverter = new TFSpeedConverter(this);
        FSpeedConverter->SetStayOnTop(false);
    }
    const TSpeedUnit unit = SpeedUnitOfLoad(FTest->LoadUnit());
    switch (unit) {
    case ts_kmh:
        FSpeedConverter->Presetkmh(step->Last);
        break;
    case ts_mh:
        FSpeedConverter->Presetmph(step->Last);
        break;
    case ts_ms:
        FSpeedConverter->Presetms(step->Last);
        break;
    default:
        break;
    }
    // OK without a change leaves the step as it was.
    if (FSpeedConverter->ShowModal() == QDialog::Accepted && unit != ts_user && FSpeedConverter->Changed()) {
        // Six decimals keep the file free of the conversion's last-digit noise.
        const double speed = std::round(FSpeedConverter->GetSelectedSpeed(unit) * 1e6) / 1e6;
        const int index = row - 1;
        if (speed > 0)
            edit(ek_Cells, [index, speed](TTest &Test) {
                if (TSchwelle *s = Test.Steps().Items(index))
                    s->Last = speed;
            });
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/devicewindows.h"

#include "devices/lactatescout.h"
#include "devices/ui/importform.h"
#include "devices/ui/lactatescoutform.h"
#include "devices/ui/spiroform.h"
#include "frame/numbers.h"
#include "frame/options.h"
#include "frame/translate.h"
#include "frame/ui/dialogs.h"
#include "mainwindow/diagram_cpet.h"
#include "mainwindow/diagrams.h"
#include "mainwindow/fmain.h"
#include "mainwindow/stepgrid.h"
#include "model/test.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

namespace {
// The data-entry grid's lactate column.
constexpr int LactateColumn = 3;
} // namespace

TDeviceWindows::TDeviceWindows(TFMain &Main) : QObject(&Main), FMain(Main)
{
    // The import window gets the analyser window through SetScoutForm.
    FImport = new TFImport(&Main);
    FSpiro = new TFSpiroForm(&Main);
    FScout = new TFLactateScoutForm(&Main);
    FImport->SetScoutForm(FScout);

    // The import button is shown only once this object wires it.
    Main.ImportButton()->show();
    connect(Main.ImportButton(), &QPushButton::clicked, this, &TDeviceWindows::OpenImport);
    connect(Main.ApplyRawDataButton(), &QPushButton::clicked, this, &TDeviceWindows::ApplyRawData);
    // The fetch entry is looked up by object name. If the popup has no such action, nothing is
    // shown or connected.
    if (QAction *fetch = Main.MainGrid()->Popup()->findChild<QAction *>(QStringLiteral("Lactatwertholen1"))) {
        fetch->setVisible(true);
        connect(fetch, &QAction::triggered, this, &TDeviceWindows::FetchLactateValue);
    }

    if (Main.Diagrams()) {
        TDiagrams &diagrams = *Main.Diagrams();
        // The CPET page's slope button and the diagrams' popup entry both open the same window
        // through ShowSlopeControl.
        diagrams.Cpet().ShowSlopeControl = [this] { ShowSlopeControl(); };
        diagrams.SetSlopeControlCombos(FSpiro->SpiroTopMiniBox, FSpiro->SpiroRightMiniBox);
        // The diagrams' popup offers the window for tests with respiratory raw values.
        QAction *slope = diagrams.ChartPopup()->addAction(
            Translate(QStringLiteral("Slope control"), QStringLiteral("FMain_SlopeControl")));
        slope->setObjectName(QStringLiteral("SlopeControl1"));
        slope->setVisible(false);
        connect(slope, &QAction::triggered, this, &TDeviceWindows::ShowSlopeControl);
        // The entry is visible only when the active test has at least one raw value with VO2 above
        // zero. The loop stops at the first such value.
        connect(diagrams.ChartPopup(), &QMenu::aboutToShow, this, [this, slope] {
            const TTest *test = FMain.ActTest();
            bool gas = false;
            for (int i = 0; test && !gas && i < test->CountRawData(); ++i)
                gas = test->RawValue(i)->VO2 > 0;
            slope->setVisible(gas);
        });
    }
    // The V-slope window follows every refresh while it is open.
    connect(&Main.Session().Notifier(), &TChangeNotifier::ActiveTestShown, this, [this] {
        if (FSpiro->isVisible()) {
            FSpiro->SetTest(FMain.ActTest());
            FSpiro->DrawData();
        }
    });

    // Used for a CPET file named on the command line. The units come from the options. The error
    // text is filled only on failure, and only when Error is not null.
    Main.CpetImport = [this](TTest &Test, const QString &File, QString *Error) {
        FImport->SetTest(&Test);
        FImport->Import().Units = TCpetImportUnits{FMain.Options().ImportPerfUnit, FMain.Options().ImportSpeedUnit};
        const bool ok = FImport->ImportViaSysFile(File);
        if (!ok && Error)
            *Error = FImport->LastError();
        return ok;
    };
}

void TDeviceWindows::OpenImport()
{
    // Without an active test there is nothing to import into.
    TTest *test = FMain.ActTest();
    if (!test)
        return;
    // Edits still in the grid belong to the test the window copies.
    FMain.CommitGrid();
    FImport->SetTest(test);
    TOptions &options = FMain.Options();
    FImport->Import().Units = TCpetImportUnits{options.ImportPerfUnit, options.ImportSpeedUnit};
    FImport->Import().HeartRateRule = THeartRateRule{options.ImportHRMeanTime, options.ImportHRMeanAll};
    // Whatever the import window puts into the test is one change of it, undone as one.
    FMain.Session().BeginEdit(ek_RawImport);
    const bool accepted = FImport->ShowModal() == QDialog::Accepted;
    // EndEdit reports whether it already refreshed the views. ShowTest runs only for an accepted
    // window that was not refreshed, which avoids a second refresh.
    const bool refreshed = FMain.Session().EndEdit();
    // The heart-rate mean is a setting: what the user chose in the window holds next time.
    const THeartRateRule rule = FImport->Import().HeartRateRule;
    // The options file is written only when the heart-rate rule changed. A failed save is reported
    // in a message box.
    if (rule.MeanSeconds != options.ImportHRMeanTime || rule.MeanForAllRecordings != options.ImportHRMeanAll) {
        options.ImportHRMeanTime = rule.MeanSeconds;
        options.ImportHRMeanAll = rule.MeanForAllRecordings;
        QString error;
        if (!options.Save(TOptions::FileName(), &error))
            Dialogs().MessageDlg(error, mtError, mbOK, QString());
    }
    if (!refreshed && accepted)
        FMain.ShowTest();
}

void TDeviceWindows::FetchLactateValue()
{
    if (!FMain.ActTest())
        return;
    // The row is read before the modal window opens. Row 0 is the grid's header, so a value for it
    // is dropped.
    const int row = FMain.MainGrid()->CurrentGridRow();
    FScout->SetValueMode(v_singlevalue);
    if (FScout->ShowModal() != QDialog::Accepted || row < 1)
        return;
    // As if typed: the grid writes it back through the edit path, which refreshes the views.
    FMain.MainGrid()->SetCell(LactateColumn, row, FloatToStr(FScout->SingleValue()));
    FMain.MainGrid()->WriteBack();
}

void TDeviceWindows::ShowSlopeControl()
{
    FSpiro->SetTest(FMain.ActTest());
    FSpiro->show();
    FSpiro->raise();
    FSpiro->DrawData();
}

void TDeviceWindows::ApplyRawData()
{
    if (FMain.ActTest()) {
        FMain.CommitGrid();
        // The grid is committed first, so AssignRawDatatoSteps works on the edited steps. The
        // change runs as one ek_ApplyRaw edit.
        FMain.Session().Edit(ek_ApplyRaw, [](TTest &Test) { Test.AssignRawDatatoSteps(); });
    }
}

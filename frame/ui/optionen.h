// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options window: customer data with the report logo, and program settings. It edits a
// TOptions record: its own (loaded on creation, saved on destruction) or one the caller holds.
#include "frame/options.h"
#include "frame/ui/baseform.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

class TFOptionen : public TBaseForm
{
    Q_OBJECT
public:
    explicit TFOptionen(TOptions *Shared = nullptr, QWidget *Parent = nullptr);
    ~TFOptionen() override;

    TOptions &Opt() { return *FOpt; }

    void ShowData();   // record -> controls
    void AssignData(); // controls -> record

    // OK: the controls go into the record, which is saved at once.
    void accept() override;

protected:
    void FormShow() override;

private:
    void showLogo(const QString &Path);
    void loadLogo();
    void clearLogo();
    void browseDatabase();

    std::unique_ptr<TOptions> FOwned;
    TOptions *FOpt = nullptr;

    QTabWidget *FPages = nullptr;
    QLineEdit *FInstitut = nullptr;
    QLineEdit *FAbteilung = nullptr;
    QLineEdit *FStrasse = nullptr;
    QLineEdit *FPLZOrt = nullptr;
    QLineEdit *FFonFax = nullptr;
    QLabel *FLogo = nullptr;
    QLabel *FLogoPath = nullptr;
    QLineEdit *FDatabasepath = nullptr;
    QLineEdit *FReportFolder = nullptr;
    QSpinBox *FRound = nullptr;
    QCheckBox *FUseFileDialog = nullptr;
};

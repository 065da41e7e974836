// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report window: the templates of the print kind and report language, the preview with
// page navigation, the report language, "Design" (the template editor), "Drucken ..." and
// "PDF erzeugen". The report's data come from a source the caller builds in the report
// language; the window holds widgets and wiring only.
#include "frame/ui/baseform.h"
#include "report/render/reportpainter.h"
#include "report/reportsource.h"

#include <QList>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTimer;
class TReportPreview;
class TTest;
struct TOptions;
struct TReportDocument;

enum TPrintTarget : std::uint8_t { pt_Preview = 0, pt_Printer = 1, pt_PDF = 2 };

class TFPrintForm : public TBaseForm
{
    Q_OBJECT
public:
    explicit TFPrintForm(QWidget *Parent = nullptr);
    ~TFPrintForm() override;

    void SetSinglePrint(bool Single);

    // Builds the report's data; called in the report language before every run.
    std::function<TReportSource()> SourceBuilder;
    // Lets the owner rebuild its own language-dependent texts in the report language.
    std::function<void(quint32 Lang)> OnTranslateGrids;
    void TranslateGrids(quint32 Lang);

    // The report language: the translation engine switches silently to it, the template list
    // follows its folder and the preview is made again.
    void SetReportLanguage(quint32 Lang);
    QString TemplateFolder() const;
    void FillTemplateList();
    QString SelectedTemplate() const;

    // A run with its output; each reads the selected template afresh.
    void Preview();
    void PrintOut();
    void MakePdf();
    bool Printing() const { return FPrinting; }
    // What the last run reported about its template, one message per problem.
    QStringList Problems() const { return FProblems; }
    QString LastPdfFile() const { return FLastPdf; }
    void OpenDesigner();

    QListWidget *lbTemplates = nullptr;
    QComboBox *cbLanguage = nullptr;
    QPushButton *btnDesign = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnPDF = nullptr;
    QPushButton *btnPrev = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnClose = nullptr;
    QCheckBox *cbVertical = nullptr;
    QLabel *lblPage = nullptr;
    QPlainTextEdit *memProblems = nullptr;
    TReportPreview *Viewer = nullptr;
    QStatusBar *StatusBar = nullptr;
    QLabel *lblStatus = nullptr;

protected:
    void FormShow() override;
    void done(int Result) override;

private:
    void run(TPrintTarget Target);
    void templateClicked();
    void languageChosen(int Index);
    void savePdf(const TReportDocument &Document, const TChartPainter &Charts);
    void showProblems();
    void updatePageLabel();

    bool FSinglePrint = true;
    bool FPrinting = false;
    quint32 FLang = 0;
    TReportSource FSource; // what the preview's charts are drawn from
    QStringList FProblems;
    QString FLastPdf;
    QTimer *FStartPreview = nullptr;
};

// The report window, modal, for the single report of Test with the working plan Plan
// ("Drucken", "Trainingsplan drucken", the menu's print). The program's language is restored
// afterwards. Nothing happens without a test or when its main phase holds exactly one step.
void ShowSingleReport(QWidget *Parent, TTest *Test, const TTrainingPlan &Plan, const TOptions &Options);
// The report window, modal, for the comparison report of Tests (the comparison page's
// "Drucken"); the general data come from Active (the first test when null); the chart shows
// what Choice says, as the page does.
void ShowComparisonReport(QWidget *Parent, const QList<TTest *> &Tests, const TOptions &Options,
                          const TTest *Active = nullptr, const TComparisonChartChoice &Choice = {});

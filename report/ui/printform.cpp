// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ui/printform.h"

#include "frame/folders.h"
#include "frame/language.h"
#include "frame/lcid.h"
#include "frame/translate.h"
#include "frame/ui/dialogs.h"
#include "model/test.h"
#include "report/render/reportcharts.h"
#include "report/render/reportoutput.h"
#include "report/reportfiles.h"
#include "report/reportlayout.h"
#include "report/templatereader.h"
#include "report/ui/reportpreview.h"
#include "report/ui/templateeditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QPushButton *button(QWidget *Parent, const char *Name, const QString &Caption)
{
    auto *b = new QPushButton(Caption, Parent);
    b->setObjectName(QString::fromLatin1(Name));
    return b;
}

quint32 currentLanguage()
{
    TAppLanguage *language = TAppLanguage::Instance();
    // A language of 0 counts as unset, and NativeLanguage is used instead.
    return language && language->Language() ? language->Language() : NativeLanguage;
}

QList<TAppLanguage::TLanguageItem> offeredLanguages()
{
    // Without a language instance, the native language and US English are offered, each only if
    // FindLanguage knows it. Each item is labelled "language (country)".
    if (TAppLanguage *language = TAppLanguage::Instance())
        return language->GetLanguages(false, false);
    QList<TAppLanguage::TLanguageItem> items;
    for (quint32 lcid : {NativeLanguage, LCIDEnglishUS})
        if (const TLanguageEntry *e = FindLanguage(lcid))
            items.append(
                {e->NativeLanguageName() + QStringLiteral(" (") + e->NativeCountryName() + QLatin1Char(')'), lcid});
    return items;
}

// Runs the report window and puts the program's language back afterwards.
void showReportWindow(QWidget *Parent, bool Single, std::function<TReportSource()> Builder)
{
    // The language is noted before the window opens, because choosing a report language switches
    // the program-wide language.
    const quint32 screenLanguage = currentLanguage();
    TFPrintForm form(Parent);
    form.SetSinglePrint(Single);
    form.SourceBuilder = std::move(Builder);
    form.ShowModal();
    // The language is reset only when the window left a different one, so an unchanged language is
    // not set again.
    if (TAppLanguage *language = TAppLanguage::Instance(); language && language->Language() != screenLanguage)
        language->SetSilentLanguage(screenLanguage);
}

} // namespace

TFPrintForm::TFPrintForm(QWidget *Parent) : TBaseForm(Parent)
{
    setObjectName(QStringLiteral("FPrintForm"));
    setWindowTitle(QStringLiteral("Einzelausdruck"));
    resize(1100, 820);

    auto *layout = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    layout->addLayout(body, 1);

    auto *left = new QVBoxLayout;
    body->addLayout(left);
    auto *templatesLabel = new QLabel(QStringLiteral("Vorlagen"), this);
    templatesLabel->setObjectName(QStringLiteral("lblTemplates"));
    left->addWidget(templatesLabel);
    lbTemplates = new QListWidget(this);
    lbTemplates->setObjectName(QStringLiteral("lbTemplates"));
    lbTemplates->setMaximumWidth(260);
    left->addWidget(lbTemplates, 1);
    auto *languageLabel = new QLabel(QStringLiteral("Sprache Formulare"), this);
    languageLabel->setObjectName(QStringLiteral("lblLanguage"));
    left->addWidget(languageLabel);
    cbLanguage = new QComboBox(this);
    cbLanguage->setObjectName(QStringLiteral("cbLanguage"));
    cbLanguage->setProperty("tag", TAppLanguage::CommonExceptTranslationTag);
    left->addWidget(cbLanguage);
    cbVertical = new QCheckBox(QStringLiteral("Datentabelle vertikal"), this);
    cbVertical->setObjectName(QStringLiteral("cbVertical"));
    left->addWidget(cbVertical);
    btnDesign = button(this, "btnDesign", QStringLiteral("Design"));
    btnPrint = button(this, "btnPrint", QStringLiteral("Drucken ..."));
    btnPDF = button(this, "btnPDF", QStringLiteral("PDF erzeugen"));
    for (QPushButton *b : {btnDesign, btnPrint, btnPDF})
        left->addWidget(b);
    memProblems = new QPlainTextEdit(this);
    memProblems->setObjectName(QStringLiteral("memProblems"));
    memProblems->setReadOnly(true);
    memProblems->setMaximumWidth(260);
    memProblems->setMaximumHeight(140);
    // The box stays hidden until showProblems finds messages.
    memProblems->hide();
    left->addWidget(memProblems);

    auto *right = new QVBoxLayout;
    body->addLayout(right, 1);
    Viewer = new TReportPreview(this);
    right->addWidget(Viewer, 1);
    auto *navigation = new QHBoxLayout;
    right->addLayout(navigation);
    btnPrev = button(this, "btnPrev", QStringLiteral("<"));
    btnNext = button(this, "btnNext", QStringLiteral(">"));
    lblPage = new QLabel(this);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    lblPage->setProperty("tag", TAppLanguage::CommonExceptTranslationTag);
    lblPage->setAlignment(Qt::AlignCenter);
    btnClose = button(this, "btnClose", QStringLiteral("&Schließen"));
    navigation->addWidget(btnPrev);
    navigation->addWidget(lblPage);
    navigation->addWidget(btnNext);
    navigation->addStretch(1);
    navigation->addWidget(btnClose);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar->setSizeGripEnabled(false);
    lblStatus = new QLabel(StatusBar);
    lblStatus->setObjectName(QStringLiteral("StatusPanel1"));
    lblStatus->setProperty("tag", TAppLanguage::CommonExceptTranslationTag);
    StatusBar->addWidget(lblStatus, 1);
    layout->addWidget(StatusBar);

    // Only clicks start a preview. The setCurrentRow calls in FillTemplateList and OpenDesigner do
    // not start one.
    connect(lbTemplates, &QListWidget::itemClicked, this, [this] { templateClicked(); });
    // activated fires only on a user choice, so the setCurrentIndex below does not switch the
    // language.
    connect(cbLanguage, &QComboBox::activated, this, &TFPrintForm::languageChosen);
    connect(btnDesign, &QPushButton::clicked, this, &TFPrintForm::OpenDesigner);
    connect(btnPrint, &QPushButton::clicked, this, &TFPrintForm::PrintOut);
    connect(btnPDF, &QPushButton::clicked, this, &TFPrintForm::MakePdf);
    connect(btnPrev, &QPushButton::clicked, Viewer, &TReportPreview::PreviousPage);
    connect(btnNext, &QPushButton::clicked, Viewer, &TReportPreview::NextPage);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(Viewer, &TReportPreview::pageChanged, this, [this] { updatePageLabel(); });

    // Old installations named the language folders "DE" and "EN".
    MigrateReportLanguageFolders();

    FLang = currentLanguage();
    for (const TAppLanguage::TLanguageItem &item : offeredLanguages())
        cbLanguage->addItem(item.Text, item.LCID);
    // findData returns -1 when FLang is not offered, which selects the first entry.
    cbLanguage->setCurrentIndex(std::max(0, cbLanguage->findData(FLang)));

    // The first preview comes once the window is up.
    FStartPreview = new QTimer(this);
    FStartPreview->setSingleShot(true);
    // The timer is single-shot. run stops it, so if a click starts a run first, no second preview
    // follows at 500 ms.
    FStartPreview->setInterval(500);
    connect(FStartPreview, &QTimer::timeout, this, &TFPrintForm::Preview);
    FStartPreview->start();

    FinishCreate();
}

TFPrintForm::~TFPrintForm() = default;

void TFPrintForm::SetSinglePrint(bool Single)
{
    FSinglePrint = Single;
}

void TFPrintForm::FormShow()
{
    // The title and template list are set here rather than in the constructor because both depend
    // on FSinglePrint. showReportWindow sets it before ShowModal.
    setWindowTitle(FSinglePrint
                       ? Translate(QStringLiteral("Einzelausdruck"), QStringLiteral("PrintForm_Singleprint"))
                       : Translate(QStringLiteral("Multianalyse Ausdruck"), QStringLiteral("PrintForm_Multiprint")));
    // The vertical-table box is hidden whenever the window is shown.
    cbVertical->hide();
    FillTemplateList();
}

QString TFPrintForm::TemplateFolder() const
{
    // The folder depends on both the print kind and FLang, so changing either needs
    // FillTemplateList again.
    return ReportTemplateFolder(FSinglePrint, ExtByLCID(FLang));
}

void TFPrintForm::FillTemplateList()
{
    const QString folder = TemplateFolder();
    lblStatus->setText(Translate(QStringLiteral("Ordner"), QStringLiteral("General_Folder")) + QStringLiteral(" : ") +
                       QDir::toNativeSeparators(folder));
    // The list is cleared and refilled, so the row number is kept instead of the item.
    const int previous = lbTemplates->currentRow();
    lbTemplates->clear();
    lbTemplates->addItems(ReportTemplateNames(folder));
    if (lbTemplates->count() > 0)
        lbTemplates->setCurrentRow(previous >= 1 && previous < lbTemplates->count() ? previous : 0);
    const bool any = lbTemplates->count() > 0;
    for (QPushButton *b : {btnDesign, btnPrint, btnPDF})
        b->setEnabled(any);
    // Without templates, the preview and problem box are emptied so nothing from the former folder
    // stays visible.
    if (!any) {
        Viewer->Clear();
        FProblems.clear();
        showProblems();
    }
}

QString TFPrintForm::SelectedTemplate() const
{
    const QListWidgetItem *item = lbTemplates->currentItem();
    // The result is empty when no row is current, and then run and OpenDesigner do nothing.
    return item ? TemplateFolder() + item->text() : QString();
}

void TFPrintForm::templateClicked()
{
    // Clicks are ignored while a run is in progress. The list is also disabled then.
    if (FPrinting)
        return;
    Preview();
}

void TFPrintForm::TranslateGrids(quint32 Lang)
{
    if (OnTranslateGrids)
        OnTranslateGrids(Lang);
}

void TFPrintForm::SetReportLanguage(quint32 Lang)
{
    // The order matters. The language is switched first so TranslateGrids and the SourceBuilder
    // called by Preview work in it. The list is then refilled from the folder of that language.
    FLang = Lang;
    if (TAppLanguage *language = TAppLanguage::Instance())
        language->SetSilentLanguage(Lang);
    TranslateGrids(Lang);
    FillTemplateList();
    Preview();
}

void TFPrintForm::languageChosen(int Index)
{
    // An index of -1 (no entry) is ignored.
    if (Index >= 0)
        SetReportLanguage(cbLanguage->itemData(Index).toUInt());
}

void TFPrintForm::Preview()
{
    run(pt_Preview);
}

void TFPrintForm::PrintOut()
{
    run(pt_Printer);
}

void TFPrintForm::MakePdf()
{
    run(pt_PDF);
}

void TFPrintForm::run(TPrintTarget Target)
{
    // Any pending first preview is stopped, so it cannot repeat this run afterwards.
    FStartPreview->stop();
    const QString file = SelectedTemplate();
    if (file.isEmpty() || FPrinting)
        return;
    // FPrinting and the disabled list guard against a second run starting while this one shows
    // dialogs. Both are reset on each of the two exits below.
    FPrinting = true;
    lbTemplates->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);

    FProblems.clear();
    TReportTemplate tpl;
    // After a failed read, the viewer is emptied so it does not keep showing the previous
    // template's pages.
    if (!LoadReportTemplate(file, tpl, FProblems)) {
        // Only part of it was read: nothing is laid out, printed or written, the problems say why.
        QApplication::restoreOverrideCursor();
        Viewer->SetDocument(TReportDocument(), TChartPainter());
        showProblems();
        FPrinting = false;
        lbTemplates->setEnabled(true);
        return;
    }
    // The source is rebuilt for every run in the current report language. It is kept in FSource
    // for the charts.
    FSource = SourceBuilder ? SourceBuilder() : TReportSource();
    const TReportDocument document = LayoutReportForPrint(tpl, FSource);
    // Layout problems follow the reader's problems in the list.
    FProblems << document.Problems;
    const TChartPainter charts = ReportChartPainter(FSource);
    QApplication::restoreOverrideCursor();

    switch (Target) {
    case pt_Preview: {
        // The page is kept across runs. SetDocument starts at page 0, then SetCurrentPage clamps,
        // so page 5 of a new 3-page report becomes page 2.
        const int page = Viewer->CurrentPage();
        Viewer->SetDocument(document, charts);
        Viewer->SetCurrentPage(page);
        break;
    }
    case pt_Printer: {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::NativeFormat);
        // An error is shown only when the user accepted the print dialog and printing then failed.
        // Cancelling is silent.
        if (Dialogs().PrintDialog(this, printer) && !PrintReportDocument(document, printer, charts))
            Dialogs().MessageDlg(Translate(QStringLiteral("Der Bericht konnte nicht gedruckt werden."),
                                           QStringLiteral("Report_PrintFailed")),
                                 mtError, mbOK, QString());
        break;
    }
    case pt_PDF:
        savePdf(document, charts);
        break;
    }
    showProblems();
    FPrinting = false;
    lbTemplates->setEnabled(true);
}

void TFPrintForm::savePdf(const TReportDocument &Document, const TChartPainter &Charts)
{
    // Proposed in the settings' report folder under the athlete's name and the test date.
    const QString folder = FSource.PdfFolder.isEmpty() ? TempFolder() : FSource.PdfFolder;
    // The folder is created first so the proposed path exists when the save dialog opens.
    QDir().mkpath(folder);
    const QString proposed =
        QDir(folder).filePath(FSource.PdfName.isEmpty() ? QStringLiteral("Report.pdf") : FSource.PdfName);
    QString file =
        Dialogs().SaveFileName(this, Translate(QStringLiteral("PDF speichern"), QStringLiteral("PrintForm_SavePdf")),
                               proposed, QStringLiteral("PDF (*.pdf)"));
    if (file.isEmpty())
        return;
    // A missing suffix gets ".pdf" appended; for example, "Bericht" becomes "Bericht.pdf". Any
    // existing suffix, as in "a.txt", is kept.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".pdf");
    QString error;
    if (!WriteReportPdf(Document, file, Charts, &error)) {
        Dialogs().MessageDlg(error, mtError, mbOK, QString());
        return;
    }
    // LastPdfFile changes only after a successful write.
    FLastPdf = file;
    // Opened when the desktop can; otherwise the user is told where it was written.
    OpenWithDesktopOrSay(file);
}

void TFPrintForm::showProblems()
{
    memProblems->setPlainText(FProblems.join(QLatin1Char('\n')));
    // The box is shown only when there is at least one message.
    memProblems->setVisible(!FProblems.isEmpty());
}

void TFPrintForm::updatePageLabel()
{
    const int count = Viewer->PageCount();
    // The label is 1-based, so index 0 of 3 pages reads "1 / 3". With no pages, the label is empty
    // and both buttons are disabled.
    lblPage->setText(count ? QStringLiteral("%1 / %2").arg(Viewer->CurrentPage() + 1).arg(count) : QString());
    btnPrev->setEnabled(Viewer->CurrentPage() > 0);
    btnNext->setEnabled(Viewer->CurrentPage() + 1 < count);
}

void TFPrintForm::OpenDesigner()
{
    const QString file = SelectedTemplate();
    if (file.isEmpty())
        return;
    // The editor gets a freshly built source, so its preview shows the same data as this window.
    FSource = SourceBuilder ? SourceBuilder() : TReportSource();
    TFTemplateEditor editor(file, FSource, this);
    editor.ShowModal();
    // The template is remembered by name, because FillTemplateList clears the list. If the name is
    // gone, the row that FillTemplateList chose stays selected.
    const QString name = lbTemplates->currentItem() ? lbTemplates->currentItem()->text() : QString();
    FillTemplateList();
    const QList<QListWidgetItem *> again = lbTemplates->findItems(name, Qt::MatchExactly);
    if (!again.isEmpty())
        lbTemplates->setCurrentItem(again.first());
    // The template is read again from disk, which picks up anything the editor saved.
    Preview();
}

void TFPrintForm::done(int Result)
{
    // Closing stops a pending first preview and empties the viewer, so no run starts after the
    // window closes.
    FPrinting = false;
    FStartPreview->stop();
    Viewer->Clear();
    TBaseForm::done(Result);
}

void ShowSingleReport(QWidget *Parent, TTest *Test, const TTrainingPlan &Plan, const TOptions &Options)
{
    if (!Test || Test->MainStepCount() == 1)
        return;
    // The builder holds Plan and Options by reference. It only runs while the modal window in
    // showReportWindow is open, so both must outlive that call.
    showReportWindow(Parent, true, [Test, &Plan, &Options] { return SingleReportSource(*Test, Plan, Options); });
}

void ShowComparisonReport(QWidget *Parent, const QList<TTest *> &Tests, const TOptions &Options, const TTest *Active,
                          const TComparisonChartChoice &Choice)
{
    // Tests and Choice are copied into the builder, while Options is held by reference for the
    // window's lifetime.
    showReportWindow(Parent, false,
                     [Tests, &Options, Active, Choice] { return MultiReportSource(Tests, Options, Active, Choice); });
}

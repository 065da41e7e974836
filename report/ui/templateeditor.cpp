// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ui/templateeditor.h"

#include "frame/safewrite.h"
#include "frame/translate.h"
#include "frame/ui/dialogs.h"
#include "report/render/reportcharts.h"
#include "report/reportlayout.h"
#include "report/reportsource.h"
#include "report/templatereader.h"
#include "report/ui/reportpreview.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Typing pauses this long before the preview is made again.
constexpr int kRebuildDelay = 250;
} // namespace

TFTemplateEditor::TFTemplateEditor(const QString &FileName, const TReportSource &Source, QWidget *Parent)
    : TBaseForm(Parent), FFileName(FileName), FSource(Source)
{
    setObjectName(QStringLiteral("FTemplateEditor"));
    setWindowTitle(QStringLiteral("Vorlage bearbeiten"));
    resize(1280, 860);
    auto *layout = new QVBoxLayout(this);
    auto *splitter = new QSplitter(this);
    splitter->setObjectName(QStringLiteral("spEditor"));
    layout->addWidget(splitter, 1);

    auto *left = new QWidget(splitter);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    memTemplate = new QPlainTextEdit(left);
    memTemplate->setObjectName(QStringLiteral("memTemplate"));
    // A fixed-width font without wrapping keeps each template line on one screen line.
    memTemplate->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memTemplate->setLineWrapMode(QPlainTextEdit::NoWrap);
    leftLayout->addWidget(memTemplate, 1);
    memProblems = new QPlainTextEdit(left);
    memProblems->setObjectName(QStringLiteral("memProblems"));
    memProblems->setReadOnly(true);
    memProblems->setMaximumHeight(110);
    leftLayout->addWidget(memProblems);

    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    Preview = new TReportPreview(right);
    rightLayout->addWidget(Preview, 1);
    splitter->setSizes({640, 640});

    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    auto makeButton = [this](const char *Name, const QString &Caption) {
        auto *b = new QPushButton(Caption, this);
        b->setObjectName(QString::fromLatin1(Name));
        return b;
    };
    btnPrev = makeButton("btnPrev", QStringLiteral("<"));
    btnNext = makeButton("btnNext", QStringLiteral(">"));
    lblPage = new QLabel(this);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    lblPage->setProperty("tag", 777);
    btnSave = makeButton("btnSave", QStringLiteral("Speichern"));
    btnClose = makeButton("btnClose", QStringLiteral("&Schließen"));
    buttons->addWidget(btnPrev);
    buttons->addWidget(lblPage);
    buttons->addWidget(btnNext);
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);

    // If the file cannot be opened, the editor starts empty.
    QFile file(FileName);
    if (file.open(QIODevice::ReadOnly))
        memTemplate->setPlainText(QString::fromUtf8(file.readAll()));
    // Loading the text is not counted as an edit, so done asks only about real changes.
    memTemplate->document()->setModified(false);

    FRebuild = new QTimer(this);
    FRebuild->setSingleShot(true);
    FRebuild->setInterval(kRebuildDelay);
    connect(FRebuild, &QTimer::timeout, this, &TFTemplateEditor::Rebuild);
    // Each text change restarts the 250 ms timer, so Rebuild runs only after typing pauses that
    // long.
    connect(memTemplate, &QPlainTextEdit::textChanged, FRebuild, qOverload<>(&QTimer::start));
    connect(btnSave, &QPushButton::clicked, this, &TFTemplateEditor::Save);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPrev, &QPushButton::clicked, Preview, &TReportPreview::PreviousPage);
    connect(btnNext, &QPushButton::clicked, Preview, &TReportPreview::NextPage);
    connect(Preview, &TReportPreview::pageChanged, this, [this](int Page, int Count) {
        lblPage->setText(Count ? QStringLiteral("%1 / %2").arg(Page + 1).arg(Count) : QString());
    });
    FinishCreate();
    // The first preview comes right away. Rebuild also stops the timer that loading the text
    // started.
    Rebuild();
}

bool TFTemplateEditor::Modified() const
{
    return memTemplate->document()->isModified();
}

void TFTemplateEditor::Rebuild()
{
    // Stopping the timer prevents a second rebuild when Rebuild is called directly.
    FRebuild->stop();
    FProblems.clear();
    TReportTemplate tpl;
    // A template read only in part is not laid out; its problems say where it breaks off.
    TReportDocument document;
    // The text comes from the editor, not the file, so unsaved edits are previewed. FFileName is
    // used in messages and as the folder for pictures.
    if (ReadReportTemplate(memTemplate->toPlainText().toUtf8(), FFileName, tpl, FProblems))
        document = LayoutReportForPrint(tpl, FSource);
    // Layout problems follow the reader's problems.
    FProblems << document.Problems;
    // The page number is kept, clamped to the new page count by SetCurrentPage.
    const int page = Preview->CurrentPage();
    Preview->SetDocument(document, ReportChartPainter(FSource));
    Preview->SetCurrentPage(page);
    memProblems->setPlainText(FProblems.isEmpty() ? Translate(QStringLiteral("Die Vorlage ist in Ordnung."),
                                                              QStringLiteral("Report_TemplateOk"))
                                                  : FProblems.join(QLatin1Char('\n')));
}

bool TFTemplateEditor::Save()
{
    QString error;
    // On failure, the message from SafeWriteFile is shown unchanged and the text stays marked
    // modified.
    if (!SafeWriteFile(FFileName, memTemplate->toPlainText().toUtf8(), &error)) {
        Dialogs().MessageDlg(error, mtError, mbOK, QString());
        return false;
    }
    // The modified mark is cleared only after a successful write, so a failed save still asks on
    // closing.
    memTemplate->document()->setModified(false);
    return true;
}

void TFTemplateEditor::done(int Result)
{
    // Every way of closing passes here, including the Close button. Cancel keeps the editor open,
    // as does Yes when saving fails; No closes without saving.
    if (Modified()) {
        const int answer =
            Dialogs().MessageDlg(Translate(QStringLiteral("Die Vorlage wurde geändert. Änderungen speichern?"),
                                           QStringLiteral("Report_SaveTemplate")),
                                 mtWarning, mbYesNoCancel, windowTitle());
        if (answer == mrCancel || (answer == mrYes && !Save()))
            return;
    }
    TBaseForm::done(Result);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/ui/optionen.h"

#include "frame/translate.h"
#include "frame/ui/dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Pairs of caption and pattern separated by '|', passed unchanged to OpenFileName in loadLogo.
const char *const PictureFilter =
    "Alle (*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf|JPEG-Grafikdatei (*.jpg)|*.jpg|"
    "JPEG-Grafikdatei (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|Symbole (*.ico)|*.ico|Erweiterte Metadateien (*.emf)|*.emf|"
    "Metadateien (*.wmf)|*.wmf";

QLabel *label(const QString &Name, const QString &Caption, QWidget *Parent)
{
    auto *l = new QLabel(Caption, Parent);
    l->setObjectName(Name);
    return l;
}

// A MaxLength of 0 or less keeps the line edit's default limit.
QLineEdit *edit(const QString &Name, int MaxLength, QWidget *Parent)
{
    auto *e = new QLineEdit(Parent);
    e->setObjectName(Name);
    if (MaxLength > 0)
        e->setMaxLength(MaxLength);
    return e;
}
} // namespace

// Without a shared record, the window loads its own and the destructor saves it. With a shared
// record, the caller keeps both ownership and saving. FormShow later replaces the title set here
// with its translated form.
TFOptionen::TFOptionen(TOptions *Shared, QWidget *Parent) : TBaseForm(Parent)
{
    if (Shared) {
        FOpt = Shared;
    } else {
        FOwned = std::make_unique<TOptions>();
        FOwned->Load();
        FOpt = FOwned.get();
    }
    setObjectName(QStringLiteral("FOptionen"));
    setWindowTitle(QStringLiteral("Optionen"));
    auto *layout = new QVBoxLayout(this);
    FPages = new QTabWidget(this);
    FPages->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(FPages);

    // The page gets no parent here; addTab reparents it into the tab widget, which then owns it.
    auto *customer = new QWidget;
    customer->setObjectName(QStringLiteral("tsKundendaten"));
    FPages->addTab(customer, QStringLiteral("Kundendaten"));
    auto *customerForm = new QFormLayout(customer);
    FInstitut = edit(QStringLiteral("edInstitut"), 40, customer);
    customerForm->addRow(label(QStringLiteral("lblInstitut"), QStringLiteral("Institution"), customer), FInstitut);
    FAbteilung = edit(QStringLiteral("edAbteilung"), 40, customer);
    customerForm->addRow(label(QStringLiteral("lblAbteilung"), QStringLiteral("Name der Abteilung"), customer),
                         FAbteilung);
    FStrasse = edit(QStringLiteral("edStrasse"), 0, customer);
    FPLZOrt = edit(QStringLiteral("edPLZOrt"), 0, customer);
    auto *streetRow = new QHBoxLayout;
    streetRow->addWidget(FStrasse);
    streetRow->addWidget(FPLZOrt);
    customerForm->addRow(label(QStringLiteral("lblStrasse"), QStringLiteral("Straße / PLZ Ort"), customer), streetRow);
    FFonFax = edit(QStringLiteral("edFonFax"), 40, customer);
    customerForm->addRow(label(QStringLiteral("lblFonFax"), QStringLiteral("Fon / Fax / eMail"), customer), FFonFax);

    auto *logoBox = new QGroupBox(QStringLiteral("Firmenlogo"), customer);
    logoBox->setObjectName(QStringLiteral("gbLogo"));
    auto *logoLayout = new QGridLayout(logoBox);
    FLogo = new QLabel(logoBox);
    FLogo->setObjectName(QStringLiteral("imgLogo"));
    // The fixed size also bounds the picture, because showLogo scales into this label's size.
    FLogo->setFixedSize(160, 80);
    FLogo->setAlignment(Qt::AlignCenter);
    FLogo->setFrameShape(QFrame::StyledPanel);
    FLogoPath = new QLabel(logoBox);
    FLogoPath->setObjectName(QStringLiteral("lblLogoPath"));
    FLogoPath->setProperty("tag", 777); // a path, never translated
    auto *loadLogo = new QPushButton(QStringLiteral("Laden"), logoBox);
    loadLogo->setObjectName(QStringLiteral("btnLoadLogo"));
    auto *clearLogo = new QPushButton(QStringLiteral("X"), logoBox);
    clearLogo->setObjectName(QStringLiteral("btnClearLogo"));
    // Carries the same tag 777 as the path label, whose comment marks it as never translated.
    clearLogo->setProperty("tag", 777);
    // The picture spans the first two rows with the two buttons to its right, and the path runs
    // beneath across both columns.
    logoLayout->addWidget(FLogo, 0, 0, 2, 1);
    logoLayout->addWidget(loadLogo, 0, 1);
    logoLayout->addWidget(clearLogo, 1, 1);
    logoLayout->addWidget(FLogoPath, 2, 0, 1, 2);
    customerForm->addRow(logoBox);
    connect(loadLogo, &QPushButton::clicked, this, &TFOptionen::loadLogo);
    connect(clearLogo, &QPushButton::clicked, this, &TFOptionen::clearLogo);

    auto *program = new QWidget;
    program->setObjectName(QStringLiteral("tsProgramm"));
    FPages->addTab(program, QStringLiteral("Programmeinstellungen"));
    auto *programForm = new QFormLayout(program);
    FDatabasepath = edit(QStringLiteral("edDatabasepath"), 0, program);
    auto *browse = new QToolButton(program);
    browse->setObjectName(QStringLiteral("btnBrowseDatabase"));
    browse->setText(QStringLiteral("..."));
    browse->setProperty("tag", 777);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(FDatabasepath);
    pathRow->addWidget(browse);
    programForm->addRow(label(QStringLiteral("lblDatabasepath"), QStringLiteral("Datenbankpfad"), program), pathRow);
    connect(browse, &QToolButton::clicked, this, &TFOptionen::browseDatabase);
    FReportFolder = edit(QStringLiteral("edReportFolder"), 0, program);
    auto *browseReports = new QToolButton(program);
    browseReports->setObjectName(QStringLiteral("btnBrowseReportFolder"));
    browseReports->setText(QStringLiteral("..."));
    browseReports->setProperty("tag", 777);
    auto *reportRow = new QHBoxLayout;
    reportRow->addWidget(FReportFolder);
    reportRow->addWidget(browseReports);
    programForm->addRow(label(QStringLiteral("lblReportFolder"), QStringLiteral("Ordner für PDF-Berichte"), program),
                        reportRow);
    // An empty result leaves the current folder text unchanged.
    connect(browseReports, &QToolButton::clicked, this, [this] {
        const QString folder = Dialogs().ExistingDirectory(this, QString(), FReportFolder->text());
        if (!folder.isEmpty())
            FReportFolder->setText(folder);
    });
    FRound = new QSpinBox(program);
    FRound->setObjectName(QStringLiteral("seRoundTBHR"));
    // A value from the record outside 1 to 10 is clamped by the spin box when shown, and
    // AssignData writes back the clamped value.
    FRound->setRange(1, 10);
    programForm->addRow(label(QStringLiteral("lblRoundTBHR"), QStringLiteral("Rundung Pulsbereiche"), program), FRound);
    FUseFileDialog = new QCheckBox(QStringLiteral("Dateidialog zum Öffnen von Tests verwenden"), program);
    FUseFileDialog->setObjectName(QStringLiteral("cbUseFileDialog"));
    programForm->addRow(FUseFileDialog);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // OK runs the overridden accept, which stores the controls and saves. Cancel calls reject,
    // which itself writes nothing from the controls.
    connect(buttons, &QDialogButtonBox::accepted, this, &TFOptionen::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TFOptionen::reject);
    layout->addWidget(buttons);
    resize(470, 400);
    FinishCreate();
}

TFOptionen::~TFOptionen()
{
    // Only a record this window owns is saved here; a shared one is left for its holder.
    if (FOwned)
        FOwned->Save();
}

void TFOptionen::FormShow()
{
    // Runs on each show. The title is translated by key, the first page comes forward, and the
    // controls are refilled from the record, so edits from an earlier cancelled showing do not
    // linger.
    setWindowTitle(Translate(QStringLiteral("Optionen"), QStringLiteral("General_Options")));
    FPages->setCurrentIndex(0);
    ShowData();
}

void TFOptionen::showLogo(const QString &Path)
{
    // The path label always gets the path, even for a missing or unreadable file, because
    // AssignData takes the logo path from this label. Only an existing file that loads as a
    // picture is shown; anything else, the empty path included, clears the picture.
    FLogoPath->setText(Path);
    const QPixmap picture = QFileInfo(Path).isFile() ? QPixmap(Path) : QPixmap();
    if (picture.isNull())
        FLogo->clear();
    else
        FLogo->setPixmap(picture.scaled(FLogo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TFOptionen::ShowData()
{
    showLogo(FOpt->LogoPath);
    FInstitut->setText(FOpt->Institut);
    FAbteilung->setText(FOpt->Abteilung);
    FStrasse->setText(FOpt->Strasse);
    FPLZOrt->setText(FOpt->PLZOrt);
    FFonFax->setText(FOpt->FonFax);
    FDatabasepath->setText(FOpt->Databasepath);
    // The shown folder comes from ReportFolderOrDefault, so whatever that returns is what
    // AssignData stores on OK.
    FReportFolder->setText(FOpt->ReportFolderOrDefault());
    FUseFileDialog->setChecked(FOpt->UseFileDialogForLoad);
    FRound->setValue(FOpt->RoundTBHRValue);
}

void TFOptionen::AssignData()
{
    FOpt->Institut = FInstitut->text();
    FOpt->Abteilung = FAbteilung->text();
    FOpt->Strasse = FStrasse->text();
    FOpt->PLZOrt = FPLZOrt->text();
    FOpt->FonFax = FFonFax->text();
    FOpt->LogoPath = FLogoPath->text();
    // The database path always ends with a separator. "C:\Daten" becomes "C:\Daten/", while a path
    // already ending in '/' or '\' is kept as it is.
    QString folder = FDatabasepath->text();
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    FOpt->Databasepath = folder;
    // Only the report folder is trimmed of surrounding spaces; the other texts are stored as
    // typed.
    FOpt->ReportFolder = FReportFolder->text().trimmed();
    FOpt->UseFileDialogForLoad = FUseFileDialog->isChecked();
    FOpt->RoundTBHRValue = FRound->value();
}

void TFOptionen::accept()
{
    AssignData();
    QString error;
    // Saves to TOptions::FileName() and collects an error text. On failure the text is shown, yet
    // the window still closes through TBaseForm::accept.
    if (!FOpt->Save(TOptions::FileName(), &error))
        ShowMessageDlg(Translate(QStringLiteral("Die Einstellungen konnten nicht gespeichert werden:"),
                                 QStringLiteral("FOptionen_SaveFailed")) +
                           QLatin1Char('\n') + error,
                       mtError, mbOK);
    TBaseForm::accept();
}

void TFOptionen::loadLogo()
{
    const QString current = FLogoPath->text();
    // The dialog starts in the folder of the current logo when that file exists; otherwise no
    // folder is given.
    const QString folder = QFileInfo(current).isFile() ? QFileInfo(current).absolutePath() : QString();
    const QString file = Dialogs().OpenFileName(this, QString(), folder, QString::fromUtf8(PictureFilter));
    // The chosen file goes only into the labels here; the record takes it on OK through
    // AssignData.
    if (!file.isEmpty())
        showLogo(file);
}

void TFOptionen::clearLogo()
{
    showLogo(QString());
    // Writes every control into the record at once, not only the emptied logo path.
    AssignData();
}

void TFOptionen::browseDatabase()
{
    const QString folder = Dialogs().ExistingDirectory(this, QString(), FDatabasepath->text());
    // The chosen folder may lack a trailing separator; AssignData adds it on OK.
    if (!folder.isEmpty())
        FDatabasepath->setText(folder);
}

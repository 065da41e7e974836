// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/ui/fprotokoll.h"

#include "frame/folders.h"
#include "frame/numbers.h"
#include "frame/translate.h"
#include "frame/ui/dialogs.h"
#include "frame/ui/numinp.h"
#include "model/unitcaptions.h"
#include "protocols/profilelayout.h"
#include "protocols/profilename.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Each label gets an object name, so it can be found by name like the other widgets.
QLabel *label(const QString &Name, const QString &Caption, QWidget *Parent)
{
    auto *l = new QLabel(Caption, Parent);
    l->setObjectName(Name);
    return l;
}

// Recovery times are whole seconds from 0 to 999.
class TSecondsDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only a QLineEdit editor gets the validator, which the line edit owns. It limits typing to
    // 0–999, and AssignData clamps the stored value again.
    QWidget *createEditor(QWidget *Parent, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(Parent, Option, Index);
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setValidator(new QIntValidator(0, 999, line));
        return editor;
    }
};

// The two load fields take one decimal in fixed notation between -100000 and 100000.
TNumInp *numberField(const QString &Name, QWidget *Parent)
{
    auto *field = new TNumInp(Parent);
    field->setObjectName(Name);
    field->SetDataType(dtDouble);
    field->SetDecimals(1);
    field->SetNumericType(ffFixed);
    field->SetMin(-100000);
    field->SetMax(100000);
    field->setMaximumWidth(70);
    return field;
}

} // namespace

TFProtokoll::TFProtokoll(QWidget *Parent) : TBaseForm(Parent)
{
    setObjectName(QStringLiteral("FProtokoll"));
    setWindowTitle(QStringLiteral("Belastungsprotokoll"));
    auto *layout = new QVBoxLayout(this);
    auto *heading = label(QStringLiteral("lblHeading"), QStringLiteral("Belastungsprotokoll für den Stufentest"), this);
    QFont big = heading->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    heading->setFont(big);
    layout->addWidget(heading);

    auto *select = new QHBoxLayout;
    select->addWidget(label(QStringLiteral("lblSelect"), QStringLiteral("Auswahl:"), this));
    cbProfile = new QComboBox(this);
    cbProfile->setObjectName(QStringLiteral("ComboBox2"));
    cbProfile->setMinimumWidth(300);
    select->addWidget(cbProfile, 1);
    btnExplore = new QPushButton(style()->standardIcon(QStyle::SP_DirOpenIcon), QString(), this);
    btnExplore->setObjectName(QStringLiteral("btnExplore"));
    btnExplore->setToolTip(QStringLiteral("Ordner der Belastungsprotokolle öffnen"));
    select->addWidget(btnExplore);
    layout->addLayout(select);

    auto *body = new QHBoxLayout;
    auto *left = new QGridLayout;
    // buildSentence creates edStartLoad, cbLoadUnit, the spin boxes, ErholGrid and cbRest, so it
    // must run before the unit list is filled and the signals are connected below.
    buildSentence(left);
    body->addLayout(left, 3);

    auto *right = new QVBoxLayout;
    right->addWidget(label(QStringLiteral("lblPreview"), QStringLiteral("Vorschau"), this));
    PreviewGrid = new QTableWidget(this);
    PreviewGrid->setObjectName(QStringLiteral("StringGrid1"));
    PreviewGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PreviewGrid->setSelectionMode(QAbstractItemView::NoSelection);
    PreviewGrid->verticalHeader()->hide();
    PreviewGrid->verticalHeader()->setDefaultSectionSize(18);
    PreviewGrid->setMinimumWidth(230);
    right->addWidget(PreviewGrid, 1);
    // The profile's file changes only here: OK lays out the test from the values shown and
    // leaves the file as it is.
    btnSaveProfile = new QPushButton(QStringLiteral("Profil speichern"), this);
    btnSaveProfile->setObjectName(QStringLiteral("btnSaveProfile"));
    right->addWidget(btnSaveProfile);
    btnSaveTemplate = new QPushButton(QStringLiteral("als neue Vorlage ablegen"), this);
    btnSaveTemplate->setObjectName(QStringLiteral("btnSaveTemplate"));
    right->addWidget(btnSaveTemplate);
    body->addLayout(right, 2);
    layout->addLayout(body, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto *cancel =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    QList<TUnitListEntry> units;
    // Each item's data holds the unit as an int. ShowData finds it with findData, and AssignData
    // reads it back.
    FillUnitList(QList<TMeasUnit>(ProfileLoadUnits().begin(), ProfileLoadUnits().end()), 1, units);
    for (const TUnitListEntry &unit : units)
        cbLoadUnit->addItem(unit.Text, int(unit.Unit));

    // Changing the selection only shows the new profile. Edits were already written into the
    // previous one by edited().
    connect(cbProfile, &QComboBox::currentIndexChanged, this, [this] { ShowData(); });
    // Every field that changes runs AssignData and then ShowData, which recomputes the end load
    // and the preview.
    connect(edStartLoad, &QLineEdit::editingFinished, this, &TFProtokoll::edited);
    connect(edIncrement, &QLineEdit::editingFinished, this, &TFProtokoll::edited);
    connect(cbLoadUnit, &QComboBox::currentIndexChanged, this, &TFProtokoll::edited);
    connect(seStepMinutes, &QSpinBox::valueChanged, this, &TFProtokoll::edited);
    connect(seStepCount, &QSpinBox::valueChanged, this, &TFProtokoll::edited);
    connect(seRecoveryCount, &QSpinBox::valueChanged, this, &TFProtokoll::edited);
    connect(ErholGrid, &QTableWidget::itemChanged, this, &TFProtokoll::edited);
    connect(cbRest, &QCheckBox::toggled, this, &TFProtokoll::edited);
    connect(btnSaveTemplate, &QPushButton::clicked, this, &TFProtokoll::saveAsTemplate);
    connect(btnSaveProfile, &QPushButton::clicked, this, &TFProtokoll::SaveProfile);
    connect(btnExplore, &QPushButton::clicked, this, &TFProtokoll::exploreFolder);
    connect(ok, &QPushButton::clicked, this, &TFProtokoll::accept);
    connect(cancel, &QPushButton::clicked, this, &TFProtokoll::reject);

    // FScratch gets its load unit before ReloadProfiles. When no profile is found, fillSelection
    // shows FScratch, so the fields show watts.
    FScratch.SetLoadUnit(mgu_ActWatt);
    ReloadProfiles();
    resize(820, 460);
    FinishCreate();
}

void TFProtokoll::buildSentence(QGridLayout *Layout)
{
    auto *intro = label(QStringLiteral("Label1"),
                        QStringLiteral("Das Stufenbelastungsprotokoll sieht eine Startbelastung von"), this);
    intro->setWordWrap(true);
    Layout->addWidget(intro, 0, 0, 1, 4);
    edStartLoad = numberField(QStringLiteral("Edit1"), this);
    cbLoadUnit = new QComboBox(this);
    cbLoadUnit->setObjectName(QStringLiteral("ComboBox1"));
    Layout->addWidget(edStartLoad, 1, 0);
    Layout->addWidget(cbLoadUnit, 1, 1);
    Layout->addWidget(label(QStringLiteral("Label2"), QStringLiteral("und alle"), this), 1, 2);
    seStepMinutes = new QSpinBox(this);
    seStepMinutes->setObjectName(QStringLiteral("SpinEdit1"));
    // The minutes are capped so that minutes × 60 stays within MaxProfileSeconds.
    seStepMinutes->setRange(0, MaxProfileSeconds / 60);
    Layout->addWidget(seStepMinutes, 1, 3);
    Layout->addWidget(label(QStringLiteral("Label3"), QStringLiteral("Minuten eine Steigerung um"), this), 2, 0, 1, 2);
    edIncrement = numberField(QStringLiteral("Edit2"), this);
    lblIncrementUnit = label(QStringLiteral("Label5"), QString(), this);
    lblIncrementUnit->setProperty("tag", 777); // the unit of the chosen profile
    Layout->addWidget(edIncrement, 2, 2);
    Layout->addWidget(lblIncrementUnit, 2, 3);
    Layout->addWidget(label(QStringLiteral("Label7"), QStringLiteral("Insgesamt sollen "), this), 3, 0);
    seStepCount = new QSpinBox(this);
    seStepCount->setObjectName(QStringLiteral("SpinEdit2"));
    seStepCount->setRange(0, MaxProfileSteps);
    Layout->addWidget(seStepCount, 3, 1);
    Layout->addWidget(label(QStringLiteral("Label8"), QStringLiteral("Stufen absolviert werden."), this), 3, 2, 1, 2);
    Layout->addWidget(label(QStringLiteral("Label9"), QStringLiteral("Dies entspricht einer Endleistung von:"), this),
                      4, 0, 1, 2);
    lblEndLoad = label(QStringLiteral("Label10"), QString(), this);
    lblEndLoad->setProperty("tag", 777); // computed
    QFont bold = lblEndLoad->font();
    bold.setBold(true);
    lblEndLoad->setFont(bold);
    Layout->addWidget(lblEndLoad, 4, 2, 1, 2);

    Layout->addWidget(label(QStringLiteral("Label11"), QStringLiteral("Erholungsmessungen"), this), 5, 0);
    seRecoveryCount = new QSpinBox(this);
    seRecoveryCount->setObjectName(QStringLiteral("sSpinEdit1"));
    seRecoveryCount->setRange(0, MaxRecoverySteps);
    Layout->addWidget(seRecoveryCount, 5, 1);
    // The grid starts with one row and no columns. ShowData sets one column per recovery
    // measurement.
    ErholGrid = new QTableWidget(1, 0, this);
    ErholGrid->setObjectName(QStringLiteral("ErholGrid"));
    ErholGrid->horizontalHeader()->hide();
    ErholGrid->verticalHeader()->hide();
    ErholGrid->horizontalHeader()->setDefaultSectionSize(40);
    ErholGrid->verticalHeader()->setDefaultSectionSize(22);
    // The fixed height fits one 22-pixel row plus the horizontal scroll bar.
    ErholGrid->setFixedHeight(26 + ErholGrid->horizontalScrollBar()->sizeHint().height());
    ErholGrid->setItemDelegate(new TSecondsDelegate(ErholGrid));
    // With all edit triggers, typing into a cell starts editing at once.
    ErholGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    Layout->addWidget(ErholGrid, 6, 0, 1, 4);
    lblRecoveryNote = label(QStringLiteral("lblRecoveryNote"),
                            QStringLiteral("Anmerkung: Eingaben in Sekunden nach Belastungsabbruch"), this);
    Layout->addWidget(lblRecoveryNote, 7, 0, 1, 4);
    cbRest = new QCheckBox(QStringLiteral("Ruhemessung vorsehen"), this);
    cbRest->setObjectName(QStringLiteral("cbRest"));
    Layout->addWidget(cbRest, 8, 0, 1, 4);
    Layout->setRowStretch(9, 1);
    Layout->setColumnStretch(4, 1);
    for (QWidget *field : {static_cast<QWidget *>(seStepMinutes), static_cast<QWidget *>(seStepCount),
                           static_cast<QWidget *>(seRecoveryCount)})
        field->setMaximumWidth(70);
}

TProfile *TFProtokoll::Profile() const
{
    // The combo box reports -1 when it is empty, and Items turns that into nullptr.
    return FProfiles.Items(cbProfile->currentIndex());
}

TProfile *TFProtokoll::target()
{
    TProfile *profile = Profile();
    // While no profile is chosen, fields read from and write to FScratch.
    return profile ? profile : &FScratch;
}

void TFProtokoll::FormShow()
{
    // The option is read when the form is shown, so SetShowRestOption must be called before that.
    cbRest->setVisible(FShowRestOption);
    ShowData();
    showLoadErrors();
}

void TFProtokoll::showLoadErrors()
{
    // Errors from reading in the constructor wait here until the form is shown. Clearing them
    // afterwards shows each reading's errors once.
    if (FLoadErrors.isEmpty())
        return;
    ShowMessageDlg(Translate(QStringLiteral("Diese Belastungsprotokolle können nicht gelesen werden:"),
                             QStringLiteral("Profile_Unreadable")) +
                       QStringLiteral("\n") + FLoadErrors.join(QLatin1Char('\n')),
                   mtWarning, mbOK);
    FLoadErrors.clear();
}

void TFProtokoll::ShowData()
{
    // Setting the widgets below fires their change signals. The flag makes edited() and any nested
    // ShowData return at once, so the profile is not overwritten mid-way.
    if (FUpdating)
        return;
    FUpdating = true;
    const TProfile &p = *target();
    const QString unit = UnitText(p.LoadUnit());
    edStartLoad->setText(FloatToStrFixed(p.StartLoad(), 1));
    edIncrement->setText(FloatToStrFixed(p.Increment(), 1));
    // A unit missing from the list makes findData return -1, which leaves the combo box with no
    // selection.
    cbLoadUnit->setCurrentIndex(cbLoadUnit->findData(int(p.LoadUnit())));
    // Integer division: a step of 150 s shows as 2 minutes.
    seStepMinutes->setValue(p.Steplength() / 60);
    seStepCount->setValue(p.StepCount());
    lblIncrementUnit->setText(unit);
    lblEndLoad->setText(ProfileSummary(p));

    const TProfilePreview preview = ProfilePreviewRows(p);
    // clear() also removes the header labels, so they are set again and the rows are rebuilt on
    // every call.
    PreviewGrid->clear();
    PreviewGrid->setColumnCount(3);
    PreviewGrid->setHorizontalHeaderLabels(preview.Header);
    PreviewGrid->setRowCount(int(preview.Rows.size()));
    for (int r = 0; r < int(preview.Rows.size()); ++r)
        for (int c = 0; c < 3; ++c) {
            // A row with fewer than three texts gets empty cells from value().
            auto *item = new QTableWidgetItem(preview.Rows[size_t(r)].value(c));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            PreviewGrid->setItem(r, c, item);
        }

    // Cells are given their texts, not replaced: this runs while a cell reports its edit.
    ErholGrid->setColumnCount(p.CountRecoverySteps());
    for (int k = 0; k < p.CountRecoverySteps(); ++k) {
        const QString seconds = QString::number(p.RecoverySteps_Sec()[size_t(k)]);
        if (QTableWidgetItem *cell = ErholGrid->item(0, k))
            cell->setText(seconds);
        else
            ErholGrid->setItem(0, k, new QTableWidgetItem(seconds));
    }
    ErholGrid->setVisible(p.CountRecoverySteps() > 0);
    lblRecoveryNote->setVisible(p.CountRecoverySteps() > 0);
    seRecoveryCount->setValue(p.CountRecoverySteps());
    cbRest->setChecked(p.Reststep());
    const TProfile *chosen = Profile();
    // Saving needs a profile with a file, so the button is off while the fields write to FScratch.
    btnSaveProfile->setEnabled(chosen != nullptr);
    btnSaveProfile->setToolTip(chosen ? Translate(QStringLiteral("Die Werte in der Datei \"%1\" speichern"),
                                                  QStringLiteral("Profile_SaveHint"))
                                            .arg(chosen->Name())
                                      : QString());
    FUpdating = false;
}

void TFProtokoll::AssignData()
{
    TProfile &p = *target();
    double value = 0;
    // A text that is no number keeps the value the profile had.
    if (TryStrToFloat(NormalizeDecimal(edStartLoad->text().trimmed()), value))
        p.SetStartLoad(value);
    // With no unit selected, the profile keeps its unit.
    if (cbLoadUnit->currentIndex() >= 0)
        p.SetLoadUnit(MeasUnitFromInt(cbLoadUnit->currentData().toInt()));
    // Whole minutes are edited; a step length of 150 s stays until the minutes are changed.
    if (seStepMinutes->value() != p.Steplength() / 60)
        p.SetSteplength(seStepMinutes->value() * 60);
    if (TryStrToFloat(NormalizeDecimal(edIncrement->text().trimmed()), value))
        p.SetIncrement(value);
    p.SetStepCount(seStepCount->value());
    // The array follows the spin box, not the grid. Raising the count from 2 to 3 adds a 0 for the
    // missing third column, which ShowData then displays; lowering it drops the trailing times.
    std::vector<int> times(size_t(seRecoveryCount->value()), 0);
    for (int k = 0; k < int(times.size()) && k < ErholGrid->columnCount(); ++k) {
        const QTableWidgetItem *item = ErholGrid->item(0, k);
        int seconds = 0;
        // An empty or non-numeric cell stores 0, and a typed value is clamped to
        // 0..MaxProfileSeconds.
        if (item && TryStrToInt(item->text().trimmed(), seconds))
            times[size_t(k)] = std::clamp(seconds, 0, MaxProfileSeconds);
    }
    p.SetRecoverySteps_Sec(times);
    p.SetReststep(cbRest->isChecked());
}

void TFProtokoll::edited()
{
    if (FUpdating)
        return;
    AssignData();
    // Showing right after assigning puts the stored values back into the fields (one decimal,
    // whole minutes) and updates the end load and the preview.
    ShowData();
}

void TFProtokoll::fillSelection(const QString &Select)
{
    QStringList names;
    FProfiles.FillList(names);
    {
        // Without the blocker, clear and addItems would fire currentIndexChanged and show
        // intermediate entries. ShowData runs once after the block instead.
        const QSignalBlocker block(cbProfile);
        cbProfile->clear();
        cbProfile->addItems(names);
        const int index = FProfiles.IndexOfName(Select);
        // A name that is not in the list selects the first entry. An empty list selects nothing,
        // so target() falls back to FScratch.
        cbProfile->setCurrentIndex(index >= 0 ? index : (names.isEmpty() ? -1 : 0));
    }
    btnSaveTemplate->setEnabled(true);
    ShowData();
}

void TFProtokoll::ReloadProfiles(const QString &Name)
{
    FLoadErrors.clear();
    // The false return for a missing folder is not checked. In that case the previous list stays
    // as it was.
    FProfiles.Load(&FLoadErrors);
    fillSelection(Name);
}

void TFProtokoll::saveAsTemplate()
{
    // Assigning first makes values typed but not yet committed part of the new template.
    AssignData();
    const QString caption = Translate(QStringLiteral("Eingabe"), QStringLiteral("General_Input"));
    const QString prompt =
        Translate(QStringLiteral("Eingabe des Profilnamens"), QStringLiteral("General_InputofProfilename"));
    QString answer = Translate(QStringLiteral("Profilname"), QStringLiteral("General_Profilename"));
    QString name;
    for (;;) {
        // Cancel or a blank answer ends without any change. After an invalid name, the prompt
        // opens again with the text typed last.
        if (!Dialogs().InputQuery(caption, prompt, answer) || answer.trimmed().isEmpty())
            return;
        // The extension is added before the check, so the length and reserved-name rules apply to
        // the full file name.
        name = ProfileFileName(answer);
        const QString error = ProfileNameError(name);
        if (error.isEmpty())
            break;
        ShowMessageDlg(Translate(QStringLiteral("Der Dateiname ist ungültig. Bitte geben Sie nur gültige Zeichen an."),
                                 QStringLiteral("General_InvalidFilename_Repeat")) +
                           QStringLiteral("\n") + error,
                       mtError, mbOK);
    }
    // The chosen profile is taken before Add. The vector holds unique_ptrs, so pushing a new entry
    // does not move the TProfile objects, and the pointer stays valid.
    TProfile *source = Profile();
    TProfile *added = FProfiles.Add();
    // The selection has not changed yet, so target() is still the chosen profile or FScratch.
    added->Assign(*target());
    added->SetName(name);
    // The template the values came from keeps what its file holds; only the new one gets them.
    if (source)
        source->Load();
    QStringList errors;
    // Save writes every profile in the list, not just the new one.
    if (!FProfiles.Save(&errors))
        ShowMessageDlg(errors.join(QLatin1Char('\n')), mtError, mbOK);
    // Reading the folder again rebuilds the list from the files and selects the new template by
    // its exact name.
    ReloadProfiles(name);
}

void TFProtokoll::exploreFolder()
{
    OpenWithDesktopOrSay(ProfilesFolder());
    // The dialog repeats until the user answers yes, and only then is the folder read again.
    while (ShowMessageDlg(
               Translate(QStringLiteral("Sie können die Belastungsprotokolle bearbeiten. Ist die Bearbeitung nun "
                                        "abgeschlossen ?"),
                         QStringLiteral("Profile_MessageDialogEdit")),
               mtConfirmation, mbYesNo) == mrNo) {
    }
    ReloadProfiles();
    // The form is already visible here, so load errors are shown right away instead of waiting for
    // FormShow.
    showLoadErrors();
}

void TFProtokoll::SaveProfile()
{
    // A value typed into the field that has the focus counts, even without leaving it.
    if (!FUpdating) {
        AssignData();
        ShowData();
    }
    TProfile *profile = Profile();
    if (!profile)
        return;
    QString error;
    // Only the chosen profile's file is written here. A failure is reported and the values stay in
    // the profile.
    if (!profile->Save(QString(), &error))
        ShowMessageDlg(error, mtError, mbOK);
}

void TFProtokoll::accept()
{
    // A value typed into the field that has the focus counts, even without leaving it. The
    // profile's file stays as it is: laying out one test is no change of the profile.
    if (!FUpdating) {
        AssignData();
        ShowData();
    }
    // The fields have been written into the profile in memory, but no Save is called.
    TBaseForm::accept();
}

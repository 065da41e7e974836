// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/personpages.h"

#include "frame/displayformats.h"
#include "frame/ui/dialogs.h"
#include "model/testheader.h"
#include "model/unitcaptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <cmath>

namespace {

// The dates are stored as day numbers: the whole part counts days from kDayZero, and the fraction
// is the time of day.
const QDate kDayZero(1899, 12, 30);

// Converts a day number to a date, ignoring the time of day.
QDate dateOf(double Day)
{
    // std::floor rounds toward minus infinity. Day -0.25 therefore falls on the day before
    // kDayZero, and 100.75 on day 100.
    return kDayZero.addDays(static_cast<qint64>(std::floor(Day)));
}

// The picked date with the time of day of the stored value, which the picker does not show.
double dayOf(const QDate &Date, double Stored)
{
    // When the date is unchanged, Stored is returned exactly. Otherwise the new date's day count
    // keeps Stored's fraction: Stored 100.75 and a date 105 days after kDayZero give 105.75.
    if (Date == dateOf(Stored))
        return Stored;
    return static_cast<double>(kDayZero.daysTo(Date)) + (Stored - std::floor(Stored));
}

// An empty memo gives an empty list, not a list with one empty line. Blank lines inside the text
// are kept as empty entries.
QStringList memoLines(const QPlainTextEdit *Memo)
{
    const QString text = Memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

QLabel *label(QWidget *Parent, const QString &Name, const QString &Text)
{
    auto *l = new QLabel(Text, Parent);
    l->setObjectName(Name);
    return l;
}

// Grid is an output: it receives the new page's layout for the caller to fill. Column 1 stretches,
// so the input fields take the spare width.
QWidget *page(QTabWidget *Tabs, const char *Name, const QString &Caption, QGridLayout *&Grid)
{
    auto *w = new QWidget(Tabs);
    w->setObjectName(QString::fromLatin1(Name));
    Grid = new QGridLayout(w);
    Grid->setContentsMargins(8, 8, 8, 8);
    Grid->setHorizontalSpacing(6);
    Grid->setVerticalSpacing(5);
    Grid->setColumnStretch(1, 1);
    Tabs->addTab(w, Caption);
    return w;
}

QComboBox *unitCombo(QWidget *Parent, const char *Name)
{
    auto *c = new QComboBox(Parent);
    c->setObjectName(QString::fromLatin1(Name));
    c->setFixedWidth(64);
    return c;
}

// Refills the combo with the units' captions and keeps the selected unit by its data. If that unit
// is gone, the first entry is selected.
void fillUnits(QComboBox *Combo, const QList<TMeasUnit> &Units)
{
    // The blocker keeps the refill from emitting currentIndexChanged, which would reach
    // unitsChanged.
    const QSignalBlocker block(Combo);
    const QVariant current = Combo->currentData();
    QList<TUnitListEntry> entries;
    FillUnitList(Units, 1, entries);
    Combo->clear();
    for (const TUnitListEntry &e : entries)
        Combo->addItem(e.Text, static_cast<int>(e.Unit));
    Combo->setCurrentIndex(std::max(0, Combo->findData(current)));
}

// An unknown unit selects the first entry. With signals blocked, showing a test does not emit
// unitsChanged.
void selectUnit(QComboBox *Combo, TMeasUnit Unit)
{
    const QSignalBlocker block(Combo);
    const int i = Combo->findData(static_cast<int>(Unit));
    Combo->setCurrentIndex(i >= 0 ? i : 0);
}

} // namespace

// The edit reports fieldLeft when its editing ends, but not while ShowHeader fills the fields.
// Programmatic filling therefore starts no write-back.
QLineEdit *TPersonPages::lineEdit(const char *Name)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(Name));
    connect(e, &QLineEdit::editingFinished, this, [this] {
        if (!FShowing)
            emit fieldLeft();
    });
    return e;
}

// A plain-text edit has no editingFinished signal, so leaving it is seen through eventFilter's
// FocusOut. With setTabChangesFocus, Tab moves to the next field instead of inserting a tab.
QPlainTextEdit *TPersonPages::memo(const char *Name)
{
    auto *m = new QPlainTextEdit(this);
    m->setObjectName(QString::fromLatin1(Name));
    m->setTabChangesFocus(true);
    m->installEventFilter(this);
    return m;
}

// Builds four pages: address, anamnesis, training anamnesis and test. The checkbox, the sport
// combo, the memos and the date pickers with their inner line edits report to eventFilter; the
// line edits report through editingFinished.
TPersonPages::TPersonPages(QWidget *Parent) : QTabWidget(Parent)
{
    setObjectName(QStringLiteral("PageControl3"));
    QGridLayout *g = nullptr;

    // "Adresse"
    QWidget *p = page(this, "TabSheet1", QStringLiteral("Adresse"), g);
    edName = lineEdit("Edit3");
    edPhone = lineEdit("Edit6");
    edStreet = lineEdit("Edit4");
    edEmail = lineEdit("Edit7");
    edCity = lineEdit("Edit5");
    g->addWidget(label(p, QStringLiteral("Label1"), QStringLiteral("Name, Vorname")), 0, 0);
    g->addWidget(edName, 0, 1);
    g->addWidget(label(p, QStringLiteral("Label2"), QStringLiteral("Strasse")), 1, 0);
    g->addWidget(edStreet, 1, 1);
    g->addWidget(label(p, QStringLiteral("Label3"), QStringLiteral("PLZ Ort")), 2, 0);
    g->addWidget(edCity, 2, 1);
    g->addWidget(label(p, QStringLiteral("Label4"), QStringLiteral("Telefon")), 3, 0);
    g->addWidget(edPhone, 3, 1);
    g->addWidget(label(p, QStringLiteral("Label5"), QStringLiteral("email")), 4, 0);
    g->addWidget(edEmail, 4, 1);
    g->setRowStretch(5, 1);

    // "Anamnese"
    p = page(this, "TabSheet2", QStringLiteral("Anamnese"), g);
    dtBirthDate = new QDateEdit(p);
    dtBirthDate->setObjectName(QStringLiteral("DateTimePicker1"));
    dtBirthDate->setCalendarPopup(true);
    edWeight = lineEdit("edWeight");
    EdHeight = lineEdit("EdHeight");
    edBodyFat = lineEdit("Edit8");
    cbWeightUnit = unitCombo(p, "cbWeightUnit");
    cbHeightUnit = unitCombo(p, "cbHeightUnit");
    cbMale = new QCheckBox(QStringLiteral("Männlich"), p);
    cbMale->setObjectName(QStringLiteral("sCheckBox3"));
    // The checkbox is only noticed when it loses focus, through the event filter. Its toggled
    // signal is not connected.
    cbMale->installEventFilter(this);
    lblBMI = label(p, QStringLiteral("Label17"), QString());
    lblBMI->setStyleSheet(QStringLiteral("font-weight: bold;"));
    memRemarks = memo("memRemarks");
    memRemarks->setToolTip(QStringLiteral("Zusatzinfo"));
    memRemarks->setPlaceholderText(QStringLiteral("Zusatzinfo"));
    g->addWidget(label(p, QStringLiteral("Label6"), QStringLiteral("Geburtsdatum:")), 0, 0);
    g->addWidget(dtBirthDate, 0, 1);
    g->addWidget(cbMale, 0, 2);
    g->addWidget(label(p, QStringLiteral("Label7"), QStringLiteral("Gewicht")), 1, 0);
    g->addWidget(edWeight, 1, 1);
    g->addWidget(cbWeightUnit, 1, 2);
    g->addWidget(label(p, QStringLiteral("Label8"), QStringLiteral("Größe")), 2, 0);
    g->addWidget(EdHeight, 2, 1);
    g->addWidget(cbHeightUnit, 2, 2);
    g->addWidget(label(p, QStringLiteral("Label9"), QStringLiteral("Körperfett")), 3, 0);
    g->addWidget(edBodyFat, 3, 1);
    g->addWidget(label(p, QStringLiteral("Label10"), QStringLiteral("%")), 3, 2);
    g->addWidget(label(p, QStringLiteral("Label12"), QStringLiteral("BMI")), 4, 0);
    g->addWidget(lblBMI, 4, 1);
    g->addWidget(memRemarks, 5, 0, 1, 3);
    g->setRowStretch(5, 1);
    // A change of either unit is passed on at once as unitsChanged.
    connect(cbWeightUnit, &QComboBox::currentIndexChanged, this, [this] { emit unitsChanged(); });
    connect(cbHeightUnit, &QComboBox::currentIndexChanged, this, [this] { emit unitsChanged(); });
    // The lambda reads FShownGebDat when editing ends, so the check always compares against the
    // value shown last.
    connect(dtBirthDate, &QDateEdit::editingFinished, this, [this] { dateLeft(dtBirthDate, FShownGebDat, true); });

    // "Trainingsanamnese"
    p = page(this, "TabSheet3", QStringLiteral("Trainingsanamnese"), g);
    cbSportart = new QComboBox(p);
    cbSportart->setObjectName(QStringLiteral("cbSportart"));
    // The sport combo is editable, and NoInsert keeps typed text from being added to its list.
    cbSportart->setEditable(true);
    cbSportart->setInsertPolicy(QComboBox::NoInsert);
    // Leaving the sport combo emits sportLeft as well as fieldLeft, through eventFilter.
    cbSportart->installEventFilter(this);
    edTrainingSince = lineEdit("Edit9");
    edTrainingHistory = lineEdit("Edit10");
    memTrainAnam = memo("memTrainAnam");
    g->addWidget(label(p, QStringLiteral("Label13"), QStringLiteral("Sportart:")), 0, 0);
    g->addWidget(cbSportart, 0, 1);
    g->addWidget(label(p, QStringLiteral("Label14"), QStringLiteral("Trainingsbeginn (Jahr)")), 1, 0);
    g->addWidget(edTrainingSince, 1, 1);
    g->addWidget(label(p, QStringLiteral("Label15"), QStringLiteral("bisherige Intensität /Umfang")), 2, 0, 1, 2);
    g->addWidget(edTrainingHistory, 3, 0, 1, 2);
    g->addWidget(label(p, QStringLiteral("Label16"), QStringLiteral("Wettkämpfe/Leistungen")), 4, 0, 1, 2);
    g->addWidget(memTrainAnam, 5, 0, 1, 2);
    g->setRowStretch(5, 1);

    // "Test"
    p = page(this, "TabSheet4", QStringLiteral("Test"), g);
    dtTestDate = new QDateEdit(p);
    dtTestDate->setObjectName(QStringLiteral("DateTimePicker2"));
    dtTestDate->setCalendarPopup(true);
    memTestRemarks = memo("Memo1");
    g->addWidget(label(p, QStringLiteral("Label19"), QStringLiteral("Testdatum")), 0, 0);
    g->addWidget(dtTestDate, 0, 1);
    g->addWidget(label(p, QStringLiteral("Label20"), QStringLiteral("Bemerkungen / Medikation")), 1, 0, 1, 2);
    g->addWidget(memTestRemarks, 2, 0, 1, 2);
    g->setRowStretch(2, 1);
    connect(dtTestDate, &QDateEdit::editingFinished, this, [this] { dateLeft(dtTestDate, FShownTestdatum, false); });

    // The date pickers show the day only.
    for (QDateEdit *d : {dtBirthDate, dtTestDate}) {
        // The line edit inside each date picker gets the filter too, because mouse releases arrive
        // at that inner line edit.
        d->setDisplayFormat(DisplayDatePattern());
        d->installEventFilter(this);
        if (auto *line = d->findChild<QLineEdit *>())
            line->installEventFilter(this);
    }

    // The tab key walks each page as it reads: row by row, left to right.
    const QList<QList<QWidget *>> tabOrder{
        {edName, edStreet, edCity, edPhone, edEmail},
        {dtBirthDate, cbMale, edWeight, cbWeightUnit, EdHeight, cbHeightUnit, edBodyFat, memRemarks},
        {cbSportart, edTrainingSince, edTrainingHistory, memTrainAnam},
        {dtTestDate, memTestRemarks},
    };
    // setTabOrder links each neighbouring pair of a chain, so focus moves along each page's list
    // in order.
    for (const QList<QWidget *> &chain : tabOrder)
        for (int i = 1; i < chain.size(); ++i)
            setTabOrder(chain.at(i - 1), chain.at(i));
    // Fills the unit combos and sets the date format. It needs the combos and date pickers created
    // above.
    LangChanged();
}

// Checks a date when its picker finishes editing. A refused date is put back to the shown value
// with a warning; an accepted one reports fieldLeft.
void TPersonPages::dateLeft(QDateEdit *Field, double Shown, bool Birth)
{
    // FRefusingDate blocks calls that arrive while a refusal is handled, so the warning is not
    // shown twice.
    if (FShowing || FRefusingDate)
        return;
    // dayOf keeps the stored time of day, so the check sees the same value that Texts would
    // return.
    const double day = dayOf(Field->date(), Shown);
    const double today = NowAsDayNumber();
    const QString refusal = Birth ? BirthDateRefusal(day, today) : TestDateRefusal(day, today);
    if (!refusal.isEmpty()) {
        // The field shows the stored date again; the message names the one typed.
        FRefusingDate = true;
        {
            // The blocker keeps the restored date from sending signals while the picker is reset.
            const QSignalBlocker block(Field);
            Field->setDate(dateOf(Shown));
        }
        Dialogs().MessageDlg(refusal, mtWarning, mbOK, QString());
        FRefusingDate = false;
        return;
    }
    emit fieldLeft();
}

bool TPersonPages::eventFilter(QObject *Object, QEvent *Event)
{
    // A date is typed as it is written, "21.07.1995". Two habits of the date field lost the
    // day: after a click the cursor stands between digits, where a typed digit is inserted
    // and dropped; and a section that is full moves on by itself, so the separator typed next
    // skipped the month ("21.07.1995" typed over 13.06.2020 gave 13.07.1995). A click selects
    // the section clicked, so typing replaces it, and a separator right after such a move is
    // taken as done.
    if (Event->type() == QEvent::MouseButtonRelease) {
        // The mouse release arrives at the picker's inner line edit. Selecting the section under
        // the cursor makes typed digits replace it.
        for (QDateEdit *date : {dtBirthDate, dtTestDate})
            if (Object == date->findChild<QLineEdit *>())
                date->setSelectedSection(date->currentSection());
    }
    if (Event->type() == QEvent::KeyPress && (Object == dtBirthDate || Object == dtTestDate)) {
        auto *date = static_cast<QDateEdit *>(Object);
        const QString typed = static_cast<QKeyEvent *>(Event)->text();
        const bool separator = typed == QLatin1String(".") || typed == QLatin1String(",") ||
                               typed == QLatin1String("/") || typed == QLatin1String("-");
        // A digit that filled its section moved the picker on, so the current section differs from
        // the one before the digit. The separator typed next is then swallowed. For example, after
        // "21" in the day section the "." does not skip past the month.
        if (separator && FDateDigitTyped && date->currentSection() != FDateSectionBeforeDigit) {
            FDateDigitTyped = false;
            return true;
        }
        // This records whether the key was a single digit and which section it was typed into. The
        // next key compares against both.
        FDateDigitTyped = typed.size() == 1 && typed.at(0).isDigit();
        FDateSectionBeforeDigit = date->currentSection();
    }
    const auto *widget = qobject_cast<const QWidget *>(Object);
    // The date pickers and their inner line edits are left out, since their leaving is handled by
    // dateLeft through editingFinished.
    const bool dateText =
        widget && (qobject_cast<const QDateEdit *>(widget) || qobject_cast<const QDateEdit *>(widget->parentWidget()));
    if (Event->type() == QEvent::FocusOut && !FShowing && !dateText) { // dates report editingFinished
        // Leaving the remarks memo starts nothing: its text goes with the next write-back.
        if (Object == cbSportart)
            emit sportLeft();
        if (Object != memRemarks)
            emit fieldLeft();
    }
    // The filter never consumes other events; only the swallowed separator above returns true.
    return QTabWidget::eventFilter(Object, Event);
}

// FShowing stays true while the fields are filled. It silences fieldLeft from the line edits and
// the event filter.
void TPersonPages::ShowHeader(const T_TestHeader *Header, TMeasUnit WeightUnitValue, TMeasUnit HeightUnitValue)
{
    FShowing = true;
    SelectUnits(WeightUnitValue, HeightUnitValue);
    // Without a header only the units are selected and edName is cleared. All other fields keep
    // their previous contents.
    if (!Header) {
        edName->clear();
        FShowing = false;
        return;
    }
    const TPersonTexts t = PersonTextsFromHeader(*Header, WeightUnitValue, HeightUnitValue);
    auto setText = [](QLineEdit *Edit, const QString &Text) {
        // An unchanged text is not set again, so a field the user is in keeps its cursor.
        if (Edit->text() != Text) {
            Edit->setText(Text);
            Edit->setCursorPosition(0); // show the start of a long text
        }
    };
    auto setMemo = [](QPlainTextEdit *Memo, const QStringList &Lines) {
        const QString text = Lines.join(QLatin1Char('\n'));
        if (Memo->toPlainText() != text)
            Memo->setPlainText(text);
    };
    setText(edName, t.Sportler);
    setText(edStreet, t.Anschrift2);
    setText(edCity, t.Anschrift3);
    setText(edPhone, t.Tel);
    setText(edEmail, t.email);
    setMemo(memTestRemarks, t.Bemerkung);
    // The stored day numbers are kept before the pickers change. dayOf and dateLeft compare the
    // pickers against them, and they carry the time of day the pickers cannot show.
    FShownGebDat = t.GebDat;
    FShownTestdatum = t.Testdatum;
    dtBirthDate->setDate(dateOf(t.GebDat));
    dtTestDate->setDate(dateOf(t.Testdatum));
    setText(edWeight, t.Gewicht);
    setText(EdHeight, t.Groesse);
    setText(edBodyFat, t.FAT);
    cbMale->setChecked(t.Maennlich);
    setMemo(memRemarks, t.BemAnamnese);
    // setEditText runs only when the text differs, so an unchanged sport keeps the combo's state.
    if (cbSportart->currentText() != t.Sportart)
        cbSportart->setEditText(t.Sportart);
    setText(edTrainingSince, t.TrainStart);
    setText(edTrainingHistory, t.Intens);
    setMemo(memTrainAnam, t.BemTrainAnamnese);
    lblBMI->setText(BMIText(*Header));
    FShowing = false;
}

// Collects the current contents of every field. The dates become day numbers through dayOf,
// keeping the stored time of day when only the date was changed.
TPersonTexts TPersonPages::Texts() const
{
    TPersonTexts t;
    t.Sportler = edName->text();
    t.Anschrift2 = edStreet->text();
    t.Anschrift3 = edCity->text();
    t.Tel = edPhone->text();
    t.email = edEmail->text();
    t.Bemerkung = memoLines(memTestRemarks);
    t.GebDat = dayOf(dtBirthDate->date(), FShownGebDat);
    t.Testdatum = dayOf(dtTestDate->date(), FShownTestdatum);
    t.Gewicht = edWeight->text();
    t.Groesse = EdHeight->text();
    t.FAT = edBodyFat->text();
    t.Maennlich = cbMale->isChecked();
    t.BemAnamnese = memoLines(memRemarks);
    t.Sportart = cbSportart->currentText();
    t.TrainStart = edTrainingSince->text();
    t.Intens = edTrainingHistory->text();
    t.BemTrainAnamnese = memoLines(memTrainAnam);
    return t;
}

QString TPersonPages::SportText() const
{
    return cbSportart->currentText();
}

// Refreshes the unit captions, keeping the selected units, and the date display pattern.
void TPersonPages::LangChanged()
{
    fillUnits(cbWeightUnit, {mgu_kg, mgu_lb});
    fillUnits(cbHeightUnit, {mgu_cm, mgu_inch, mgu_feet});
    for (QDateEdit *d : {dtBirthDate, dtTestDate})
        d->setDisplayFormat(DisplayDatePattern());
}

void TPersonPages::SelectUnits(TMeasUnit WeightUnitValue, TMeasUnit HeightUnitValue)
{
    selectUnit(cbWeightUnit, WeightUnitValue);
    selectUnit(cbHeightUnit, HeightUnitValue);
}

// Maps the selected item's data back to a unit. With no item, currentData is invalid and toInt
// gives 0.
TMeasUnit TPersonPages::WeightUnit() const
{
    return MeasUnitFromInt(cbWeightUnit->currentData().toInt());
}

TMeasUnit TPersonPages::HeightUnit() const
{
    return MeasUnitFromInt(cbHeightUnit->currentData().toInt());
}

// Replaces the sport list but keeps the typed text. The blocker keeps clear and addItems from
// sending signals.
void TPersonPages::SetSportCategories(const QStringList &Categories)
{
    const QSignalBlocker block(cbSportart);
    const QString text = cbSportart->currentText();
    cbSportart->clear();
    cbSportart->addItems(Categories);
    cbSportart->setEditText(text);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/ui/speedconverter.h"

#include "frame/numbers.h"
#include "frame/ui/named.h"
#include "frame/ui/numinp.h"
#include "frame/ui/timeinp.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Dynamic property name under which each speed field, and after retagTimes each time field, keeps
// its unit as an int. unitOf reads it back for every conversion.
const char *const TagProperty = "tag";
const QColor SourceSpeedColor(255, 128, 0); // orange
const QColor SourceTimeColor(0, 255, 0);    // lime

// Colours the input's text area through QPalette::Base. Convert uses this to mark the source field
// orange or lime and to reset every other field to white.
void setBackground(QWidget *Input, const QColor &Color)
{
    QPalette p = Input->palette();
    p.setColor(QPalette::Base, Color);
    Input->setPalette(p);
}

TSpeedUnit unitOf(const QWidget *Input)
{
    return SpeedUnitFromInt(Input->property(TagProperty).toInt());
}

} // namespace

TFSpeedConverter::TFSpeedConverter(QWidget *Parent) : TBaseForm(Parent)
{
    setObjectName(QStringLiteral("FSpeedConverter"));
    setWindowTitle(QStringLiteral("Speed Converter - Tervalo"));
    auto *layout = new QVBoxLayout(this);

    auto *heading = Named(new QLabel(QStringLiteral("Speed Converter"), this), "lblHeading");
    QFont big = heading->font();
    big.setPointSize(14);
    big.setBold(true);
    heading->setFont(big);
    layout->addWidget(heading);
    layout->addWidget(Named(
        new QLabel(QStringLiteral("Konvertierung von Zielgeschwindigkeiten und Rundenzeiten"), this), "lblSubHeading"));

    auto *speeds = Named(new QGroupBox(QStringLiteral("Geschwindigkeiten"), this), "gbSpeeds");
    auto *speedGrid = new QGridLayout(speeds);
    // The table drives the three speed fields, which differ only in name, label, decimals and
    // unit. Each new field is stored into its member through the Input pointer.
    const struct
    {
        TNumInp **Input;
        const char *Name;
        const char *Label;
        const char *LabelName;
        int Decimals;
        TSpeedUnit Unit;
    } inputs[] = {
        {&kmhInp, "kmhInp", "km/h", "lblKmh", 2, ts_kmh},
        {&msInp, "msInp", "m/s", "lblMs", 4, ts_ms},
        {&mhInp, "mhInp", "miles/h", "lblMph", 2, ts_mh},
    };
    int row = 0;
    for (const auto &i : inputs) {
        auto *input = Named(new TNumInp(speeds), i.Name);
        input->SetDataType(dtExtended);
        input->SetDigits(12);
        input->SetNumericType(ffFixed);
        input->SetDecimals(i.Decimals);
        input->SetMin(0);
        input->SetMax(1e6);
        input->SetValidate(true);
        input->SetTabOnEnterKey(true);
        input->setAlignment(Qt::AlignLeft);
        // The unit tag is what Convert reads to convert into or out of this field.
        input->setProperty(TagProperty, int(i.Unit));
        // The filter lets a focus change on this field trigger a conversion in eventFilter.
        input->installEventFilter(this);
        *i.Input = input;
        speedGrid->addWidget(input, row, 0);
        speedGrid->addWidget(Named(new QLabel(QString::fromLatin1(i.Label), speeds), i.LabelName), row, 1);
        ++row;
        // The field types its characters itself (no textEdited): every text the converter
        // does not set is the user's.
        connect(input, &QLineEdit::textChanged, this, [this, input] {
            // FFilling is set while Convert or preset write fields, so their own writes do not
            // restart a conversion from the field just written.
            if (FFilling)
                return;
            Focused = input;
            Convert();
        });
    }
    layout->addWidget(speeds);

    auto *distances = Named(new QGroupBox(QStringLiteral("Strecken"), this), "gbDistances");
    auto *distanceGrid = new QGridLayout(distances);
    QStringList labels;
    for (int u = ts_25; u <= ts_mar; ++u)
        labels << SpeedUnitLabel(TSpeedUnit(u));
    const struct
    {
        const char *TimeName;
        const char *BoxName;
        TSpeedUnit Preselect;
    } rows[] = {
        {"TimeInp1", "ComboBox1", ts_1000},
        {"TimeInp2", "ComboBox2", ts_10000},
        {"TimeInp3", "ComboBox3", ts_mar},
    };
    row = 0;
    for (const auto &r : rows) {
        auto *time = Named(new TTimeInp(distances), r.TimeName);
        auto *box = Named(new QComboBox(distances), r.BoxName);
        box->addItems(labels);
        // The combo index is the unit's offset from ts_25, which matches labels built from ts_25
        // up to ts_mar. retagTimes adds the same offset back.
        box->setCurrentIndex(r.Preselect - ts_25);
        box->setProperty("tag", 777); // distance names are not translated
        time->installEventFilter(this);
        box->installEventFilter(this);
        // RaceTimes and RaceDistances share indices, so entry i of each forms one row.
        RaceTimes[row] = time;
        RaceDistances[row] = box;
        distanceGrid->addWidget(time, row, 0);
        distanceGrid->addWidget(box, row, 1);
        ++row;
        // A new distance first retags the time, then converts from the current source. If that
        // source is this time, the time stays and the speeds change; otherwise this time is
        // recomputed for the new distance.
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            retagTimes();
            Convert();
        });
        // A distance the user picks makes its row's time the source.
        connect(box, &QComboBox::activated, this, [this, time] {
            Focused = time;
            Convert();
        });
        // Typing only marks this time as the source; the conversion waits for Enter or for focus
        // to leave.
        connect(time, &QLineEdit::textEdited, this, [this, time] { Focused = time; });
        connect(time, &QLineEdit::returnPressed, this, [this, time] {
            time->ValidateEdit();
            Focused = time;
            Convert();
        });
    }
    retagTimes();
    layout->addWidget(distances);

    btnCalc = Named(new QPushButton(QStringLiteral("Berechnen"), this), "btnCalc");
    btnCalc->setAutoDefault(false);
    layout->addWidget(btnCalc);
    connect(btnCalc, &QPushButton::clicked, this, &TFSpeedConverter::Convert);

    ButtonPanel = Named(new QFrame(this), "ButtonPanel");
    auto *buttons = new QHBoxLayout(ButtonPanel);
    buttons->setContentsMargins(0, 0, 0, 0);
    btnOK = Named(new QPushButton(QStringLiteral("OK"), ButtonPanel), "btnOK");
    btnCancel = Named(new QPushButton(QStringLiteral("Abbrechen"), ButtonPanel), "btnCancel");
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addWidget(ButtonPanel);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        // Without a change the preset stays the source as it was given, not as its field
        // rounds it.
        if (Changed())
            Convert();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Stay-on-top mode is set before FinishCreate. FormShow then hides OK and Cancel in this mode.
    SetStayOnTop(true);
    FinishCreate();
}

void TFSpeedConverter::SetStayOnTop(bool OnTop)
{
    FOnTop = OnTop;
    setWindowFlag(Qt::WindowStaysOnTopHint, OnTop);
}

void TFSpeedConverter::FormShow()
{
    // OK and Cancel are shown only when the window is an ordinary one.
    ButtonPanel->setVisible(!FOnTop);
}

bool TFSpeedConverter::eventFilter(QObject *Object, QEvent *Event)
{
    // Entering a field does not make it the source: only a field the user changes is (a field
    // that takes the focus when the window shows would otherwise convert back from its
    // rounded text).
    if (Event->type() == QEvent::FocusOut && !FFilling) {
        if (auto *time = qobject_cast<TTimeInp *>(Object))
            time->ValidateEdit();
        // Only the field that is the current source converts when it loses focus; other fields
        // losing focus change nothing.
        if (Object == Focused)
            Convert();
    }
    return TBaseForm::eventFilter(Object, Event);
}

void TFSpeedConverter::retagTimes()
{
    // A time's unit is ts_25 plus its combo's index, so index 0 stands for ts_25.
    for (std::size_t i = 0; i < RaceTimes.size(); ++i)
        RaceTimes[i]->setProperty(TagProperty, ts_25 + RaceDistances[i]->currentIndex());
}

double TFSpeedConverter::numericValue(const TNumInp *Input) const
{
    double value = 0;
    // The visible text wins, with its decimal separator normalised first; Value() is used only
    // when the text does not parse as a number.
    if (TryStrToFloat(NormalizeDecimal(Input->text().trimmed()), value))
        return value;
    return Input->Value();
}

void TFSpeedConverter::Convert()
{
    if (!Focused)
        return;
    auto *number = qobject_cast<TNumInp *>(Focused);
    auto *time = qobject_cast<TTimeInp *>(Focused);
    if (!number && !time)
        return;
    // The source is marked and FSourceUnit and FSourceValue are updated even for 0. A zero value
    // then stops before any other field is written, so those fields keep their old values while
    // GetSelectedSpeed already yields 0 converted.
    setBackground(Focused, number ? SourceSpeedColor : SourceTimeColor);
    FSourceUnit = unitOf(Focused);
    FSourceValue = number ? numericValue(number) : double(time->TimeAsSeconds());
    if (FSourceValue == 0)
        return;
    FFilling = true;
    // Each other speed field gets the source converted into its own unit. The source field is
    // skipped, so the text being typed is never overwritten.
    for (TNumInp *input : {kmhInp, msInp, mhInp}) {
        if (input == Focused)
            continue;
        setBackground(input, Qt::white);
        input->SetValue(::GetSpeed(FSourceUnit, unitOf(input), FSourceValue));
    }
    for (TTimeInp *input : RaceTimes) {
        if (input == Focused)
            continue;
        setBackground(input, Qt::white);
        // Times are rounded to whole seconds, so 245.6 s becomes 246 s.
        input->SetTimeAsSeconds(int(std::lround(::GetSpeed(FSourceUnit, unitOf(input), FSourceValue))));
    }
    FFilling = false;
}

void TFSpeedConverter::preset(TNumInp *Input, double Value)
{
    // Focused is set first so Convert treats this field as the source. FFilling around the writes
    // keeps textChanged from converting early.
    Focused = Input;
    FFilling = true;
    Input->SetValue(Value);
    // The text is set explicitly from the value, so numericValue, which reads the text, sees the
    // preset value in the field's format.
    Input->setText(Input->FormatValue(Value));
    FFilling = false;
    Convert();
    // The source is the value given, not its rounded text.
    FSourceValue = Value;
    // The field and its text as they stand after the preset let Changed tell a later user edit
    // apart.
    FPresetField = Input;
    FPresetText = Input->text();
}

bool TFSpeedConverter::Changed() const
{
    const auto *preset = qobject_cast<const QLineEdit *>(FPresetField);
    // True when the source moved to another field, when no preset was made, or when the preset
    // field's text differs from the recorded text.
    return Focused != FPresetField || !preset || preset->text() != FPresetText;
}

void TFSpeedConverter::Presetkmh(double Value)
{
    preset(kmhInp, Value);
}
void TFSpeedConverter::Presetmph(double Value)
{
    preset(mhInp, Value);
}
void TFSpeedConverter::Presetms(double Value)
{
    preset(msInp, Value);
}

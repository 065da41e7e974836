// SPDX-License-Identifier: GPL-3.0-or-later
// The training-plan file: a .tpr template, or the plan sections inside a test file.
#include "frame/inifile.h"
#include "frame/inputfile.h"
#include "frame/numbers.h"
#include "frame/progress.h"
#include "frame/translate.h"
#include "model/testfilelayout.h"
#include "model/testfileparse.h"
#include "model/testheader.h"
#include "model/trainingplan.h"
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString GeneralSection = QStringLiteral("General");
const QString Schedule = QStringLiteral("Training Schedule");
// Far beyond any real plan; a larger count is a damaged file, not a plan to allocate.
constexpr int MaxZones = 1000;
constexpr int MaxDays = 100000;
// A plan of years of days is a few megabytes; a larger file is refused before it is read.
constexpr qint64 MaxPlanFileSize = qint64(16) * 1024 * 1024;

QString ZoneSection(int i)
{
    return QStringLiteral("TZ") + QString::number(i);
}
QString DaySection(int i)
{
    return QStringLiteral("Day") + QString::number(i);
}

// Reads a plan and remembers the first value that was present but unreadable.
class TPlanReader
{
public:
    TPlanReader(const TIniFile &Ini, const QString &Source) : FIni(Ini), FSource(Source) {}

    double Float(const QString &Section, const QString &Key, double Default)
    {
        if (!FIni.ValueExists(Section, Key))
            return Default;
        double Value = 0;
        const QString Text = FIni.ReadString(Section, Key, QString());
        if (TryStrToFloat(NormalizeDecimal(Text), Value))
            return Value;
        fail(Section, Key, Text);
        return Default;
    }

    int Integer(const QString &Section, const QString &Key, int Default)
    {
        if (!FIni.ValueExists(Section, Key))
            return Default;
        int Value = 0;
        const QString Text = FIni.ReadString(Section, Key, QString());
        if (TryStrToInt(Text.trimmed(), Value))
            return Value;
        fail(Section, Key, Text);
        return Default;
    }

    int Count(const QString &Section, const QString &Key, int Limit)
    {
        const int Value = Integer(Section, Key, 0);
        if (Value < 0 || Value > Limit) {
            fail(Section, Key, QString::number(Value));
            return Value < 0 ? 0 : Limit;
        }
        return Value;
    }

    void fail(const QString &Section, const QString &Key, const QString &Text)
    {
        if (!FError.isEmpty())
            return;
        FError = Translate(QStringLiteral("Ungültiger Wert in %1, Abschnitt [%2], Schlüssel %3: \"%4\""),
                           QStringLiteral("General_InvalidValue"))
                     .arg(FSource, Section, Key, Text);
    }

    QString Error() const { return FError; }

private:
    const TIniFile &FIni;
    QString FSource;
    QString FError;
};

} // namespace

void TTrainingPlan::SaveToIni(TIniFile &Ini, TProgressSink *Progress) const
{
    // A plan without zones writes nothing at all, not even its schedule or days, so a file only
    // ever holds a plan with at least one zone.
    if (CountTB() == 0)
        return;
    Ini.WriteInteger(GeneralSection, QStringLiteral("CountTZ"), CountTB());
    for (int i = 0; i < CountTB(); ++i) {
        const TTrainingZone &Zone = *List[i];
        const QString Section = ZoneSection(i);
        Ini.WriteString(Section, QStringLiteral("Name"), Zone.Name);
        Ini.WriteString(Section, QStringLiteral("Description"), Zone.Langtext);
        Ini.WriteInteger(Section, QStringLiteral("Orientation"), Zone.Orientierung);
        Ini.WriteInteger(Section, QStringLiteral("Bezug"), Zone.Bezug);
        Ini.WriteFloat(Section, QStringLiteral("Min"), Zone.Min);
        Ini.WriteFloat(Section, QStringLiteral("Max"), Zone.Max);
        Ini.WriteInteger(Section, QStringLiteral("Color"), Zone.Farbe);
        Ini.WriteBool(Section, QStringLiteral("Rest value based"), Zone.BezugRuhe);
    }
    // The schedule keys follow the zones; the name falls back to the base name of the plan's file,
    // or of the ini file when the plan has none, so a template saved under another name still gets
    // a name.
    Ini.WriteInteger(Schedule, QStringLiteral("Grenze"), FBorder);
    Ini.WriteFloat(Schedule, QStringLiteral("Datum"), FDate);
    Ini.WriteString(Schedule, QStringLiteral("Comment"), FComment);
    const QString File = FFilename.isEmpty() ? Ini.FileName() : FFilename;
    Ini.WriteString(Schedule, QStringLiteral("Name"), FName.isEmpty() ? QFileInfo(File).completeBaseName() : FName);
    Ini.WriteInteger(Schedule, QStringLiteral("CountDays"), CountTE());

    const QString Text =
        Translate(QStringLiteral("Trainingsplan speichern"), QStringLiteral("General_Save Trainingplan"));
    if (Progress)
        Progress->SetCancelEnabled(false);
    // Progress reports the share of days written: with 4 days the calls pass 25, 50, 75 and 100;
    // Cancelled is passed but never read here.
    bool Cancelled = false; // the save of a plan cannot be cancelled
    for (int i = 0; i < CountTE(); ++i) {
        if (Progress)
            Progress->Progress(Text, Cancelled, 1, (i + 1) * 100.0 / CountTE());
        const TTrainingDay &Day = *TPList[i];
        const QString Section = DaySection(i);
        Ini.WriteString(Section, QStringLiteral("Inhalt"), Day.Inhalt);
        Ini.WriteInteger(Section, QStringLiteral("TZ"), Day.TB);
        // Dauer is the last key of each day; CutAt relies on the last day's Dauer being present to
        // tell a complete file from one cut short.
        Ini.WriteInteger(Section, QStringLiteral("Dauer"), Day.DauerSec);
    }
    if (Progress)
        Progress->SetCancelEnabled(true);
}

bool TTrainingPlan::Save(const QString &Fn, TProgressSink *Progress, QString *Error)
{
    if (!Fn.isEmpty())
        FFilename = Fn;
    // With no zones nothing is written, yet the plan counts as saved and unchanged; only a plan
    // with zones needs a file name.
    if (CountTB() == 0) {
        FChanged = false;
        return true;
    }
    if (FFilename.isEmpty()) {
        if (Error)
            *Error = Translate(QStringLiteral("Kein Dateiname für den Trainingsplan"),
                               QStringLiteral("General_NoPlanFileName"));
        return false;
    }
    // The name is fixed before SaveToIni, so the written Name and the remembered FName agree.
    if (FName.isEmpty())
        FName = QFileInfo(FFilename).completeBaseName();
    // Sections of an earlier, longer plan stay in the file; the counts decide what is read.
    TIniFile Ini(FFilename);
    SaveToIni(Ini, Progress);
    // FChanged stays set when writing the file fails, so the plan still counts as unsaved.
    if (!Ini.UpdateFile(Error))
        return false;
    FChanged = false;
    return true;
}

bool TTrainingPlan::LoadFromIni(const TIniFile &Ini, QString *Error)
{
    const QString File = FFilename.isEmpty() ? Ini.FileName() : FFilename;
    TPlanReader Reader(Ini, File);
    // Both lists are emptied first; the plan is rebuilt only from the file's counts, and sections
    // beyond those counts are ignored.
    ClearTB();
    ClearTP();

    // An unreadable or negative count gives 0 zones and one beyond MaxZones gives MaxZones; either
    // way the error is recorded and reading goes on.
    const int Zones = Reader.Count(GeneralSection, QStringLiteral("CountTZ"), MaxZones);
    for (int i = 0; i < Zones; ++i) {
        const QString Section = ZoneSection(i);
        TTrainingZone &Zone = *AddTB();
        // Missing keys take defaults (name "?", 90 to 100 percent, colour 255), while a present
        // but unreadable number takes the default and is reported through Reader.
        Zone.Name = Ini.ReadString(Section, QStringLiteral("Name"), QStringLiteral("?"));
        Zone.Langtext = Ini.ReadString(Section, QStringLiteral("Description"), QString());
        // Values outside the enumerations are kept; such a zone has no bounds.
        Zone.Orientierung = static_cast<TOrientierung>(
            std::clamp(Reader.Integer(Section, QStringLiteral("Orientation"), to_leist), 0, 255));
        Zone.Bezug = static_cast<TBezug>(std::clamp(Reader.Integer(Section, QStringLiteral("Bezug"), tb_IAS), 0, 255));
        Zone.Min = Reader.Float(Section, QStringLiteral("Min"), 90);
        Zone.Max = Reader.Float(Section, QStringLiteral("Max"), 100);
        Zone.Farbe = Reader.Integer(Section, QStringLiteral("Color"), 255);
        Zone.BezugRuhe = Ini.ReadBool(Section, QStringLiteral("Rest value based"), false);
    }

    // Any value other than tbb_End, including an unreadable one, gives tbb_Start.
    FBorder = Reader.Integer(Schedule, QStringLiteral("Grenze"), tbb_Start) == tbb_End ? tbb_End : tbb_Start;
    // Without a stored date the plan starts from today's day number.
    FDate = Reader.Float(Schedule, QStringLiteral("Datum"), NowAsDayNumber());
    FComment = Ini.ReadString(Schedule, QStringLiteral("Comment"), QString());
    FName = Ini.ReadString(Schedule, QStringLiteral("Name"), QFileInfo(File).completeBaseName());
    const int Days = Reader.Count(Schedule, QStringLiteral("CountDays"), MaxDays);
    for (int i = 0; i < Days; ++i) {
        const QString Section = DaySection(i);
        TTrainingDay &Day = *AddTE();
        Day.Inhalt = Ini.ReadString(Section, QStringLiteral("Inhalt"), QString());
        // A day without a zone key has zone -1, the value RemoveTraining uses for a day without
        // training.
        Day.TB = Reader.Integer(Section, QStringLiteral("TZ"), -1);
        Day.DauerSec = Reader.Integer(Section, QStringLiteral("Dauer"), 0);
    }
    // The plan counts as unchanged even when a value was bad: the plan is fully read with defaults
    // in place of the bad values, and false only reports the first one.
    FChanged = false;
    if (!Reader.Error().isEmpty()) {
        if (Error)
            *Error = Reader.Error();
        return false;
    }
    return true;
}

// Gives the first part a saved plan must have but lacks, as "[TZ3]", "[Training Schedule]
// CountDays" or "[Day9] Dauer", or an empty text when the plan is complete.
QString TTrainingPlan::CutAt(const TIniFile &Ini)
{
    // A count beyond any plan is a damaged value, named as such when the plan is read.
    const int zones = Ini.ReadInteger(GeneralSection, QStringLiteral("CountTZ"), 0);
    // A zone count of zero or less, or above MaxZones, is not judged here; Load and LoadFromIni
    // report such counts themselves.
    if (zones <= 0 || zones > MaxZones)
        return QString();
    for (int i = 0; i < zones; ++i)
        if (!Ini.SectionExists(ZoneSection(i)))
            return QLatin1Char('[') + ZoneSection(i) + QLatin1Char(']');
    const QString count = QStringLiteral("CountDays");
    if (!Ini.ValueExists(Schedule, count))
        return QLatin1Char('[') + Schedule + QLatin1String("] ") + count;
    // Clamped to MaxDays like LoadFromIni's count, so only the days that will be read are checked.
    const int days = std::clamp(Ini.ReadInteger(Schedule, count, 0), 0, MaxDays);
    for (int i = 0; i < days; ++i)
        if (!Ini.SectionExists(DaySection(i)))
            return QLatin1Char('[') + DaySection(i) + QLatin1Char(']');
    const QString last = QStringLiteral("Dauer");
    // Only the last day is checked key by key: Dauer is the last key SaveToIni writes, so a file
    // cut inside the final day lacks it.
    if (days > 0 && !Ini.ValueExists(DaySection(days - 1), last))
        return QLatin1Char('[') + DaySection(days - 1) + QLatin1String("] ") + last;
    return QString();
}

bool TTrainingPlan::Load(const QString &Fn, QString *Error)
{
    if (!Fn.isEmpty())
        FFilename = Fn;
    // Every refusal leaves an empty, unchanged plan rather than the previous one, while FFilename
    // keeps the name just asked for.
    auto refuse = [this, Error](const QString &Message) {
        ClearTB();
        ClearTP();
        FChanged = false;
        if (Error)
            *Error = Message;
        return false;
    };
    QByteArray bytes;
    QString refused;
    // The file is read with a size limit, so an oversized file is refused before its contents are
    // parsed.
    if (!ReadInputFile(FFilename, bytes, &refused, MaxPlanFileSize))
        return refuse(refused);
    // A plan cut off keeps only its first zones or days; taking it would lose the rest.
    const TIniLayout layout(bytes);
    // The raw bytes are checked before parsing: a last line cut inside a character, or one without
    // its line break, shows the file was cut off.
    if (layout.CutInCharacter() || !layout.EndsWithLineBreak())
        return refuse(CutLineMessage(FFilename));
    TIniFile Ini;
    Ini.LoadFromBytes(bytes);
    // Every saved plan names its zone count (a plan without zones is never written): a file
    // without it is damaged or another kind of file, not an empty plan.
    if (!Ini.ValueExists(GeneralSection, QStringLiteral("CountTZ")))
        return refuse(Translate(QStringLiteral("%1 ist keine Trainingsplan-Vorlage: der Eintrag [%2] CountTZ fehlt."),
                                QStringLiteral("General_NotAPlan"))
                          .arg(QDir::toNativeSeparators(FFilename), GeneralSection));
    // The checks run from the raw bytes to the parsed keys, so LoadFromIni only ever sees a file
    // whose sections are all present and can report only bad values.
    if (const QString missing = CutAt(Ini); !missing.isEmpty())
        return refuse(MissingPartMessage(FFilename, missing));
    return LoadFromIni(Ini, Error);
}

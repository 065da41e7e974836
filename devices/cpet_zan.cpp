// SPDX-License-Identifier: GPL-3.0-or-later
// ZAN export: ini-like sections. [person] holds the athlete, [parameter] one line
// "P=<id>,<scale>,<title>" per column, [Data] one line "B<n>=<flag>,<v1>,<v2>,…" per breath with
// each value an integer to be divided by its column's scale, [Start] the phase starts in seconds.
// The columns carry no units; those of the columns below are the cart's fixed ones. Breath
// frequency, ventilation and RER are not columns of the export and follow from the breath's
// volume and times and its gas values.
#include "devices/cpetcarts.h"

#include "devices/devicelines.h"
#include "devices/rawimport_text.h"
#include "frame/translate.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {
// One entry of the fixed unit table that unitOf searches by exact title.
struct TZanUnit
{
    const char *Title;
    const char *Unit;
};

// Units of the columns once divided by their scale.
const TZanUnit ZanUnits[] = {
    {"Last", "W"},         {"VO2", "l/min"},     {"VCO2", "l/min"},   {"HR", "1/min"},    {"RRsys", "mmHg"},
    {"RRdia", "mmHg"},     {"Laktat", "mmol/l"}, {"Geschw.", "km/h"}, {"Steig.", "%"},    {"Rpm", "1/min"},
    {"Energie", "kcal/d"}, {"KH", "kcal/d"},     {"Fett", "kcal/d"},  {"Prot", "kcal/d"},
};

// One "P=" line of [parameter]. Field is its position among the P lines, not the id the line
// carries. Match stays empty unless the title has a unit in ZanUnits.
struct TZanColumn
{
    int Field = -1; // index in a data row after its flag
    double Scale = 1;
    QString Title;
    TCpetColumnMatch Match;
};

// Person, Parameter and Data are line indexes of the section headers, and -1 means the header was
// not seen. A phase start of -1 means [Start] gave no time for that phase.
struct TZanLayout
{
    int Person = -1, Parameter = -1, Data = -1;
    std::vector<TZanColumn> Columns;
    int Time = -1, Vex = -1, Tin = -1, Tex = -1; // indexes into Columns
    double Phase[4] = {-1, -1, -1, -1};          // Rest, Warmup, Load, Recovery in seconds
};

// "[Data]" gives "data". Lines that are not bracketed, and the bare "[]", give an empty text, and
// the caller treats that as "no header".
QString sectionOf(const QString &Line)
{
    const QString t = Line.trimmed();
    return t.size() > 2 && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))
               ? t.mid(1, t.size() - 2).toLower()
               : QString();
}

// The comparison is case-sensitive. A title not in ZanUnits gets no unit, and so its column is
// never matched to a value column.
QString unitOf(const QString &Title)
{
    for (const TZanUnit &u : ZanUnits)
        if (Title == QLatin1String(u.Title))
            return QString::fromLatin1(u.Unit);
    return QString();
}

// Line -1 is passed when a whole section is absent, so the message names no line.
QString notZan(const QString &FileName, const TDeviceLines &Lines, int Line, const QString &Detail)
{
    return CpetLayoutText(FileName, cf_Zan, Line, Lines.value(Line), Detail);
}
} // namespace

QString ReadZanExport(const QByteArray &Bytes, const QString &FileName, TCpetSource &Source)
{
    Source.Format = cf_Zan;
    const TDeviceLines lines(Bytes);
    TZanLayout z;
    QString section;
    // The file is read in one pass. section holds the last header seen, so key=value lines before
    // the first header match no branch and are ignored.
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i);
        const QString s = sectionOf(line);
        if (!s.isEmpty()) {
            section = s;
            if (s == QLatin1String("person"))
                z.Person = i;
            else if (s == QLatin1String("parameter"))
                z.Parameter = i;
            else if (s == QLatin1String("data"))
                z.Data = i;
            continue;
        }
        // Lines without '=' or starting with it carry no key and are skipped.
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // Person keys are compared case-insensitively. Height and weight get their unit appended,
        // and only when a value is there.
        if (section == QLatin1String("person")) {
            const QString k = key.toLower();
            if (k == QLatin1String("name"))
                Source.Name = value;
            else if (k == QLatin1String("vorname"))
                Source.Vorname = value;
            else if (k == QLatin1String("geschlecht"))
                SetCpetPersonField(Source, pf_sex, value);
            else if (k == QLatin1String("geburtstag"))
                SetCpetPersonField(Source, pf_gebdat, value);
            else if (k == QLatin1String("groesse") && !value.isEmpty())
                SetCpetPersonField(Source, pf_height, value + QLatin1String(" cm"));
            else if (k == QLatin1String("gewicht") && !value.isEmpty())
                SetCpetPersonField(Source, pf_weight, value + QLatin1String(" kg"));
        } else if (section == QLatin1String("parameter") && key == QLatin1String("P")) {
            // For "P=12,10,VO2", parts is {"12","10","VO2"} and the scale is 10. The title is
            // everything after the second comma joined again, so a comma inside a title survives.
            // A missing, unreadable, zero or negative scale aborts the whole read.
            const QStringList parts = value.split(QLatin1Char(','));
            double scale = 0;
            if (parts.size() < 3 || !ReadCpetNumber(parts.at(1), scale) || !(scale > 0))
                return notZan(FileName, lines, i,
                              Translate(QStringLiteral("keine Spalte „P=Nummer,Skalierung,Titel“"),
                                        QStringLiteral("Cpet_ZanBadParameter")));
            TZanColumn c;
            c.Field = static_cast<int>(z.Columns.size());
            c.Scale = scale;
            c.Title = parts.mid(2).join(QLatin1Char(',')).trimmed();
            // These titles are case-sensitive. A repeated title leaves the index at its last
            // column.
            if (c.Title == QLatin1String("Zeit"))
                z.Time = c.Field;
            else if (c.Title == QLatin1String("Vex"))
                z.Vex = c.Field;
            else if (c.Title == QLatin1String("tin"))
                z.Tin = c.Field;
            else if (c.Title == QLatin1String("tex"))
                z.Tex = c.Field;
            // Only columns with a fixed unit are matched, so Zeit, Vex, tin and tex are never
            // mapped as value columns.
            const QString unit = unitOf(c.Title);
            if (!unit.isEmpty())
                c.Match = MatchCpetColumn(c.Title, unit);
            z.Columns.push_back(c);
        } else if (section == QLatin1String("start")) {
            // Phase keys are matched case-insensitively. Keys other than the four names are
            // ignored.
            const char *phases[] = {"Rest", "Warmup", "Load", "Recovery"};
            for (int p = 0; p < 4; ++p)
                if (key.compare(QLatin1String(phases[p]), Qt::CaseInsensitive) == 0)
                    ReadCpetNumber(value, z.Phase[p]);
        }
    }
    // The checks run in this order, so a file without [parameter] reports that section first, even
    // when it also lacks Zeit or [Data].
    if (z.Parameter < 0)
        return notZan(
            FileName, lines, -1,
            Translate(QStringLiteral("Der Abschnitt [parameter] fehlt."), QStringLiteral("Cpet_ZanNoParameter")));
    if (z.Time < 0)
        return notZan(
            FileName, lines, z.Parameter,
            Translate(QStringLiteral("Der Abschnitt nennt keine Spalte „Zeit“."), QStringLiteral("Cpet_ZanNoTime")));
    if (z.Data < 0)
        return notZan(FileName, lines, -1,
                      Translate(QStringLiteral("Der Abschnitt [Data] fehlt."), QStringLiteral("Cpet_ZanNoData")));

    // Only plain value matches are taken. The first column for a target wins, and a target already
    // marked present in Source is skipped, so it is never filled twice.
    std::vector<const TZanColumn *> mapped;
    for (const TZanColumn &c : z.Columns)
        if (c.Match.Kind == ck_value && !Source.Present.test(c.Match.Column)) {
            Source.Present.set(c.Match.Column);
            mapped.push_back(&c);
        }
    // Breath volume, breath frequency and ventilation are derived only when all three breath
    // columns exist.
    const bool breaths = z.Vex >= 0 && z.Tin >= 0 && z.Tex >= 0;
    if (breaths)
        Source.Present.set(cc_vtex).set(cc_bf).set(cc_ve);
    // RER is derived only when both gas flows are mapped and no column already supplies it.
    const bool rer = Source.Present.test(cc_vo2) && Source.Present.test(cc_vco2) && !Source.Present.test(cc_rer);
    if (rer)
        Source.Present.set(cc_rer);

    // The cart writes its phase times after the breaths: a file that ends inside [Data] was cut
    // off, and a last row with fewer values than the first, or without its line break, inside it.
    int end = lines.size();
    // cut stays true unless some header follows [Data], that is, unless the file goes on past the
    // breaths.
    bool cut = true;
    for (int i = z.Data + 1; i < lines.size() && cut; ++i)
        if (!sectionOf(lines.at(i)).isEmpty()) {
            end = i;
            cut = false;
        }
    int firstFields = -1;
    // The field count includes the row's flag. "B1=0,5,7,9" gives 4.
    for (int i = z.Data + 1; i < end && firstFields < 0; ++i)
        if (lines.at(i).startsWith(QLatin1Char('B')))
            firstFields = int(lines.at(i).count(QLatin1Char(','))) + 1;
    // This check runs only when the file ends inside [Data] and at least one line follows the
    // header. If the first row has 4 fields and the last reads "B9=0,5", that last row gets 2, so
    // it is warned about and left out.
    if (cut && end - 1 > z.Data) {
        const QString last = lines.at(end - 1);
        const int fields = int(last.count(QLatin1Char(','))) + 1;
        if (!DeviceTextEndsWithLineBreak(Bytes) || fields < firstFields) {
            Source.Warnings << CpetCutRowText(FileName, end - 1, fields, std::max(firstFields, fields));
            --end;
        }
    }
    // Zeit is known to exist from the check above, so this index is in range.
    const TZanColumn &timeColumn = z.Columns[z.Time];
    for (int i = z.Data + 1; i < end; ++i) {
        const QString line = lines.at(i);
        // Breath rows are "B<n>=…"; the cart sometimes puts other rows between them.
        if (line.size() < 3 || line.at(0) != QLatin1Char('B') || !line.at(1).isDigit())
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        // Field 0 is the row's flag. Column values start at field 1.
        const QList<QStringView> fields = QStringView(line).mid(eq + 1).split(QLatin1Char(','));
        // A missing, unreadable or NaN value turns into a cell error that ends the whole read. A
        // readable one is divided by the column's scale: with scale 100, "12345" becomes 123.45.
        auto value = [&](const TZanColumn &c, double &Out) -> QString {
            const int f = c.Field + 1; // after the row's flag
            const QStringView text = f < fields.size() ? fields.at(f) : QStringView();
            if (f >= fields.size() || !ReadCpetNumber(text, Out) || std::isnan(Out))
                return CpetCellText(FileName, i, c.Title, text.toString());
            Out /= c.Scale;
            return QString();
        };
        TCpetSourceRow row;
        row.Line = i;
        // row.Seconds comes from the Zeit column after scaling, so it is in the same seconds as
        // the [Start] phase times.
        QString error = value(timeColumn, row.Seconds);
        if (!error.isEmpty())
            return error;
        for (const TZanColumn *c : mapped) {
            double v = 0;
            if (!(error = value(*c, v)).isEmpty())
                return error;
            // The value goes into the table's unit: VO2 "250" with scale 100 is 2.5 l/min, and
            // factor 1000 makes it 2500 ml/min.
            row.Values[c->Match.Column] = v * c->Match.Factor;
        }
        if (breaths) {
            double vex = 0, tin = 0, tex = 0;
            if (!(error = value(z.Columns[z.Vex], vex)).isEmpty() ||
                !(error = value(z.Columns[z.Tin], tin)).isEmpty() || !(error = value(z.Columns[z.Tex], tex)).isEmpty())
                return error;
            row.Values[cc_vtex] = vex;
            // Inspiration 1.2 s plus expiration 1.8 s is a 3 s breath, which gives 20 breaths per
            // minute. With Vex 1.5 that makes ventilation 30. A breath of zero length gives 0 for
            // both.
            const double breathSeconds = tin + tex;
            row.Values[cc_bf] = breathSeconds > 0 ? 60.0 / breathSeconds : 0;
            row.Values[cc_ve] = vex * row.Values[cc_bf];
        }
        if (rer) {
            const double vo2 = row.Values[cc_vo2];
            // The quotient uses the already converted gas values. A row with no VO2 gets RER 0
            // instead of a division by zero.
            row.Values[cc_rer] = vo2 > 0 ? row.Values[cc_vco2] / vo2 : 0;
        }
        // The search runs from Recovery back to Rest, so the latest phase that has started wins.
        // With Load at 300 s and Recovery at 900 s, a row at 600 s is ph_main. Rows before every
        // known start keep their default phase.
        for (int p = 3; p >= 0; --p)
            if (z.Phase[p] >= 0 && row.Seconds >= z.Phase[p]) {
                const TCpetPhase phases[] = {ph_reference, ph_preLoad, ph_main, ph_recovery};
                row.Phase = phases[p];
                break;
            }
        Source.Rows.push_back(row);
    }
    // Values the cart stores after the last breath are no breaths.
    size_t last = 0;
    // last ends at the last row that reaches the running maximum time, and only the rows after it
    // are dropped. Times 10, 20, 30, 5, 6 keep three rows. Times 10, 20, 5, 25 keep all four.
    for (size_t r = 1; r < Source.Rows.size(); ++r)
        if (Source.Rows[r].Seconds >= Source.Rows[last].Seconds)
            last = r;
    if (!Source.Rows.empty())
        Source.Rows.resize(last + 1);
    if (cut && !Source.Rows.empty()) {
        // The time is clamped before rounding so that the cast to int cannot overflow. The message
        // gives the number of rows kept and the time of the last one as minutes and seconds.
        const int seconds = int(std::lround(std::clamp(Source.Rows.back().Seconds, 0.0, 1e9)));
        Source.Warnings << Translate(QStringLiteral("%1 ist unvollständig: die Datei endet in den Atemzügen nach %2 "
                                                    "Atemzügen (%3:%4 min); was danach kam, fehlt, auch die "
                                                    "Phasenzeiten [Start]."),
                                     QStringLiteral("Cpet_ZanCut"))
                               .arg(FileName.isEmpty()
                                        ? Translate(QStringLiteral("Die Datei"), QStringLiteral("Cpet_TheFile"))
                                        : QFileInfo(FileName).fileName())
                               .arg(Source.Rows.size())
                               .arg(seconds / 60)
                               .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    }
    // Reaching the end means the export was read. Any warnings are in Source.Warnings, not in the
    // return value.
    return QString();
}

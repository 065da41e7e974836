// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/cpetsource.h"

#include "devices/rawimport_text.h"
#include "frame/filemessages.h"
#include "frame/translate.h"

#include <QDate>
#include <QFileInfo>

#include <charconv>
#include <cmath>

namespace {
// Lower case without blanks, dashes and underscores: "Warm Up" → "warmup".
QString squeezed(const QString &Text)
{
    // Example: "Warm-Up" and "WARM_UP" both become "warmup".
    QString s;
    s.reserve(Text.size());
    for (QChar c : Text)
        if (!c.isSpace() && c != QLatin1Char('-') && c != QLatin1Char('_'))
            s += c.toLower();
    return s;
}

// Exact comparison only. Callers pass squeezed or lower-cased text, so the word lists are written
// in lower case.
bool oneOf(const QString &Text, std::initializer_list<const char *> Words)
{
    for (const char *w : Words)
        if (Text == QString::fromUtf8(w))
            return true;
    return false;
}

// The number at the start of "178 cm", "74,8kg", "1.78 m", and the unit after it.
bool numberWithUnit(const QString &Text, double &Value, QString &Unit)
{
    // Takes the leading run of digits, points and commas. A leading sign or other text gives
    // false, and "1.2.3" fails inside ReadCpetNumber.
    const QString t = Text.trimmed();
    int end = 0;
    while (end < t.size() && (t.at(end).isDigit() || t.at(end) == QLatin1Char('.') || t.at(end) == QLatin1Char(',')))
        ++end;
    // The isnan test rejects None, which ReadCpetNumber would give for a run of only dashes.
    if (end == 0 || !ReadCpetNumber(QStringView(t).left(end), Value) || std::isnan(Value))
        return false;
    Unit = t.mid(end).trimmed().toLower();
    return true;
}

// Dates as carts write them: "13.01.1987", "1987-01-13", "13/01/1987", or eight digits day
// month year ("13011987"); a time after the date is dropped. Written back as "dd.MM.yyyy".
QString dateText(const QString &Text)
{
    QString t = Text.trimmed();
    const int blank = t.indexOf(QLatin1Char(' '));
    // Anything after the first blank is dropped: "13.01.1987 08:15" gives "13.01.1987".
    if (blank > 0)
        t.truncate(blank);
    // Eight characters that read as a positive number are taken as ddMMyyyy: "13011987" becomes
    // 13.01.1987.
    if (t.size() == 8 && t.toLongLong() > 0) {
        const QDate d(t.mid(4, 4).toInt(), t.mid(2, 2).toInt(), t.left(2).toInt());
        if (d.isValid())
            return d.toString(QStringLiteral("dd.MM.yyyy"));
    }
    double day = 0;
    // Other forms go through DateTextToDayNumber. Text matching no form comes back trimmed and cut
    // at its first blank.
    if (DateTextToDayNumber(t, day))
        return DateOfDayNumber(day).toString(QStringLiteral("dd.MM.yyyy"));
    return t;
}
} // namespace

// The text is squeezed first, so "Warm Up" and "WARMUP" match "warmup". Empty or unknown texts
// give ph_none.
TCpetPhase CpetPhaseOf(const QString &Text)
{
    const QString t = squeezed(Text);
    if (t.isEmpty())
        return ph_none;
    if (oneOf(t, {"ruhe", "rest", "referenz", "reference", "baseline", "vila", "hvile"}))
        return ph_reference;
    if (oneOf(t, {"erwärmung", "warmup", "aufwärmen", "unbelastetestreten", "unloaded", "unloadedpedalling",
                  "uppvärmning", "oppvarming", "opvarmning"}))
        return ph_preLoad;
    if (oneOf(t, {"belastung", "test", "exercise", "load", "work", "arbete", "belastning"}))
        return ph_main;
    if (oneOf(t, {"erholung", "recovery", "cooldown", "återhämtning", "restitution", "restitusjon"}))
        return ph_recovery;
    return ph_none;
}

// Squeezing makes "VT 1" match "vt1", giving cm_ae.
TCpetMarker CpetMarkerOf(const QString &Text)
{
    const QString t = squeezed(Text);
    if (t == QLatin1String("ae") || t == QLatin1String("vt1"))
        return cm_ae;
    if (t == QLatin1String("at") || t == QLatin1String("vt2"))
        return cm_at;
    if (t == QLatin1String("rcp"))
        return cm_rcp;
    return cm_none;
}

QString CpetLayoutText(const QString &FileName, TCpetFormat Format, int Line, const QString &LineText,
                       const QString &Detail)
{
    const QString file = FileName.isEmpty() ? Translate(QStringLiteral("Die Datei"), QStringLiteral("Cpet_TheFile"))
                                            : QFileInfo(FileName).fileName();
    if (Line < 0)
        return Translate(QStringLiteral("%1 ist kein %2: %3"), QStringLiteral("Cpet_NotThisExport"))
            .arg(file, CpetFormatName(Format), Detail);
    return Translate(QStringLiteral("%1 ist kein %2: Zeile %3 „%4“ passt nicht: %5"),
                     QStringLiteral("Cpet_NotThisExportLine"))
        .arg(file, CpetFormatName(Format))
        .arg(Line + 1)
        .arg(QuotedText(LineText), Detail);
}

namespace {
} // namespace

// Line is shown 1-based; the column title and the quoted cell text fill the message.
QString CpetCellText(const QString &FileName, int Line, const QString &Column, const QString &Text)
{
    return WithFileName(FileName, Translate(QStringLiteral("Zeile %1, Spalte „%2“: „%3“ ist keine Zahl."),
                                            QStringLiteral("Cpet_CellNotANumber"))
                                      .arg(Line + 1)
                                      .arg(Column, QuotedText(Text)));
}

QString CpetTimeCellText(const QString &FileName, int Line, const QString &Column, const QString &Text)
{
    return WithFileName(FileName, Translate(QStringLiteral("Zeile %1, Spalte „%2“: „%3“ ist keine Zeitangabe."),
                                            QStringLiteral("Cpet_CellNotATime"))
                                      .arg(Line + 1)
                                      .arg(Column, QuotedText(Text)));
}

// Uses the same file naming as CpetLayoutText.
QString CpetNoRowsText(const QString &FileName, TCpetFormat Format)
{
    const QString file = FileName.isEmpty() ? Translate(QStringLiteral("Die Datei"), QStringLiteral("Cpet_TheFile"))
                                            : QFileInfo(FileName).fileName();
    return Translate(QStringLiteral("%1 ist ein %2, enthält aber keine Messwertzeilen."), QStringLiteral("Cpet_NoRows"))
        .arg(file, CpetFormatName(Format));
}

// Fields and Expected show how much of the cut-off row was present.
QString CpetCutRowText(const QString &FileName, int Line, int Fields, int Expected)
{
    const QString file = FileName.isEmpty() ? Translate(QStringLiteral("Die Datei"), QStringLiteral("Cpet_TheFile"))
                                            : QFileInfo(FileName).fileName();
    return Translate(QStringLiteral("%1 ist unvollständig: die Datei endet mitten in Zeile %2 (%3 von %4 Werten). "
                                    "Diese Zeile wurde nicht übernommen; was in der Aufzeichnung danach kam, fehlt."),
                     QStringLiteral("Cpet_CutRow"))
        .arg(file)
        .arg(Line + 1)
        .arg(Fields)
        .arg(Expected);
}

// Copies the text into an ASCII buffer, skipping blanks ("1 536" becomes "1536") and turning a
// comma into a point. A second separator fails, so "1,536.5" is refused.
bool ReadCpetNumber(QStringView Text, double &Value)
{
    char buffer[64];
    int n = 0;
    bool point = false;
    for (QChar c : Text) {
        if (c.isSpace())
            continue;
        // Non-ASCII characters become '?', which from_chars cannot read, so they fail.
        char ch = c.unicode() < 128 ? static_cast<char>(c.unicode()) : '?';
        if (ch == ',' || ch == '.') {
            if (point)
                return false;
            point = true;
            ch = '.';
        }
        // More than 64 non-blank characters give false.
        if (n >= static_cast<int>(sizeof buffer))
            return false;
        buffer[n++] = ch;
    }
    if (n == 0) {
        Value = TCpetSourceRow::None;
        return true;
    }
    // Text made only of dashes ("-", "---") means no value and reads as None.
    bool dashes = true;
    for (int i = 0; i < n; ++i)
        dashes = dashes && buffer[i] == '-';
    if (dashes) {
        Value = TCpetSourceRow::None;
        return true;
    }
    // A leading '+' is skipped by hand, since from_chars does not accept it.
    const char *first = buffer[0] == '+' ? buffer + 1 : buffer;
    const auto result = std::from_chars(first, buffer + n, Value);
    // The whole buffer must be used and the value finite. "nan" and "inf" fail, while "1e3" gives
    // 1000.
    return result.ec == std::errc() && result.ptr == buffer + n && std::isfinite(Value);
}

bool ReadCpetClock(QStringView Text, double &Seconds)
{
    const QStringView t = Text.trimmed();
    const int first = t.indexOf(QLatin1Char(':'));
    // A missing colon, or one at the start, is not a time.
    if (first <= 0)
        return false;
    const int second = t.indexOf(QLatin1Char(':'), first + 1);
    // Reads 1 to 6 ASCII digits with no sign.
    auto whole = [](QStringView Part, int &Value) {
        if (Part.isEmpty() || Part.size() > 6)
            return false;
        Value = 0;
        for (QChar c : Part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            Value = Value * 10 + (c.unicode() - '0');
        }
        return true;
    };
    int h = 0, m = 0;
    QStringView secondsPart;
    // With one colon, the first part is minutes with no upper bound ("75:30" is 4530 s). With two
    // colons, the minutes must be at most 59.
    if (second < 0) {
        if (!whole(t.left(first), m))
            return false;
        secondsPart = t.mid(first + 1);
    } else {
        if (!whole(t.left(first), h) || !whole(t.mid(first + 1, second - first - 1), m) || m > 59)
            return false;
        secondsPart = t.mid(second + 1);
    }
    // Whichever separator is present wins. If both are present, the later one is taken and the
    // part before it then fails.
    const int dot = std::max(secondsPart.indexOf(QLatin1Char('.')), secondsPart.indexOf(QLatin1Char(',')));
    int s = 0;
    if (!whole(dot < 0 ? secondsPart : secondsPart.left(dot), s) || s > 59)
        return false;
    double fraction = 0;
    if (dot >= 0) {
        const QStringView digits = secondsPart.mid(dot + 1);
        int value = 0;
        // A separator with no digits after it ("0:56.") adds no fraction. Example: "1:02:03,5"
        // gives 3600 + 120 + 3 + 0.5 = 3723.5.
        if (!digits.isEmpty()) {
            if (digits.size() > 6 || !whole(digits, value))
                return false;
            fraction = value / std::pow(10.0, digits.size());
        }
    }
    Seconds = h * 3600.0 + m * 60.0 + s + fraction;
    return true;
}

TCpetPersonField CpetPersonFieldOf(const QString &Label)
{
    // Example: "Gewicht (kg):" loses its ':' and its bracket and becomes "gewicht", giving
    // pf_weight. A bracket at the very start is kept.
    QString l = Label.trimmed();
    if (l.endsWith(QLatin1Char(':')))
        l.chop(1);
    const int bracket = l.indexOf(QLatin1Char('('));
    if (bracket > 0)
        l.truncate(bracket);
    l = l.trimmed().toLower();
    if (oneOf(l, {"nachname", "name", "last name", "lastname", "surname", "family name", "efternamn", "etternavn",
                  "efternavn"}))
        return pf_name;
    if (oneOf(l, {"vorname", "first name", "firstname", "given name", "förnamn", "fornavn"}))
        return pf_vorname;
    if (oneOf(l, {"geburtsdatum", "geburtstag", "date of birth", "birth date", "birthdate", "dob", "d.o.b.",
                  "födelsedatum", "fødselsdato"}))
        return pf_gebdat;
    if (oneOf(l, {"geschlecht", "sex", "gender", "kön", "kjønn", "køn"}))
        return pf_sex;
    if (oneOf(l, {"größe", "groesse", "körpergröße", "height", "längd", "høyde", "højde"}))
        return pf_height;
    if (oneOf(l, {"gewicht", "körpergewicht", "weight", "body mass", "vikt", "vekt", "vægt"}))
        return pf_weight;
    if (oneOf(l, {"test-datum", "testdatum", "test date", "testdato", "startzeit", "start time", "datum", "date"}))
        return pf_date;
    if (oneOf(l, {"ergometer", "ergometertyp"}))
        return pf_ergometer;
    return pf_none;
}

void SetCpetPersonField(TCpetSource &Source, TCpetPersonField Field, const QString &Value)
{
    const QString v = Value.trimmed();
    // A blank value leaves the field as it was; otherwise later calls overwrite earlier ones.
    if (v.isEmpty())
        return;
    double number = 0;
    QString unit;
    switch (Field) {
    case pf_name:
        Source.Name = v;
        break;
    case pf_vorname:
        Source.Vorname = v;
        break;
    case pf_gebdat:
        Source.GebDat = dateText(v);
        break;
    case pf_date:
        Source.Datum = dateText(v);
        break;
    case pf_ergometer:
        Source.Ergometer = v;
        // Treadmill is only ever turned on here, never back off.
        Source.Treadmill = Source.Treadmill || v.contains(QLatin1String("Lauf"), Qt::CaseInsensitive) ||
                           v.contains(QLatin1String("Tread"), Qt::CaseInsensitive);
        break;
    case pf_sex: {
        const QString s = v.toLower();
        // Any other text sets both Maennlich and SexKnown to false, replacing an earlier result.
        Source.Maennlich = s == QLatin1String("m") || s.startsWith(QStringLiteral("männ")) ||
                           s.startsWith(QLatin1String("maenn")) || s == QLatin1String("male") ||
                           s == QLatin1String("man") || s == QLatin1String("mann") || s == QLatin1String("mand");
        Source.SexKnown = Source.Maennlich || s == QLatin1String("w") || s == QLatin1String("f") ||
                          s.startsWith(QLatin1String("weib")) || s == QLatin1String("female") ||
                          s == QLatin1String("woman") || s == QLatin1String("frau") || s == QLatin1String("kvinde") ||
                          s == QLatin1String("kvinna") || s == QLatin1String("kvinne") || s == QLatin1String("k");
        break;
    }
    case pf_height:
        // "1.78 m" gives 178 cm and "70 in" gives 177.8 cm. A bare number counts as cm; any other
        // unit leaves Groesse unchanged.
        if (numberWithUnit(v, number, unit)) {
            if (unit == QLatin1String("m"))
                number *= 100;
            else if (unit == QLatin1String("in") || unit == QLatin1String("inch"))
                number *= 2.54;
            else if (!unit.isEmpty() && unit != QLatin1String("cm"))
                break;
            Source.Groesse = number;
        }
        break;
    case pf_weight:
        // "165 lb" gives about 74.84 kg. A bare number counts as kg; any other unit leaves Gewicht
        // unchanged.
        if (numberWithUnit(v, number, unit)) {
            if (unit == QLatin1String("lb") || unit == QLatin1String("lbs"))
                number *= 0.45359237;
            else if (!unit.isEmpty() && unit != QLatin1String("kg"))
                break;
            Source.Gewicht = number;
        }
        break;
    case pf_none:
        break;
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/personfields.h"

#include "frame/displayformats.h"
#include "frame/numbers.h"
#include "frame/translate.h"
#include "model/test.h"
#include "model/testheader.h"
#include "model/unitcaptions.h"

#include <QDate>
#include <cmath>

namespace {

// Outside quotes a line ends at this delimiter or at any character up to blank.
constexpr QChar kDelimiter = QLatin1Char('_');
constexpr QChar kQuote = QLatin1Char('|');
// A line that holds one of these characters must be quoted, or SplitDelimited would split it or
// drop its blanks. An empty line needs no quotes: ["a","","b"] joins to "a__b" and splits back the
// same.
bool needsQuotes(const QString &Line)
{
    for (const QChar c : Line)
        if (c.unicode() <= ' ' || c == kDelimiter || c == kQuote)
            return true;
    return false;
}

// Reads Value from Text in Unit and stores it in StoreUnit; an unreadable text keeps Value.
void readNumber(const QString &Text, double &Value, TMeasUnit Unit, TMeasUnit StoreUnit)
{
    // NoNumber marks unreadable text, which leaves Value as it was.
    const double v = ParseNumber(Text);
    if (v != NoNumber)
        Value = ConvertUnit(Unit, StoreUnit, v);
}

} // namespace

QString JoinDelimited(const QStringList &Lines)
{
    // A single empty line would join to "", which SplitDelimited reads as no lines, so it is
    // written as an empty quoted item "||" instead. An empty list still gives "".
    if (Lines.size() == 1 && Lines.first().isEmpty())
        return QString(kQuote) + kQuote;
    QStringList parts;
    parts.reserve(Lines.size());
    for (const QString &line : Lines) {
        if (needsQuotes(line)) {
            QString quoted = line;
            quoted.replace(kQuote, QString(kQuote) + kQuote);
            // Example: ["a b","c|d"] joins to "|a b|_|c||d|".
            parts << kQuote + quoted + kQuote;
        } else {
            parts << line;
        }
    }
    return parts.join(kDelimiter);
}

QStringList SplitDelimited(const QString &Text)
{
    QStringList lines;
    int p = 0;
    const int n = Text.size();
    auto skipBlanks = [&] {
        // NUL is not skipped, so it stays in an unquoted item.
        while (p < n && Text.at(p).unicode() > 0 && Text.at(p).unicode() <= ' ')
            ++p;
    };
    skipBlanks();
    while (p < n) {
        QString item;
        if (Text.at(p) == kQuote) {
            ++p;
            while (p < n) {
                if (Text.at(p) == kQuote) {
                    // A doubled quote inside quotes stands for one quote; a single one closes the
                    // item. A quote that is never closed takes the rest of the text.
                    if (p + 1 < n && Text.at(p + 1) == kQuote) {
                        item += kQuote;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += Text.at(p++);
            }
        } else {
            const int start = p;
            // Unquoted text also ends at a blank, so "a b" reads as the two lines "a" and "b".
            while (p < n && Text.at(p).unicode() > ' ' && Text.at(p) != kDelimiter)
                ++p;
            item = Text.mid(start, p - start);
        }
        lines << item;
        skipBlanks();
        if (p < n && Text.at(p) == kDelimiter) {
            // A delimiter at the very end still ends a line: "a_" gives ["a",""].
            if (p + 1 == n)
                lines << QString();
            ++p;
            skipBlanks();
        }
    }
    return lines;
}

TPersonTexts PersonTextsFromHeader(const T_TestHeader &Header, TMeasUnit WeightUnit, TMeasUnit HeightUnit)
{
    TPersonTexts t;
    t.Sportler = Header.Sportler;
    t.Anschrift2 = Header.Anschrift2;
    t.Anschrift3 = Header.Anschrift3;
    t.Tel = Header.Tel;
    t.email = Header.email;
    t.Bemerkung = SplitDelimited(Header.Bemerkung);
    t.GebDat = Header.GebDat;
    t.Testdatum = Header.Testdatum;
    // Header holds kg and cm; the text is converted to the display unit and formatted as that unit
    // is shown.
    t.Gewicht = FormatFloat(UnitFormat(WeightUnit), ConvertUnit(mgu_kg, WeightUnit, Header.Gewicht));
    t.Groesse = FormatFloat(UnitFormat(HeightUnit), ConvertUnit(mgu_cm, HeightUnit, Header.Groesse));
    t.FAT = FloatToStr(Header.FAT);
    t.Maennlich = Header.Maennlich;
    t.BemAnamnese = SplitDelimited(Header.BemAnamnese);
    t.Sportart = Header.Sportart;
    t.TrainStart = Header.TrainStart;
    t.Intens = Header.Intens;
    t.BemTrainAnamnese = SplitDelimited(Header.BemTrainAnamnese);
    return t;
}

bool ApplyPersonTexts(const TPersonTexts &Texts, T_TestHeader &Header, TMeasUnit WeightUnit, TMeasUnit HeightUnit)
{
    // A field still showing what the header holds keeps the stored value: numbers are shown
    // rounded and in display units, remarks in one of several stored forms.
    const TPersonTexts shown = PersonTextsFromHeader(Header, WeightUnit, HeightUnit);
    // The copy lets the result compare every field with its state before any write.
    const T_TestHeader before = Header;
    Header.Sportler = Texts.Sportler;
    Header.Anschrift2 = Texts.Anschrift2;
    Header.Anschrift3 = Texts.Anschrift3;
    Header.Tel = Texts.Tel;
    Header.email = Texts.email;
    if (Texts.Bemerkung != shown.Bemerkung)
        Header.Bemerkung = JoinDelimited(Texts.Bemerkung);
    const double today = NowAsDayNumber();
    // A refused date leaves the stored one silently; the caller can show the refusal text itself.
    if (BirthDateRefusal(Texts.GebDat, today).isEmpty())
        Header.GebDat = Texts.GebDat;
    if (TestDateRefusal(Texts.Testdatum, today).isEmpty())
        Header.Testdatum = Texts.Testdatum;
    if (Texts.Gewicht != shown.Gewicht)
        readNumber(Texts.Gewicht, Header.Gewicht, WeightUnit, mgu_kg);
    if (Texts.Groesse != shown.Groesse)
        readNumber(Texts.Groesse, Header.Groesse, HeightUnit, mgu_cm);
    if (Texts.FAT != shown.FAT)
        readNumber(Texts.FAT, Header.FAT, mgu_none, mgu_none);
    Header.Maennlich = Texts.Maennlich;
    if (Texts.BemAnamnese != shown.BemAnamnese)
        Header.BemAnamnese = JoinDelimited(Texts.BemAnamnese);
    Header.Sportart = Texts.Sportart;
    Header.TrainStart = Texts.TrainStart;
    Header.Intens = Texts.Intens;
    if (Texts.BemTrainAnamnese != shown.BemTrainAnamnese)
        Header.BemTrainAnamnese = JoinDelimited(Texts.BemTrainAnamnese);
    return Header != before;
}

// Works on a copy of the header and sets it back even when nothing changed.
bool ApplyPersonTexts(const TPersonTexts &Texts, TTest &Test, TMeasUnit WeightUnit, TMeasUnit HeightUnit)
{
    T_TestHeader header = Test.Header();
    const bool changed = ApplyPersonTexts(Texts, header, WeightUnit, HeightUnit);
    Test.SetHeader(header);
    return changed;
}

namespace {

QDate dateOfDay(double Day)
{
    // Day numbers count from 1899-12-30, and floor drops the time of day: day 1 is 1899-12-31, day
    // -0.5 is 1899-12-29.
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(Day)));
}

QString refusedDate(const QString &Reason, double Day)
{
    // As the date field shows it.
    return Reason.arg(dateOfDay(Day).toString(DisplayDatePattern())) + QLatin1Char(' ') +
           Translate(QStringLiteral("Das Datum wurde nicht übernommen."), QStringLiteral("Person_DateNotTaken"));
}

} // namespace

// Days are compared as dates, so any time on today is accepted.
QString BirthDateRefusal(double Day, double Today)
{
    const QDate date = dateOfDay(Day);
    const QDate today = dateOfDay(Today);
    if (date > today)
        return refusedDate(Translate(QStringLiteral("Das Geburtsdatum %1 liegt in der Zukunft."),
                                     QStringLiteral("Person_BirthDateFuture")),
                           Day);
    // Strictly less, so a birth date exactly 110 years before today is taken.
    if (date < today.addYears(-110))
        return refusedDate(Translate(QStringLiteral("Das Geburtsdatum %1 liegt mehr als 110 Jahre zurück."),
                                     QStringLiteral("Person_BirthDateTooOld")),
                           Day);
    return QString();
}

QString TestDateRefusal(double Day, double Today)
{
    // A test date exactly one year ahead is still taken; the next day is refused.
    if (dateOfDay(Day) > dateOfDay(Today).addYears(1))
        return refusedDate(Translate(QStringLiteral("Das Testdatum %1 liegt mehr als ein Jahr in der Zukunft."),
                                     QStringLiteral("Person_TestDateFuture")),
                           Day);
    return QString();
}

QString BMIText(const T_TestHeader &Header)
{
    if (Header.Groesse <= 0)
        return QString();
    // Weight in kg over height in cm squared, times 10000, is kg/m²: 70 kg at 175 cm gives 70 /
    // 30625 × 10000 = 22.857, shown as "22.9".
    return FloatToStrFixed(Header.Gewicht / (Header.Groesse * Header.Groesse) * 10000.0, 1);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The older line-based heart-rate files of the PA7000 family: every field has its fixed line,
// the samples one per line, steps in fixed 13-character columns.
#include "devices/pa7000.h"
#include "devices/pa7000_reader.h"
#include "devices/rawimport_text.h"
#include "frame/numbers.h"

#include <cmath>

namespace {
double dateAt(const TPA7000Reader &R, int Index)
{
    double day = 0;
    if (!DateTextToDayNumber(R.line(Index), day))
        R.error(Index, NotADateText(Index, R.line(Index)));
    return day;
}

double timeAt(const TPA7000Reader &R, int Index)
{
    double fraction = 0;
    if (!TimeTextToDayFraction(R.line(Index), fraction))
        R.error(Index, NotATimeText(Index, R.line(Index)));
    return fraction;
}

// First line of the sample block of the formats that have one.
int sampleStart(T_PA7000ImportType Kind)
{
    switch (Kind) {
    case it_70A3:
        return 40;
    case it_70D3Polar:
        return 53;
    default:
        return 46;
    }
}
} // namespace

void TPA7000Reader::readTransfer7001()
{
    T_PA7000Header &h = header();
    // Only the first two space-separated words are used, as first name and surname.
    const QStringList words = line(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    h.Vorname = words.value(0);
    h.Name = words.value(1);
    h.Testart = line(2);
    // Date and time are optional: a blank line keeps the previous value.
    if (!line(3).trimmed().isEmpty())
        h.Testdatum = dateAt(*this, 3);
    if (!line(4).trimmed().isEmpty())
        h.Startzeit = timeAt(*this, 4);
    h.Abtastrate = toInt(5, line(5));
    h.Sollstufen = 0;
    h.Groesse = 0;
    h.Gewicht = 0;
    h.TestTyp = ttunknown;
    h.TrainingStundenWoche = QStringLiteral("0");
    // Samples up to the end mark 254; the free-text block follows it.
    for (int i = 6; i <= Lines.size() - 2; ++i) {
        const int hf = toInt(i, Lines.at(i));
        if (hf == 254)
            break;
        const int n = File.CountHFValues();
        File.SetCountHFValues(n + 1);
        File.HFList[n] = hf;
        progress(i);
    }
    dropImplausibleHeartRates();
    h.LastHFPosition = 0;
}

void TPA7000Reader::readOldFormat()
{
    T_PA7000Header &h = header();
    const QString &names = line(1);
    // The name splits at the first blank, and a trailing comma is cut from the first part. A line
    // without a blank becomes the first name alone.
    const int blank = names.indexOf(QLatin1Char(' '));
    h.Vorname = blank >= 0 ? names.left(blank) : names;
    if (h.Vorname.endsWith(QLatin1Char(',')))
        h.Vorname.chop(1);
    h.Name = blank >= 0 ? names.mid(blank + 1) : QString();
    h.Testart = line(2);
    if (!line(3).trimmed().isEmpty())
        h.Testdatum = dateAt(*this, 3);
    h.Strasse = line(4);
    h.Ort = line(5);
    // 0 means male and 1 female; any other number leaves Maennlich as it was.
    const int sex = toInt(6, line(6));
    if (sex == 0)
        h.Maennlich = true;
    else if (sex == 1)
        h.Maennlich = false;
    if (!line(7).trimmed().isEmpty())
        h.GebDat = dateAt(*this, 7);
    h.Groesse = static_cast<int>(std::lround(toFloat(8, line(8))));
    h.Gewicht = toFloat(9, line(9));
    h.TrainingStundenWoche = line(10);
    h.RuhePuls = toInt(11, line(11));
    h.SportlerBem = line(12).trimmed();
    if (!line(13).trimmed().isEmpty())
        h.Startzeit = timeAt(*this, 13);
    h.TestBem1 = line(14).trimmed();
    h.TestBem2 = line(15).trimmed();
    h.TestTyp = ttunknown;
    // 7003 files end after the header fields: they have no samples and no steps.
    if (File.PA7000ImportType() == it_7003Diagnostik)
        return;
    const int type = toInt(16, line(16));
    // Numbers outside the enum range fall back to ttunknown.
    h.TestTyp = (type >= ttunknown && type <= ttLaufband) ? static_cast<T_PA7000TestType>(type) : ttunknown;

    const int m = sampleStart(File.PA7000ImportType());
    h.Abtastrate = toInt(m - 3, line(m - 3));
    const int count = toInt(m - 2, line(m - 2));
    h.Sollstufen = toInt(m - 1, line(m - 1));
    // The count comes from the file: it must not promise more samples than the file holds.
    if (count < 0 || count > Lines.size() - m)
        error(m - 2, LineMissingText(count < 0 ? m - 2 : m + count - 1));
    File.HFList.assign(count, 0);
    h.HFCount = count;
    for (int k = 0; k < count; ++k) {
        File.HFList[k] = toInt(m + k, Lines.at(m + k));
        progress(m + k);
    }

    dropImplausibleHeartRates();
    double lastLoad = 0;
    for (int k = 0; k < h.Sollstufen; ++k) {
        const int index = m + count + k;
        QString l = line(index);
        // The step line has fixed 13-character columns: time at 0, load at 15, lactate at 29 and
        // heart rate at 85.
        l.replace(QLatin1Char('.'), DecimalSeparator());
        T_PA7000Step step;
        step.Zeitpunkt = toInt(index, l.mid(0, 13));
        step.Leistung = toFloat(index, l.mid(15, 13));
        step.Laktat = toFloat(index, l.mid(29, 13));
        step.HF = toInt(index, l.mid(85, 13));
        // Only strictly rising loads are steps; the rest are repeated or recovery lines.
        if (step.Leistung != 0 && step.Leistung > lastLoad) {
            File.AddStep(step);
            lastLoad = step.Leistung;
        }
    }
    int last = -1;
    for (int k = 0; k < count; ++k)
        if (File.HFList[k] != 0)
            last = k;
    h.LastHFPosition = last;
}

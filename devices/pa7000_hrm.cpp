// SPDX-License-Identifier: GPL-3.0-or-later
// Polar HRM files: an ini-style header ([Params], [IntPhaseIndex]) followed by plain data
// sections ([IntTimes] laps, [LactateSteps], [PerformanceSteps], [HRData] samples).
#include "devices/pa7000.h"
#include "devices/pa7000_reader.h"
#include "devices/rawimport_text.h"
#include "devices/rrintervals.h"
#include "frame/numbers.h"
#include "frame/safewrite.h"
#include "frame/translate.h"
#include "model/plausibility.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include "frame/timeunits.h"
#include <algorithm>
#include <cmath>

namespace {
// The key=value lines of the two header sections, keyed "section/key" in lower case; the first
// occurrence of a key counts, as with the ini access of the program.
QHash<QString, QString> headerValues(const TDeviceLines &Lines)
{
    // Walks the lines once and keeps the current section name. Key lines count only inside
    // [Params] or [IntPhaseIndex], and the match is case-insensitive. Lines before the first
    // section header are skipped because wanted starts false. For example, "[Params]" followed by
    // " Interval = 5" gives the key "params/interval" with the value "5".
    QHash<QString, QString> values;
    QString section;
    bool wanted = false;
    for (int i = 0; i < Lines.size(); ++i) {
        const QStringView line = Lines.view(i).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed().toString().toLower();
            // Any other section header switches wanted off again, so keys of later sections such
            // as [HRData] never reach the table.
            wanted = section == QLatin1String("params") || section == QLatin1String("intphaseindex");
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines without '=' and lines whose '=' is the first character, which would give an empty
        // key, are skipped.
        if (!wanted || eq <= 0)
            continue;
        const QString key = section + QLatin1Char('/') + line.left(eq).trimmed().toString().toLower();
        // A repeated key keeps its first value.
        if (!values.contains(key))
            values.insert(key, line.mid(eq + 1).trimmed().toString());
    }
    return values;
}

int readInteger(const QHash<QString, QString> &Values, const char *Key, int Default)
{
    int value = 0;
    // The lookup yields an empty string for an absent key. Default is returned whenever
    // TryStrToInt reports that the text does not convert.
    return TryStrToInt(Values.value(QLatin1String(Key)), value) ? value : Default;
}

double dateFromYyyymmdd(const QString &Text)
{
    bool ok1 = false, ok2 = false, ok3 = false;
    // Characters 0–3 are read as the year, 4–5 as the month and 6–7 as the day. A short or
    // non-numeric text fails a toInt, and digits that name no calendar day (month 13) fail
    // isValid; both give 0.
    const QDate date(Text.mid(0, 4).toInt(&ok1), Text.mid(4, 2).toInt(&ok2), Text.mid(6, 2).toInt(&ok3));
    return (ok1 && ok2 && ok3 && date.isValid()) ? DayNumberOfDate(date) : 0.0;
}

int findSection(const TDeviceLines &Lines, const QString &Header)
{
    // Compares each trimmed line with Header exactly and case-sensitively, and returns the first
    // match, or -1 when there is none.
    for (int i = 0; i < Lines.size(); ++i)
        if (Lines.view(i).trimmed() == Header)
            return i;
    return -1;
}

QString column(QStringView Line, int Index)
{
    // Steps past Index tabs. For "120\t35\t0" with Index 1, the first tab is at 3, so the field
    // starts at 4 and ends before the tab at 6, giving "35". Index 3 runs out of tabs and gives an
    // empty string. A last field runs to the end of the line.
    qsizetype start = 0;
    for (int k = 0; k < Index; ++k) {
        start = Line.indexOf(QLatin1Char('\t'), start);
        if (start < 0)
            return QString();
        ++start;
    }
    const qsizetype end = Line.indexOf(QLatin1Char('\t'), start);
    return Line.mid(start, end < 0 ? -1 : end - start).toString();
}

QString firstField(QStringView Line)
{
    return column(Line, 0);
}

// "h:mm:ss" of whole seconds, as the watch shows a length.
QString durationText(double Seconds)
{
    // Rounds to whole seconds after clamping negatives to 0; only the hours are unpadded and they
    // may exceed 24. For example, 3725.4 s becomes 3725, which is "1:02:05".
    const qint64 s = qint64(std::llround(std::clamp(Seconds, 0.0, 1e9)));
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

void TPA7000Reader::readHrm()
{
    T_PA7000Header &h = header();
    const QHash<QString, QString> values = headerValues(Lines);
    // The defaults apply only when the key is absent. A present but unreadable date still gives 0
    // through dateFromYyyymmdd.
    h.Testdatum = dateFromYyyymmdd(values.value(QStringLiteral("params/date"), QStringLiteral("20000101")));
    // Startzeit is held as a fraction of a day, so the seconds of the start time are divided by
    // the length of a day.
    h.Startzeit = PolarTimeToSeconds(values.value(QStringLiteral("params/starttime"), QStringLiteral("12:00:00.0"))) /
                  SecondsPerDay;
    // The default interval when the file has no Interval key.
    h.Abtastrate = 5;
    if (values.contains(QStringLiteral("params/interval"))) {
        // Every time of the recording is a multiple of the interval: one that is no interval
        // would put the samples at one moment, before the start or years later.
        const QString text = values.value(QStringLiteral("params/interval"));
        // error throws, so reading stops here. Only the first 40 characters of the bad text go
        // into the message.
        if (!TryStrToInt(text, h.Abtastrate) || h.Abtastrate < 1 || h.Abtastrate > MaxSampleInterval)
            error(-1, Translate(QStringLiteral("Der Eintrag Interval=%1 in [Params] ist kein Abtastintervall von 1 bis "
                                               "%2 Sekunden."),
                                QStringLiteral("Import_HrmBadInterval"))
                          .arg(text.left(40))
                          .arg(MaxSampleInterval));
    }
    {
        double weight = 0;
        const QString text = values.value(QStringLiteral("params/weight"));
        // A missing or unreadable weight gives 5.0, not 0.
        h.Gewicht = TryStrToFloat(NormalizeDecimal(text), weight) ? weight : 5.0;
    }
    h.RuhePuls = readInteger(values, "params/resthr", 50);
    h.HFMeantime = readInteger(values, "params/hfmeantime", 20);
    const QString smode = values.value(QStringLiteral("params/smode"));
    // Character k of SMode sets bit k. For example, "101000100" sets pm_speed, pm_altidute and
    // pm_HRCC. Characters past the ninth are ignored, and a shorter text leaves the rest clear.
    h.PolarSMode.reset();
    for (int k = 0; k < 9 && k < smode.size(); ++k)
        if (smode.at(k) == QLatin1Char('1'))
            h.PolarSMode.set(k);
    const QString mode = values.value(QStringLiteral("params/mode"), QStringLiteral("000"));
    int digits[3] = {0, 0, 0};
    // Reads at most three digits and stops at the first non-digit. "1a0" gives {1, 0, 0}.
    for (int k = 0; k < 3 && k < mode.size() && mode.at(k).isDigit(); ++k)
        digits[k] = mode.at(k).digitValue();
    h.PolarMode = T_PolarMode{digits[0], digits[1], digits[2]};
    // The phase indices stay -1 when [IntPhaseIndex] lacks them.
    File.FLastPreLoadIndex = readInteger(values, "intphaseindex/endpreload", -1);
    File.FLastMainLoadIndex = readInteger(values, "intphaseindex/endmainload", -1);
    h.PA7000Version = QStringLiteral("POLAR HRM File");
    // HRM files carry no athlete fields: the birth date takes the test date, and the names and
    // test type are reset.
    h.GebDat = h.Testdatum;
    h.Vorname.clear();
    h.Name.clear();
    h.TestTyp = ttunknown;

    // Laps: five lines each, the first starting with the lap time.
    const int laps = findSection(Lines, QStringLiteral("[IntTimes]"));
    if (laps >= 0) {
        // Lap records are five lines apart. The loop ends at the first lap line that contains '['
        // or has no ':', such as the blank line before the next section. Each lap adds a step at
        // its rounded time in seconds.
        for (int i = laps + 1; i < Lines.size(); i += 5) {
            const QString l = Lines.at(i);
            if (l.contains(QLatin1Char('[')) || !l.contains(QLatin1Char(':')))
                break;
            const int tab = l.indexOf(QLatin1Char('\t'));
            // The time is the text before the first tab, or the first 10 characters when the line
            // has no tab.
            const QString time = tab >= 0 ? l.left(tab) : l.left(10);
            File.AddNewStep()->Zeitpunkt = static_cast<int>(std::lround(PolarTimeToSeconds(time)));
        }
    }

    // Values per step in hundredths; every line up to the next section (also the file's last).
    auto readStepValues = [&](const QString &Header, double T_PA7000Step::*Field) {
        const int start = findSection(Lines, Header);
        if (start < 0)
            return;
        // n counts every line after the header, blank ones too, so the k-th line below the header
        // is paired with step k.
        for (int i = start + 1, n = 0; i < Lines.size(); ++i, ++n) {
            const QString l = Lines.at(i);
            if (l.contains(QLatin1Char('[')))
                break;
            if (l.trimmed().isEmpty())
                continue;
            // toInt throws on a non-integer, even for a line that has no step to go to.
            const int value = toInt(i, l);
            // Values beyond the step count are checked but not kept. The file holds hundredths:
            // "1250" becomes 12.5.
            if (n < File.StepCount())
                File.Step(n)->*Field = value / 100.0;
        }
    };
    readStepValues(QStringLiteral("[LactateSteps]"), &T_PA7000Step::Laktat);
    readStepValues(QStringLiteral("[PerformanceSteps]"), &T_PA7000Step::Leistung);

    // Every recording ends with its samples; without them the file was cut before they began.
    const int data = findSection(Lines, QStringLiteral("[HRData]"));
    // error throws; the sample loops below therefore always have a valid data index.
    if (data < 0)
        error(-1, Translate(QStringLiteral("Der Abschnitt [HRData] mit den Herzfrequenzwerten fehlt; die Datei ist "
                                           "unvollständig."),
                            QStringLiteral("Import_HrmNoData")));
    // A last line without its line break was cut off: its numbers may be cut too.
    int end = Lines.size();
    if (!EndsWithLineBreak && end - 1 > data && !Lines.view(end - 1).trimmed().isEmpty()) {
        --end;
        File.FWarnings << Translate(QStringLiteral("%1 endet mitten in Zeile %2; die angefangene Zeile wurde nicht "
                                                   "übernommen."),
                                    QStringLiteral("Import_HrmCutLine"))
                              .arg(fileName())
                              .arg(end + 1);
    }
    // The RR branch reads only the first tab-separated field of each non-blank line.
    if (File.IsRRRecording()) {
        // Beat-to-beat intervals (ms) in the first column; they are no samples on a time grid.
        File.RRList.reserve(end - data - 1);
        for (int i = data + 1; i < end; ++i) {
            const QStringView l = Lines.view(i);
            if (!l.trimmed().isEmpty())
                File.RRList.push_back(toInt(i, firstField(l)));
            progress(i);
        }
    } else {
        const bool speed = h.PolarSMode.test(pm_speed);
        const bool us = h.PolarSMode.test(pm_USUnits);
        const bool power = h.PolarSMode.test(pm_Power);
        const int available = end - data - 1;
        File.HFList.reserve(available);
        File.SPEEDList.reserve(available);
        // The sample index follows the line position, not the count of filled lines. Trailing
        // blank lines therefore add no samples.
        for (int i = data + 1; i < end; ++i) {
            const int n = i - data - 1;
            const QStringView l = Lines.view(i);
            if (!l.trimmed().isEmpty()) {
                const qsizetype tab = l.indexOf(QLatin1Char('\t'));
                // The heart rate is the text before the first tab, or the whole line.
                const int hf = toInt(i, (tab >= 0 ? l.left(tab) : l).toString());
                // A line without a second column has no second value.
                double second = 0;
                if ((speed || power) && tab >= 0) {
                    const double v = toFloat(i, column(l, 1));
                    // With pm_speed set, the value is divided by 36: 360 gives 10.0, and with
                    // pm_USUnits it is multiplied by 1.61 as well, giving 16.1. With only pm_Power
                    // set, the value is kept as written.
                    second = !speed ? v : us ? v / 36.0 * 1.61 : v / 36.0;
                }
                // SetCountHFValues must size HFList and SPEEDList to at least n + 1 before the two
                // writes below.
                File.SetCountHFValues(n + 1);
                File.HFList[n] = hf;
                File.SPEEDList[n] = second;
            }
            progress(i);
        }
    }
    // Implausible values are zeroed first, so the last-position scan below never lands on a
    // dropped sample.
    dropImplausibleHeartRates();
    checkLength(PolarTimeToSeconds(values.value(QStringLiteral("params/length"))));
    // LastHFPosition becomes the index of the last non-zero sample, or -1 when there is none, as
    // in every RR recording.
    int last = -1;
    for (int k = 0; k < static_cast<int>(File.HFList.size()); ++k)
        if (File.HFList[k] != 0)
            last = k;
    h.LastHFPosition = last;
}

QString TPA7000Reader::fileName() const
{
    // Messages name the file without its directory.
    return File.FFilename.isEmpty() ? Translate(QStringLiteral("Die Datei"), QStringLiteral("Import_TheFile"))
                                    : QFileInfo(File.FFilename).fileName();
}

void TPA7000Reader::dropImplausibleHeartRates()
{
    // 0 is what the watch writes without belt contact: no measurement, left out by the import.
    TValueRange range;
    // Every sample outside the plausible heart-rate range becomes 0 and is counted. The warning
    // gives the count, the total and the range bounds.
    PlausibleRange(mgu_HR, range);
    int dropped = 0;
    for (std::int32_t &hf : File.HFList)
        if (!range.Contains(hf)) {
            hf = 0;
            ++dropped;
        }
    if (dropped > 0)
        File.FWarnings << Translate(QStringLiteral("%1: %2 von %3 Herzfrequenzwerten lagen außerhalb von %4 bis %5 "
                                                   "1/min und wurden ausgelassen."),
                                    QStringLiteral("Import_HrmImplausible"))
                              .arg(fileName())
                              .arg(dropped)
                              .arg(File.HFList.size())
                              .arg(range.Min)
                              .arg(range.Max);
}

void TPA7000Reader::checkLength(double Seconds)
{
    // The watch writes the length of the whole recording; samples end within one interval of it.
    if (!(Seconds > 0))
        return;
    const T_PA7000Header &h = header();
    // The slack allows one sampling interval of samples fewer than the header length.
    double have = 0, slack = h.Abtastrate;
    if (File.IsRRRecording()) {
        // For RR recordings the covered time is the sum of the intervals in seconds, and the slack
        // is the longest accepted interval.
        for (std::int32_t rr : File.RRList)
            have += rr / 1000.0;
        slack = MaxRRInterval / 1000.0;
    } else {
        have = double(File.HFList.size()) * h.Abtastrate;
    }
    // Example: Length 1:00:00 (3600 s) with interval 5 and 700 samples gives 3500 + 5 < 3600. This
    // warns that 95 s, shown as "0:01:35", are missing.
    if (have + slack >= Seconds)
        return;
    File.FWarnings << Translate(
                          QStringLiteral("%1 ist unvollständig: laut Kopf dauert die Aufzeichnung %2, die Datei "
                                         "enthält aber nur %3; es fehlen %4. Übernommen wird, was vorhanden ist."),
                          QStringLiteral("Import_HrmShort"))
                          .arg(fileName(), durationText(Seconds), durationText(have), durationText(Seconds - have));
}

QByteArray TPA7000::ToHrmBytes()
{
    // Sorting here changes the step order of the object itself, not only of the output.
    SortbyTime();
    const T_PA7000Header &h = *FPHeader;
    const QString zero = SecondsToPolarTime(0);
    QStringList out;
    auto key = [&out](const char *Key, const QString &Value) { out << QLatin1String(Key) + QLatin1Char('=') + Value; };
    out << QStringLiteral("[Params]");
    key("Version", QStringLiteral("106"));
    key("Monitor", QStringLiteral("11"));
    key("SMode", QStringLiteral("00000000"));
    key("Date", DateOfDayNumber(h.Testdatum).toString(QStringLiteral("yyyyMMdd")));
    // Only the time-of-day part of Startzeit is written; any whole days in it are dropped.
    key("StartTime", SecondsToPolarTime((h.Startzeit - std::floor(h.Startzeit)) * SecondsPerDay));
    // TotalLength is in days, so it is converted to seconds.
    key("Length", SecondsToPolarTime(TotalLength() * SecondsPerDay));
    key("Interval", QString::number(h.Abtastrate));
    for (const char *limit : {"Upper1", "Lower1", "Upper2", "Lower2", "Upper3", "Lower3"})
        key(limit, QStringLiteral("0"));
    for (const char *timer : {"Timer1", "Timer2", "Timer3"})
        key(timer, zero);
    key("ActiveLimit", QStringLiteral("0"));
    key("MaxHR", QStringLiteral("0"));
    key("RestHR", QString::number(h.RuhePuls));
    key("StartDelay", QStringLiteral("0"));
    key("VO2max", QStringLiteral("0"));
    key("Weight", QString::number(std::lround(h.Gewicht)));
    key("HFMeanTime", QString::number(h.HFMeantime));
    out << QString() << QStringLiteral("[IntPhaseIndex]");
    key("EndPreLoad", QString::number(FLastPreLoadIndex));
    key("EndMainLoad", QString::number(FLastMainLoadIndex));

    // Each lap takes five lines (its time and four zeros), matching the five-line stride of
    // readHrm.
    out << QString() << QStringLiteral("[IntTimes]");
    for (const auto &step : StepList)
        out << SecondsToPolarTime(step->Zeitpunkt) << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("0")
            << QStringLiteral("0");
    out << QString() << QStringLiteral("[LactateSteps]");
    // Lactate and load are written as rounded hundredths, which the reader divides by 100 again:
    // 2.5 becomes "250".
    for (const auto &step : StepList)
        out << QString::number(std::lround(step->Laktat * 100));
    out << QString() << QStringLiteral("[PerformanceSteps]");
    for (const auto &step : StepList)
        out << QString::number(std::lround(step->Leistung * 100));
    out << QString() << QStringLiteral("[HRData]");
    // Samples with a second value get three tab-separated columns, the last always 0. Samples
    // beyond SPEEDList get the heart rate alone.
    for (size_t n = 0; n < HFList.size(); ++n) {
        if (n < SPEEDList.size())
            out << QString::number(HFList[n]) + QLatin1Char('\t') + FloatToStr(SPEEDList[n]) + QLatin1String("\t0");
        else
            out << QString::number(HFList[n]);
    }
    // Every line, the last one too, ends in CR LF, so a reread file never looks cut off.
    return (out.join(QLatin1String("\r\n")) + QLatin1String("\r\n")).toLatin1();
}

bool TPA7000::Save(const QString &Filename)
{
    // An empty name returns false with LastError left empty.
    FLastError.clear();
    if (Filename.isEmpty())
        return false;
    const QByteArray bytes = ToHrmBytes();
    // Creates the target directory first so that a new folder can be written to.
    QDir().mkpath(QFileInfo(Filename).absolutePath());
    return SafeWriteFile(Filename, bytes, &FLastError);
}

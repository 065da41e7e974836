// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/resulttable.h"

#include "evaluation/zones.h"
#include "evaluation/zonetable.h"
#include "frame/numbers.h"
#include "frame/translate.h"
#include "model/test.h"
#include "model/trainingplan.h"
#include "model/unitcaptions.h"

#include <QDate>
#include <algorithm>
#include <cmath>

namespace {

// These values use the blue-green-red layout of TGridTable::Colors.
constexpr int kSilver = 0xC0C0C0;
constexpr int kRed = 0x0000FF;
constexpr int kWhite = 0xFFFFFF;

// Zero-pads to at least two digits: 5 gives "05", and 123 keeps all three digits as "123".
QString twoDigits(long long Value)
{
    return QStringLiteral("%1").arg(Value, 2, 10, QLatin1Char('0'));
}

// "hh:nn:ss" of the time for one distance unit at a speed (1000 m, or a mile for mph).
QString paceHMS(TMeasUnit LoadUnit, double Speed)
{
    // Only m/s needs converting to a per-hour speed (times 3.6). Example: 12 km/h gives 3600 / 12
    // = 300 s, shown as "00:05:00". 5 m/s is 18 km/h, which gives 200 s, shown as "00:03:20".
    // Hours wrap at 24. ResultTable passes only loads above 0 or 1.
    const double f = LoadUnit == mgu_ms ? 3.6 : 1.0;
    const long long ms = std::llround(3600.0 / (Speed * f) * 1000.0);
    const long long s = ms / 1000;
    return twoDigits((s / 3600) % 24) + QLatin1Char(':') + twoDigits((s / 60) % 60) + QLatin1Char(':') +
           twoDigits(s % 60);
}

// Value 150 of Max 300 gives "=", then 50 with one decimal, then "%". Callers call this only when
// Max > 0.
QString percentSuffix(double Value, double Max)
{
    return QLatin1Char('=') + FloatToStrFixed(Value / Max * 100.0, 1) + QLatin1Char('%');
}

} // namespace

// Discards all earlier content: every text becomes empty and every colour becomes -1. Storage is
// row-major, at index Row * Cols + Col.
void TGridTable::Resize(int NewCols, int NewRows)
{
    Cols = NewCols;
    Rows = NewRows;
    Texts.assign(static_cast<size_t>(Cols) * static_cast<size_t>(Rows), QString());
    Colors.assign(static_cast<size_t>(Cols) * static_cast<size_t>(Rows), -1);
}

// A read outside the grid gives an empty text instead of failing, so callers may ask about any
// cell.
QString TGridTable::Text(int Col, int Row) const
{
    if (Col < 0 || Col >= Cols || Row < 0 || Row >= Rows)
        return QString();
    return Texts[static_cast<size_t>(Row) * static_cast<size_t>(Cols) + static_cast<size_t>(Col)];
}

int TGridTable::Color(int Col, int Row) const
{
    if (Col < 0 || Col >= Cols || Row < 0 || Row >= Rows)
        return -1;
    return Colors[static_cast<size_t>(Row) * static_cast<size_t>(Cols) + static_cast<size_t>(Col)];
}

// A write outside the grid is dropped without notice. ResultTable depends on this when it writes
// row 6 into a six-row table.
void TGridTable::Set(int Col, int Row, const QString &Value)
{
    if (Col >= 0 && Col < Cols && Row >= 0 && Row < Rows)
        Texts[static_cast<size_t>(Row) * static_cast<size_t>(Cols) + static_cast<size_t>(Col)] = Value;
}

void TGridTable::SetColor(int Col, int Row, int Value)
{
    if (Col >= 0 && Col < Cols && Row >= 0 && Row < Rows)
        Colors[static_cast<size_t>(Row) * static_cast<size_t>(Cols) + static_cast<size_t>(Col)] = Value;
}

// km/h and m/s get a pace per 1000 m and mph a pace per mile. The two power units get a per-kg
// label, and every other unit gets none.
QString PerUnitRowCaption(int LoadUnit)
{
    const QString per = Translate(QStringLiteral("pro"), QStringLiteral("FMain_Pro"));
    switch (LoadUnit) {
    case mgu_Actkmh:
    case mgu_ms:
        return per + QStringLiteral(" 1000 m");
    case mgu_mph:
        return per + QLatin1Char(' ') + UnitText(mgu_mile);
    case mgu_ActWatt:
        return QStringLiteral("Watt/kg");
    case mgu_kpm_min:
        return QStringLiteral("kpm/min/kg");
    default:
        return QString();
    }
}

TGridTable ResultTable(const TTest *Test, int DragColumn)
{
    const TMeasUnit unit = Test ? Test->LoadUnit() : mgu_none;
    const bool speed = IsSpeedUnit(unit);
    const bool perKg = unit == mgu_ActWatt || unit == mgu_kpm_min;
    TGridTable t;
    // Column 0 holds the captions and columns rc_2mmol (1) to rc_MAX (6) hold the values. The
    // seventh row (index 6) exists only for speed and per-kg units.
    t.Resize(7, speed || perKg ? 7 : 6);

    t.Set(rc_2mmol, 0, QStringLiteral("2 mmol/l"));
    t.Set(rc_4mmol, 0, QStringLiteral("4 mmol/l"));
    t.Set(rc_6mmol, 0, QStringLiteral("6 mmol/l"));
    t.Set(rc_IAS, 0, Translate(QStringLiteral("IAS"), QStringLiteral("General_IAS")));
    t.Set(rc_IANS, 0, Translate(QStringLiteral("IANS"), QStringLiteral("General_IANS")));
    t.Set(rc_MAX, 0, QStringLiteral("MAX"));
    t.Set(0, 1, UnitText(unit));
    t.Set(0, 2, UnitCaption(mgu_Lactate, true));
    t.Set(0, 3, UnitCaption(mgu_HR, false));
    t.Set(0, 4, Translate(QStringLiteral("% max. Leist."), QStringLiteral("General_MaxPerf")));
    t.Set(0, 5, UnitText(mgu_EE));
    t.Set(0, 6, PerUnitRowCaption(unit));
    // Without a test only the header texts are set; no cell gets a colour and all stay -1.
    if (!Test)
        return t;

    for (int c = 0; c < t.Cols; ++c)
        t.SetColor(c, 0, kSilver);
    t.SetColor(rc_IAS, 0, ResultColIASColor);
    t.SetColor(rc_IANS, 0, ResultColIANSColor);
    t.SetColor(rc_MAX, 0, kRed);

    // The array is indexed by result column. Entry 0 stands for the caption column, and the loops
    // start at 1 so it is never read.
    const TSchwelle *points[7] = {nullptr,
                                  &Test->Result().AerobeSchwelle,
                                  &Test->Result().AnaerobeSchwelle,
                                  &Test->Result().SechsLactat,
                                  &Test->IAS(),
                                  &Test->IANS(),
                                  &Test->Result().MaxWert};
    const TSchwelle &max = Test->Result().MaxWert;
    const double weight = Test->Header().Gewicht;

    // A threshold that could not be determined (time 0) shows empty cells, not 0 W at 0 mmol/l.
    const auto known = [&](int c) { return points[c]->Zeit > 0 || (c == rc_MAX && points[c]->Last > 0); };
    // With fewer than three steps, rows 1 to 4 stay empty. The second loop below still fills
    // energy and pace from the stored records.
    if (Test->Steps().Count() >= 3) {
        for (int c = 1; c <= rc_MAX; ++c) {
            if (!known(c))
                continue;
            const TSchwelle &p = *points[c];
            QString load = FormatFloat(UnitFormat(unit), p.Last);
            QString lactate = FloatToStrFixed(p.Lactat, 1);
            QString hr = FloatToStrFixed(p.HF, 0);
            // The shares of the maximum are appended only while a line is being dragged, and only
            // to IAS and IANS. Each is guarded against a zero maximum.
            if (DragColumn != rc_None && (c == rc_IAS || c == rc_IANS)) {
                if (max.Last > 0)
                    load += percentSuffix(p.Last, max.Last);
                if (max.Lactat > 0)
                    lactate += percentSuffix(p.Lactat, max.Lactat);
                if (max.HF > 0)
                    hr += percentSuffix(p.HF, max.HF);
            }
            t.Set(c, 1, load);
            t.Set(c, 2, lactate);
            t.Set(c, 3, hr);
            // The maximum column shows 100 by definition. Other columns show p.Last / max.Last, so
            // 200 W against a 300 W maximum gives 66.7.
            if (max.Last > 0)
                t.Set(c, 4, c == rc_MAX ? FloatToStrFixed(100, 1) : FloatToStrFixed(p.Last / max.Last * 100.0, 1));
        }
    }

    for (int c = 1; c <= rc_MAX; ++c) {
        if (!known(c)) {
            // For speed units an unknown 2 mmol point shows a placeholder pace. Other unknown
            // cells stay empty.
            if (speed && c == rc_2mmol)
                t.Set(c, 6, QStringLiteral("--:--:--"));
            continue;
        }
        const double load = points[c]->Last;
        t.Set(c, 5, FormatFloat(QStringLiteral("0"), EnergyExpenditure(unit, weight, load)));
        if (speed) {
            // The fixed-lactate columns need a load above 0, while IAS, IANS and MAX need more
            // than 1. Below that only the 2 mmol column gets the placeholder.
            const double minLoad = c == rc_2mmol || c == rc_4mmol || c == rc_6mmol ? 0 : 1;
            if (load > minLoad)
                t.Set(c, 6, paceHMS(unit, load));
            else if (c == rc_2mmol)
                t.Set(c, 6, QStringLiteral("--:--:--"));
        } else if (perKg && weight > 0 && load > 0) {
            // Load per kg, so 250 W at 70 kg shows about 3.6. This is skipped when the weight or
            // the load is 0.
            t.Set(c, 6, FormatFloat(QStringLiteral("#0.#"), load / weight));
        }
    }
    return t;
}

TGridTable ZoneTable(const TTest *Test, const TTrainingPlan &Plan, int HRRoundValue)
{
    const TMeasUnit unit = Test ? Test->LoadUnit() : mgu_none;
    std::vector<TZoneTableColumn> zones;
    if (Test)
        zones = ZoneTableValues(*Test, Plan, HRRoundValue);
    TGridTable t;
    // One column per zone plus the caption column. Watt tables get 5 rows, so Set drops their pace
    // row 5. Other units that are not speed units keep row 5 without a caption.
    t.Resize(static_cast<int>(zones.size()) + 1, unit == mgu_ActWatt ? 5 : 6);
    t.Set(0, 1, Test ? UnitText(unit) : QString());
    t.Set(0, 2, UnitCaption(mgu_Lactate, true));
    t.Set(0, 3, UnitCaption(mgu_HR, false));
    t.Set(0, 4, UnitText(mgu_EE));
    if (Test && IsSpeedUnit(unit))
        t.Set(0, 5, PerUnitRowCaption(unit));
    for (int i = 0; i < static_cast<int>(zones.size()); ++i) {
        const TZoneTableColumn &z = zones[i];
        t.Set(i + 1, 0, z.Name);
        t.SetColor(i + 1, 0, z.Color);
        t.Set(i + 1, 1, z.Load);
        t.Set(i + 1, 2, z.Lactate);
        t.Set(i + 1, 3, z.HeartRate);
        t.Set(i + 1, 4, z.Energy);
        t.Set(i + 1, 5, z.Pace);
    }
    return t;
}

TGridTable ScheduleTable(const TTest *Test, const TTrainingPlan &Plan)
{
    const TMeasUnit unit = Test ? Test->LoadUnit() : mgu_none;
    TGridTable t;
    // At least two rows, so the grid shows one empty day row even for a plan without days.
    t.Resize(6, std::max(2, Plan.CountTE() + 1));
    t.Set(0, 0, Translate(QStringLiteral("Datum"), QStringLiteral("Unit_Date")));
    t.Set(1, 0, Translate(QStringLiteral("Intensität"), QStringLiteral("General_Intensity")));
    t.Set(2, 0, UnitText(unit));
    t.Set(3, 0, UnitCaption(mgu_HR, false));
    t.Set(4, 0, UnitCaption(mgu_duration, false));
    t.Set(5, 0, Translate(QStringLiteral("Inhalt"), QStringLiteral("General_content")));
    for (int c = 0; c < t.Cols; ++c)
        t.SetColor(c, 0, kSilver);
    if (!Test)
        return t;

    // Zone bounds once per zone, not once per day.
    std::vector<std::pair<TSchwelle, TSchwelle>> bounds;
    // Entry z holds the pair from CalcTB for zone z, read below as lower and upper bound. std::max
    // keeps a negative count out of reserve.
    bounds.reserve(size_t(std::max(Plan.CountTB(), 0)));
    for (int z = 0; z < Plan.CountTB(); ++z)
        bounds.emplace_back(CalcTB(*Test, Plan.ZoneAt(z), true), CalcTB(*Test, Plan.ZoneAt(z), false));
    // km/h loads get one decimal and every other unit gets whole numbers.
    const int loadDecimals = unit == mgu_Actkmh ? 1 : 0;
    const QString dateFormat = UnitFormat(mgu_Datetime);

    for (int k = 0; k < Plan.CountTE(); ++k) {
        const TTrainingDay *day = Plan.DayAt(k);
        const int row = k + 1;
        const double date = Plan.DayDate(k);
        t.Set(0, row, FormatByPattern(dateFormat, date));
        // date counts days from the QDate base given here, and floor drops the time of day.
        // dayOfWeek 7 is Sunday, whose date cell turns silver.
        const bool sunday = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(date))).dayOfWeek() == 7;
        for (int c = 0; c < t.Cols; ++c)
            t.SetColor(c, row, kWhite);
        if (sunday)
            t.SetColor(0, row, kSilver);
        // A day whose zone is not found leaves its zone, load and heart-rate cells empty.
        if (const TTrainingZone *zone = Plan.ZoneAt(day->TB)) {
            const auto &[lower, upper] = bounds[static_cast<size_t>(day->TB)];
            t.Set(1, row, zone->Name);
            t.SetColor(1, row, zone->Farbe);
            const bool known = ZoneReferenceKnown(*Test, *zone);
            // When the zone's reference is not known, both ends show BoundUnknownText instead of
            // numbers.
            const auto range = [known](const QString &Low, const QString &High) {
                return known ? Low + QStringLiteral(" - ") + High
                             : BoundUnknownText + QStringLiteral(" - ") + BoundUnknownText;
            };
            t.Set(2, row, range(FloatToStrFixed(lower.Last, loadDecimals), FloatToStrFixed(upper.Last, loadDecimals)));
            t.Set(3, row, range(FloatToStrFixed(lower.HF, 0), FloatToStrFixed(upper.HF, 0)));
        }
        // Seconds are cut to whole minutes and shown as hh:mm, with hours wrapping at 24. Example:
        // 5400 s is 90 min, shown as "01:30".
        const int minutes = day->DauerSec / 60;
        t.Set(4, row, twoDigits((minutes / 60) % 24) + QLatin1Char(':') + twoDigits(minutes % 60));
        t.Set(5, row, day->Inhalt);
    }
    return t;
}

std::vector<TPieSlice> PlanPieSlices(const TTrainingPlan &Plan)
{
    std::vector<TPieSlice> slices;
    // A plan with no training time gives no slices, and zones with 0 % are left out.
    if (Plan.TotalTrainTime() <= 0)
        return slices;
    for (int z = 0; z < Plan.CountTB(); ++z) {
        const int percent = Plan.PercentInTB(z);
        if (percent > 0)
            slices.push_back({Plan.ZoneAt(z)->Name + QStringLiteral(": "), percent, Plan.ZoneAt(z)->Farbe});
    }
    return slices;
}

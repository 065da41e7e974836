// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/trainingplan.h"
#include "model/personfields.h"
#include "model/testheader.h"
#include <cmath>

bool TTrainingZone::operator==(const TTrainingZone &o) const
{
    return Orientierung == o.Orientierung && Bezug == o.Bezug && Min == o.Min && Max == o.Max &&
           BezugRuhe == o.BezugRuhe && Name == o.Name && Langtext == o.Langtext && Farbe == o.Farbe;
}

// FDate starts one past NowAsDayNumber(), so a new plan's first day is tomorrow; zones and days
// start empty.
TTrainingPlan::TTrainingPlan() : FDate(NowAsDayNumber() + 1)
{
}

TTrainingPlan::~TTrainingPlan() = default;

// Assign builds new zone and day objects from Source's, so the copy owns its own entries; FChanged
// is not among the copied fields and keeps its default false.
TTrainingPlan::TTrainingPlan(const TTrainingPlan &Source)
{
    Assign(Source);
}

TTrainingPlan &TTrainingPlan::operator=(const TTrainingPlan &Source)
{
    if (this != &Source)
        Assign(Source);
    return *this;
}

// The new zone has the struct defaults (90 to 100 % of tb_IANS, name "?"); the returned pointer
// stays valid while the zone is listed, since the vector moves only the unique_ptrs.
PTrainingZone TTrainingPlan::AddTB()
{
    List.push_back(std::make_unique<TTrainingZone>());
    return List.back().get();
}

// Pos must be an existing zone, so unlike InsertTE this cannot append: with zones A, B,
// InsertTB(1) gives A, copy of B, B.
PTrainingZone TTrainingPlan::InsertTB(int Pos)
{
    const PTrainingZone Source = ZoneAt(Pos);
    if (!Source)
        return nullptr;
    auto Zone = std::make_unique<TTrainingZone>(*Source);
    const PTrainingZone Result = Zone.get();
    List.insert(List.begin() + Pos, std::move(Zone));
    return Result;
}

// An index that is no zone deletes nothing; either way the current zone count is returned and
// FChanged is not touched.
int TTrainingPlan::DeleteTB(int Index)
{
    if (ZoneAt(Index))
        List.erase(List.begin() + Index);
    return CountTB();
}

void TTrainingPlan::ClearTB()
{
    List.clear();
}

PTrainingZone TTrainingPlan::ZoneAt(int Index) const
{
    return Index >= 0 && Index < CountTB() ? List[Index].get() : nullptr;
}

// Appends a day with no zone and zero seconds; unlike InsertTE it leaves FChanged as it was.
PTrainingDay TTrainingPlan::AddTE()
{
    TPList.push_back(std::make_unique<TTrainingDay>());
    return TPList.back().get();
}

PTrainingDay TTrainingPlan::InsertTE(int Index)
{
    if (Index < 0 || Index > CountTE())
        return nullptr;
    auto Day = std::make_unique<TTrainingDay>();
    const PTrainingDay Result = Day.get();
    TPList.insert(TPList.begin() + Index, std::move(Day));
    FChanged = true;
    return Result;
}

int TTrainingPlan::DeleteTE(int Index)
{
    if (DayAt(Index)) {
        TPList.erase(TPList.begin() + Index);
        FChanged = true;
    }
    return CountTE();
}

void TTrainingPlan::ClearTP()
{
    TPList.clear();
}

PTrainingDay TTrainingPlan::DayAt(int Index) const
{
    return Index >= 0 && Index < CountTE() ? TPList[Index].get() : nullptr;
}

// Negative counts act as 0; growing appends empty days, shrinking drops days from the end;
// FChanged is left alone.
void TTrainingPlan::SetCountTE(int Count)
{
    Count = std::max(Count, 0);
    while (CountTE() < Count)
        AddTE();
    if (CountTE() > Count)
        TPList.resize(Count);
}

// Only days whose TB names an existing zone count, so days with -1 or an index past the zones add
// nothing.
int TTrainingPlan::TotalTrainTime() const
{
    int Sum = 0;
    for (const auto &Day : TPList)
        if (Day->TB >= 0 && Day->TB < CountTB())
            Sum += Day->DauerSec;
    return Sum;
}

// No range check on TBIndex: TotalTimeInTB(-1) sums the days without a zone.
int TTrainingPlan::TotalTimeInTB(int TBIndex) const
{
    int Sum = 0;
    for (const auto &Day : TPList)
        if (Day->TB == TBIndex)
            Sum += Day->DauerSec;
    return Sum;
}

// nearbyint rounds in the default mode, halves to even: 1 h in a zone of 8 h total gives 12.5,
// which becomes 12; no counted time gives 0.
int TTrainingPlan::PercentInTB(int TBIndex) const
{
    const int Total = TotalTrainTime();
    if (Total <= 0)
        return 0;
    return static_cast<int>(std::nearbyint(double(TotalTimeInTB(TBIndex)) / Total * 100));
}

// Objects holds zone index + 1 per line, so the first zone is 1.
void TTrainingPlan::FillList(QStringList &Lines, bool IncludeDescription, std::vector<int> *Objects) const
{
    Lines.clear();
    if (Objects)
        Objects->clear();
    for (int i = 0; i < CountTB(); ++i) {
        const TTrainingZone &Zone = *List[i];
        Lines.append(IncludeDescription ? Zone.Name + QStringLiteral(": ") + Zone.Langtext : Zone.Name);
        if (Objects)
            Objects->push_back(i + 1);
    }
}

void TTrainingPlan::Assign(const TTrainingPlan &Source)
{
    if (this == &Source)
        return;
    FFilename = Source.FFilename;
    ClearTB();
    for (const auto &Zone : Source.List)
        List.push_back(std::make_unique<TTrainingZone>(*Zone));
    FDate = Source.FDate;
    FBorder = Source.FBorder;
    FComment = Source.FComment;
    FName = Source.FName;
    ClearTP();
    for (const auto &Day : Source.TPList)
        TPList.push_back(std::make_unique<TTrainingDay>(*Day));
}

// Start-anchored, day k falls on FDate + k; end-anchored, FDate is the day after the last day:
// FDate 100 with 7 days gives days 93 to 99.
double TTrainingPlan::DayDate(int k) const
{
    return FBorder == tbb_End ? FDate - CountTE() + k : FDate + k;
}

// Blank text gives no lines; text without '|' and '_' is one trimmed line; anything else is split
// by SplitDelimited.
QStringList TTrainingPlan::CommentLines() const
{
    if (FComment.trimmed().isEmpty())
        return {};
    if (!FComment.contains(QLatin1Char('|')) && !FComment.contains(QLatin1Char('_')))
        return {FComment.trimmed()};
    return SplitDelimited(FComment);
}

void TTrainingPlan::SetCommentLines(const QStringList &Lines)
{
    // No lines, or one empty line, is no comment at all.
    const bool empty = Lines.isEmpty() || (Lines.size() == 1 && Lines.first().trimmed().isEmpty());
    FComment = empty ? QString() : JoinDelimited(Lines);
}

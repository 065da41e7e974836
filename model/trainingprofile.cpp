// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/trainingprofile.h"
#include "model/personfields.h"
#include "model/testheader.h"
#include <cmath>

bool TTrainingZone::operator==(const TTrainingZone &o) const
{
    return Orientierung == o.Orientierung && Bezug == o.Bezug && Min == o.Min && Max == o.Max &&
           BezugRuhe == o.BezugRuhe && Name == o.Name && Langtext == o.Langtext && Farbe == o.Farbe;
}

// A new profile starts with tomorrow's day number as its date.
TTrainingprofile::TTrainingprofile() : FDate(NowAsDayNumber() + 1)
{
}

TTrainingprofile::~TTrainingprofile() = default;

TTrainingprofile::TTrainingprofile(const TTrainingprofile &Source)
{
    Assign(Source);
}

TTrainingprofile &TTrainingprofile::operator=(const TTrainingprofile &Source)
{
    if (this != &Source)
        Assign(Source);
    return *this;
}

PTrainingZone TTrainingprofile::AddTB()
{
    List.push_back(std::make_unique<TTrainingZone>());
    return List.back().get();
}

// Copies the zone at Pos and inserts the copy before it; an invalid Pos gives nullptr. Unlike
// InsertTE this leaves FChanged as it is.
PTrainingZone TTrainingprofile::InsertTB(int Pos)
{
    const PTrainingZone Source = ZoneAt(Pos);
    if (!Source)
        return nullptr;
    auto Zone = std::make_unique<TTrainingZone>(*Source);
    const PTrainingZone Result = Zone.get();
    List.insert(List.begin() + Pos, std::move(Zone));
    return Result;
}

int TTrainingprofile::DeleteTB(int Index)
{
    if (ZoneAt(Index))
        List.erase(List.begin() + Index);
    return CountTB();
}

void TTrainingprofile::ClearTB()
{
    List.clear();
}

PTrainingZone TTrainingprofile::ZoneAt(int Index) const
{
    return Index >= 0 && Index < CountTB() ? List[Index].get() : nullptr;
}

PTrainingDay TTrainingprofile::AddTE()
{
    TPList.push_back(std::make_unique<TTrainingDay>());
    return TPList.back().get();
}

PTrainingDay TTrainingprofile::InsertTE(int Index)
{
    // Index may equal CountTE, which appends; unlike AddTE this marks the plan changed.
    if (Index < 0 || Index > CountTE())
        return nullptr;
    auto Day = std::make_unique<TTrainingDay>();
    const PTrainingDay Result = Day.get();
    TPList.insert(TPList.begin() + Index, std::move(Day));
    FChanged = true;
    return Result;
}

int TTrainingprofile::DeleteTE(int Index)
{
    if (DayAt(Index)) {
        TPList.erase(TPList.begin() + Index);
        FChanged = true;
    }
    return CountTE();
}

void TTrainingprofile::ClearTP()
{
    TPList.clear();
}

PTrainingDay TTrainingprofile::DayAt(int Index) const
{
    return Index >= 0 && Index < CountTE() ? TPList[Index].get() : nullptr;
}

void TTrainingprofile::SetCountTE(int Count)
{
    // A negative count empties the list; days are added at the end or cut from the end, and
    // FChanged is not touched here.
    Count = std::max(Count, 0);
    while (CountTE() < Count)
        AddTE();
    if (CountTE() > Count)
        TPList.resize(Count);
}

int TTrainingprofile::TotalTrainTime() const
{
    int Sum = 0;
    for (const auto &Day : TPList)
        if (Day->TB >= 0 && Day->TB < CountTB())
            Sum += Day->DauerSec;
    return Sum;
}

int TTrainingprofile::TotalTimeInTB(int TBIndex) const
{
    int Sum = 0;
    for (const auto &Day : TPList)
        if (Day->TB == TBIndex)
            Sum += Day->DauerSec;
    return Sum;
}

int TTrainingprofile::PercentInTB(int TBIndex) const
{
    const int Total = TotalTrainTime();
    if (Total <= 0)
        return 0;
    // Rounded to the nearest whole percent: 1800 of 5400 seconds gives 33, so the percentages of
    // all zones need not add up to 100.
    return static_cast<int>(std::nearbyint(double(TotalTimeInTB(TBIndex)) / Total * 100));
}

void TTrainingprofile::FillList(QStringList &Lines, bool IncludeDescription, std::vector<int> *Objects) const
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

void TTrainingprofile::Assign(const TTrainingprofile &Source)
{
    if (this == &Source)
        return;
    // FChanged is not copied, so a copy keeps its own changed flag.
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

double TTrainingprofile::DayDate(int k) const
{
    // With border "to" the plan ends the day before FDate: with FDate 100 and 7 days, day 0 falls
    // on 93 and day 6 on 99; with "from" day 0 falls on FDate itself.
    return FBorder == tbb_End ? FDate - CountTE() + k : FDate + k;
}

QStringList TTrainingprofile::CommentLines() const
{
    if (FComment.trimmed().isEmpty())
        return {};
    // A text without either delimiter is one line, trimmed; a blank text gives no lines.
    if (!FComment.contains(QLatin1Char('|')) && !FComment.contains(QLatin1Char('_')))
        return {FComment.trimmed()};
    return SplitDelimited(FComment);
}

void TTrainingprofile::SetCommentLines(const QStringList &Lines)
{
    // No lines, or one empty line, is no comment at all.
    const bool empty = Lines.isEmpty() || (Lines.size() == 1 && Lines.first().trimmed().isEmpty());
    FComment = empty ? QString() : JoinDelimited(Lines);
}

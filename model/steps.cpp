// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/steps.h"

// Self-assignment is skipped here as well as in Assign, so the list is never cleared before it is
// copied from itself.
T_Steps &T_Steps::operator=(const T_Steps &Source)
{
    if (this != &Source)
        Assign(Source);
    return *this;
}

P_Step T_Steps::Add()
{
    // The list owns the record. The returned pointer stays valid until that record is deleted or
    // the list is cleared, because growing the vector moves only the unique_ptrs.
    StepList.push_back(std::make_unique<TSchwelle>());
    return StepList.back().get();
}

P_Step T_Steps::Append(const TSchwelle &Value)
{
    StepList.push_back(std::make_unique<TSchwelle>(Value));
    return StepList.back().get();
}

P_Step T_Steps::Insert(int Index)
{
    if (Index < 0)
        Index = 0;
    auto Step = std::make_unique<TSchwelle>();
    // A new row starts as a copy of the record it pushes back. With 3 records, Insert(1) copies
    // record 1, and the old record 1 becomes record 2.
    if (Index < Count()) {
        *Step = *StepList[Index];
    } else {
        // Any index past the end appends.
        Index = Count();
        Step->Zeit = 180;
    }
    // The pointer is taken before the move, which leaves Step empty.
    P_Step Result = Step.get();
    StepList.insert(StepList.begin() + Index, std::move(Step));
    return Result;
}

int T_Steps::Delete(int I)
{
    if (I >= 0 && I < Count())
        StepList.erase(StepList.begin() + I);
    return Count();
}

void T_Steps::Clear()
{
    StepList.clear();
}

void T_Steps::Assign(const T_Steps &Source)
{
    if (this == &Source)
        return;
    Clear();
    StepList.reserve(Source.StepList.size());
    for (const auto &Step : Source.StepList)
        Append(*Step);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The owning, ordered list of step records of a test.
#include "model/schwelle.h"
#include <memory>
#include <vector>

// The parts of a test's steps: the rest before the load (step 0), the main load (up to
// HBEndIndex) and the recovery after it.
enum TStepGroup : std::uint8_t { sg_Rest, sg_Main, sg_Recovery };

class T_Steps
{
public:
    T_Steps() = default;
    T_Steps(const T_Steps &Source) { Assign(Source); }
    T_Steps &operator=(const T_Steps &Source);
    T_Steps(T_Steps &&) = default;
    T_Steps &operator=(T_Steps &&) = default;

    // Appends a record in the initial state.
    P_Step Add();
    // Inserts at Index a copy of the record found there, or at the end (or beyond it) a record
    // with Zeit 180 and no load, heart rate or lactate.
    P_Step Insert(int Index);
    // Removes the record at I when I is valid; returns the number left.
    int Delete(int I);
    void Clear();
    int Count() const { return static_cast<int>(StepList.size()); }
    // The record at Index, or nullptr when out of range.
    P_Step Items(int Index) const { return Index >= 0 && Index < Count() ? StepList[size_t(Index)].get() : nullptr; }
    P_Step operator[](int Index) const { return Items(Index); }
    P_Step Last() const { return Items(Count() - 1); }
    // Clears and appends a copy of every record of Source.
    void Assign(const T_Steps &Source);
    // Appends a copy of Value.
    P_Step Append(const TSchwelle &Value);

private:
    std::vector<std::unique_ptr<TSchwelle>> StepList;
};

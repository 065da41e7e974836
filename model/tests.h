// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tests open at the same time. The list owns its tests; each test it creates knows it.
#include <QStringList>
#include <memory>
#include <vector>

class TTest;

class TTests
{
public:
    TTests() = default;
    ~TTests();
    TTests(const TTests &) = delete;
    TTests &operator=(const TTests &) = delete;

    int Count() const { return static_cast<int>(Testlist.size()); }
    // The test at Index, or nullptr when out of range.
    TTest *Items(int Index) const;
    TTest *operator[](int Index) const { return Items(Index); }
    int IndexOf(const TTest *Test) const;
    // Creates a new test owned by this list and appends it.
    TTest *Add();
    // Clears, removes and releases the test at I; returns the remaining count.
    int Delete(int I);
    // Deletes the last position at which Test stands; returns 0.
    int Remove(TTest *Test);
    void Clear();
    // One line per test: its file name without folder when saved, else the athlete name.
    void FillStrings(QStringList &S) const;
    // First position whose test belongs to the same person as Test, or -1.
    int FindEqualPerson(const TTest *Test) const;

    // Comparison colour of a list position, blue-green-red.
    static int TestColor(int Index);

private:
    friend class TTest;
    void forget(TTest *Test); // a test released elsewhere leaves the list

    std::vector<std::unique_ptr<TTest>> Testlist;
};

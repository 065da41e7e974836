// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/tests.h"
#include "model/test.h"
#include <QFileInfo>

TTests::~TTests()
{
    Clear();
}

TTest *TTests::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        return nullptr;
    return Testlist[Index].get();
}

int TTests::IndexOf(const TTest *Test) const
{
    for (int i = 0; i < Count(); ++i)
        if (Testlist[i].get() == Test)
            return i;
    return -1;
}

TTest *TTests::Add()
{
    Testlist.push_back(std::make_unique<TTest>(this));
    return Testlist.back().get();
}

int TTests::Delete(int I)
{
    if (I < 0 || I >= Count())
        return Count();
    std::unique_ptr<TTest> Test = std::move(Testlist[I]);
    Testlist.erase(Testlist.begin() + I);
    Test->FTests = nullptr; // already out of the list
    Test->Clear();
    return Count();
}

int TTests::Remove(TTest *Test)
{
    for (int i = Count() - 1; i >= 0; --i)
        if (Testlist[i].get() == Test) {
            Delete(i);
            break;
        }
    return 0;
}

void TTests::Clear()
{
    while (Count() > 0)
        Delete(0);
}

void TTests::forget(TTest *Test)
{
    // The test is being destroyed by its other owner: drop the entry without releasing it.
    for (int i = Count() - 1; i >= 0; --i)
        if (Testlist[i].get() == Test) {
            static_cast<void>(Testlist[i].release()); // not ours to delete any more
            Testlist.erase(Testlist.begin() + i);
            return;
        }
}

void TTests::FillStrings(QStringList &S) const
{
    S.clear();
    for (const auto &Test : Testlist)
        S.append(Test->Filename().isEmpty() ? Test->Header.Sportler : QFileInfo(Test->Filename()).fileName());
}

int TTests::FindEqualPerson(const TTest *Test) const
{
    if (!Test)
        return -1;
    for (int i = 0; i < Count(); ++i)
        if (SamePerson(Testlist[i]->Header, Test->Header))
            return i;
    return -1;
}

int TTests::TestColor(int Index)
{
    // Blue-green-red values of lime, red, blue, yellow, silver, fuchsia, grey, navy, orange.
    static const int Colors[] = {0x00FF00, 0x0000FF, 0xFF0000, 0x00FFFF, 0xC0C0C0,
                                 0xFF00FF, 0x808080, 0x800000, 0x42BBFD};
    if (Index < 0 || Index >= int(sizeof(Colors) / sizeof(Colors[0])))
        return 0;
    return Colors[Index];
}

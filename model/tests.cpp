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
        S.append(Test->Filename().isEmpty() ? Test->Header().Sportler : QFileInfo(Test->Filename()).fileName());
}

int TTests::FindEqualPerson(const TTest *Test) const
{
    if (!Test)
        return -1;
    for (int i = 0; i < Count(); ++i)
        if (SamePerson(Testlist[i]->Header(), Test->Header()))
            return i;
    return -1;
}

int TTests::TestColor(int Index)
{
    // Blue-green-red values of blue, orange, bluish green, wine, vermilion, reddish purple, sky
    // blue, purple and grey: each visible on white paper, apart from the others for colour-blind
    // eyes too, and the first four apart in grey.
    static const int Colors[] = {0xB27200, 0x009FE6, 0x739E00, 0x552288, 0x005ED5,
                                 0xA779CC, 0xD0963A, 0x8D3C7F, 0x666666};
    if (Index < 0 || Index >= int(sizeof(Colors) / sizeof(Colors[0])))
        return 0;
    return Colors[Index];
}

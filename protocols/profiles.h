// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The step profiles of the profiles folder. The list owns its profiles.
#include "protocols/profile.h"

#include <QStringList>
#include <memory>
#include <vector>

class TProfiles
{
public:
    TProfiles() = default;
    TProfiles(const TProfiles &) = delete;
    TProfiles &operator=(const TProfiles &) = delete;

    // Reads every ".pro" file of the profiles folder (extension without regard to case, by
    // name). False, with the list unchanged, when the folder does not exist or cannot be
    // listed. A file that cannot be read is left out of the list and its reason added to
    // Errors: the list opens anyway, and saving the list never overwrites that file.
    bool Load(QStringList *Errors = nullptr);
    // Creates the profiles folder and saves every profile in list order; the reasons of the
    // files that could not be written go to Errors.
    bool Save(QStringList *Errors = nullptr) const;

    // Appends an empty profile and returns it.
    TProfile *Add();
    // Removes the entry at Index when it is in range; returns the new count.
    int Delete(int Index);
    void Clear();
    int Count() const { return int(List.size()); }
    // The profile at Index, nullptr outside the list.
    TProfile *Items(int Index) const;
    TProfile *operator[](int Index) const { return Items(Index); }
    // Position of the first profile named Name, -1 for none.
    int IndexOfName(const QString &Name) const;
    // Clears Liste and appends every profile's name in list order.
    void FillList(QStringList &Liste) const;

private:
    std::vector<std::unique_ptr<TProfile>> List;
};

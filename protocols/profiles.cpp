// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/profiles.h"

#include "frame/folders.h"
#include "frame/translate.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

// The list is cleared only after the folder check passes, so a false return keeps the profiles
// read before.
bool TProfiles::Load(QStringList *Errors)
{
    const QDir folder(ProfilesFolder());
    if (!folder.exists() || !QFileInfo(folder.path()).isReadable())
        return false;
    QStringList names;
    // Only regular files are taken. The suffix is the text after the last dot, so "a.b.PRO"
    // counts.
    for (const QFileInfo &entry : folder.entryInfoList(QDir::Files, QDir::NoSort))
        if (entry.suffix().compare(QLatin1String("pro"), Qt::CaseInsensitive) == 0)
            names << entry.fileName();
    // The directory's own order differs between file systems; the list is read by name.
    std::sort(names.begin(), names.end(), [](const QString &A, const QString &B) {
        const int c = A.compare(B, Qt::CaseInsensitive);
        // Names equal without regard to case are ordered case-sensitively, which fixes their
        // order: "A.pro" comes before "a.pro" because 'A' (65) is less than 'a' (97).
        return c != 0 ? c < 0 : A < B;
    });
    Clear();
    for (const QString &name : names) {
        auto profile = std::make_unique<TProfile>();
        profile->SetName(name);
        QString error;
        // A profile that fails to load is dropped here, and its unique_ptr frees it, so it never
        // reaches List.
        if (profile->Load(QString(), &error))
            List.push_back(std::move(profile));
        else if (Errors)
            *Errors << error;
    }
    return true;
}

bool TProfiles::Save(QStringList *Errors) const
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(ProfilesFolder())) {
        if (Errors)
            *Errors << Translate(QStringLiteral("Der Ordner kann nicht angelegt werden."),
                                 QStringLiteral("TestFile_NoFolder")) +
                           QStringLiteral(" ") + QDir::toNativeSeparators(ProfilesFolder());
        return false;
    }
    bool ok = true;
    // A failure does not stop the loop, so every profile is tried. The result is false if any one
    // fails.
    for (const auto &profile : List) {
        QString error;
        if (!profile->Save(QString(), &error)) {
            ok = false;
            if (Errors)
                *Errors << error;
        }
    }
    return ok;
}

TProfile *TProfiles::Add()
{
    // The list keeps ownership. The pointer stays valid until this entry is deleted, or the list
    // is cleared or reloaded.
    List.push_back(std::make_unique<TProfile>());
    return List.back().get();
}

int TProfiles::Delete(int Index)
{
    // An index out of range is ignored, and the unchanged count is returned.
    if (Index >= 0 && Index < Count())
        List.erase(List.begin() + Index);
    return Count();
}

void TProfiles::Clear()
{
    while (Count() > 0)
        Delete(0);
}

TProfile *TProfiles::Items(int Index) const
{
    return Index >= 0 && Index < Count() ? List[size_t(Index)].get() : nullptr;
}

int TProfiles::IndexOfName(const QString &Name) const
{
    for (int i = 0; i < Count(); ++i)
        if (List[size_t(i)]->Name() == Name)
            return i;
    return -1;
}

void TProfiles::FillList(QStringList &Liste) const
{
    Liste.clear();
    for (const auto &profile : List)
        Liste << profile->Name();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/testlisting.h"

#include "frame/filemessages.h"
#include "frame/fileops.h"
#include "frame/folders.h"
#include "frame/inputfile.h"
#include "frame/progress.h"
#include "frame/translate.h"
#include "model/test.h"
#include "model/testfile.h"
#include "model/testfilekeys.h"
#include "model/testfilelayout.h"
#include "model/testfileparse.h"

#include "frame/inputfile.h"
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>

namespace {

using namespace TestFileKeys;

// The whole number under Key in Section of Layout; Value stays when the key is missing.
bool readWhole(const TIniLayout &Layout, const QString &FileName, const QLatin1String &Section, const QString &Key,
               int &Value, QString &Error)
{
    // Section names in the layout are lower case. Each section of that name is searched, and the
    // first one that holds the key decides. If the key is in none of them, the result is true and
    // Value is unchanged.
    const QString lower = QString(Section).toLower();
    for (const TIniSectionSpan &span : Layout.Sections()) {
        if (span.Name != lower)
            continue;
        bool found = false;
        ForEachIniKey(Layout.Body(span), [&](QStringView K, QStringView V) {
            if (K.compare(Key, Qt::CaseInsensitive) != 0)
                return true;
            found = true;
            // An empty value keeps Value. A bad value sets Error, and the function then returns
            // false.
            if (!V.isEmpty() && !FileTextToInt(V, Value))
                Error = BadNumberMessage(FileName, Section, Key, V);
            return false;
        });
        if (found)
            return Error.isEmpty();
    }
    return true;
}

// A link is read only when it leads into the data folder (a broken one leads nowhere).
bool leadsOutside(const QFileInfo &Entry, const QString &CanonicalFolder)
{
    // Only a link that resolves is checked. Its target must lie below the folder plus a slash, so
    // the folder "/d" does not take "/d2/x.itf".
    if (!Entry.isSymLink() || !Entry.exists())
        return false;
    return !Entry.canonicalFilePath().startsWith(CanonicalFolder + QLatin1Char('/'));
}

bool existsOrLink(const QString &Path)
{
    const QFileInfo info(Path);
    // exists follows links, so isSymLink is also needed for a broken link to count as taking the
    // name.
    return info.exists() || info.isSymLink();
}

std::filesystem::path fsPath(const QString &Path)
{
    // encodeName gives the file name in the local 8-bit encoding, which is what std::filesystem
    // expects here.
    return std::filesystem::path(QFile::encodeName(Path).toStdString());
}

// Regular files and links (a broken link is listed as such); never a pipe or a device,
// whose reading would not end.
bool listable(const QFileInfo &Entry)
{
    // The suffix is matched without regard to case. isFile follows links, so a link to a regular
    // file passes through the first branch and a broken link through the second.
    return Entry.suffix().compare(QLatin1String("itf"), Qt::CaseInsensitive) == 0 &&
           (Entry.isFile() || (Entry.isSymLink() && !Entry.exists()));
}

// The listing's order: by name without regard to case, then by the exact file name.
bool listedBefore(const QString &A, const QString &B)
{
    // For example, "a.itf" before "B.itf"; "A.itf" and "a.itf" tie on the name and are then
    // ordered by exact comparison, which puts "A.itf" first.
    const int c = QFileInfo(A).completeBaseName().compare(QFileInfo(B).completeBaseName(), Qt::CaseInsensitive);
    return c != 0 ? c < 0 : QFileInfo(A).fileName() < QFileInfo(B).fileName();
}

TTestListEntry readListed(const QFileInfo &Info, const QString &Folder, const QString &CanonicalFolder)
{
    TTestListEntry entry;
    // The path is built from the listing folder, not from Info, so the entry names the link rather
    // than its target.
    const QString path = Folder + Info.fileName();
    if (leadsOutside(Info, CanonicalFolder)) {
        entry.FileName = path;
        entry.Name = Info.completeBaseName();
        entry.Error = Translate(QStringLiteral("\"%1\" ist eine Verknüpfung außerhalb des Datenordners und wird "
                                               "nicht gelesen."),
                                QStringLiteral("TestList_LinkOutside"))
                          .arg(ShownPath(path));
    } else {
        // Reads only when the entry is not a link out of the folder; such a link becomes an error
        // entry and its target is never opened.
        ReadTestListEntry(path, entry);
    }
    return entry;
}

} // namespace

int TTestListing::FailedCount() const
{
    return int(std::count_if(Entries.begin(), Entries.end(), [](const TTestListEntry &E) { return !E.Ok(); }));
}

bool ReadTestListEntry(const QString &FileName, TTestListEntry &Entry)
{
    // These are reset first, so an entry that is reused for a failed file does not show the name
    // or error of an earlier file.
    Entry.FileName = FileName;
    Entry.Name = FileNameNoExt(FileName);
    Entry.Error.clear();
    // The size is checked before a byte is read: a file padded far beyond any test is damaged,
    // not a test to list from its first lines.
    if (!CheckInputFile(FileName, &Entry.Error))
        return false;
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        Entry.Error = Translate(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2"),
                                QStringLiteral("TestFile_CannotRead"))
                          .arg(ShownPath(FileName), file.errorString());
        return false;
    }
    // Reads only as far as these sections. The head is read in header-only mode, then searched
    // again for the step count and model, which that mode does not read.
    const QByteArray head = ReadIniUpToSections(file, {QString(Header).toLower(), QString(LoadUnit).toLower(),
                                                       QString(MainValues).toLower(), QString(Model).toLower()});
    TTest test;
    if (!ReadTestFileBytes(test, head, true, FileName, nullptr, &Entry.Error))
        return false;
    const TIniLayout layout(head);
    int count = 0;
    int model = 0;
    // A missing count or model leaves 0. A bad number fails the entry with the message readWhole
    // set.
    if (!readWhole(layout, FileName, MainValues, Count, count, Entry.Error) ||
        !readWhole(layout, FileName, Model, QStringLiteral("ModelIndex"), model, Entry.Error))
        return false;
    Entry.Header = test.Header();
    Entry.LoadUnit = StoredLoadUnit(test.LoadUnit());
    Entry.Model = ModellFromInt(model);
    // A negative count is listed as 0 steps.
    Entry.StepCount = std::max(count, 0);
    return true;
}

TTestListing ListTestFolder(const QString &Folder, TProgressSink *Progress, int QuietMs)
{
    TTestListing listing;
    // The folder gets a trailing slash so that file names can be appended to it directly.
    listing.Folder = WithTrailingSlash(Folder);
    const QDir dir(listing.Folder);
    const QFileInfo folderInfo(listing.Folder);
    if (listing.Folder.isEmpty() || !folderInfo.isDir()) {
        listing.FolderError =
            Translate(QStringLiteral("Der Datenordner \"%1\" existiert nicht."), QStringLiteral("TestList_NoFolder"))
                .arg(ShownPath(listing.Folder));
        return listing;
    }
    // Read and execute rights are both needed to list a folder and reach its entries.
    if (!folderInfo.isReadable() || !folderInfo.isExecutable()) {
        listing.FolderError = Translate(QStringLiteral("Der Datenordner \"%1\" kann nicht gelesen werden."),
                                        QStringLiteral("TestList_FolderUnreadable"))
                                  .arg(ShownPath(listing.Folder));
        return listing;
    }
    const QString canonical = dir.canonicalPath();
    QFileInfoList files;
    // The listing is widened with System and Hidden, and listable then keeps only .itf files,
    // links and broken links.
    for (const QFileInfo &entry : dir.entryInfoList(QDir::Files | QDir::System | QDir::Hidden, QDir::NoSort))
        if (listable(entry))
            files << entry;
    // Sorted with listedBefore, the same order UpdateTestListing keeps when it inserts.
    std::sort(files.begin(), files.end(),
              [](const QFileInfo &A, const QFileInfo &B) { return listedBefore(A.fileName(), B.fileName()); });

    const QString progressText =
        Translate(QStringLiteral("Tests werden gelesen ..."), QStringLiteral("TestList_Reading"));
    int lastPercent = -1;
    QElapsedTimer clock;
    clock.start();
    listing.Entries.reserve(size_t(files.size()));
    for (int i = 0; i < files.size(); ++i) {
        listing.Entries.push_back(readListed(files.at(i), listing.Folder, canonical));
        const int percent = int((i + 1) * 100LL / files.size());
        // Reports only when the percentage changes, and the first report waits until QuietMs have
        // passed, so a quick listing shows no progress. With 400 files the percentage moves every
        // 4 files.
        if (Progress && percent != lastPercent && (lastPercent >= 0 || clock.elapsed() >= QuietMs)) {
            lastPercent = percent;
            bool cancelled = false;
            Progress->Progress(progressText, cancelled, 1, percent);
            // A cancel at the last file is ignored, because the listing is complete anyway.
            if (cancelled && i + 1 < files.size()) {
                listing.Cancelled = true;
                break;
            }
        }
    }
    return listing;
}

bool UpdateTestListing(TTestListing &Listing, const QStringList &Files)
{
    if (!Listing.FolderError.isEmpty() || Listing.Folder.isEmpty())
        return false;
    const QString canonical = QDir(Listing.Folder).canonicalPath();
    auto &entries = Listing.Entries;
    bool changed = false;
    for (const QString &file : Files) {
        // Only files directly in the folder are taken: "Folder/Backup/x.itf" is skipped because
        // another slash follows the folder.
        if (!file.startsWith(Listing.Folder) || file.indexOf(QLatin1Char('/'), Listing.Folder.size()) >= 0)
            continue;
        const QFileInfo info(file);
        const auto at =
            std::find_if(entries.begin(), entries.end(), [&](const TTestListEntry &E) { return E.FileName == file; });
        // The old entry is dropped first, so a deleted or no longer listable file simply leaves
        // the listing.
        if (at != entries.end()) {
            entries.erase(at);
            changed = true;
        }
        if (!listable(info))
            continue;
        // Inserting before the first entry that sorts after the file keeps the order of
        // ListTestFolder.
        const auto place = std::find_if(entries.begin(), entries.end(),
                                        [&](const TTestListEntry &E) { return listedBefore(file, E.FileName); });
        entries.insert(place, readListed(info, Listing.Folder, canonical));
        changed = true;
    }
    return changed;
}

// Returns, in listing order, the index of the first readable entry for each person. Each entry is
// compared with every person already kept.
std::vector<int> PersonEntries(const TTestListing &Listing)
{
    std::vector<int> result;
    for (int i = 0; i < int(Listing.Entries.size()); ++i) {
        const TTestListEntry &entry = Listing.Entries[size_t(i)];
        if (!entry.Ok())
            continue;
        const bool known = std::any_of(result.begin(), result.end(), [&](int Kept) {
            return SamePerson(Listing.Entries[size_t(Kept)].Header, entry.Header);
        });
        if (!known)
            result.push_back(i);
    }
    return result;
}

// Keeps readable entries whose name contains Name without regard to case; an empty Name keeps them
// all.
TTestListing FilterByPerson(const TTestListing &Listing, const QString &Name)
{
    TTestListing result;
    result.Folder = Listing.Folder;
    result.FolderError = Listing.FolderError;
    result.Cancelled = Listing.Cancelled;
    for (const TTestListEntry &entry : Listing.Entries)
        if (entry.Ok() && entry.Header.Sportler.contains(Name, Qt::CaseInsensitive))
            result.Entries.push_back(entry);
    return result;
}

TMoveToBackupResult MoveTestsToBackup(const QString &Folder, const QStringList &Files)
{
    TMoveToBackupResult result;
    const QString canonical = QDir(Folder).canonicalPath();
    // Taken once, so every file moved in one call gets the same stamp.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"));
    for (const QString &file : Files) {
        const QFileInfo info(file);
        const QString backup = QFileInfo(TestBackupPath(file)).absolutePath();
        auto fail = [&](const QString &Reason) {
            result.Errors << Translate(QStringLiteral("Der Test \"%1\" konnte nicht in den Ordner \"%2\" verschoben "
                                                      "werden: %3"),
                                       QStringLiteral("TestList_MoveFailed"))
                                 .arg(ShownPath(file), ShownPath(backup), Reason);
        };
        // Only a test file of the data folder itself; the file may be a link, its folder not.
        if (canonical.isEmpty() || QFileInfo(info.absolutePath()).canonicalFilePath() != canonical ||
            info.suffix().compare(QLatin1String("itf"), Qt::CaseInsensitive) != 0 ||
            !(info.isFile() || info.isSymLink())) {
            fail(Translate(QStringLiteral("keine Testdatei im Datenordner"), QStringLiteral("TestList_NotInFolder")));
            continue;
        }
        const QFileInfo backupInfo(backup);
        // The backup folder must be a real folder named Backup directly in the data folder; a
        // link, a file or another place is refused.
        if (backupInfo.isSymLink() || (backupInfo.exists() && !backupInfo.isDir()) ||
            (backupInfo.exists() && backupInfo.canonicalFilePath() != canonical + QStringLiteral("/Backup"))) {
            fail(Translate(QStringLiteral("der Sicherungsordner ist kein Ordner im Datenordner"),
                           QStringLiteral("TestList_BackupNotInFolder")));
            continue;
        }
        if (!QDir().mkpath(backup)) {
            fail(Translate(QStringLiteral("Der Ordner kann nicht angelegt werden."),
                           QStringLiteral("TestFile_NoFolder")));
            continue;
        }
        // The first choice is "base.itf"; if that name is taken, "base (2).itf", then "base
        // (3).itf" and so on.
        const QString base = backup + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("_deleted_") + stamp;
        QString target = base + QStringLiteral(".itf");
        // existsOrLink also counts a broken link, so a name held by one is not taken.
        for (int n = 2; existsOrLink(target); ++n)
            target = QStringLiteral("%1 (%2).itf").arg(base).arg(n);
        // rename moves a link as the link; it never reads through it.
        std::error_code error;
        std::filesystem::rename(fsPath(file), fsPath(target), error);
        // When rename cannot cross devices, a regular file is copied and moved instead. A link is
        // not, since copying would read through it.
        if (error == std::errc::cross_device_link && !info.isSymLink() && CopyOrMoveFile(file, target, true))
            error.clear();
        if (error) {
            fail(QString::fromLocal8Bit(error.message().c_str()));
            continue;
        }
        // Only the new paths of the moved files are listed; failures go to Errors.
        result.Moved << target;
    }
    return result;
}

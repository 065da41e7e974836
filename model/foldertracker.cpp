// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/foldertracker.h"
#include "frame/folders.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSet>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int DefaultSettleMs = 300;
// Each watched file costs the system a watch of its own; a very large folder is watched as a
// folder only (renames, new and removed files), the focus check finds changes in place.
constexpr int MaxWatchedFiles = 1000;

qint64 msOf(const QDateTime &Time)
{
    return Time.isValid() ? Time.toMSecsSinceEpoch() : 0;
}

bool inFolders(const QString &Path, const QStringList &Folders)
{
    return std::any_of(Folders.begin(), Folders.end(), [&](const QString &F) { return Path.startsWith(F); });
}

} // namespace

bool operator==(const TFileStamp &A, const TFileStamp &B)
{
    return A.Size == B.Size && A.Modified == B.Modified && A.StatusChanged == B.StatusChanged;
}

TFolderSnapshot SnapshotTestFolders(const QStringList &Folders)
{
    TFolderSnapshot snapshot;
    for (const QString &folder : Folders) {
        const QString prefix = WithTrailingSlash(folder);
        const QDir dir(prefix);
        if (prefix.isEmpty() || !dir.exists())
            continue;
        for (const QFileInfo &entry : dir.entryInfoList(QDir::Files | QDir::System | QDir::Hidden, QDir::NoSort)) {
            if (entry.suffix().compare(QLatin1String("itf"), Qt::CaseInsensitive) != 0)
                continue;
            TFileStamp stamp;
            stamp.Size = entry.size();
            stamp.Modified = msOf(entry.lastModified());
            stamp.StatusChanged = msOf(entry.fileTime(QFileDevice::FileMetadataChangeTime));
            snapshot[prefix + entry.fileName()] = stamp;
        }
    }
    return snapshot;
}

TFolderChanges CompareSnapshots(const TFolderSnapshot &Before, const TFolderSnapshot &After)
{
    TFolderChanges changes;
    for (const auto &[path, stamp] : After) {
        const auto old = Before.find(path);
        if (old == Before.end())
            changes.Added << path;
        else if (old->second != stamp)
            changes.Changed << path;
    }
    for (const auto &entry : Before)
        if (After.find(entry.first) == After.end())
            changes.Removed << entry.first;
    // std::map keeps the paths sorted already.
    return changes;
}

TFolderTracker::TFolderTracker(QObject *Parent) : QObject(Parent)
{
    FSettle = new QTimer(this);
    FSettle->setSingleShot(true);
    FSettle->setInterval(DefaultSettleMs);
    connect(FSettle, &QTimer::timeout, this, [this] { Recheck(); });
}

TFolderTracker::~TFolderTracker() = default;

void TFolderTracker::SetSettleMs(int Ms)
{
    FSettle->setInterval(std::max(0, Ms));
}

void TFolderTracker::Track(const QStringList &Folders)
{
    QStringList folders;
    for (const QString &folder : Folders) {
        const QString f = WithTrailingSlash(folder);
        if (!f.isEmpty() && !folders.contains(f))
            folders << f;
    }
    std::sort(folders.begin(), folders.end());
    if (folders == FFolders && (FWatcher || folders.isEmpty()))
        return;

    // Folders still tracked keep their last state; new ones start from now.
    TFolderSnapshot kept;
    for (const auto &entry : FSnapshot)
        if (inFolders(entry.first, folders))
            kept.insert(entry);
    QStringList added;
    for (const QString &f : folders)
        if (!FFolders.contains(f))
            added << f;
    const TFolderSnapshot fresh = SnapshotTestFolders(added);
    kept.insert(fresh.begin(), fresh.end());
    FSnapshot = std::move(kept);
    FFolders = folders;

    // A watcher cannot drop every path at once cheaply; a new one is simpler and exact.
    delete FWatcher;
    FWatcher = nullptr;
    FSettle->stop();
    if (FFolders.isEmpty())
        return;
    FWatcher = new QFileSystemWatcher(this);
    connect(FWatcher, &QFileSystemWatcher::directoryChanged, this, &TFolderTracker::eventSeen);
    connect(FWatcher, &QFileSystemWatcher::fileChanged, this, &TFolderTracker::eventSeen);
    for (const QString &f : FFolders)
        if (QFileInfo(f).isDir())
            FWatcher->addPath(f);
    watchFiles();
}

void TFolderTracker::eventSeen()
{
    // Every further event of a burst starts the quiet time again.
    FSettle->start();
}

void TFolderTracker::watchFiles(const QStringList &Replaced)
{
    if (!FWatcher)
        return;
    // A file replaced by a rename is a new file under the old name: its watch still follows
    // the old one, so it is watched anew.
    QStringList files = FWatcher->files();
    QStringList gone;
    for (const QString &path : files)
        if (FSnapshot.find(path) == FSnapshot.end() || Replaced.contains(path))
            gone << path;
    if (!gone.isEmpty())
        FWatcher->removePaths(gone);
    files = FWatcher->files();
    const QSet<QString> watched(files.begin(), files.end());
    qsizetype count = files.size();
    QStringList more;
    for (const auto &entry : FSnapshot) {
        if (count >= MaxWatchedFiles)
            break;
        if (!watched.contains(entry.first)) {
            more << entry.first;
            ++count;
        }
    }
    if (!more.isEmpty())
        FWatcher->addPaths(more);
    // A folder that was missing and appeared, or one replaced, is watched again too.
    const QStringList dirs = FWatcher->directories();
    for (const QString &f : FFolders)
        if (!dirs.contains(f) && QFileInfo(f).isDir())
            FWatcher->addPath(f);
}

TFolderChanges TFolderTracker::Recheck()
{
    FSettle->stop();
    if (FFolders.isEmpty())
        return {};
    TFolderSnapshot now = SnapshotTestFolders(FFolders);
    const TFolderChanges changes = CompareSnapshots(FSnapshot, now);
    FSnapshot = std::move(now);
    watchFiles(changes.Changed);
    if (!changes.IsEmpty())
        emit Changed(changes);
    return changes;
}

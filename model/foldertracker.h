// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Notices tests that another workstation or program added, changed or removed in the folders
// a window lists. A file is known by its name, size and times, never by reading it. The
// file-system events start a comparison after a quiet time, so that a burst (a save writes a
// temporary file and renames it over the test) is reported once; network drives send no
// events, so a window also asks for a comparison when it gets the focus.
#include <QObject>
#include <QStringList>
#include <map>

class QFileSystemWatcher;
class QTimer;

// What is known of a listed file without reading it.
struct TFileStamp
{
    qint64 Size = -1;
    qint64 Modified = 0;      // milliseconds since the epoch
    qint64 StatusChanged = 0; // a file put in place by a rename gets a new one, whatever its mtime
};
bool operator==(const TFileStamp &A, const TFileStamp &B);
inline bool operator!=(const TFileStamp &A, const TFileStamp &B)
{
    return !(A == B);
}

// Full path -> stamp of the ".itf" files directly in some folders.
using TFolderSnapshot = std::map<QString, TFileStamp>;

struct TFolderChanges
{
    // Full paths (folder with its trailing "/" + file name, as the test listing names them).
    QStringList Added;
    QStringList Changed;
    QStringList Removed;

    bool IsEmpty() const { return Added.isEmpty() && Changed.isEmpty() && Removed.isEmpty(); }
    QStringList All() const { return Added + Changed + Removed; }
};

// The ".itf" files directly in each of Folders (links included, sub-folders not).
TFolderSnapshot SnapshotTestFolders(const QStringList &Folders);
// What became of Before in After, each list sorted.
TFolderChanges CompareSnapshots(const TFolderSnapshot &Before, const TFolderSnapshot &After);

class TFolderTracker : public QObject
{
    Q_OBJECT
public:
    explicit TFolderTracker(QObject *Parent = nullptr);
    ~TFolderTracker() override;

    // Watches Folders from their state now. A folder tracked already keeps its last state, so
    // a change that was not reported yet still is; an empty list stops watching.
    void Track(const QStringList &Folders);
    void Stop() { Track({}); }
    QStringList Folders() const { return FFolders; }

    // Compares the folders with their last state now, reports what changed through Changed
    // (when anything did) and returns it.
    TFolderChanges Recheck();

    // The quiet time after the last file-system event before the folders are compared.
    void SetSettleMs(int Ms);

signals:
    void Changed(const TFolderChanges &Changes);

private:
    void eventSeen();
    void watchFiles(const QStringList &Replaced = {});

    QStringList FFolders; // each with its trailing "/"
    TFolderSnapshot FSnapshot;
    QFileSystemWatcher *FWatcher = nullptr;
    QTimer *FSettle = nullptr;
};

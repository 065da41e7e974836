// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One writer per test: whoever opens a test for editing (a window, tervalo-cli import) holds a
// lock file beside it (".<name>.lock", made by QLockFile) that names the process, the host and
// the user. A lock left by a process that is gone on this host is taken over; a lock of another
// host stays until a user breaks it on purpose, since its process cannot be checked from here.
#include <QDateTime>
#include <QString>
#include <memory>

class QLockFile;

class TTestLock
{
public:
    explicit TTestLock(const QString &TestFile);
    ~TTestLock(); // releases a lock held
    TTestLock(const TTestLock &) = delete;
    TTestLock &operator=(const TTestLock &) = delete;

    QString TestFile() const { return FTestFile; }
    // The lock file of TestFile: hidden, beside it, never shown in a test list.
    static QString LockFileName(const QString &TestFile);

    // Takes the lock, waiting up to WaitMs for a holder to let go. False when another holds it
    // (HeldByOther, Holder) or when no lock can be made there (a read-only folder).
    bool TryLock(int WaitMs = 0);
    bool IsLocked() const;
    void Unlock();
    // After a failed TryLock: another process holds the lock (rather than the folder refusing it).
    bool HeldByOther() const { return FHeldByOther; }

    struct THolder
    {
        QString User;
        QString Host;
        qint64 Pid = 0;
        QDateTime Since;
        bool OtherHost = false;
    };
    // Who holds the lock now, read from its file.
    THolder Holder() const;
    // "geöffnet von USER auf HOST seit TIME"
    QString HolderText() const;
    // Removes another's lock (the user was asked) and takes it.
    bool BreakAndLock();

private:
    QString FTestFile;
    std::unique_ptr<QLockFile> FLock;
    bool FHeldByOther = false;
};

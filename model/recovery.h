// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Unsaved tests survive a crash: while the program runs, each test with unsaved changes is
// written every minute to a recovery folder of the user (never the shared data folder). A
// normal close removes the files; the next start offers what a crashed or killed program left.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

class TTest;
class TTests;

struct TRecoveredTest
{
    QString RecoveryFile; // the test as it was when last written
    QString OriginalFile; // the test's own file name; empty for a test never saved
    QString Athlete;
    QDateTime Written;
    QString DiskFile; // what the test knew of its file, so a later save still notices changes
    QByteArray DiskHash;
};

class TRecovery
{
public:
    // Folder defaults to DefaultFolder().
    explicit TRecovery(const QString &Folder = QString());
    TRecovery(const TRecovery &) = delete;
    TRecovery &operator=(const TRecovery &) = delete;

    // "Recovery" in the user's own data folder of the program.
    static QString DefaultFolder();
    QString Folder() const { return FFolder; }

    // Writes the tests of Tests with unsaved changes and removes what this program wrote
    // before for tests that are saved or closed now. False with the reason in Error.
    bool Write(const TTests &Tests, QString *Error = nullptr);
    // A normal end: nothing of this program is left to recover.
    void RemoveOwn();

    // What programs that ended without closing left, oldest first.
    std::vector<TRecoveredTest> Left() const;
    // Reads a left test into Test: its content, file name and what it knew of its file; the
    // test counts as changed.
    static bool Restore(const TRecoveredTest &Entry, TTest &Test, QString *Error = nullptr);
    // Removes left tests (restored, or not wanted).
    static void Discard(const std::vector<TRecoveredTest> &Entries);

private:
    QString indexFile() const;

    QString FFolder;
    QString FOwnTag; // host and process of this program, the first part of its file names
};

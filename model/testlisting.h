// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tests stored in a data folder, read header-only: what the test and person selection
// windows and "tervalo-cli list" show. A file that cannot be read is listed with its reason
// and never stops the listing. Deleting a test moves its file into the "Backup" folder.
#include "frame/measunit.h"
#include "model/testheader.h"
#include "model/testtypes.h"

#include <QString>
#include <QStringList>
#include <vector>

class TProgressSink;

struct TTestListEntry
{
    QString FileName; // full path
    QString Name;     // file name without folder and extension
    QString Error;    // why the file could not be read; empty when it was
    T_TestHeader Header;
    TMeasUnit LoadUnit = mgu_none;
    TModell Model = tm_dickhuthBike;
    int StepCount = 0; // step records, rest and recovery included

    bool Ok() const { return Error.isEmpty(); }
};

struct TTestListing
{
    QString Folder;                      // with trailing "/"
    QString FolderError;                 // the folder could not be listed; Entries is empty then
    bool Cancelled = false;              // the user stopped the reading; Entries holds what was read
    std::vector<TTestListEntry> Entries; // by name, without regard to case

    int FailedCount() const;
};

// Reads one test file as far as a list needs it: header, load unit (old files' 0 and 1 as
// the full read takes them), model and number of steps; the raw values are never read.
// False with Entry.Error set when the file is no readable test.
bool ReadTestListEntry(const QString &FileName, TTestListEntry &Entry);

// Every ".itf" file of Folder (not its sub-folders). A symbolic link is read only when it
// leads to a file inside Folder; one leading elsewhere is listed with that reason. Progress
// gets level-1 reports, and may cancel, once the reading has taken QuietMs milliseconds: a
// small folder is read before any progress window would show.
TTestListing ListTestFolder(const QString &Folder, TProgressSink *Progress = nullptr, int QuietMs = 300);

// Reads Files of Listing's folder again after another program changed them: a file that is
// gone leaves the listing, one that is there now is read (anew) into its place in the order.
// Files of other folders are passed over. True when the listing changed.
bool UpdateTestListing(TTestListing &Listing, const QStringList &Files);

// Positions in Listing of one readable test per person (the alphabetically first file of
// each), in listing order.
std::vector<int> PersonEntries(const TTestListing &Listing);

// Entries of Listing whose athlete name contains Name without regard to case.
TTestListing FilterByPerson(const TTestListing &Listing, const QString &Name);

struct TMoveToBackupResult
{
    QStringList Moved;  // the new paths, in the order of Files
    QStringList Errors; // one message per file that stayed where it was
};

// "Deletes" test files of Folder by moving them into Folder's "Backup" folder, under a name
// of their own ("<name>_deleted_<date>_<time>.itf") that later saves never overwrite. Only
// ".itf" files directly in Folder are moved; a symbolic link is moved as the link, never
// its target, and a "Backup" that is a link or lies elsewhere is not used.
TMoveToBackupResult MoveTestsToBackup(const QString &Folder, const QStringList &Files);

// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/recovery.h"

#include "frame/inifile.h"
#include "frame/inputfile.h"
#include "frame/safewrite.h"
#include "model/test.h"
#include "model/testfile.h"
#include "model/tests.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <csignal>

namespace {

// Section of the index that holds Count, the number of TestN sections that follow it.
const QString IndexSection = QStringLiteral("Recovery");

// The index of one program: "<host>-<process>.ini" beside its tests "<host>-<process>-<n>.itf".
const QRegularExpression &indexPattern()
{
    // Matches the index of any program, capturing its host tag and process id; that program's test
    // files share the tag but end in .itf, so they never match.
    static const QRegularExpression pattern(QStringLiteral("^([0-9a-f]{8})-([0-9]+)\\.ini$"));
    return pattern;
}

bool processAlive(qint64 Pid)
{
    // Signal 0 only checks that the process exists; EPERM means it exists under another user. A
    // process id of 0 or below never counts as running.
    return Pid > 0 && (::kill(pid_t(Pid), 0) == 0 || errno == EPERM);
}

QString entrySection(int Index)
{
    // Sections are numbered from 0, as Write numbers them and Left reads them up to Count.
    return QStringLiteral("Test%1").arg(Index);
}

} // namespace

TRecovery::TRecovery(const QString &Folder)
    : FFolder(Folder.isEmpty() ? DefaultFolder() : Folder),
      FOwnTag(SafeWriteHostTag() + QLatin1Char('-') + QString::number(QCoreApplication::applicationPid()))
{
    // File names are joined to the folder without a separator, so the folder must end in a slash.
    if (!FFolder.endsWith(QLatin1Char('/')))
        FFolder += QLatin1Char('/');
}

QString TRecovery::DefaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/Recovery/");
}

QString TRecovery::indexFile() const
{
    // Each run of the program has its own index, named by host tag and process id.
    return FFolder + FOwnTag + QStringLiteral(".ini");
}

bool TRecovery::Write(const TTests &Tests, QString *Error)
{
    // A folder that cannot be made is reported as an access failure, whatever the cause.
    if (!QDir().mkpath(FFolder)) {
        if (Error)
            *Error = CannotWriteText(FFolder, WriteFailureReason(EACCES));
        return false;
    }
    TIniFile index;
    index.SetFileName(indexFile());
    QStringList written;
    int count = 0;
    for (int i = 0; i < Tests.Count(); ++i) {
        const TTest *test = Tests.Items(i);
        // Only modified tests are written, and count numbers the files among them, so a test's
        // file name can change between writes as other tests are saved or closed.
        if (!test || !test->Modified())
            continue;
        bool cancelled = false;
        const QByteArray bytes = TestFileBytes(*test, nullptr, cancelled);
        const QString file = FFolder + FOwnTag + QStringLiteral("-%1.itf").arg(count);
        // A failure stops the write before the index is updated, so the index file already on disk
        // stays as it was.
        if (cancelled || !SafeWriteFile(file, bytes, Error))
            return false;
        const QString section = entrySection(count);
        index.WriteString(section, QStringLiteral("File"), QFileInfo(file).fileName());
        index.WriteString(section, QStringLiteral("Original"), test->Filename());
        index.WriteString(section, QStringLiteral("Athlete"), test->Header().Sportler);
        index.WriteString(section, QStringLiteral("Written"), QDateTime::currentDateTime().toString(Qt::ISODate));
        index.WriteString(section, QStringLiteral("DiskFile"), test->DiskFile());
        // DiskFile and DiskHash carry what the test knew of its file on disk; the hash is stored
        // as hex text.
        index.WriteString(section, QStringLiteral("DiskHash"), QString::fromLatin1(test->DiskHash().toHex()));
        written << QFileInfo(file).fileName();
        ++count;
    }
    index.WriteInteger(IndexSection, QStringLiteral("Count"), count);
    // The index is written after its test files, so it never names a file this write has not yet
    // finished.
    if (!index.UpdateFile(Error))
        return false;
    // Tests saved or closed since the last time leave nothing behind.
    const QStringList own = QDir(FFolder).entryList({FOwnTag + QStringLiteral("-*.itf")}, QDir::Files);
    // Example: the last write left -0, -1 and -2, and now one test is modified, so -0 is
    // rewritten, Count is 1, and -1 and -2 are removed.
    for (const QString &name : own)
        if (!written.contains(name))
            QFile::remove(FFolder + name);
    return true;
}

void TRecovery::RemoveOwn()
{
    // Both the test files and the index of this program go; files of other programs stay.
    const QStringList own =
        QDir(FFolder).entryList({FOwnTag + QStringLiteral("-*.itf"), FOwnTag + QStringLiteral(".ini")}, QDir::Files);
    for (const QString &name : own)
        QFile::remove(FFolder + name);
}

std::vector<TRecoveredTest> TRecovery::Left() const
{
    std::vector<TRecoveredTest> left;
    const QStringList indexes = QDir(FFolder).entryList({QStringLiteral("*.ini")}, QDir::Files);
    for (const QString &name : indexes) {
        const QRegularExpressionMatch match = indexPattern().match(name);
        // This program's own index is never offered, nor is any .ini without the index form.
        if (!match.hasMatch() || name == QFileInfo(indexFile()).fileName())
            continue;
        // A program of this host that still runs keeps its tests; the user's folder is not
        // shared, so a tag of another host is a program that cannot be running here.
        if (match.captured(1) == SafeWriteHostTag() && processAlive(match.captured(2).toLongLong()))
            continue;
        const TIniFile index(FFolder + name);
        const int count = index.ReadInteger(IndexSection, QStringLiteral("Count"), 0);
        for (int i = 0; i < count; ++i) {
            const QString section = entrySection(i);
            TRecoveredTest entry;
            entry.RecoveryFile = FFolder + index.ReadString(section, QStringLiteral("File"), QString());
            // An entry whose test file no longer exists is skipped.
            if (!QFileInfo(entry.RecoveryFile).isFile())
                continue;
            entry.OriginalFile = index.ReadString(section, QStringLiteral("Original"), QString());
            entry.Athlete = index.ReadString(section, QStringLiteral("Athlete"), QString());
            entry.Written =
                QDateTime::fromString(index.ReadString(section, QStringLiteral("Written"), QString()), Qt::ISODate);
            entry.DiskFile = index.ReadString(section, QStringLiteral("DiskFile"), QString());
            entry.DiskHash =
                QByteArray::fromHex(index.ReadString(section, QStringLiteral("DiskHash"), QString()).toLatin1());
            left.push_back(entry);
        }
    }
    std::sort(left.begin(), left.end(),
              [](const TRecoveredTest &A, const TRecoveredTest &B) { return A.Written < B.Written; });
    return left;
}

bool TRecovery::Restore(const TRecoveredTest &Entry, TTest &Test, QString *Error)
{
    QByteArray bytes;
    if (!ReadInputFile(Entry.RecoveryFile, bytes, Error))
        return false;
    // The reader gets the original name, or the recovery file's name for a test never saved.
    if (!ReadTestFileBytes(Test, bytes, false, Entry.OriginalFile.isEmpty() ? Entry.RecoveryFile : Entry.OriginalFile,
                           nullptr, Error))
        return false;
    // These are set after the read, so the entry's name and disk state replace whatever the read
    // left; an empty original name leaves the test without a file name.
    Test.SetFilename(Entry.OriginalFile);
    Test.SetDiskState(Entry.DiskFile, Entry.DiskHash);
    Test.SetModified(true);
    return true;
}

void TRecovery::Discard(const std::vector<TRecoveredTest> &Entries)
{
    QStringList indexes;
    for (const TRecoveredTest &entry : Entries) {
        QFile::remove(entry.RecoveryFile);
        // "<tag>-<n>.itf" belongs to "<tag>.ini"
        const QString name = QFileInfo(entry.RecoveryFile).fileName();
        // The name is cut at its last dash, so "<tag>-3.itf" gives "<tag>.ini" in the same folder;
        // several entries of one program give one index.
        const QString index = QFileInfo(entry.RecoveryFile).absolutePath() + QLatin1Char('/') +
                              name.left(name.lastIndexOf(QLatin1Char('-'))) + QStringLiteral(".ini");
        if (!indexes.contains(index))
            indexes << index;
    }
    // An index goes with its last test.
    for (const QString &index : indexes) {
        const QFileInfo info(index);
        // completeBaseName strips only the .ini, so the pattern finds any test file of that
        // program that is still there, including ones not in Entries.
        if (QDir(info.absolutePath())
                .entryList({info.completeBaseName() + QStringLiteral("-*.itf")}, QDir::Files)
                .isEmpty())
            QFile::remove(index);
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The header-only listing of a data folder and moving deleted tests into its "Backup" folder,
// on real files: damaged and foreign files, symbolic links, cancel, one row per person.
#include "test_testfile_fixtures.h"

#include "frame/inputfile.h"
#include "frame/numbers.h"
#include "model/test.h"
#include "model/testfile.h"
#include "model/testlisting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A small complete test for Athlete, saved to Folder/Name.
QString saveTest(const QString &Folder, const QString &Name, const QString &Athlete,
                 const QString &Street = QStringLiteral("Hauptstraße 5"), double Birth = 31234)
{
    // Each saved test starts from the complete fixture and changes only name, street and birth
    // date, the fields that tell persons apart.
    TTest test;
    FillCompleteTest(test);
    T_TestHeader header = test.Header();
    header.Sportler = Athlete;
    header.Anschrift2 = Street;
    header.GebDat = Birth;
    test.SetHeader(header);
    // Folder must end with a separator, as data does; an empty result means the save failed, which
    // callers check with isEmpty.
    const QString path = Folder + Name;
    return test.Save(path) ? path : QString();
}

// The names of the entries, in the listing's order.
QStringList names(const TTestListing &Listing)
{
    QStringList result;
    for (const TTestListEntry &e : Listing.Entries)
        result << e.Name;
    return result;
}

// The first entry with that name, or null; the pointer stays valid only while Listing's entries
// are unchanged.
const TTestListEntry *entry(const TTestListing &Listing, const QString &Name)
{
    for (const TTestListEntry &e : Listing.Entries)
        if (e.Name == Name)
            return &e;
    return nullptr;
}

} // namespace

class TestTestListing : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    // A folder for each test function, so files saved by one test never show up in another test's
    // listing.
    QString data;

private slots:
    // Set once for the whole class, so every file saved and listed here is written and read with a
    // comma as decimal separator.
    void initTestCase() { SetDecimalSeparator(QLatin1Char(',')); }

    void init()
    {
        // The path ends in '/' so that saveTest and WriteBytes can append plain file names.
        data = tmp.path() + QStringLiteral("/Data_%1/").arg(QTest::currentTestFunction());
        QVERIFY(QDir().mkpath(data));
    }

    void listsTestFilesByNameWithTheirHeads()
    {
        QVERIFY(!saveTest(data, "b Meier.itf", "Meier, Anna").isEmpty());
        QVERIFY(!saveTest(data, "A Huber.ITF", "Huber, Jan").isEmpty());
        QVERIFY(!saveTest(data, "c.itf", "Zeh, Carl").isEmpty());
        // Not tests of this folder: other extensions, a save's leftover, a sub-folder's file.
        QVERIFY(WriteBytes(data + "notes.txt", "x"));
        QVERIFY(WriteBytes(data + "c.itf.Ab12Cd", "x"));
        QVERIFY(QDir().mkpath(data + "sub"));
        QVERIFY(!saveTest(data + "sub/", "d.itf", "Sub, Folder").isEmpty());

        const TTestListing listing = ListTestFolder(data);
        QVERIFY(listing.FolderError.isEmpty());
        // The ".ITF" file is listed, so the extension match ignores case; the names drop the
        // extension, while notes.txt, the leftover and the sub-folder's file are missing.
        QCOMPARE(names(listing), (QStringList{"A Huber", "b Meier", "c"}));
        QCOMPARE(listing.FailedCount(), 0);
        // Index 1 is the second name in sorted order, "b Meier".
        const TTestListEntry &meier = listing.Entries[1];
        QCOMPARE(meier.FileName, data + "b Meier.itf");
        QCOMPARE(meier.Header.Sportler, QString("Meier, Anna"));
        QCOMPARE(meier.Header.Testdatum, 45321.4375);
        QCOMPARE(meier.Header.Sportart, QString("Radsport"));
        QCOMPARE(meier.Header.Anschrift3, QString("80331 München"));
        QCOMPARE(meier.LoadUnit, mgu_ActWatt);
        QCOMPARE(meier.Model, tm_mader);
        // Nine steps, the rest, six load and two recovery steps that FillCompleteTest adds.
        QCOMPARE(meier.StepCount, 9);
    }

    void unreadableFilesAreRowsWithTheirReason_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("named"); // a part of the message besides the file name
        QTest::newRow("empty file") << QByteArray() << "keine Testdatei";
        QTest::newRow("foreign text") << QByteArray("Hello, this is a letter.\n") << "keine Testdatei";
        QTest::newRow("binary") << QByteArray("\x00\x01\xFF\xFE\x80garbage\x00", 13) << "keine Testdatei";
        // A header that is found but has a field that cannot be parsed also fails, and its message
        // names that key.
        QTest::newRow("letters in the birth date")
            << QByteArray("[General]\r\nVersion=4020\r\n[Header]\r\nAthlete_Name=X\r\nBirthdate=12.3.1980\r\n")
            << "Birthdate";
        QTest::newRow("letters in the step count")
            << QByteArray("[Header]\r\nAthlete_Name=X\r\n[Main values]\r\nCount=acht\r\n[Model]\r\nModelIndex=1\r\n")
            << "Count";
        QTest::newRow("letters in the model")
            << QByteArray("[Header]\r\nAthlete_Name=X\r\n[Main values]\r\nCount=3\r\n[Model]\r\nModelIndex=x\r\n")
            << "ModelIndex";
    }
    // The damaged file sits between two good ones, so the test shows that one bad file stays a row
    // of its own and does not stop the files after it.
    void unreadableFilesAreRowsWithTheirReason()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, named);
        QVERIFY(!saveTest(data, "a.itf", "Vorher, Anna").isEmpty());
        QVERIFY(WriteBytes(data + "m.itf", bytes));
        QVERIFY(!saveTest(data, "z.itf", "Nachher, Zoe").isEmpty());

        const TTestListing listing = ListTestFolder(data);
        QCOMPARE(names(listing), (QStringList{"a", "m", "z"}));
        QCOMPARE(listing.FailedCount(), 1);
        const TTestListEntry *damaged = entry(listing, "m");
        QVERIFY(!damaged->Ok());
        // The path in the message uses native separators.
        QVERIFY2(damaged->Error.contains(QDir::toNativeSeparators(data + "m.itf")), qPrintable(damaged->Error));
        QVERIFY2(damaged->Error.contains(named), qPrintable(damaged->Error));
        QVERIFY(entry(listing, "z")->Ok());
        QCOMPARE(entry(listing, "z")->Header.Sportler, QString("Nachher, Zoe"));
    }

    // The head of a real test padded beyond the size limit is no test to list: refused before
    // a byte is read, as the full read refuses it.
    void paddedTestAboveTheLimitIsRefusedUnread()
    {
        const QString head = saveTest(data, "m.itf", "Gross, Max");
        QVERIFY(!head.isEmpty());
        QFile padded(data + "m.itf");
        QVERIFY(padded.open(QIODevice::ReadWrite));
        // One byte past MaxInputFileSize is enough for the refusal.
        QVERIFY(padded.resize(MaxInputFileSize + 1)); // sparse
        padded.close();
        const TTestListing listing = ListTestFolder(data);
        QCOMPARE(listing.FailedCount(), 1);
        QVERIFY2(entry(listing, "m")->Error.contains(QStringLiteral("zu groß")),
                 qPrintable(entry(listing, "m")->Error));
    }

    void oldLoadUnitsListAsTheFullReadTakesThem_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("unit");
        // Stored 0 and 1 map to watts and km/h, mph is kept as it is, and a number that names no
        // unit reads as watts.
        QTest::newRow("0 is watts") << 0 << int(mgu_ActWatt);
        QTest::newRow("1 is km/h") << 1 << int(mgu_Actkmh);
        QTest::newRow("mph stays") << int(mgu_mph) << int(mgu_mph);
        QTest::newRow("no unit reads as watts") << 200 << int(mgu_ActWatt);
    }
    void oldLoadUnitsListAsTheFullReadTakesThem()
    {
        QFETCH(int, stored);
        QFETCH(int, unit);
        // A file with only a header, a step count of 0 and the load unit, so the unit is the one
        // thing under test.
        const QByteArray text =
            "[General]\r\nVersion=4020\r\n[Header]\r\nAthlete_Name=Alt\r\n[Main values]\r\nCount=0\r\n"
            "[Load Unit]\r\nLoadUnitIndex=" +
            QByteArray::number(stored) + "\r\n";
        QVERIFY(WriteBytes(data + "alt.itf", text));
        const TTestListing listing = ListTestFolder(data);
        QCOMPARE(listing.Entries.size(), size_t(1));
        QVERIFY2(listing.Entries[0].Ok(), qPrintable(listing.Entries[0].Error));
        QCOMPARE(int(listing.Entries[0].LoadUnit), unit);
        // Loading the same file in full must give the same unit, so the listing and a full load
        // agree.
        TTest full;
        full.SetFilename(data + "alt.itf");
        QVERIFY(full.Load(false));
        QCOMPARE(int(full.LoadUnit()), unit);
    }

    void linksAreReadOnlyInsideTheDataFolder()
    {
        // A folder inside the temporary directory but outside data, so a link into it leaves the
        // data folder.
        const QString outside = tmp.path() + "/outside_" + QString::number(getpid()) + "/";
        QVERIFY(QDir().mkpath(outside));
        QVERIFY(!saveTest(outside, "secret.itf", "Fremd, Otto").isEmpty());
        QVERIFY(QDir().mkpath(data + "archive"));
        QVERIFY(!saveTest(data + "archive/", "old.itf", "Archiv, Anna").isEmpty());
        // Three links: one to a test outside the data folder, one to a test in a sub-folder of it,
        // one to a file that does not exist.
        QVERIFY(QFile::link(outside + "secret.itf", data + "leak.itf"));
        QVERIFY(QFile::link(data + "archive/old.itf", data + "inside.itf"));
        QVERIFY(QFile::link(data + "gone.itf", data + "broken.itf"));
        // A pipe would never end a read: it is no test file.
        QCOMPARE(::mkfifo(QFile::encodeName(data + "pipe.itf").constData(), 0600), 0);

        const TTestListing listing = ListTestFolder(data);
        // The pipe is not listed at all, while the broken link and the outside link are listed as
        // failed rows; inside.itf is read through its link.
        QCOMPARE(names(listing), (QStringList{"broken", "inside", "leak"}));
        QVERIFY(entry(listing, "inside")->Ok());
        QCOMPARE(entry(listing, "inside")->Header.Sportler, QString("Archiv, Anna"));
        const TTestListEntry *leak = entry(listing, "leak");
        QVERIFY(!leak->Ok());
        QVERIFY(leak->Error.contains("außerhalb des Datenordners"));
        // Neither the message nor the header may show anything of the outside test's content, such
        // as its athlete's name.
        QVERIFY(!leak->Error.contains("Fremd"));
        QCOMPARE(leak->Header.Sportler, QString());
        QVERIFY(!entry(listing, "broken")->Ok());
    }

    void missingOrUnusableFolderSaysSo()
    {
        // A missing folder gives no entries and a folder error that names the path in native
        // separators.
        TTestListing listing = ListTestFolder(data + "nowhere");
        QVERIFY(listing.Entries.empty());
        QVERIFY(listing.FolderError.contains("existiert nicht"));
        QVERIFY(listing.FolderError.contains(QDir::toNativeSeparators(data + "nowhere")));

        QVERIFY(WriteBytes(data + "plain", "x"));
        // A plain file where a folder is expected, and an empty path, each give a folder error.
        listing = ListTestFolder(data + "plain");
        QVERIFY(!listing.FolderError.isEmpty());

        listing = ListTestFolder(QString());
        QVERIFY(!listing.FolderError.isEmpty());

        if (geteuid() != 0) { // permissions do not hold back root
            QVERIFY(QDir().mkpath(data + "locked"));
            // Write permission only, so the folder cannot be listed; permissions are restored
            // right after the listing so the temporary folder can still be removed.
            QFile::setPermissions(data + "locked", QFile::WriteOwner);
            listing = ListTestFolder(data + "locked");
            QFile::setPermissions(data + "locked", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QVERIFY(listing.FolderError.contains("nicht gelesen"));
        }

        // An empty folder is no error: it simply holds no test.
        QVERIFY(QDir().mkpath(data + "empty"));
        listing = ListTestFolder(data + "empty");
        QVERIFY(listing.FolderError.isEmpty());
        QVERIFY(listing.Entries.empty());
    }

    void progressReportsAndCancelStops()
    {
        for (int i = 0; i < 8; ++i)
            QVERIFY(!saveTest(data, QString("t%1.itf").arg(i), QString("Athlet %1").arg(i)).isEmpty());
        TRecordingSink sink;
        // With 0 as the last argument the sink gets reports even for this quick listing; with
        // 60000 below it gets none.
        TTestListing listing = ListTestFolder(data, &sink, 0);
        QCOMPARE(listing.Entries.size(), size_t(8));
        QVERIFY(!listing.Cancelled);
        QVERIFY(!sink.Calls.empty());
        // The last report is 100 and each report is above the one before.
        QCOMPARE(sink.Calls.back().Percent, 100.0);
        for (size_t i = 1; i < sink.Calls.size(); ++i)
            QVERIFY(sink.Calls[i].Percent > sink.Calls[i - 1].Percent);

        TRecordingSink cancel;
        // The first report at 25 or more cancels; with eight files that is after two of them, so
        // the cancelled listing keeps two entries.
        cancel.Cancel = [](const TRecordingSink::TCall &Call) { return Call.Percent >= 25; };
        listing = ListTestFolder(data, &cancel, 0);
        QVERIFY(listing.Cancelled);
        QCOMPARE(listing.Entries.size(), size_t(2));

        // A folder read within a moment reports nothing: no window flashes up.
        TRecordingSink quiet;
        listing = ListTestFolder(data, &quiet, 60000);
        QVERIFY(quiet.Calls.empty());
        QCOMPARE(listing.Entries.size(), size_t(8));
    }

    void onePersonEntryPerPerson()
    {
        // Same person: name differing in case of a-z, same birth date and address.
        QVERIFY(!saveTest(data, "p1.itf", "Meier, Anna").isEmpty());
        QVERIFY(!saveTest(data, "p2.itf", "MEIER, ANNA").isEmpty());
        QVERIFY(!saveTest(data, "p3.itf", "meier, anna").isEmpty());
        // Same name, other street: another person.
        QVERIFY(!saveTest(data, "p4.itf", "Meier, Anna", "Bahnhofstraße 1").isEmpty());
        // A damaged file has no header and so belongs to no person.
        QVERIFY(WriteBytes(data + "p5.itf", "damaged"));
        QVERIFY(!saveTest(data, "p6.itf", "Huber, Jan").isEmpty());

        const TTestListing listing = ListTestFolder(data);
        // PersonEntries gives the index of the first entry of each person: p1 stands for p1 to p3,
        // p4 has another street, p5 is damaged and left out.
        const std::vector<int> persons = PersonEntries(listing);
        QStringList shown;
        for (int i : persons)
            shown << listing.Entries[size_t(i)].Name;
        QCOMPARE(shown, (QStringList{"p1", "p4", "p6"}));

        // Filtering by "meier" keeps all four Meier files, including the one with another street,
        // and drops p5 and p6.
        const TTestListing filtered = FilterByPerson(listing, "meier");
        QCOMPARE(names(filtered), (QStringList{"p1", "p2", "p3", "p4"}));
    }

    void updateReadsOnlyWhatChangedAndKeepsTheOrder()
    {
        QVERIFY(!saveTest(data, "a.itf", "Meier, Anna").isEmpty());
        QVERIFY(!saveTest(data, "b.itf", "Huber, Jan").isEmpty());
        QVERIFY(!saveTest(data, "d.itf", "Zeh, Carl").isEmpty());
        TTestListing listing = ListTestFolder(data);
        // Elsewhere: b saved with a new athlete, a removed, c added, d damaged; a file of
        // another folder is named as well.
        QVERIFY(!saveTest(data, "b.itf", "Huber, Johanna").isEmpty());
        QVERIFY(QFile::remove(data + "a.itf"));
        QVERIFY(!saveTest(data, "C.itf", "Klein, Cora").isEmpty());
        QVERIFY(WriteBytes(data + "d.itf", "damaged"));
        QVERIFY(QDir().mkpath(data + "sub"));
        QVERIFY(!saveTest(data + "sub/", "e.itf", "Sub, Folder").isEmpty());

        // Only the named paths are read again; files of other folders are ignored, and the updated
        // listing must equal a fresh listing of the folder.
        QVERIFY(UpdateTestListing(listing, {data + "C.itf", data + "a.itf", data + "b.itf", data + "d.itf",
                                            data + "sub/e.itf", tmp.path() + "/elsewhere.itf"}));
        const TTestListing fresh = ListTestFolder(data);
        QCOMPARE(names(listing), names(fresh));
        // The order b, C, d shows that sorting ignores case, since plain character codes would put
        // C before b.
        QCOMPARE(names(listing), (QStringList{"b", "C", "d"}));
        QCOMPARE(entry(listing, "b")->Header.Sportler, QString("Huber, Johanna"));
        QCOMPARE(entry(listing, "C")->Header.Sportler, QString("Klein, Cora"));
        QVERIFY(!entry(listing, "d")->Ok());
        QCOMPARE(entry(listing, "d")->Error, entry(fresh, "d")->Error);
        // Nothing to do for files that are not there and never were.
        QVERIFY(!UpdateTestListing(listing, {data + "x.itf"}));
        // A listing of a folder that could not be read stays as it is.
        TTestListing missing = ListTestFolder(data + "nicht da/");
        // A listing without a readable folder is not updated: the result is false and it keeps no
        // entries.
        QVERIFY(!UpdateTestListing(missing, {data + "nicht da/b.itf"}));
        QVERIFY(missing.Entries.empty());
    }

    void deletedTestsMoveIntoTheBackupFolder()
    {
        const QString a = saveTest(data, "a.itf", "Meier, Anna");
        const QString b = saveTest(data, "b.itf", "Huber, Jan");
        QVERIFY(!a.isEmpty() && !b.isEmpty());
        const QByteArray aBytes = ReadBytes(a);
        const QByteArray aBackup = ReadBytes(TestBackupPath(a));
        // The save of a already left a copy in the backup folder.
        QVERIFY(!aBackup.isEmpty());

        // Moving gives the new path of each moved file in Moved and a message for each refused one
        // in Errors.
        TMoveToBackupResult result = MoveTestsToBackup(data, {a});
        QVERIFY2(result.Errors.isEmpty(), qPrintable(result.Errors.join("\n")));
        QCOMPARE(result.Moved.size(), 1);
        QVERIFY(!QFileInfo::exists(a));
        QCOMPARE(QFileInfo(result.Moved[0]).absolutePath(), QDir(data + "Backup").absolutePath());
        // The moved file keeps its base name with "_deleted_" and a suffix added, and its ".itf"
        // extension, so it cannot clash with a later test of the same name.
        QVERIFY(QFileInfo(result.Moved[0]).fileName().startsWith("a_deleted_"));
        QVERIFY(result.Moved[0].endsWith(".itf"));
        QCOMPARE(ReadBytes(result.Moved[0]), aBytes);
        QCOMPARE(ReadBytes(TestBackupPath(a)), aBackup); // the copy of the last save stays
        QCOMPARE(names(ListTestFolder(data)), QStringList{"b"});

        // A new test saved under the old name later never overwrites the deleted one.
        QVERIFY(!saveTest(data, "a.itf", "Neu, Nina").isEmpty());
        QCOMPARE(ReadBytes(result.Moved[0]), aBytes);

        // Deleting the same name again in the same second keeps both.
        const QString first = result.Moved[0];
        // A second delete of the new a, soon after the first, gets a new name and leaves the first
        // moved file in place.
        result = MoveTestsToBackup(data, {a});
        QCOMPARE(result.Moved.size(), 1);
        QVERIFY(result.Moved[0] != first);
        QVERIFY(QFileInfo::exists(first));
    }

    void deletingNeverFollowsALink()
    {
        const QString outside = tmp.path() + "/outside_delete/";
        QVERIFY(QDir().mkpath(outside));
        const QString secret = saveTest(outside, "secret.itf", "Fremd, Otto");
        QVERIFY(!secret.isEmpty());
        const QByteArray secretBytes = ReadBytes(secret);
        QVERIFY(QFile::link(secret, data + "leak.itf"));

        // The link itself is moved into the backup folder; the file it points to is neither moved
        // nor changed.
        TMoveToBackupResult result = MoveTestsToBackup(data, {data + "leak.itf"});
        QVERIFY2(result.Errors.isEmpty(), qPrintable(result.Errors.join("\n")));
        QVERIFY(!QFileInfo(data + "leak.itf").isSymLink());
        QVERIFY(QFileInfo(result.Moved[0]).isSymLink()); // the link moved, as a link
        QCOMPARE(ReadBytes(secret), secretBytes);        // its target is untouched where it was

        // Files that are not tests of this folder are refused.
        const QString other = saveTest(outside, "other.itf", "Fremd, Ute");
        QVERIFY(WriteBytes(data + "notes.txt", "x"));
        // Four refusals: a test of another folder, a file that is not a test, a path that leaves
        // the folder through "..", and a file that does not exist.
        result = MoveTestsToBackup(
            data, {other, data + "notes.txt", data + "../" + QFileInfo(other).fileName(), data + "missing.itf"});
        QCOMPARE(result.Moved.size(), 0);
        QCOMPARE(result.Errors.size(), 4);
        QVERIFY(QFileInfo::exists(other));
        QVERIFY(QFileInfo::exists(data + "notes.txt"));

        // A "Backup" that is a link to somewhere else is not used.
        const QString a = saveTest(data, "a.itf", "Meier, Anna");
        // Backup is replaced by a link to the outside folder, so a move into it would write
        // outside the data folder.
        QDir(data + "Backup").removeRecursively();
        QVERIFY(QFile::link(outside, data + "Backup"));
        const QStringList before = QDir(outside).entryList(QDir::Files);
        result = MoveTestsToBackup(data, {a});
        QCOMPARE(result.Moved.size(), 0);
        QCOMPARE(result.Errors.size(), 1);
        // The one error names the test that was kept, and the outside folder gets no new file.
        QVERIFY(result.Errors[0].contains(QDir::toNativeSeparators(a)));
        QVERIFY(QFileInfo::exists(a));
        QCOMPARE(QDir(outside).entryList(QDir::Files), before);
    }
};

QTEST_GUILESS_MAIN(TestTestListing)
#include "test_testlisting.moc"

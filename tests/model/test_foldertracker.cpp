// SPDX-License-Identifier: GPL-3.0-or-later
// The folder tracker on real files: what another program adds, changes, removes or renames in
// a data folder is reported by name, through the file-system events and through the check a
// window makes when it gets the focus, each change once; a burst of writes is one report.
#include "test_testfile_fixtures.h"

#include "frame/inputfile.h"
#include "model/foldertracker.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

enum TAction { a_New, a_SaveOverByRename, a_WriteInPlace, a_Remove, a_Rename, a_NotTests, a_FolderGone };

// What another program does to the folder holding a.itf and b.itf.
bool act(TAction Action, const QString &Data)
{
    switch (Action) {
    case a_New:
        return WriteBytes(Data + "c.itf", "[Header]\nSportler=Neu\n");
    case a_SaveOverByRename:
        // As a safe save does it: a temporary file of the same size renamed over the test.
        return WriteBytes(Data + "b.itf.Xy12Ab", "[Header]\nSportler=BBBB\n") && QFile::remove(Data + "b.itf") &&
               QFile::rename(Data + "b.itf.Xy12Ab", Data + "b.itf");
    case a_WriteInPlace: {
        // Another program rewriting the bytes of the same file, same size.
        QFile file(Data + "b.itf");
        return file.open(QIODevice::ReadWrite) && file.write("[Header]\nSportler=CCCC\n") > 0;
    }
    case a_Remove:
        return QFile::remove(Data + "a.itf");
    case a_Rename:
        return QFile::rename(Data + "a.itf", Data + "d.itf");
    case a_NotTests:
        return WriteBytes(Data + "notes.txt", "x") && WriteBytes(Data + "a.itf.Qw34Er", "x") &&
               QDir().mkpath(Data + "sub.itf");
    case a_FolderGone:
        return QDir(Data).removeRecursively();
    }
    return false;
}

void actions()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("changed");
    QTest::addColumn<QStringList>("removed");
    QTest::newRow("new test") << int(a_New) << QStringList{"c.itf"} << QStringList() << QStringList();
    QTest::newRow("saved over through a temporary file")
        << int(a_SaveOverByRename) << QStringList() << QStringList{"b.itf"} << QStringList();
    QTest::newRow("written in place") << int(a_WriteInPlace) << QStringList() << QStringList{"b.itf"} << QStringList();
    QTest::newRow("removed") << int(a_Remove) << QStringList() << QStringList() << QStringList{"a.itf"};
    QTest::newRow("renamed") << int(a_Rename) << QStringList{"d.itf"} << QStringList() << QStringList{"a.itf"};
    QTest::newRow("files that are no tests") << int(a_NotTests) << QStringList() << QStringList() << QStringList();
    QTest::newRow("data folder gone") << int(a_FolderGone) << QStringList() << QStringList()
                                      << QStringList{"a.itf", "b.itf"};
}

QStringList inFolder(const QString &Data, const QStringList &Names)
{
    QStringList paths;
    for (const QString &name : Names)
        paths << Data + name;
    return paths;
}

// Everything Spy reported, merged in order.
TFolderChanges reported(const QSignalSpy &Spy)
{
    TFolderChanges all;
    for (const QList<QVariant> &call : Spy) {
        const auto changes = call.at(0).value<TFolderChanges>();
        all.Added += changes.Added;
        all.Changed += changes.Changed;
        all.Removed += changes.Removed;
    }
    return all;
}

} // namespace

class TestFolderTracker : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    QString data;

    // a.itf and b.itf, written a minute ago so that a rewrite differs in its time.
    bool makeFolder()
    {
        data = tmp.path() + QStringLiteral("/%1_%2/").arg(QTest::currentTestFunction(), QTest::currentDataTag());
        if (!QDir().mkpath(data))
            return false;
        const QDateTime before = QDateTime::currentDateTime().addSecs(-60);
        for (const char *name : {"a.itf", "b.itf"}) {
            QFile file(data + name);
            if (!file.open(QIODevice::WriteOnly) || file.write("[Header]\nSportler=AAAA\n") <= 0 || !file.flush() ||
                !file.setFileTime(before, QFileDevice::FileModificationTime))
                return false;
        }
        return true;
    }

private slots:
    void reportedThroughEvents_data() { actions(); }
    void reportedThroughEvents()
    {
        QFETCH(int, action);
        QFETCH(QStringList, added);
        QFETCH(QStringList, changed);
        QFETCH(QStringList, removed);
        QVERIFY(makeFolder());
        TFolderTracker tracker;
        tracker.SetSettleMs(50);
        tracker.Track({data});
        QSignalSpy spy(&tracker, &TFolderTracker::Changed);

        QVERIFY(act(TAction(action), data));
        const bool expected = !(added.isEmpty() && changed.isEmpty() && removed.isEmpty());
        if (expected)
            QTRY_VERIFY_WITH_TIMEOUT(spy.count() > 0, 20000);
        // Whatever the events left unreported would show now; nothing may.
        QVERIFY(tracker.Recheck().IsEmpty());
        const TFolderChanges all = reported(spy);
        QCOMPARE(all.Added, inFolder(data, added));
        QCOMPARE(all.Changed, inFolder(data, changed));
        QCOMPARE(all.Removed, inFolder(data, removed));
    }

    // A drive that sends no events: the check on the focus finds the same, and the events
    // that do come later report nothing twice.
    void reportedByTheFocusCheck_data() { actions(); }
    void reportedByTheFocusCheck()
    {
        QFETCH(int, action);
        QFETCH(QStringList, added);
        QFETCH(QStringList, changed);
        QFETCH(QStringList, removed);
        QVERIFY(makeFolder());
        TFolderTracker tracker;
        tracker.SetSettleMs(50);
        tracker.Track({data});
        QSignalSpy spy(&tracker, &TFolderTracker::Changed);

        QVERIFY(act(TAction(action), data));
        const TFolderChanges changes = tracker.Recheck();
        QCOMPARE(changes.Added, inFolder(data, added));
        QCOMPARE(changes.Changed, inFolder(data, changed));
        QCOMPARE(changes.Removed, inFolder(data, removed));
        QCOMPARE(spy.count(), changes.IsEmpty() ? 0 : 1);
        // Give the events of the action their time; they find nothing new.
        QTest::qWait(200);
        QCOMPARE(spy.count(), changes.IsEmpty() ? 0 : 1);
    }

    void burstIsReportedOnce()
    {
        QVERIFY(makeFolder());
        TFolderTracker tracker;
        // A quiet time far above what the burst takes.
        tracker.SetSettleMs(5000);
        tracker.Track({data});
        QSignalSpy spy(&tracker, &TFolderTracker::Changed);
        for (int i = 0; i < 10; ++i) {
            QVERIFY(WriteBytes(data + "b.itf.tmp", QByteArray("[Header]\nSportler=") + QByteArray::number(i)));
            QFile::remove(data + "b.itf");
            QVERIFY(QFile::rename(data + "b.itf.tmp", data + "b.itf"));
            QVERIFY(WriteBytes(data + QString("n%1.itf").arg(i), "x"));
            QVERIFY(QFile::remove(data + QString("n%1.itf").arg(i)));
        }
        QVERIFY(act(a_New, data));
        QVERIFY(spy.wait(20000));
        QCOMPARE(spy.count(), 1);
        const TFolderChanges all = reported(spy);
        QCOMPARE(all.Added, QStringList{data + "c.itf"});
        QCOMPARE(all.Changed, QStringList{data + "b.itf"});
        QVERIFY(all.Removed.isEmpty());
        QVERIFY(tracker.Recheck().IsEmpty());
    }

    void trackingAnotherFolderKeepsWhatIsUnreported()
    {
        QVERIFY(makeFolder());
        const QString other = tmp.path() + "/other/";
        QVERIFY(QDir().mkpath(other));
        TFolderTracker tracker;
        tracker.SetSettleMs(60000); // only the checks below report
        tracker.Track({data});
        QVERIFY(act(a_Remove, data));
        QVERIFY(WriteBytes(other + "x.itf", "x"));
        // A folder added later starts from its state then; the first one's change stays due.
        tracker.Track({other, data});
        QCOMPARE(tracker.Folders().size(), 2);
        QVERIFY(tracker.Folders().contains(data) && tracker.Folders().contains(other));
        QVERIFY(WriteBytes(other + "y.itf", "y"));
        const TFolderChanges changes = tracker.Recheck();
        QCOMPARE(changes.Removed, QStringList{data + "a.itf"});
        QCOMPARE(changes.Added, QStringList{other + "y.itf"});
        // Stopped, it reports nothing.
        tracker.Stop();
        QVERIFY(QFile::remove(data + "b.itf"));
        QVERIFY(tracker.Recheck().IsEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFolderTracker)
#include "test_foldertracker.moc"

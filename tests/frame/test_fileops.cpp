// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/fileops.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Missing parent folders are created first, so a row can place a file in a subfolder such as
// Data/Backup; a failing QVERIFY here returns only from this helper.
void writeFile(const QString &Path, const QByteArray &Bytes)
{
    QDir().mkpath(QFileInfo(Path).absolutePath());
    QFile file(Path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Bytes);
}

QByteArray readFile(const QString &Path)
{
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}
} // namespace

class TestFileOps : public QObject
{
    Q_OBJECT
private slots:
    // Each row says which files exist before the call ("new" in the source, "old" in the target),
    // the result, and what both paths hold afterwards.
    void copyOrMoveFile_data()
    {
        QTest::addColumn<bool>("sourceExists");
        QTest::addColumn<bool>("targetExists");
        QTest::addColumn<bool>("move");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QByteArray>("sourceAfter");
        QTest::addColumn<QByteArray>("targetAfter");
        QTest::newRow("copy") << true << false << false << true << QByteArray("new") << QByteArray("new");
        QTest::newRow("copy overwrites") << true << true << false << true << QByteArray("new") << QByteArray("new");
        QTest::newRow("move") << true << true << true << true << QByteArray("<none>") << QByteArray("new");
        // With no source the call returns false, and the existing target keeps "old" even though a
        // move was asked for.
        QTest::newRow("missing source keeps target")
            << false << true << true << false << QByteArray("<none>") << QByteArray("old");
    }
    void copyOrMoveFile()
    {
        QFETCH(bool, sourceExists);
        QFETCH(bool, targetExists);
        QFETCH(bool, move);
        QFETCH(bool, result);
        QFETCH(QByteArray, sourceAfter);
        QFETCH(QByteArray, targetAfter);
        QTemporaryDir dir;
        const QString source = dir.filePath("a.itf"), target = dir.filePath("b.itf");
        if (sourceExists)
            writeFile(source, "new");
        if (targetExists)
            writeFile(target, "old");
        QCOMPARE(CopyOrMoveFile(source, target, move), result);
        QCOMPARE(readFile(source), sourceAfter);
        QCOMPARE(readFile(target), targetAfter);
    }

    // "/./a.itf" names the same file by another spelling; moving a file onto itself must report
    // success and keep its data.
    void moveOntoItselfKeepsTheFile()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("a.itf"), "data");
        QVERIFY(CopyOrMoveFile(dir.filePath("a.itf"), dir.path() + "/./a.itf", true));
        QCOMPARE(readFile(dir.filePath("a.itf")), QByteArray("data"));
    }

    // The target folder doesn't exist, so the move fails and the source stays as it was.
    void copyIntoMissingFolderFails()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("a.itf"), "data");
        QVERIFY(!CopyOrMoveFile(dir.filePath("a.itf"), dir.filePath("no/such/b.itf"), true));
        QCOMPARE(readFile(dir.filePath("a.itf")), QByteArray("data"));
    }

    // Each row must return an empty string and leave the temporary folder holding only Data with
    // x.itf unchanged: a missing source, fo_None, a path to a file, and the code 9, which has no
    // named constant.
    void folderOperationOnMissingFolderDoesNothing_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("operation");
        QTest::newRow("missing folder") << "nothing" << int(fo_Copy);
        QTest::newRow("operation 0") << "Data" << int(fo_None);
        QTest::newRow("a file is no folder") << "Data/x.itf" << int(fo_Move);
        QTest::newRow("unknown code") << "Data" << 9;
    }
    void folderOperationOnMissingFolderDoesNothing()
    {
        QFETCH(QString, source);
        QFETCH(int, operation);
        QTemporaryDir dir;
        writeFile(dir.filePath("Data/x.itf"), "x");
        QCOMPARE(FolderOperation(dir.filePath(source), dir.filePath("Target"), operation), QString());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Data"});
        QCOMPARE(readFile(dir.filePath("Data/x.itf")), QByteArray("x"));
    }

    // With an empty target and a trailing slash on the source, fo_Copy makes a sibling folder
    // named Data_Backup_ plus a stamp of year, month, day, hour, minute and second, returns its
    // path, copies subfolders as well and leaves the source in place.
    void folderBackupCopiesWithTimestamp()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("Data/x.itf"), "x");
        writeFile(dir.filePath("Data/Backup/y.itf"), "y");
        const QString result = FolderOperation(dir.filePath("Data") + "/", QString(), fo_Copy);
        QVERIFY2(QRegularExpression("/Data_Backup_\\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d-\\d\\d$").match(result).hasMatch(),
                 qPrintable(result));
        QCOMPARE(readFile(result + "/Backup/y.itf"), QByteArray("y"));
        QCOMPARE(readFile(dir.filePath("Data/x.itf")), QByteArray("x"));
    }

    void folderMoveRenameDelete()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("De/plan.tpr"), "p");
        writeFile(dir.filePath("DEU/other.tpr"), "o");
        // The target exists: the moved folder gets a free name beside it.
        const QString renamed = FolderOperation(dir.filePath("De"), dir.filePath("DEU"), fo_Rename);
        // The result is "DEU (2)"; the files of the existing DEU stay, and De is gone.
        QCOMPARE(renamed, dir.filePath("DEU (2)"));
        QCOMPARE(readFile(renamed + "/plan.tpr"), QByteArray("p"));
        QCOMPARE(readFile(dir.filePath("DEU/other.tpr")), QByteArray("o"));
        QVERIFY(!QFileInfo::exists(dir.filePath("De")));

        // The parent folder sub doesn't exist yet; the call returns the path the folder was moved
        // to.
        QCOMPARE(FolderOperation(renamed, dir.filePath("sub/ENG"), fo_Move), dir.filePath("sub/ENG"));
        QCOMPARE(readFile(dir.filePath("sub/ENG/plan.tpr")), QByteArray("p"));

        // Copying a folder into its own subfolder is refused: the result is empty and nothing is
        // created.
        QCOMPARE(FolderOperation(dir.filePath("sub"), dir.filePath("sub/inner"), fo_Copy), QString());
        QVERIFY(!QFileInfo::exists(dir.filePath("sub/inner")));

        // fo_Delete takes no target and returns an empty string after removing the folder.
        QCOMPARE(FolderOperation(dir.filePath("sub"), QString(), fo_Delete), QString());
        QVERIFY(!QFileInfo::exists(dir.filePath("sub")));
    }

    // Only the part after the last dot of the file name is dropped: a dot in a folder name stays,
    // backslashes count as separators, and a name without an extension or an empty path comes back
    // as it was.
    void pathsWithoutExtension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pathNoExt");
        QTest::newRow("plain") << "/data/Meier.itf"
                               << "Meier"
                               << "/data/Meier";
        QTest::newRow("two dots") << "/data/Meier.2024.itf"
                                  << "Meier.2024"
                                  << "/data/Meier.2024";
        QTest::newRow("dot in folder") << "/da.ta/Meier"
                                       << "Meier"
                                       << "/da.ta/Meier";
        QTest::newRow("backslashes") << "C:\\Data\\Test.pro"
                                     << "Test"
                                     << "C:\\Data\\Test";
        QTest::newRow("name only") << "x.tpr"
                                   << "x"
                                   << "x";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void pathsWithoutExtension()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QString, pathNoExt);
        QCOMPARE(FileNameNoExt(path), name);
        QCOMPARE(PathNoExt(path), pathNoExt);
    }

    // With these arguments the file in sub isn't listed and names sort without regard to case (a,
    // B, c); a mask that starts with a dot lists files with that extension, "PLAN" matches part of
    // a name whatever its case, and "*" lists every file.
    void listFiles_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<bool>("keepExt");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("star mask") << "*.itf" << true << QStringList{"a.itf", "B.ITF", "c.itf"};
        QTest::newRow("dot mask") << ".itf" << false << QStringList{"a", "B", "c"};
        QTest::newRow("everything") << "*" << true << QStringList{"a.itf", "B.ITF", "c.itf", "plan.tpr", "z.txt"};
        QTest::newRow("part of the name") << "PLAN" << true << QStringList{"plan.tpr"};
        QTest::newRow("no match") << ".pro" << true << QStringList{};
    }
    void listFiles()
    {
        QFETCH(QString, mask);
        QFETCH(bool, keepExt);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        for (const char *name : {"c.itf", "a.itf", "B.ITF", "plan.tpr", "z.txt", "sub/d.itf"})
            writeFile(dir.filePath(name), "x");
        // found starts with a stale entry, so comparing the whole list shows that ListFiles
        // replaces the list; the return value is the number of names found.
        QStringList found{"stale"};
        QCOMPARE(ListFiles(dir.path(), mask, false, 0, keepExt, found), int(expected.size()));
        QCOMPARE(found, expected);
    }

    // The files are written as old, new, mid and aged 30, 1 and 10 days, so the expected new, mid,
    // old order can only come from modification times; here the names come with the folder path
    // and without ".itf".
    void listFilesNewestFirstWithPath()
    {
        QTemporaryDir dir;
        const QDateTime now = QDateTime::currentDateTime();
        const QStringList names{"old.itf", "new.itf", "mid.itf"};
        const int ageDays[] = {30, 1, 10};
        for (int i = 0; i < names.size(); ++i) {
            writeFile(dir.filePath(names[i]), "x");
            QFile file(dir.filePath(names[i]));
            // writeFile has already closed the file; it is opened again because setFileTime works
            // on an open file.
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(now.addDays(-ageDays[i]), QFileDevice::FileModificationTime));
        }
        QStringList found;
        QCOMPARE(ListFiles(dir.path() + "/", "*.itf", true, 1, false, found), 3);
        QCOMPARE(found, QStringList({dir.filePath("new"), dir.filePath("mid"), dir.filePath("old")}));
    }
};

QTEST_GUILESS_MAIN(TestFileOps)
#include "test_fileops.moc"

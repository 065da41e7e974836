// SPDX-License-Identifier: GPL-3.0-or-later
// The program as installed: into a temporary prefix, started with an empty home folder, with
// its desktop entry, file types and metainfo as the desktop reads them.
#include <QDirIterator>
#include <QMimeDatabase>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every file below Folder with its size and modification time.
QStringList Snapshot(const QString &Folder)
{
    // Each entry is the path, the size in bytes and the modification time in milliseconds,
    // separated by spaces, so a rewrite that keeps the size still differs. Hidden files are
    // included, and the list is sorted, so two snapshots compare equal whatever order the iterator
    // walks in.
    QStringList files;
    QDirIterator it(Folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        files << it.filePath() + QLatin1Char(' ') + QString::number(it.fileInfo().size()) + QLatin1Char(' ') +
                     QString::number(it.fileInfo().lastModified().toMSecsSinceEpoch());
    }
    files.sort();
    return files;
}

// ExitCode starts at -1, so a run that timed out or crashed fails every check for exit code 0.
struct TRun
{
    int ExitCode = -1;
    QString Output;
};

// Runs Program with Env and waits up to 120000 ms, two minutes; stdout and stderr come back as one
// text for the failure messages and the contains checks.
TRun Run(const QString &Program, const QStringList &Args, const QProcessEnvironment &Env)
{
    QProcess p;
    p.setProcessEnvironment(Env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(Program, Args);
    TRun r;
    // On timeout the process is killed and only the program name is reported, so a hang fails the
    // test instead of blocking it.
    if (!p.waitForFinished(120000)) {
        p.kill();
        r.Output = QStringLiteral("did not finish: ") + Program;
        return r;
    }
    // A crash gives -1 even when exitCode() happens to read 0.
    r.ExitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Output = QString::fromLocal8Bit(p.readAll());
    return r;
}

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startsFromThePrefixWithAnEmptyHome();
    void answersHelpAndVersionWithoutADisplay();
    void desktopFilesAreValid();
    void testFilesAreRecognisedByContent();

private:
    // Installed once by initTestCase and shared by every slot; the folder is deleted when the test
    // object goes.
    QTemporaryDir FPrefix;
    QString FShare;
};

void TestInstall::initTestCase()
{
    QVERIFY(FPrefix.isValid());
    // The build tree is taken as the parent of TERVALO_BIN_DIR, which the build passes in as a
    // string literal.
    const QString build = QDir(QStringLiteral(TERVALO_BIN_DIR "/..")).absolutePath();
    // Installs the built tree into the temporary prefix with the user's normal environment;
    // cmake's output becomes the failure message.
    const TRun install = Run(QStringLiteral("cmake"), {"--install", build, "--prefix", FPrefix.path()},
                             QProcessEnvironment::systemEnvironment());
    QVERIFY2(install.ExitCode == 0, qPrintable(install.Output));
    FShare = FPrefix.path() + QStringLiteral("/share");
    // The failure message names the first missing file.
    for (const char *file :
         {"/bin/tervalo", "/bin/tervalo-cli", "/share/applications/org.tervalo.Tervalo.desktop",
          "/share/mime/packages/org.tervalo.Tervalo.xml", "/share/icons/hicolor/scalable/apps/org.tervalo.Tervalo.svg",
          "/share/icons/hicolor/48x48/apps/org.tervalo.Tervalo.png", "/share/metainfo/org.tervalo.Tervalo.metainfo.xml",
          "/share/doc/tervalo/LICENSE", "/share/tervalo/DOCS/Tervalo manual_DEU.html",
          "/share/tervalo/DOCS/Tervalo manual_ENG.html", "/share/tervalo/Profiles"})
        QVERIFY2(QFileInfo::exists(FPrefix.path() + QLatin1String(file)), file);
}

void TestInstall::startsFromThePrefixWithAnEmptyHome()
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // HOME points at a new empty folder, and the three variables are removed, so the per-user
    // folder is expected at HOME/.local/share/Tervalo.
    env.insert(QStringLiteral("HOME"), home.path());
    for (const char *name : {"TERVALO_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        env.remove(QLatin1String(name));
    // Taken before any run so that the comparison at the end shows whether the program wrote into
    // or touched the installed prefix.
    const QStringList before = Snapshot(FPrefix.path());

    // The first run seeds the per-user folder; its copy of an example test is evaluated.
    const QString user = home.path() + QStringLiteral("/.local/share/Tervalo/");
    TRun first = Run(FPrefix.path() + QStringLiteral("/bin/tervalo-cli"),
                     {"evaluate", FShare + QStringLiteral("/tervalo/Data/Mustermann, Max_2024_03_12.itf")}, env);
    QVERIFY2(first.ExitCode == 0, qPrintable(first.Output));
    QVERIFY2(QFileInfo::exists(user + QStringLiteral("Profiles")), qPrintable(user));
    const QString example = user + QStringLiteral("Data/Mustermann, Max_2024_03_12.itf");
    QVERIFY(QFileInfo::exists(example));
    // The second run reads the seeded copy rather than the installed file, and its JSON must
    // contain the quoted key "IANS".
    const TRun evaluate =
        Run(FPrefix.path() + QStringLiteral("/bin/tervalo-cli"), {"evaluate", "--json", example}, env);
    QVERIFY2(evaluate.ExitCode == 0, qPrintable(evaluate.Output));
    QVERIFY(evaluate.Output.contains(QLatin1String("\"IANS\"")));

    QCOMPARE(Snapshot(FPrefix.path()), before);
}

void TestInstall::answersHelpAndVersionWithoutADisplay()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without these variables no display can be reached, so --help and --version must be answered
    // before any GUI platform is needed.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    const TRun help = Run(FPrefix.path() + QStringLiteral("/bin/tervalo"), {"--help"}, env);
    QVERIFY2(help.ExitCode == 0, qPrintable(help.Output));
    QVERIFY(help.Output.contains(QLatin1String("--home")));
    const TRun version = Run(FPrefix.path() + QStringLiteral("/bin/tervalo"), {"--version"}, env);
    QVERIFY2(version.ExitCode == 0, qPrintable(version.Output));
    QVERIFY(version.Output.startsWith(QLatin1String("Tervalo ")));
}

void TestInstall::desktopFilesAreValid()
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const TRun desktop = Run(QStringLiteral("desktop-file-validate"),
                             {FShare + QStringLiteral("/applications/org.tervalo.Tervalo.desktop")}, env);
    // Any output, even a warning with exit code 0, counts as a failure.
    QVERIFY2(desktop.ExitCode == 0 && desktop.Output.trimmed().isEmpty(), qPrintable(desktop.Output));
    const TRun meta =
        Run(QStringLiteral("appstreamcli"),
            {"validate", "--no-net", FShare + QStringLiteral("/metainfo/org.tervalo.Tervalo.metainfo.xml")}, env);
    QVERIFY2(meta.ExitCode == 0, qPrintable(meta.Output));
}

void TestInstall::testFilesAreRecognisedByContent()
{
    // Builds the MIME cache under the prefix's share/mime from the installed package XML.
    const TRun update = Run(QStringLiteral("update-mime-database"), {FShare + QStringLiteral("/mime")},
                            QProcessEnvironment::systemEnvironment());
    QVERIFY2(update.ExitCode == 0, qPrintable(update.Output));
    // Only the installed definitions: this process has not asked the database anything yet.
    QTemporaryDir empty;
    // These must be set before the first QMimeDatabase is created. XDG_DATA_HOME points to an
    // empty folder so the user's own MIME definitions are not read.
    qputenv("XDG_DATA_HOME", empty.path().toLocal8Bit());
    qputenv("XDG_DATA_DIRS", FShare.toLocal8Bit());
    QTemporaryDir work;
    // Without an extension, only the file's content can identify the type.
    const QString noExtension = work.path() + QStringLiteral("/a test without extension");
    QVERIFY(QFile::copy(FShare + QStringLiteral("/tervalo/Data/Sample, John_2024_05_06.itf"), noExtension));
    QMimeDatabase db;
    QCOMPARE(db.mimeTypeForFile(noExtension, QMimeDatabase::MatchContent).name(),
             QStringLiteral("application/x-tervalo-test"));
    // With MatchExtension the file does not have to exist; only the name is looked at.
    QCOMPARE(db.mimeTypeForFile(QStringLiteral("x.itf"), QMimeDatabase::MatchExtension).name(),
             QStringLiteral("application/x-tervalo-test"));
    // A plan template begins with [General] too, but not with the test's Version key.
    const QString plan = work.path() + QStringLiteral("/plan");
    QVERIFY(QFile::copy(FShare + QStringLiteral("/tervalo/Training Profiles/DEU/Radsport 5 Zonen IAS-IANS.tpr"), plan));
    QVERIFY(db.mimeTypeForFile(plan, QMimeDatabase::MatchContent).name() !=
            QStringLiteral("application/x-tervalo-test"));
}

// Runs the slots under a QCoreApplication, since every check goes through child processes or
// QMimeDatabase.
QTEST_GUILESS_MAIN(TestInstall)
#include "test_install.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "testhome.h"

#include "frame/folders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {
// Walks every file below Source, hidden ones included, and rebuilds each relative path under
// Target.
void copyTree(const QString &Source, const QString &Target)
{
    QDirIterator it(Source, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString rel = QDir(Source).relativeFilePath(file);
        // CMakeLists.txt at the top and .gitkeep placeholders are not copied, but their folder is
        // still made, so empty shipped folders exist in the home.
        if (rel == QLatin1String("CMakeLists.txt") || rel.endsWith(QLatin1String(".gitkeep"))) {
            QDir().mkpath(QFileInfo(Target + QLatin1Char('/') + rel).path());
            continue;
        }
        QDir().mkpath(QFileInfo(Target + QLatin1Char('/') + rel).path());
        QFile::copy(file, Target + QLatin1Char('/') + rel);
    }
}
} // namespace

TTestHome::TTestHome(bool Shipped)
{
    // Without Shipped the program folder is the empty temporary folder.
    if (Shipped)
        copyTree(QStringLiteral(TERVALO_SOURCE_DIR "/resources"), FDir.path());
    SetProgramFolder(FDir.path());
}

TTestHome::~TTestHome()
{
    // Runs before FDir is destroyed, so the program folder no longer points at the folder being
    // removed.
    SetProgramFolder(QString());
}

QString TTestHome::Path() const
{
    return ProgramFolder();
}

QString TTestHome::File(const QString &Name) const
{
    // Name is appended as is, so it relies on Path ending in "/".
    return Path() + Name;
}

QString TestData(const QString &Name)
{
    return QStringLiteral(TERVALO_TEST_DATA "/") + Name;
}

QString TTestHome::WriteFile(const QString &Name, const QByteArray &Bytes) const
{
    QFile f(File(Name));
    // A short write counts as a failure, like a failed open.
    if (!f.open(QIODevice::WriteOnly) || f.write(Bytes) != Bytes.size())
        qFatal("cannot write %s", qPrintable(File(Name)));
    return File(Name);
}

QByteArray FileBytes(const QString &Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray FixtureWith(const QString &Name, const QByteArray &From, const QByteArray &To)
{
    QByteArray bytes = FileBytes(TestData(Name));
    // A fixture that cannot be read is empty and so also ends the run here.
    if (!bytes.contains(From))
        qFatal("%s lacks %s", qPrintable(Name), From.constData());
    return bytes.replace(From, To);
}

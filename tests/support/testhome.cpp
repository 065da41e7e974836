#include "testhome.h"

#include "frame/folders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {
void copyTree(const QString &Source, const QString &Target)
{
    QDirIterator it(Source, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString rel = QDir(Source).relativeFilePath(file);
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
    if (Shipped)
        copyTree(QStringLiteral(TERVALO_SOURCE_DIR "/resources"), FDir.path());
    SetProgramFolder(FDir.path());
}

TTestHome::~TTestHome() { SetProgramFolder(QString()); }

QString TTestHome::Path() const { return ProgramFolder(); }

QString TTestHome::File(const QString &Name) const { return Path() + Name; }

QString TestData(const QString &Name) { return QStringLiteral(TERVALO_TEST_DATA "/") + Name; }

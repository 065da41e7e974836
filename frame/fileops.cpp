// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/fileops.h"

#include "frame/safewrite.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// Strips every trailing slash or backslash but keeps a lone one, so the root stays a path:
// "C:/data//" becomes "C:/data".
QString withoutTrailingSlash(QString Path)
{
    while (Path.size() > 1 && (Path.endsWith(QLatin1Char('/')) || Path.endsWith(QLatin1Char('\\'))))
        Path.chop(1);
    return Path;
}

bool copyFolder(const QString &Source, const QString &Target)
{
    // mkpath also creates missing parents. A failure at any entry returns false at once and leaves
    // a partial copy behind for the caller.
    if (!QDir().mkpath(Target))
        return false;
    const QDir source(Source);
    const QFileInfoList entries =
        source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString to = Target + QLatin1Char('/') + entry.fileName();
        // Links to folders are not descended into; they go through QFile::copy like files.
        if (entry.isDir() && !entry.isSymLink()) {
            if (!copyFolder(entry.filePath(), to))
                return false;
        } else if (!QFile::copy(entry.filePath(), to)) {
            // QFile::copy does not overwrite, so an existing entry at the destination ends the
            // copy here.
            return false;
        }
    }
    return true;
}

// Returns the first of "Target", "Target (2)", "Target (3)" … that does not exist, trying until
// one is free.
QString freeName(const QString &Target)
{
    if (!QFileInfo::exists(Target))
        return Target;
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)").arg(Target).arg(n);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

} // namespace

bool CopyOrMoveFile(const QString &Source, const QString &Target, bool Move)
{
    const QFileInfo source(Source);
    // Only regular files are handled; a folder or a missing path gives false.
    if (!source.isFile())
        return false;
    // Canonical paths catch the same file reached by another spelling or a link. A Target that
    // does not exist has an empty canonical path, so it never matches.
    if (source.canonicalFilePath() == QFileInfo(Target).canonicalFilePath())
        return true; // the file already is where it should be; never delete it
    QFile in(Source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // The whole file is read into memory and handed to SafeWriteFile.
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError || !SafeWriteFile(Target, bytes))
        return false;
    // The source is removed only after the write succeeded; the result of the removal is not
    // checked.
    if (Move)
        QFile::remove(Source);
    return true;
}

QString FolderOperation(const QString &Source, const QString &Target, int Operation)
{
    const QString source = withoutTrailingSlash(Source);
    // fo_None, an empty source or a source that is no folder gives the empty string, the failure
    // result.
    if (Operation == fo_None || source.isEmpty() || !QFileInfo(source).isDir())
        return QString();
    if (Operation == fo_Delete) {
        // Deleting returns an empty string whether or not the removal worked.
        QDir(source).removeRecursively();
        return QString();
    }
    QString target = withoutTrailingSlash(Target);
    // Without a target, a sibling is named after the source with "_Backup_" and the current time
    // down to the second.
    if (target.isEmpty())
        target = source + QStringLiteral("_Backup_") +
                 QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss"));
    const QString parent = QFileInfo(target).absolutePath();
    // The parent must exist, because canonicalFilePath is empty for a missing path.
    if (!QDir().mkpath(parent))
        return QString();
    // Never into itself: copying a folder into its own subtree would not end.
    const QString sourceAbs = QFileInfo(source).canonicalFilePath();
    // The target itself may not exist yet, so its canonical form is built from the parent's
    // canonical path plus its own name.
    const QString targetAbs = QFileInfo(parent).canonicalFilePath() + QLatin1Char('/') + QFileInfo(target).fileName();
    // Source /a/data and target /a/data/backup start alike with "/a/data/" and are refused;
    // /a/data2 passes because of the appended slash.
    if (targetAbs == sourceAbs || targetAbs.startsWith(sourceAbs + QLatin1Char('/')))
        return QString();
    // An existing target is never overwritten; it gets " (2)" and so on, and that free name is
    // what is returned.
    target = freeName(target);
    bool ok = false;
    switch (Operation) {
    case fo_Move:
    case fo_Rename:
        // Renaming fails across file systems; the fallback copies and then removes the source.
        ok = QDir().rename(source, target);
        if (!ok && copyFolder(source, target)) // another file system
            ok = QDir(source).removeRecursively();
        break;
    case fo_Copy:
        ok = copyFolder(source, target);
        // A failed copy removes what was already copied.
        if (!ok)
            QDir(target).removeRecursively();
        break;
    default:
        return QString();
    }
    // Success returns the path actually used, which can differ from Target.
    return ok && QFileInfo(target).isDir() ? target : QString();
}

QString FileNameNoExt(const QString &Path)
{
    // Takes the part after the last slash or backslash, then cuts at its last dot:
    // "C:\tests\run.2.itf" gives "run.2", and ".itf" gives an empty name.
    QString name = Path.mid(std::max(Path.lastIndexOf(QLatin1Char('/')), Path.lastIndexOf(QLatin1Char('\\'))) + 1);
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    return dot >= 0 ? name.left(dot) : name;
}

QString PathNoExt(const QString &Path)
{
    const auto slash = std::max(Path.lastIndexOf(QLatin1Char('/')), Path.lastIndexOf(QLatin1Char('\\')));
    const auto dot = Path.lastIndexOf(QLatin1Char('.'));
    // A dot counts only after the last separator, so "dir.v2/file" stays whole.
    return dot > slash ? Path.left(dot) : Path;
}

// A leading "*" of Mask is dropped ("*.itf" = ".itf"). A file is taken when its lower-cased
// name contains the mask or the mask contains the name, when either contains "*", or when
// its extension equals the mask. Sub-folders are not searched.
int ListFiles(const QString &Folder, const QString &Mask, bool WithPath, int SortMode, bool KeepExt,
              QStringList &Target)
{
    // Mask and names are lower-cased, so matching ignores case. Mask "*" becomes empty, which
    // every name contains.
    QString mask = Mask.toLower();
    if (mask.startsWith(QLatin1Char('*')))
        mask.remove(0, 1);
    QString folder = Folder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');

    struct TFound
    {
        QString Text;
        QDateTime Date;
    };
    std::vector<TFound> found;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName().toLower();
        const QString ext = QLatin1Char('.') + entry.suffix().toLower();
        const bool taken = name.contains(mask) || mask.contains(name) || name.contains(QLatin1Char('*')) ||
                           mask.contains(QLatin1Char('*')) || ext == mask;
        if (!taken)
            continue;
        QString text = WithPath ? folder + entry.fileName() : entry.fileName();
        if (!KeepExt)
            text = PathNoExt(text);
        found.push_back({text, entry.lastModified()});
    }
    // SortMode 0 sorts by name ignoring case and 1 puts the newest first, keeping equal times in
    // order; any other value keeps the unsorted directory order.
    if (SortMode == 0)
        std::sort(found.begin(), found.end(),
                  [](const TFound &a, const TFound &b) { return a.Text.compare(b.Text, Qt::CaseInsensitive) < 0; });
    else if (SortMode == 1)
        std::stable_sort(found.begin(), found.end(), [](const TFound &a, const TFound &b) { return a.Date > b.Date; });
    // Target is replaced, not appended to; the count returned is its new size.
    Target.clear();
    for (const TFound &f : found)
        Target << f.Text;
    return int(Target.size());
}

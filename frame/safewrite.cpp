// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/safewrite.h"

#include "frame/translate.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 StaleSeconds = 60 * 60; // no write takes an hour, not even over a slow network

// The prefix of every temporary file; the rest is "<host>-<process>-<random>.tmp".
const QLatin1String TempPrefix(".~tervalo-");

const QRegularExpression &tempPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\.~tervalo-([0-9a-f]{8})-([0-9]+)-[A-Za-z0-9]{6}\\.tmp$"));
    return pattern;
}

QString temporaryName()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString random;
    for (int i = 0; i < 6; ++i)
        random += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return TempPrefix + SafeWriteHostTag() + QLatin1Char('-') + QString::number(qint64(::getpid())) + QLatin1Char('-') +
           random + QStringLiteral(".tmp");
}

bool olderThanAnHour(const QFileInfo &Info)
{
    return Info.lastModified().secsTo(QDateTime::currentDateTime()) > StaleSeconds;
}

bool processGone(qint64 Pid)
{
    return Pid > 0 && ::kill(pid_t(Pid), 0) != 0 && errno == ESRCH;
}

// Older versions wrote "<name>.XXXXXX" beside the target; only old ones are taken away, a
// young one may still be another program's live file.
void removeOldStyleLeftovers(const QFileInfo &Target)
{
    const QRegularExpression leftover(QLatin1Char('^') + QRegularExpression::escape(Target.fileName()) +
                                      QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    const QDir folder = Target.absoluteDir();
    const QFileInfoList entries =
        folder.entryInfoList({Target.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &entry : entries)
        if (leftover.match(entry.fileName()).hasMatch() && olderThanAnHour(entry))
            QFile::remove(entry.filePath());
}

// Writes all of Bytes to Fd; the error number of the first failure, 0 when all went out.
int writeAll(int Fd, const QByteArray &Bytes)
{
    const char *at = Bytes.constData();
    qint64 left = Bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(Fd, at, size_t(std::min<qint64>(left, qint64(1) << 30)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        at += n;
        left -= n;
    }
    return 0;
}

void syncFolder(const QString &Folder)
{
    const int fd = ::open(QFile::encodeName(Folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd); // a rename that is not on disk yet is still a complete old or new file
        ::close(fd);
    }
}

bool fail(QString *Error, const QString &FileName, int ErrorNumber)
{
    if (Error)
        *Error = CannotWriteText(FileName, WriteFailureReason(ErrorNumber));
    return false;
}

} // namespace

QString SafeWriteHostTag()
{
    static const QString tag = QString::fromLatin1(
        QCryptographicHash::hash(QSysInfo::machineHostName().toUtf8(), QCryptographicHash::Md5).toHex().left(8));
    return tag;
}

QString WriteFailureReason(int ErrorNumber)
{
    switch (ErrorNumber) {
    case ENOSPC:
        return Translate(QStringLiteral("Datenträger voll"), QStringLiteral("SafeWrite_DiskFull"));
    case EDQUOT:
        return Translate(QStringLiteral("Speicherkontingent erschöpft"), QStringLiteral("SafeWrite_Quota"));
    case EACCES:
    case EPERM:
        return Translate(QStringLiteral("Zugriff verweigert"), QStringLiteral("SafeWrite_AccessDenied"));
    case EROFS:
        return Translate(QStringLiteral("der Datenträger ist schreibgeschützt"), QStringLiteral("SafeWrite_ReadOnly"));
    case EFBIG:
        return Translate(QStringLiteral("Datei zu groß für diesen Datenträger"), QStringLiteral("SafeWrite_TooLarge"));
    case ENAMETOOLONG:
        return Translate(QStringLiteral("Dateiname zu lang"), QStringLiteral("SafeWrite_NameTooLong"));
    case ENOENT:
    case ENOTDIR:
        return Translate(QStringLiteral("Ordner nicht gefunden"), QStringLiteral("SafeWrite_NoFolder"));
    case EIO:
        return Translate(QStringLiteral("Ein-/Ausgabefehler (Datenträger oder Netzwerk)"),
                         QStringLiteral("SafeWrite_IoError"));
    case EISDIR:
    case ENODEV:
    case ENXIO:
        return Translate(QStringLiteral("keine gewöhnliche Datei (ein Gerät, ein Ordner oder eine Pipe)"),
                         QStringLiteral("SafeWrite_NotRegular"));
    default:
        return QString::fromLocal8Bit(std::strerror(ErrorNumber));
    }
}

QString CannotWriteText(const QString &FileName, const QString &Reason)
{
    return Translate(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2"),
                     QStringLiteral("SafeWrite_CannotWrite"))
        .arg(QDir::toNativeSeparators(FileName), Reason);
}

bool IsSafeWriteTemporary(const QString &Name)
{
    return tempPattern().match(Name).hasMatch();
}

void RemoveStaleTemporaryFiles(const QString &Folder)
{
    const QFileInfoList entries =
        QDir(Folder).entryInfoList({TempPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        const QRegularExpressionMatch match = tempPattern().match(entry.fileName());
        if (!match.hasMatch())
            continue;
        const bool ours = match.captured(1) == SafeWriteHostTag();
        if ((ours && processGone(match.captured(2).toLongLong())) || olderThanAnHour(entry))
            QFile::remove(entry.filePath());
    }
}

bool SafeWriteFile(const QString &FileName, const QByteArray &Bytes, QString *Error)
{
    if (FileName.isEmpty())
        return fail(Error, FileName, ENOENT);
    QFileInfo info(FileName);
    // A link stays a link: the file it names gets the new content.
    if (info.isSymLink())
        info = QFileInfo(info.symLinkTarget());
    const QString target = info.absoluteFilePath();
    struct stat old = {};
    const QByteArray targetPath = QFile::encodeName(target);
    const bool exists = ::stat(targetPath.constData(), &old) == 0;
    // Renaming over a device or a pipe would replace it by a plain file.
    if (exists && !S_ISREG(old.st_mode))
        return fail(Error, FileName, S_ISDIR(old.st_mode) ? EISDIR : ENODEV);

    const QString folder = info.absolutePath();
    RemoveStaleTemporaryFiles(folder);
    removeOldStyleLeftovers(info);

    QString tempFile;
    QByteArray tempPath;
    int fd = -1;
    int problem = 0;
    for (int attempt = 0; fd < 0 && attempt < 10; ++attempt) {
        tempFile = folder + QLatin1Char('/') + temporaryName();
        tempPath = QFile::encodeName(tempFile);
        fd = ::open(tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        problem = fd < 0 ? errno : 0;
        if (problem != EEXIST)
            break;
    }
    if (fd < 0)
        return fail(Error, FileName, problem);

    if (exists)
        ::fchmod(fd, old.st_mode & 07777); // the file keeps who may read it
    problem = writeAll(fd, Bytes);
    // The data must be on the drive before the name points to them; a drive that cannot sync
    // (EINVAL) has nothing to report here.
    if (!problem && ::fsync(fd) != 0 && errno != EINVAL)
        problem = errno;
    // Network drives report a failed write as late as the close.
    if (::close(fd) != 0 && !problem && errno != EINTR)
        problem = errno;
    if (!problem && ::rename(tempPath.constData(), targetPath.constData()) != 0)
        problem = errno;
    if (problem) {
        ::unlink(tempPath.constData());
        return fail(Error, FileName, problem);
    }
    syncFolder(folder);
    return true;
}

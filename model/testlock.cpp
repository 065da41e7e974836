// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/testlock.h"

#include "frame/translate.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace {

// QLockFile writes process, program and host; the user follows on a line of its own, which
// QLockFile does not read.
const QByteArray UserKey("tervalo-user=");

QString currentUser()
{
    if (const passwd *entry = ::getpwuid(::getuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
}

} // namespace

TTestLock::TTestLock(const QString &TestFile) : FTestFile(QFileInfo(TestFile).absoluteFilePath())
{
    FLock = std::make_unique<QLockFile>(LockFileName(FTestFile));
    // A lock is never stale by age: a test stays open for hours, and a lock of another host
    // can only be judged by a user.
    FLock->setStaleLockTime(0);
}

TTestLock::~TTestLock() = default;

QString TTestLock::LockFileName(const QString &TestFile)
{
    const QFileInfo info(TestFile);
    QString name = QLatin1Char('.') + info.fileName() + QStringLiteral(".lock");
    // The longest test names leave no room for the additions.
    if (QFile::encodeName(name).size() > 255)
        name = QStringLiteral(".~lock-") +
               QString::fromLatin1(
                   QCryptographicHash::hash(info.fileName().toUtf8(), QCryptographicHash::Sha1).toHex().left(16)) +
               QStringLiteral(".lock");
    return info.absoluteDir().filePath(name);
}

bool TTestLock::TryLock(int WaitMs)
{
    FHeldByOther = false;
    if (FLock->isLocked())
        return true;
    if (!FLock->tryLock(WaitMs)) {
        FHeldByOther = FLock->error() == QLockFile::LockFailedError;
        return false;
    }
    QFile file(LockFileName(FTestFile));
    if (file.open(QIODevice::Append))
        file.write(UserKey + currentUser().toUtf8() + '\n');
    return true;
}

bool TTestLock::IsLocked() const
{
    return FLock->isLocked();
}

void TTestLock::Unlock()
{
    FLock->unlock();
}

TTestLock::THolder TTestLock::Holder() const
{
    THolder holder;
    QString program;
    FLock->getLockInfo(&holder.Pid, &holder.Host, &program);
    holder.OtherHost = !holder.Host.isEmpty() && holder.Host != QSysInfo::machineHostName();
    QFile file(LockFileName(FTestFile));
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : file.read(4096).split('\n'))
            if (line.startsWith(UserKey))
                holder.User = QString::fromUtf8(line.mid(UserKey.size()));
        holder.Since = QFileInfo(file).lastModified();
    }
    return holder;
}

QString TTestLock::HolderText() const
{
    const THolder holder = Holder();
    const QString unknown = QStringLiteral("?");
    return Translate(QStringLiteral("geöffnet von %1 auf %2 seit %3"), QStringLiteral("TestLock_OpenedBy"))
        .arg(holder.User.isEmpty() ? unknown : holder.User, holder.Host.isEmpty() ? unknown : holder.Host,
             holder.Since.isValid() ? holder.Since.toString(QStringLiteral("dd.MM.yyyy hh:mm")) : unknown);
}

bool TTestLock::BreakAndLock()
{
    FLock->removeStaleLockFile();
    return TryLock(0);
}

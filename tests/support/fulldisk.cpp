// SPDX-License-Identifier: GPL-3.0-or-later
#include "fulldisk.h"

#include "frame/safewrite.h"

#include <QFile>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>

namespace {
// Holds the file-size limit in force before Arm, so Release can restore it. It is shared at file
// scope, so only one TFullDisk should be armed with the limit at a time; a second Arm would save
// the one-byte limit instead.
rlimit savedLimit;

QString fillerPath(const QString &Folder)
{
    return Folder + QStringLiteral("filler.bin");
}
} // namespace

TFullDisk::TFullDisk()
{
    // Over the size limit a write raises SIGXFSZ, which would end the test program.
    std::signal(SIGXFSZ, SIG_IGN);
    // Mounting succeeds only for a process allowed to mount. Otherwise FMounted stays false, and
    // Arm falls back to the size limit.
    FMounted = ::mount("tmpfs", QFile::encodeName(FDir.path()).constData(), "tmpfs", 0, "size=1m,mode=0777") == 0;
}

TFullDisk::~TFullDisk()
{
    // The filler is removed or the limit restored before unmounting. MNT_DETACH detaches the mount
    // even while it is busy.
    Release();
    if (FMounted)
        ::umount2(QFile::encodeName(FDir.path()).constData(), MNT_DETACH);
}

QString TFullDisk::Path() const
{
    return FDir.path() + QLatin1Char('/');
}

void TFullDisk::Arm()
{
    // A second Arm without a Release does nothing, so the saved limit is not overwritten.
    if (FArmed)
        return;
    FArmed = true;
    if (FMounted) {
        QFile filler(fillerPath(Path()));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        // Writes unbuffered 4096-byte blocks until a write comes back short or fails, which means
        // the 1 MiB tmpfs is full.
        while (filler.write(block) == block.size()) {
        }
        return;
    }
    ::getrlimit(RLIMIT_FSIZE, &savedLimit);
    rlimit one = savedLimit;
    // Only the soft limit drops to one byte. The hard limit stays, so Release may raise the soft
    // limit again.
    one.rlim_cur = 1;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &one), 0);
}

void TFullDisk::Release()
{
    if (!FArmed)
        return;
    FArmed = false;
    if (FMounted)
        QFile::remove(fillerPath(Path()));
    else
        ::setrlimit(RLIMIT_FSIZE, &savedLimit);
}

QString TFullDisk::ExpectedReason() const
{
    // ENOSPC on the full tmpfs, EFBIG under the size limit, matching the error each kind of disk
    // produces.
    return WriteFailureReason(FMounted ? ENOSPC : EFBIG);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The step-profile reader takes any bytes: hand-edited, damaged or foreign ".pro" files. A
// profile that could be read writes and reads back to the same profile and the same bytes.
// The same bytes as a template name: a name the check lets through stays in its folder.
#include "frame/numbers.h"
#include "protocols/profile.h"
#include "protocols/profilename.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    static const bool separator = [] {
        SetDecimalSeparator(QLatin1Char(','));
        return true;
    }();
    (void)separator;
    const QByteArray bytes(reinterpret_cast<const char *>(Data), qsizetype(Size));

    TProfile profile;
    QString error;
    if (ReadProfileBytes(profile, bytes, QStringLiteral("fuzz.pro"), &error)) {
        const QByteArray written = ProfileBytes(profile);
        TProfile again;
        if (!ReadProfileBytes(again, written, QStringLiteral("fuzz.pro"), &error) || again != profile ||
            ProfileBytes(again) != written)
            abort();
    } else if (error.isEmpty()) {
        abort(); // a failure always says why
    }

    const QString name = QString::fromUtf8(bytes.left(400));
    if (ProfileNameError(name).isEmpty()) {
        const QString path = QDir::cleanPath(QStringLiteral("/profiles/") + name);
        if (QFileInfo(path).path() != QLatin1String("/profiles") || QFileInfo(path).fileName() != name)
            abort();
        if (ProfileFileName(name).isEmpty())
            abort();
    }
    return 0;
}

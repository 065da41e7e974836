// SPDX-License-Identifier: GPL-3.0-or-later
// The sport-category files grow as users type and may be edited by hand: any bytes give a list
// of trimmed, non-empty categories, and a category added is written and read back with the others.
#include "frame/folders.h"
#include "model/sportcategories.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    static QTemporaryDir home(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/tervalo-fuzz-XXXXXX")
                                                                        : QString());
    const QByteArray bytes(reinterpret_cast<const char *>(Data), int(Size));
    QStringList categories = SportCategoriesFromBytes(bytes);
    for (const QString &c : categories)
        if (c.isEmpty() || c != c.trimmed() || c.contains(QLatin1Char('\n')))
            abort();
    const QString file = home.path() + QStringLiteral("/Sportcat_FUZ.txt");
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        out.write(bytes);
    }
    if (LoadSportCategories(file) != categories)
        abort();
    const QStringList before = categories;
    QString error;
    const bool added = AddSportCategory(file, categories, QStringLiteral("  Triathlon  "), &error);
    if (added != !before.contains(QStringLiteral("Triathlon")))
        abort();
    // Written as one category a line: a line break inside a category would split it.
    if (added && error.isEmpty()) {
        const QStringList back = LoadSportCategories(file);
        if (!back.contains(QStringLiteral("Triathlon")))
            abort();
    }
    return 0;
}

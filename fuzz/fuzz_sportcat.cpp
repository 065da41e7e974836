// SPDX-License-Identifier: GPL-3.0-or-later
// The sport-category files grow as users type and may be edited by hand: any bytes give a list
// of trimmed, non-empty categories, and a category added is written and read back with the others.
// All in memory: the file functions read and write these bytes.
#include "model/sportcategories.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(Data), qsizetype(Size));
    QStringList categories = SportCategoriesFromBytes(bytes);
    for (const QString &c : categories)
        if (c.isEmpty() || c != c.trimmed() || c.contains(QLatin1Char('\n')))
            abort();
    // Written as one category a line: a line break inside a category would split it.
    if (SportCategoriesFromBytes(SportCategoriesToBytes(categories)) != categories)
        abort();
    if (!categories.contains(QStringLiteral("Triathlon"))) {
        categories << QStringLiteral("Triathlon");
        if (SportCategoriesFromBytes(SportCategoriesToBytes(categories)) != categories)
            abort();
    }
    return 0;
}

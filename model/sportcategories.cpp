// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/sportcategories.h"

#include "frame/folders.h"
#include "frame/inputfile.h"
#include "frame/safewrite.h"

#include <QFile>
#include <QStringDecoder>

QString SportCategoriesFile(const QString &LanguageExt)
{
    // The language code is upper-cased: "deu" gives Sportcat_DEU.txt in the program folder.
    return ProgramFolder() + QStringLiteral("Sportcat_") + LanguageExt.toUpper() + QStringLiteral(".txt");
}

QStringList LoadSportCategories(const QString &File)
{
    QByteArray bytes;
    // A file that cannot be read gives an empty list, the same as an empty file.
    if (!ReadInputFile(File, bytes))
        return {};
    return SportCategoriesFromBytes(bytes);
}

QStringList SportCategoriesFromBytes(const QByteArray &bytes)
{
    // Written as UTF-8; an older file in a single-byte code page still reads.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Any invalid UTF-8 sequence switches the whole text to Latin-1, which accepts every byte.
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList categories;
    // Splitting on the line feed also works for CRLF files, because trimming removes the carriage
    // return. Blank lines are dropped and duplicates are kept.
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        QString category = line.trimmed();
        // A byte-order mark is no part of a name; the file starts without one when written.
        while (category.startsWith(QChar(0xFEFF)))
            category = category.mid(1).trimmed();
        if (!category.isEmpty())
            categories << category;
    }
    return categories;
}

QByteArray SportCategoriesToBytes(const QStringList &Categories)
{
    // Each line ends with CRLF, the last one included; an empty list writes a single line break.
    return (Categories.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

bool AddSportCategory(const QString &File, QStringList &Categories, const QString &Category, QString *Error)
{
    const QString category = Category.trimmed();
    if (category.isEmpty() || Categories.contains(category))
        return false;
    Categories << category;
    // The list in memory grows before the write, and the return reports only that; Error carries a
    // failed write.
    SafeWriteFile(File, SportCategoriesToBytes(Categories), Error);
    return true;
}

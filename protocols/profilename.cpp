// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/profilename.h"

#include "frame/translate.h"

#include <QFile>
#include <QStringList>

// The checks run in a fixed order and the first one that fails gives the message, so "CON?"
// reports the '?' and never reaches the reserved-name check.
QString ProfileNameError(const QString &Name)
{
    if (Name.trimmed().isEmpty())
        return Translate(QStringLiteral("Der Name ist leer."), QStringLiteral("ProfileName_Empty"));
    // A control character cannot be printed in the message, so it is shown as an escape: a tab
    // (code 9) appears as "\x09".
    for (const QChar c : Name)
        if (c.unicode() < 32 || QStringLiteral("\\/:*?\"<>|").contains(c))
            return Translate(
                       QStringLiteral("Der Name enthält das Zeichen \"%1\", das in Dateinamen nicht erlaubt ist."),
                       QStringLiteral("ProfileName_BadCharacter"))
                .arg(c.unicode() < 32 ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0')) : QString(c));
    // This also rejects "." and "..", which pass the character check but start with a dot.
    if (Name.startsWith(QLatin1Char('.')) || Name.endsWith(QLatin1Char('.')) || Name.endsWith(QLatin1Char(' ')))
        return Translate(QStringLiteral("Der Name darf nicht mit einem Punkt beginnen oder mit einem Punkt oder "
                                        "Leerzeichen enden."),
                         QStringLiteral("ProfileName_Dots"));
    // The device names some file systems reserve, also with an extension ("con.pro").
    static const QStringList reserved = {
        QStringLiteral("CON"),  QStringLiteral("PRN"),  QStringLiteral("AUX"),  QStringLiteral("NUL"),
        QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4"),
        QStringLiteral("COM5"), QStringLiteral("COM6"), QStringLiteral("COM7"), QStringLiteral("COM8"),
        QStringLiteral("COM9"), QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("LPT3"),
        QStringLiteral("LPT4"), QStringLiteral("LPT5"), QStringLiteral("LPT6"), QStringLiteral("LPT7"),
        QStringLiteral("LPT8"), QStringLiteral("LPT9")};
    // The stem is the text before the first dot, trimmed: "con.pro" gives "con", "Com1 .txt" gives
    // "Com1", and a name without a dot is used whole; the match ignores case.
    const QString stem = Name.section(QLatin1Char('.'), 0, 0).trimmed();
    if (reserved.contains(stem, Qt::CaseInsensitive))
        return Translate(QStringLiteral("\"%1\" ist ein reservierter Name."), QStringLiteral("ProfileName_Reserved"))
            .arg(stem);
    // The limit counts bytes of the encoded file name, not characters: with a UTF-8 file-name
    // encoding, 128 "ä" make 256 bytes and are too long.
    if (QFile::encodeName(Name).size() > 255)
        return Translate(QStringLiteral("Der Name ist zu lang."), QStringLiteral("ProfileName_TooLong"));
    return QString();
}

QString ProfileFileName(const QString &Answer)
{
    const QString name = Answer.trimmed();
    // "Test" gives "Test.pro", and " Lauf.PRO " gives "Lauf.PRO" with its own case kept.
    return name.endsWith(QLatin1String(".pro"), Qt::CaseInsensitive) ? name : name + QStringLiteral(".pro");
}

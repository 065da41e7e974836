// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sport categories offered in the person fields: a plain text file per language
// ("Sportcat_DEU.txt" in the program folder), one category a line, growing as users type new ones.
#include <QByteArray>
#include <QString>
#include <QStringList>

// File of the categories for a language code ("DEU").
QString SportCategoriesFile(const QString &LanguageExt);
// The categories of File; none when it is missing.
QStringList LoadSportCategories(const QString &File);
// The same from the bytes of such a file.
QStringList SportCategoriesFromBytes(const QByteArray &Bytes);
// The bytes AddSportCategory writes: one category a line, UTF-8.
QByteArray SportCategoriesToBytes(const QStringList &Categories);
// Adds the trimmed Category when it is not empty and not yet listed, and writes the whole list
// to File (UTF-8). Returns whether it was added; Error tells why writing failed.
bool AddSportCategory(const QString &File, QStringList &Categories, const QString &Category, QString *Error = nullptr);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's own texts (standard file, print, colour and message dialogs) in the program language.
#include <QObject>

class QTranslator;
class TAppLanguage;

class TQtTranslations : public QObject
{
    Q_OBJECT

public:
    // Follows Language: installs Qt's translation for its current language now and after
    // every language change.
    explicit TQtTranslations(TAppLanguage &Language, QObject *Parent = nullptr);

    // The ISO 639-1 code whose translation is installed ("de"), empty for none (English).
    QString Installed() const { return FInstalled; }

private:
    void follow();

    TAppLanguage &FLanguage;
    QTranslator *FTranslator = nullptr;
    QString FInstalled;
};

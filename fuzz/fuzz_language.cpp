// SPDX-License-Identifier: GPL-3.0-or-later
// The language files lie beside the program and may be edited by hand or come from another
// installation: any bytes in Language.ini, the resources file or the dictionary must give a
// language, texts and a file that reads back the same.
#include "frame/folders.h"
#include "frame/inifile.h"
#include "frame/language.h"
#include "frame/lcid.h"
#include "frame/translate.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
void writeFile(const QString &Path, const QByteArray &Bytes)
{
    QFile file(Path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(Bytes);
}
} // namespace

// Input: Language.ini, "\0\0", Resources_ENG.ini, "\0\0", Dictionary_ENG.ini.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    // Every run writes files: in memory when the system offers it.
    static QTemporaryDir home(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/tervalo-fuzz-XXXXXX")
                                                                        : QString());
    SetProgramFolder(home.path());
    const QList<QByteArray> parts = QByteArray(reinterpret_cast<const char *>(Data), int(Size)).split('\0');
    QByteArray files[3];
    int file = 0;
    for (int i = 0; i < parts.size(); ++i) {
        if (parts[i].isEmpty() && file < 2 && i > 0) {
            ++file;
            continue;
        }
        files[file] += (files[file].isEmpty() ? QByteArray() : QByteArray(1, '\0')) + parts[i];
    }
    writeFile(ProgramFolder() + "Language.ini", files[0]);
    writeFile(ProgramFolder() + "Resources_ENG.ini", files[1]);
    writeFile(ProgramFolder() + "Dictionary_ENG.ini", files[2]);
    {
        TAppLanguage language;
        language.Start();
        if (language.Language() == 0 || language.GetLangExt().size() != 3)
            abort();
        language.GetLanguages(false, false);
        language.GetLanguages(true, false);
        language.SetLanguage(LCIDEnglishUS);
        for (const QString &line : language.Resources()) {
            const int equals = line.indexOf('=');
            if (equals <= 0)
                abort(); // the table holds identifier=text lines only
            const QString text = Translate(QStringLiteral("Vorgabe"), line.left(equals));
            if (text.isEmpty() || text.contains(QStringLiteral("\\r\\n"), Qt::CaseInsensitive))
                abort();
        }
        Translate(QStringLiteral("Vorgabe"), QString());
        // What was read is written back and read again unchanged.
        const QStringList before = language.Resources();
        language.SetChanged(true);
        language.SaveResources();
        language.SetSilentLanguage(LCIDGerman);
        language.SetSilentLanguage(LCIDEnglishUS);
        if (language.Resources() != before)
            abort();
    }
    return 0;
}

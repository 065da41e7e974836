// SPDX-License-Identifier: GPL-3.0-or-later
// The per-window texts of a resources file ([TFOptionen.btnOK] Caption, Tooltip, Width, ...)
// come from a file users edit: any bytes must translate real windows without a crash, give the
// same texts when translated again, and read back the same after translation mode wrote them.
#include "frame/folders.h"
#include "frame/inifile.h"
#include "frame/language.h"
#include "frame/ui/componenttexts.h"
#include "frame/ui/formtranslator.h"
#include "frame/ui/inputwin.h"
#include "frame/ui/optionen.h"
#include "frame/ui/progressform.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {
QStringList texts(QWidget *Form)
{
    QStringList result;
    for (QObject *c : ComponentTexts::FormComponents(Form))
        result << ComponentTexts::Caption(c) + QLatin1Char('|') + ComponentTexts::Hint(c);
    return result;
}

struct TFuzzWindows
{
    TAppLanguage Language;
    std::unique_ptr<QWidget> Forms[3];
};

// The program folder, the language and the windows are made once: a run only reads the bytes
// into the resources held in memory, so it touches no file.
TFuzzWindows &windows()
{
    static int argc = 1;
    static char name[] = "fuzz_formtexts";
    static char *argv[] = {name, nullptr};
    static const bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
    (void)offscreen;
    static QApplication app(argc, argv);
    static QTemporaryDir home(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/tervalo-fuzz-XXXXXX")
                                                                        : QString());
    static TFuzzWindows *w = [] {
        SetProgramFolder(home.path());
        QFile language(ProgramFolder() + QStringLiteral("Language.ini"));
        if (language.open(QIODevice::WriteOnly | QIODevice::Truncate))
            language.write("[Settings]\r\nLanguage=ENG\r\n");
        language.close();
        auto *made = new TFuzzWindows;
        made->Language.Start();
        // No file behind the resources: what translation mode writes stays in memory.
        made->Language.ResourceIni().SetFileName(QString());
        made->Forms[0] = std::make_unique<TFOptionen>();
        made->Forms[1] = std::make_unique<TFInputWin>();
        made->Forms[2] = std::make_unique<TFProgressform>();
        return made;
    }();
    return *w;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    TFuzzWindows &w = windows();
    TAppLanguage &language = w.Language;
    language.ResourceIni().LoadFromBytes(QByteArray(reinterpret_cast<const char *>(Data), qsizetype(Size)));
    for (auto &form : w.Forms) {
        FormTranslator::LoadFormResources(language, form.get());
        const QStringList first = texts(form.get());
        FormTranslator::LoadFormResources(language, form.get());
        if (texts(form.get()) != first)
            abort();
        for (QObject *c : ComponentTexts::FormComponents(form.get()))
            if (ComponentTexts::Width(c) < 0)
                abort();
    }
    // Translation mode writes what the windows show; read again, it gives the same.
    language.SetTranslationMode(true);
    if (!language.TranslationMode())
        return 0;
    for (auto &form : w.Forms) {
        const QStringList shown = texts(form.get());
        FormTranslator::WriteFormResources(language, form.get());
        FormTranslator::LoadFormResources(language, form.get());
        if (texts(form.get()) != shown)
            abort();
    }
    // Nothing to save: leaving translation mode would write the program's files.
    language.SetChanged(false);
    language.SetTranslationMode(false);
    return 0;
}

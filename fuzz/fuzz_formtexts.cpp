// SPDX-License-Identifier: GPL-3.0-or-later
// The per-window texts of a resources file ([TFInputWin.btnOK] Caption, Tooltip, Width, ...)
// come from a file users edit: any bytes must translate windows without a crash, give the same
// texts when translated again, and read back the same after translation mode wrote them.
// Two small real windows and one holding a control of every kind the translator treats
// differently keep each input to a few hundred microseconds, so the fuzzer explores the file's
// bytes rather than the layout of a large window (whose texts the window tests check).
#include "frame/folders.h"
#include "frame/inifile.h"
#include "frame/language.h"
#include "frame/ui/componenttexts.h"
#include "frame/ui/formtranslator.h"
#include "frame/ui/inputwin.h"
#include "frame/ui/progressform.h"

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>

// One control of each kind with texts of its own: buttons, labels, group boxes, edits with a
// placeholder, text boxes, tab pages, a popup menu and its entries.
class TFFuzzTexts : public QWidget
{
    Q_OBJECT
public:
    TFFuzzTexts()
    {
        setObjectName(QStringLiteral("FFuzzTexts"));
        setWindowTitle(QStringLiteral("Texte"));
        const auto named = [](QObject *Object, const char *Name, const QString &Text = QString()) {
            Object->setObjectName(QLatin1String(Name));
            if (auto *button = qobject_cast<QAbstractButton *>(Object))
                button->setText(Text);
            return Object;
        };
        named(new QPushButton(this), "btnOK", QStringLiteral("OK"));
        named(new QToolButton(this), "btnTool", QStringLiteral("..."));
        named(new QCheckBox(this), "cbCheck", QStringLiteral("Prüfen"));
        auto *label = new QLabel(QStringLiteral("Beschriftung"), this);
        label->setObjectName(QStringLiteral("lblText"));
        auto *group = new QGroupBox(QStringLiteral("Gruppe"), this);
        group->setObjectName(QStringLiteral("gbGroup"));
        auto *edit = new QLineEdit(group);
        edit->setObjectName(QStringLiteral("edName"));
        edit->setPlaceholderText(QStringLiteral("Name"));
        auto *plain = new QPlainTextEdit(QStringLiteral("Notiz"), this);
        plain->setObjectName(QStringLiteral("mmNotes"));
        auto *rich = new QTextEdit(QStringLiteral("Text"), this);
        rich->setObjectName(QStringLiteral("mmText"));
        auto *tabs = new QTabWidget(this);
        tabs->setObjectName(QStringLiteral("pcPages"));
        for (const char *page : {"tsFirst", "tsSecond"}) {
            auto *sheet = new QWidget;
            sheet->setObjectName(QLatin1String(page));
            tabs->addTab(sheet, QLatin1String(page));
        }
        auto *menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("pmPopup"));
        menu->addAction(QStringLiteral("Kopieren"))->setObjectName(QStringLiteral("miCopy"));
        auto *action = new QAction(QStringLiteral("Speichern"), this);
        action->setObjectName(QStringLiteral("acSave"));
    }
};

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
        made->Forms[0] = std::make_unique<TFFuzzTexts>();
        made->Forms[1] = std::make_unique<TFInputWin>();
        made->Forms[2] = std::make_unique<TFProgressform>();
        return made;
    }();
    return *w;
}
} // namespace

// A window program holds a large heap of fonts and platform data; a small quarantine keeps the
// leak check after an input from scanning hundreds of megabytes of freed blocks. An input makes
// a few hundred allocations (texts, sections, keys); recording ten frames of each instead of
// thirty still names the caller in a report and makes an input a tenth cheaper.
extern "C" const char *__asan_default_options()
{
    return "quarantine_size_mb=8:malloc_context_size=10";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    TFuzzWindows &w = windows();
    TAppLanguage &language = w.Language;
    language.ResourceIni().LoadFromBytes(QByteArray(reinterpret_cast<const char *>(Data), qsizetype(Size)));
    // One window an input, chosen by its length, so that the fuzzer reaches each by a mutation.
    QWidget *form = w.Forms[Size % std::size(w.Forms)].get();
    FormTranslator::LoadFormResources(language, form);
    const QStringList first = texts(form);
    FormTranslator::LoadFormResources(language, form);
    const QStringList shown = texts(form);
    if (shown != first)
        abort();
    for (QObject *c : ComponentTexts::FormComponents(form))
        if (ComponentTexts::Width(c) < 0)
            abort();
    // Translation mode writes what the window shows; read again, it gives the same.
    language.SetTranslationMode(true);
    if (!language.TranslationMode())
        return 0;
    FormTranslator::WriteFormResources(language, form);
    FormTranslator::LoadFormResources(language, form);
    if (texts(form) != shown)
        abort();
    // Nothing to save: leaving translation mode would write the program's files.
    language.SetChanged(false);
    language.SetTranslationMode(false);
    return 0;
}

#include "fuzz_formtexts.moc"

// tervalo: the desktop program.
//   tervalo [--home DIR] [--screenshot FILE] [FILE]
// FILE is a test (.itf) to open, or a CPET export to import. --screenshot saves a picture of
// the main window once it is shown and ends the program (documentation, visual checks).
#include "frame/folders.h"
#include "frame/language.h"
#include "frame/ui/languagewindows.h"
#include "mainwindow/fmain.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>

namespace {

// Takes "--name VALUE" out of Args; returns VALUE or an empty text.
QString takeOption(QStringList &Args, const QString &Name)
{
    const int at = Args.indexOf(Name);
    if (at < 0)
        return QString();
    const QString value = at + 1 < Args.size() ? Args.at(at + 1) : QString();
    Args.remove(at, at + 1 < Args.size() ? 2 : 1);
    return value;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tervalo"));
    QApplication::setStyle(QStringLiteral("Fusion"));

    QStringList args = QApplication::arguments().mid(1);
    const QString home = takeOption(args, QStringLiteral("--home"));
    if (!home.isEmpty())
        SetProgramFolder(home);
    const QString screenshot = takeOption(args, QStringLiteral("--screenshot"));

    TAppLanguage language;
    TLanguageWindows languageWindows(language);
    language.Start();

    TFMain window;
    if (!window.Installed())
        return 1;
    QObject::connect(&language, &TAppLanguage::OnLanguageChanged, &window, &TFMain::LanguageSwitched);
    window.SetCommandLine(args);
    if (!screenshot.isEmpty())
        window.resize(1280, 800);
    window.show();

    if (!screenshot.isEmpty()) {
        QTimer::singleShot(700, &window, [&window, screenshot] {
            const bool ok = window.grab().save(screenshot);
            window.setAttribute(Qt::WA_DeleteOnClose, false);
            QApplication::exit(ok ? 0 : 2);
        });
    }
    return app.exec();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// tervalo: the desktop program.
//   tervalo [--home DIR] [--screenshot FILE] [FILE]
// FILE is a test (.itf) to open, or a CPET export to import. --screenshot saves a picture of
// the main window once it is shown and ends the program (documentation, visual checks).
#include "frame/folders.h"
#include "frame/language.h"
#include "frame/ui/languagewindows.h"
#include "frame/ui/qttranslations.h"
#include "frame/version.h"
#include "mainwindow/crashrecovery.h"
#include "mainwindow/devicewindows.h"
#include "mainwindow/fmain.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPixmap>
#include <QTimer>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("Tervalo"));
    QCoreApplication::setApplicationVersion(FileVersionText());
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Lactate performance diagnostics: evaluates graded exercise tests, draws the lactate and\n"
                       "heart-rate curves, finds the thresholds, derives training zones and prints reports."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption homeOption(
        QStringLiteral("home"), QStringLiteral("Use DIR as the program folder (Profiles/, Data/, Setup.ini, ...)."),
        QStringLiteral("DIR"));
    const QCommandLineOption screenshotOption(QStringLiteral("screenshot"),
                                              QStringLiteral("Save a picture of the main window to FILE and quit."),
                                              QStringLiteral("FILE"));
    parser.addOption(homeOption);
    parser.addOption(screenshotOption);
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("A test (.itf) to open, or a spiroergometry export to import."),
                                 QStringLiteral("[file]"));

    // --help and --version answer before the application object exists, so they need no
    // display; Qt's own options (-platform, ...) are taken out by QApplication afterwards.
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h") || arg == QLatin1String("--help-all")) {
            QString help = parser.helpText();
            help.replace(QLatin1String("<executable_name>"), QLatin1String("tervalo"));
            std::fputs(qPrintable(help), stdout);
            return 0;
        }
        if (arg == QLatin1String("--version") || arg == QLatin1String("-v")) {
            std::printf("Tervalo %s\n", qPrintable(QCoreApplication::applicationVersion()));
            return 0;
        }
    }

    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    if (!parser.parse(QApplication::arguments())) {
        std::fprintf(stderr, "tervalo: %s\n\n%s", qPrintable(parser.errorText()), qPrintable(parser.helpText()));
        return 2;
    }

    QStringList args = parser.positionalArguments();
    const QString home = parser.value(homeOption);
    if (!home.isEmpty())
        SetProgramFolder(home);
    const QString screenshot = parser.value(screenshotOption);

    TAppLanguage language;
    TLanguageWindows languageWindows(language);
    language.Start();
    TQtTranslations qtTranslations(language);

    TFMain window;
    if (!window.Installed())
        return 1;
    TDeviceWindows devices(window);
    QObject::connect(&language, &TAppLanguage::OnLanguageChanged, &window, &TFMain::LanguageSwitched);
    window.SetCommandLine(args);
    window.SetMenuAtStart(screenshot.isEmpty());
    // Asked before the window shows, so the menu window does not come up over the question.
    if (screenshot.isEmpty())
        StartCrashRecovery(window);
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

// tervalo: the desktop program.
#include "frame/folders.h"
#include "frame/translate.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tervalo"));
    QApplication::setStyle(QStringLiteral("Fusion"));

    QStringList args = QApplication::arguments();
    const int homeAt = args.indexOf(QStringLiteral("--home"));
    if (homeAt > 0 && homeAt + 1 < args.size())
        SetProgramFolder(args.at(homeAt + 1));

    if (!QDir(ProfilesFolder()).exists()) {
        QMessageBox::critical(nullptr, QStringLiteral("Tervalo"),
                              Translate(QStringLiteral("Das Programm wurde unvollständig installiert!"),
                                        QStringLiteral("FMain_SWnotInstalled")));
        return 1;
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tervalo"));
    window.resize(1009, 708);
    window.show();
    return app.exec();
}

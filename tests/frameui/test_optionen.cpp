// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/folders.h"
#include "frame/inifile.h"
#include "frame/ui/optionen.h"
#include "frame/ui/scripteddialogs.h"
#include "testhome.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

namespace {
// A missing control name stops the run with its name in the message, instead of failing later
// through a null pointer.
template <typename T> T *field(QDialog &Dialog, const char *Name)
{
    T *found = Dialog.findChild<T *>(Name);
    if (!found)
        qFatal("no control %s", Name);
    return found;
}
} // namespace

class TestOptionen : public QObject
{
    Q_OBJECT
private slots:
    void roundTripsThroughSetupIni()
    {
        TTestHome home(false);
        // The folder and the small red logo exist on disk, so the paths written below point at
        // real files and the logo can be shown.
        QDir().mkpath(home.File("Archiv"));
        QImage logo(20, 10, QImage::Format_RGB32);
        logo.fill(Qt::red);
        QVERIFY(logo.save(home.File("logo.png")));
        {
            // The inner scope writes and closes Setup.ini before the window reads it.
            TIniFile ini(TOptions::FileName());
            ini.WriteString("Customer", "Institute", "Institut Alt");
            ini.WriteString("Customer", "ZIPCity", "12345 Ort");
            ini.WriteString("Options", "Databasepath", home.File("Archiv"));
            ini.WriteInteger("Options", "TBHRRoundValue", 3);
            ini.WriteInteger("Options", "WeightUnit", 65);
            ini.WriteString("Options", "LastTrainingplan", "Rad");
            ini.WriteString("General", "LogoPath", home.File("logo.png"));
            QVERIFY(ini.UpdateFile());
        }
        TScriptedDialogs dialogs;
        {
            TFOptionen window; // loads Setup.ini itself
            QCOMPARE(window.Opt().Institut, QString("Institut Alt"));
            // The callback answers the modal dialog. It returns -1 if any control differs from the
            // file, which then fails the ShowModal comparison. Note that the database path is
            // shown with a trailing '/'.
            dialogs.AnswerModal([&](QDialog &Dialog) {
                // What ShowData put into the controls.
                if (field<QLineEdit>(Dialog, "edInstitut")->text() != "Institut Alt" ||
                    field<QLineEdit>(Dialog, "edPLZOrt")->text() != "12345 Ort" ||
                    field<QLineEdit>(Dialog, "edDatabasepath")->text() != home.File("Archiv/") ||
                    field<QSpinBox>(Dialog, "seRoundTBHR")->value() != 3 ||
                    field<QLabel>(Dialog, "lblLogoPath")->text() != home.File("logo.png") ||
                    field<QLabel>(Dialog, "imgLogo")->pixmap().isNull() ||
                    field<QTabWidget>(Dialog, "PageControl1")->currentIndex() != 0)
                    return -1;
                field<QLineEdit>(Dialog, "edInstitut")->setText("Institut Neu");
                field<QLineEdit>(Dialog, "edAbteilung")->setText("Abteilung");
                field<QLineEdit>(Dialog, "edStrasse")->setText("Weg 1");
                field<QLineEdit>(Dialog, "edFonFax")->setText("0123");
                field<QLineEdit>(Dialog, "edDatabasepath")->setText(home.File("Archiv"));
                field<QSpinBox>(Dialog, "seRoundTBHR")->setValue(5);
                field<QCheckBox>(Dialog, "cbUseFileDialog")->setChecked(true);
                // The OK click closes the dialog, and its result becomes the ShowModal return
                // value.
                field<QPushButton>(Dialog, "btnOK")->click();
                return Dialog.result();
            });
            QCOMPARE(window.ShowModal(), int(QDialog::Accepted));
            QCOMPARE(window.windowTitle(), QString("Optionen"));
            // Saved at once on OK.
            TIniFile saved(TOptions::FileName());
            QCOMPARE(saved.ReadString("Customer", "Institute", ""), QString("Institut Neu"));
            QCOMPARE(saved.ReadString("Options", "Databasepath", ""), home.File("Archiv/"));
            // Changed by the main window meanwhile, written when the window goes.
            window.Opt().HeightUnit = mgu_feet;
        }
        // Reads back after the window is destroyed. Fields the dialog never touched, such as
        // PLZOrt, LastTrainPlan and WeightUnit, must survive the save unchanged.
        TOptions loaded;
        loaded.Load();
        QCOMPARE(loaded.Institut, QString("Institut Neu"));
        QCOMPARE(loaded.Abteilung, QString("Abteilung"));
        QCOMPARE(loaded.Strasse, QString("Weg 1"));
        QCOMPARE(loaded.PLZOrt, QString("12345 Ort"));
        QCOMPARE(loaded.FonFax, QString("0123"));
        QCOMPARE(loaded.Databasepath, home.File("Archiv/"));
        QCOMPARE(loaded.RoundTBHRValue, 5);
        QCOMPARE(loaded.UseFileDialogForLoad, true);
        QCOMPARE(loaded.LogoPath, home.File("logo.png"));
        QCOMPARE(loaded.LastTrainPlan, QString("Rad"));
        QCOMPARE(loaded.WeightUnit, mgu_lb);
        QCOMPARE(loaded.HeightUnit, mgu_feet);
        // Every scripted answer must have been used.
        QVERIFY(dialogs.Unanswered().isEmpty());
    }

    void cancelKeepsTheRecord()
    {
        TTestHome home(false);
        TScriptedDialogs dialogs;
        TOptions options;
        options.Load();
        options.Institut = "Vorher";
        // The window edits the given record instead of loading its own.
        TFOptionen window(&options);
        dialogs.AnswerModal([](QDialog &Dialog) {
            field<QLineEdit>(Dialog, "edInstitut")->setText("Verworfen");
            field<QPushButton>(Dialog, "btnCancel")->click();
            return Dialog.result();
        });
        // Cancel leaves the record as it was and writes no Setup.ini.
        QCOMPARE(window.ShowModal(), int(QDialog::Rejected));
        QCOMPARE(options.Institut, QString("Vorher"));
        QVERIFY(!QFile::exists(TOptions::FileName()));
        // The next showing refills the controls from the record.
        dialogs.AnswerModal(
            [](QDialog &Dialog) { return field<QLineEdit>(Dialog, "edInstitut")->text() == "Vorher" ? 1 : -1; });
        QCOMPARE(window.ShowModal(), 1);
    }

    void logoIsLoadedAndCleared()
    {
        TTestHome home(false);
        QImage logo(8, 8, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        QVERIFY(QDir().mkpath(home.File("bilder")));
        // A real image in a subfolder is the file that the scripted open dialog returns.
        QVERIFY(logo.save(home.File("bilder/firma.bmp")));
        TScriptedDialogs dialogs;
        TOptions options;
        options.Load();
        // This path points at a file that does not exist.
        options.LogoPath = home.File("gone.png");
        TFOptionen window(&options);
        dialogs.AnswerModal([](QDialog &Dialog) {
            // A logo that does not exist shows no picture but keeps its path.
            if (field<QLabel>(Dialog, "lblLogoPath")->text().isEmpty() ||
                !field<QLabel>(Dialog, "imgLogo")->pixmap().isNull())
                return -1;
            field<QPushButton>(Dialog, "btnLoadLogo")->click();
            if (field<QLabel>(Dialog, "imgLogo")->pixmap().isNull())
                return -2;
            field<QPushButton>(Dialog, "btnOK")->click();
            return Dialog.result();
        });
        // Answers are used in order: the modal answer runs first, and its Load click takes this
        // file answer.
        dialogs.AnswerFile(home.File("bilder/firma.bmp"));
        QCOMPARE(window.ShowModal(), 1);
        QCOMPARE(options.LogoPath, home.File("bilder/firma.bmp"));
        const auto asked = dialogs.Asked();
        // Asked() lists the requests in order. Index 1 is the open-file request made from inside
        // the modal answer. Its filter has the form description, '|', patterns.
        QCOMPARE(asked.at(1).Kind, TScriptedDialogs::dk_OpenFile);
        QVERIFY(asked.at(1).Filter.startsWith("Alle (*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|"));

        // The second showing closes with a returned 2 rather than via OK.
        dialogs.AnswerModal([](QDialog &Dialog) {
            field<QPushButton>(Dialog, "btnClearLogo")->click();
            return field<QLabel>(Dialog, "imgLogo")->pixmap().isNull() ? 2 : -1;
        });
        QCOMPARE(window.ShowModal(), 2);
        QCOMPARE(options.LogoPath, QString()); // X copies the controls into the record
    }

    void browsingTheDatabaseFolder()
    {
        TTestHome home(false);
        QDir().mkpath(home.File("Neu"));
        TScriptedDialogs dialogs;
        TOptions options;
        options.Load();
        TFOptionen window(&options);
        dialogs.AnswerModal([](QDialog &Dialog) {
            field<QAbstractButton>(Dialog, "btnBrowseDatabase")->click();
            field<QPushButton>(Dialog, "btnOK")->click();
            return Dialog.result();
        });
        // The chosen folder is stored with a trailing '/', and the folder dialog opens at
        // DataFolder().
        dialogs.AnswerFile(home.File("Neu"));
        QCOMPARE(window.ShowModal(), 1);
        QCOMPARE(options.Databasepath, home.File("Neu/"));
        QCOMPARE(dialogs.Asked().at(1).Kind, TScriptedDialogs::dk_Directory);
        QCOMPARE(dialogs.Asked().at(1).Dir, DataFolder());
    }
};

QTEST_MAIN(TestOptionen)
#include "test_optionen.moc"

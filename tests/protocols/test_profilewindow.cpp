// SPDX-License-Identifier: GPL-3.0-or-later
// The step-profile window, driven offscreen: the sentence of fields and the preview follow
// every change, OK stores the profiles and Cancel nothing, templates are stored under checked
// names, damaged files are named and the list opens anyway, and an empty folder is harmless.
#include "testhome.h"

#include "frame/folders.h"
#include "frame/numbers.h"
#include "frame/ui/numinp.h"
#include "frame/ui/scripteddialogs.h"
#include "protocols/profile.h"
#include "protocols/ui/fprotokoll.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>
#include <memory>

namespace {

// Returns an empty array when the file cannot be opened, so a comparison against expected bytes
// fails instead of stopping the test.
QByteArray readBytes(const QString &Path)
{
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Loads a profile by name from the profiles folder; Load's result is ignored, so a missing file
// shows up as wrong values in the caller's checks.
TProfile stored(const QString &Name)
{
    TProfile p;
    p.SetName(Name);
    p.Load();
    return p;
}

// Collects one column's texts row by row, with an empty string for cells that have no item.
QStringList column(const QTableWidget *Grid, int Col)
{
    QStringList cells;
    for (int r = 0; r < Grid->rowCount(); ++r)
        cells << (Grid->item(r, Col) ? Grid->item(r, Col)->text() : QString());
    return cells;
}

} // namespace

// init and cleanup give every test a fresh home with the shipped profiles, a fresh queue of
// scripted dialog answers and a new window.
class TestProfileWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TTestHome> home;
    // Supplies the queued answers to message, text and modal dialogs and records each one that was
    // asked, which the tests inspect afterwards.
    std::unique_ptr<TScriptedDialogs> dialogs;
    std::unique_ptr<TFProtokoll> window;

    // Waits until the window is exposed so that the focus changes in typeInto behave as they do
    // for a user.
    void open()
    {
        window = std::make_unique<TFProtokoll>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    // findText returns -1 for a name not in the list, which leaves the combo box with no current
    // entry.
    void choose(const QString &Name) { window->cbProfile->setCurrentIndex(window->cbProfile->findText(Name)); }
    // Replaces the field's text as typed keys, then moves the focus away so the window takes up
    // the new value.
    void typeInto(QLineEdit *Field, const QString &Text)
    {
        Field->setFocus();
        Field->selectAll();
        QTest::keyClicks(Field, Text);
        window->seStepCount->setFocus(); // leaves the field
    }

private slots:
    void init()
    {
        home = std::make_unique<TTestHome>();
        dialogs = std::make_unique<TScriptedDialogs>();
        SetDecimalSeparator(QLatin1Char(','));
    }
    // Destroys the window first, so it never outlives the dialog script or the home folder it
    // uses.
    void cleanup()
    {
        window.reset();
        dialogs.reset();
        home.reset();
    }

    // 50 + 50 * 7 = 400 W after 8 * 3 = 24 min; the preview has 8 load rows and 3 recovery rows,
    // the recovery times being 1440 + 60, 180 and 300 s, shown as 25:00, 27:00 and 29:00.
    void showsTheProfileAsASentenceWithPreview()
    {
        open();
        QCOMPARE(window->cbProfile->count(), 4);
        QCOMPARE(window->cbProfile->currentText(), QString("Fahrrad 100W + 20W 3min.pro"));
        choose("Fahrrad 50W + 50W 3min.pro");
        QCOMPARE(window->edStartLoad->text(), QString("50,0"));
        QCOMPARE(window->edIncrement->text(), QString("50,0"));
        QCOMPARE(window->cbLoadUnit->currentText(), QString("Watt"));
        QCOMPARE(window->lblIncrementUnit->text(), QString("Watt"));
        QCOMPARE(window->seStepMinutes->value(), 3);
        QCOMPARE(window->seStepCount->value(), 8);
        QCOMPARE(window->lblEndLoad->text(), QString("400 Watt nach 24 min."));
        QCOMPARE(window->seRecoveryCount->value(), 3);
        QCOMPARE(column(window->ErholGrid, 0), QStringList{"60"});
        QCOMPARE(window->ErholGrid->columnCount(), 3);
        QCOMPARE(window->PreviewGrid->rowCount(), 11);
        QCOMPARE(window->PreviewGrid->horizontalHeaderItem(1)->text(), QString("Watt"));
        QCOMPARE(column(window->PreviewGrid, 2).mid(7), (QStringList{"24:00", "25:00", "27:00", "29:00"}));
        // The rest-measurement box is hidden unless asked for; its flag is still shown.
        QVERIFY(window->cbRest->isHidden());
        QVERIFY(window->cbRest->isChecked());
    }

    // With 10 steps the end is 50 + 50 * 9 = 500 W after 30 min and the preview has 13 rows; a
    // start of 75 moves the end to 525.
    void everyChangeFollowsAndOnlySaveStores()
    {
        open();
        choose("Fahrrad 50W + 50W 3min.pro");
        const QByteArray before = readBytes(ProfilesFolder() + "Fahrrad 50W + 50W 3min.pro");
        window->seStepCount->setValue(10);
        QCOMPARE(window->lblEndLoad->text(), QString("500 Watt nach 30 min."));
        QCOMPARE(window->PreviewGrid->rowCount(), 13);
        typeInto(window->edStartLoad, "75");
        QCOMPARE(window->lblEndLoad->text(), QString("525 Watt nach 30 min."));
        QCOMPARE(window->PreviewGrid->item(0, 1)->text(), QString("75,0"));
        window->cbLoadUnit->setCurrentIndex(window->cbLoadUnit->findText("km/h"));
        QCOMPARE(window->lblIncrementUnit->text(), QString("km/h"));
        // A fourth recovery measurement starts at 0 s; the user types its time.
        window->seRecoveryCount->setValue(4);
        QCOMPARE(window->ErholGrid->columnCount(), 4);
        QCOMPARE(window->ErholGrid->item(0, 3)->text(), QString("0"));
        window->ErholGrid->item(0, 3)->setText("600");
        // The grid edit reaches Profile() at once, without leaving the cell or pressing OK.
        QCOMPARE(window->Profile()->RecoverySteps_Sec(), (std::vector<int>{60, 180, 300, 600}));

        // Cancel keeps the file, and so does OK: the test is laid out from what is shown
        // (including a value typed into a field that still has the focus), the file stays.
        window->reject();
        QCOMPARE(readBytes(ProfilesFolder() + "Fahrrad 50W + 50W 3min.pro"), before);
        window->edIncrement->setFocus();
        window->edIncrement->selectAll();
        QTest::keyClicks(window->edIncrement, "25");
        window->accept();
        QCOMPARE(window->Profile()->Increment(), 25.0);
        QCOMPARE(readBytes(ProfilesFolder() + "Fahrrad 50W + 50W 3min.pro"), before);
        // "Profil speichern" stores what is shown; its hint names the file.
        QVERIFY(window->btnSaveProfile->toolTip().contains("Fahrrad 50W + 50W 3min.pro"));
        window->edIncrement->setFocus();
        window->edIncrement->selectAll();
        QTest::keyClicks(window->edIncrement, "25");
        // Saving writes every value changed so far, not only the last one: 10 steps, start 75,
        // km/h and four recovery times.
        window->btnSaveProfile->click();
        const TProfile p = stored("Fahrrad 50W + 50W 3min.pro");
        QCOMPARE(p.StepCount(), 10);
        QCOMPARE(p.StartLoad(), 75.0);
        QCOMPARE(p.Increment(), 25.0);
        QCOMPARE(p.LoadUnit(), mgu_Actkmh);
        QCOMPARE(p.RecoverySteps_Sec(), (std::vector<int>{60, 180, 300, 600}));
    }

    // 150 s is not whole minutes: the spin box shows 2 while the preview shows 02:30, other
    // changes keep 150, and only a new minute value writes 3 * 60 = 180.
    void stepLengthOfSecondsStaysUntilMinutesChange()
    {
        TProfile odd;
        odd.SetName("Halbe Minuten.pro");
        odd.SetLoadUnit(mgu_ActWatt);
        odd.SetStepCount(4);
        odd.SetSteplength(150);
        QVERIFY(odd.Save());
        open();
        choose("Halbe Minuten.pro");
        QCOMPARE(window->seStepMinutes->value(), 2);
        QCOMPARE(window->PreviewGrid->item(0, 2)->text(), QString("02:30"));
        window->seStepCount->setValue(5);
        QCOMPARE(window->Profile()->Steplength(), 150);
        window->seStepMinutes->setValue(3);
        QCOMPARE(window->Profile()->Steplength(), 180);
    }

    // Three names are queued with an OK for an error after each of the first two, so the window
    // asks again after each refusal: three prompts and two errors make five questions.
    void templateNamesAreChecked()
    {
        open();
        choose("Fahrrad 25W + 25W 2min.pro");
        const QByteArray source = readBytes(ProfilesFolder() + "Fahrrad 25W + 25W 2min.pro");
        window->seStepCount->setValue(6);
        dialogs->AnswerText(true, "../Ausbruch");
        dialogs->AnswerMessage(mrOk);
        dialogs->AnswerText(true, "con");
        dialogs->AnswerMessage(mrOk);
        dialogs->AnswerText(true, "Test.protocol");
        window->btnSaveTemplate->click();

        const auto &asked = dialogs->Asked();
        QCOMPARE(asked.size(), 5);
        QCOMPARE(asked[0].Caption, QString("Eingabe"));
        QCOMPARE(asked[0].Text, QString("Eingabe des Profilnamens"));
        QCOMPARE(asked[0].Preset, QString("Profilname"));
        QCOMPARE(asked[1].Type, mtError);
        QVERIFY(asked[1].Text.startsWith("Der Dateiname ist ungültig."));
        QVERIFY(asked[3].Text.contains("reservierter Name"));
        QVERIFY(!QFileInfo::exists(home->File("Ausbruch.pro")));
        QVERIFY(!QFileInfo::exists(ProfilesFolder() + "con.pro"));
        // ".pro" in the middle is no extension: the template is stored so the list finds it.
        QCOMPARE(window->cbProfile->currentText(), QString("Test.protocol.pro"));
        QCOMPARE(stored("Test.protocol.pro").StepCount(), 6);
        // The template the values came from keeps its file and its values.
        QCOMPARE(readBytes(ProfilesFolder() + "Fahrrad 25W + 25W 2min.pro"), source);
        choose("Fahrrad 25W + 25W 2min.pro");
        // Choosing the source again still shows 10 steps, so the edit of 6 went only into the new
        // template.
        QCOMPARE(window->seStepCount->value(), 10);

        // A cancelled or empty answer stores nothing.
        dialogs->Clear();
        dialogs->AnswerText(true, "  ");
        window->btnSaveTemplate->click();
        window->btnSaveTemplate->click(); // unanswered: cancelled
        QCOMPARE(window->cbProfile->count(), 5);
    }

    // Saving a template under an existing name replaces that file without adding an entry: the
    // list stays at four and the file now holds the watt values of the chosen profile.
    void templateOverAnExistingNameOverwritesIt()
    {
        open();
        choose("Fahrrad 100W + 20W 3min.pro");
        window->seStepCount->setValue(3);
        dialogs->AnswerText(true, "Laufband 8kmh + 2kmh 3min");
        window->btnSaveTemplate->click();
        QCOMPARE(window->cbProfile->count(), 4);
        const TProfile p = stored("Laufband 8kmh + 2kmh 3min.pro");
        QCOMPARE(p.StepCount(), 3);
        QCOMPARE(p.StartLoad(), 100.0);
        QCOMPARE(p.LoadUnit(), mgu_ActWatt);
    }

    // The damaged file is plain text with CRLF line ends; one OK is queued for the warning, and
    // the modal answer returns the dialog's own result, so ShowModal comes back without a user.
    void damagedProfileIsNamedAndTheListOpens()
    {
        QFile damaged(ProfilesFolder() + "Kaputt.pro");
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("[Steps]\r\nCount=12\r\nStartload=hundert\r\n");
        damaged.close();
        window = std::make_unique<TFProtokoll>();
        dialogs->AnswerMessage(mrOk); // asked while the window is made ready to show
        dialogs->AnswerModal([](QDialog &Dialog) { return Dialog.result(); });
        window->ShowModal();
        const auto &asked = dialogs->Asked();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0].Kind, TScriptedDialogs::dk_Message);
        QCOMPARE(asked[0].Type, mtWarning);
        QVERIFY(asked[0].Text.contains("Kaputt.pro"));
        QVERIFY(asked[0].Text.contains("Startload=\"hundert\""));
        QCOMPARE(window->cbProfile->count(), 4);
    }

    // With no .pro files there is no current profile, yet the fields still give a summary, and the
    // typed values can be stored as the first template: 5 steps, start 80 and 2 * 60 = 120
    // seconds.
    void emptyFolderIsHarmless()
    {
        for (const QString &name : QDir(ProfilesFolder()).entryList({"*.pro"}, QDir::Files))
            QVERIFY(QFile::remove(ProfilesFolder() + name));
        open();
        QCOMPARE(window->cbProfile->count(), 0);
        QVERIFY(!window->Profile());
        window->seStepCount->setValue(5);
        typeInto(window->edStartLoad, "80");
        QCOMPARE(window->lblEndLoad->text(), QString("80 Watt nach 0 min."));
        window->seStepMinutes->setValue(2);
        // What was typed can become the first template.
        dialogs->AnswerText(true, "Erstes");
        window->btnSaveTemplate->click();
        QCOMPARE(window->cbProfile->currentText(), QString("Erstes.pro"));
        const TProfile p = stored("Erstes.pro");
        QCOMPARE(p.StepCount(), 5);
        QCOMPARE(p.StartLoad(), 80.0);
        QCOMPARE(p.Steplength(), 120);
    }

    // The open action runs when the window opens the folder and saves a new profile there;
    // answering No and then Yes yields two Yes/No questions, and the folder is opened once.
    void exploreAsksUntilDoneAndReloads()
    {
        dialogs->SetOpenAction([](const QString &) {
            // Meanwhile the user adds a profile in the file manager.
            TProfile added;
            added.SetName("Aaa neu.pro");
            added.SetStepCount(2);
            added.SetLoadUnit(mgu_ActWatt);
            added.Save();
        });
        open();
        dialogs->AnswerMessage(mrNo);
        dialogs->AnswerMessage(mrYes);
        window->btnExplore->click();
        QCOMPARE(dialogs->Opened(), QStringList{ProfilesFolder()});
        QCOMPARE(dialogs->Asked().size(), 2);
        QCOMPARE(dialogs->Asked()[0].Buttons, TMsgDlgButtons(mbYesNo));
        // After the reload the list holds five profiles and the new file is the current one.
        QCOMPARE(window->cbProfile->count(), 5);
        QCOMPARE(window->cbProfile->currentText(), QString("Aaa neu.pro"));
    }
};

QTEST_MAIN(TestProfileWindow)
#include "test_profilewindow.moc"

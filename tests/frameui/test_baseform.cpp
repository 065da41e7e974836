// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/inifile.h"
#include "frame/language.h"
#include "frame/ui/baseform.h"
#include "frame/ui/formlist.h"
#include "frame/ui/inilangeditform.h"
#include "frame/ui/languagewindows.h"
#include "frame/ui/scripteddialogs.h"
#include "testhome.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// A small window of the program's kind: German captions, component names as objectNames.
class TFSample : public TBaseForm
{
    Q_OBJECT
public:
    // The sample form has German designed captions and objectNames that match the section names in
    // EnglishResources. FinishCreate is called only after the whole tree of named children and the
    // click connection exist.
    explicit TFSample(QWidget *Parent = nullptr) : TBaseForm(Parent)
    {
        setObjectName("FSample");
        setWindowTitle("Beispiel");
        auto *layout = new QVBoxLayout(this);
        Save = new QPushButton("Speichern", this);
        Save->setObjectName("btnSave");
        Save->setToolTip("Speichert den Test");
        layout->addWidget(Save);
        Box = new QGroupBox("Einstellungen", this);
        Box->setObjectName("gbSettings");
        layout->addWidget(Box);
        Check = new QCheckBox("Abbrechen", this);
        Check->setObjectName("cbCancel");
        layout->addWidget(Check);
        Edit = new QLineEdit(this);
        Edit->setObjectName("edName");
        Edit->setPlaceholderText("Name eingeben");
        layout->addWidget(Edit);
        Fixed = new QLabel("Nicht übersetzen", this);
        Fixed->setObjectName("lblFixed");
        // Tag 777 is checked later: lblFixed keeps its German text although the resources file has
        // a caption for it, and translation mode does not redirect it.
        Fixed->setProperty("tag", 777);
        layout->addWidget(Fixed);
        Tabs = new QTabWidget(this);
        Tabs->setObjectName("PageControl1");
        auto *page = new QWidget;
        page->setObjectName("tsFirst");
        Tabs->addTab(page, "Erste Seite");
        layout->addWidget(Tabs);
        // A control outside any layout takes its width from the file.
        Free = new QWidget(this);
        auto *freeLabel = new QLabel("Rechts", Free);
        freeLabel->setObjectName("lblRight");
        freeLabel->setAlignment(Qt::AlignRight);
        freeLabel->setGeometry(10, 0, 100, 20);
        Right = freeLabel;
        layout->addWidget(Free);
        // Clicks counts the clicks that really reach the button. This lets translation mode show
        // when a click was taken by the editor instead.
        connect(Save, &QPushButton::clicked, this, [this] { ++Clicks; });
        FinishCreate();
    }
    QPushButton *Save;
    QGroupBox *Box;
    QCheckBox *Check;
    QLineEdit *Edit;
    QLabel *Fixed;
    QTabWidget *Tabs;
    QWidget *Free;
    QLabel *Right;
    // Clicks is counted only by the lambda connected to Save's clicked signal.
    int Clicks = 0;
};

// Each section is named after the form class and a child's objectName. Its keys set the caption,
// tooltip, placeholder (TextHint) or width for that child.
const char *EnglishResources = "[Stringtable]\r\n"
                               "X=Y\r\n"
                               "[TFSample.FSample]\r\nCaption=Sample\r\n"
                               "[TFSample.btnSave]\r\nCaption=Save\r\nTooltip=Saves the test\r\n"
                               "[TFSample.gbSettings]\r\nCaption=EINSTELLUNGEN\r\n"
                               "[TFSample.edName]\r\nTextHint=Enter a name\r\n"
                               "[TFSample.lblFixed]\r\nCaption=Do not translate\r\n"
                               "[TFSample.tsFirst]\r\nCaption=First page\r\n"
                               "[TFSample.lblRight]\r\nWidth=60\r\n";

// The same German word has a button-specific entry and a general Stringtable entry. Which one
// answers depends on the kind of widget.
const char *EnglishDictionary = "[TCustomButton]\r\nAbbrechen=Cancel (button)\r\n"
                                "[Stringtable]\r\nAbbrechen=Cancel\r\nEinstellungen=Settings\r\n";

// The file is closed when the QFile leaves scope, so the text is on disk before the language code
// reads it. It is written as raw bytes with the CRLF breaks given.
void writeFile(const QString &Path, const char *Text)
{
    QFile file(Path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Text);
}
} // namespace

class TestBaseForm : public QObject
{
    Q_OBJECT
private slots:
    void switchesToEnglishAndBack()
    {
        TTestHome home(false);
        writeFile(home.File("Resources_ENG.ini"), EnglishResources);
        writeFile(home.File("Dictionary_ENG.ini"), EnglishDictionary);
        TAppLanguage language;
        TLanguageWindows windows(language);
        // After Start the form reports language 1031 and shows its designed German texts, as the
        // checks below confirm.
        language.Start();
        // The spy is set up before the form exists, so the announcement made when the form is
        // added is caught. The second signal argument carries the objectName.
        QSignalSpy added(&TFormList::Instance(), &TFormList::OnNewFormAdded);
        // The count is read beforehand, so forms from other tests do not affect the comparison
        // with one more.
        const int formsBefore = TBaseForm::GetFormsCount();
        TFSample form;
        form.show();
        QCOMPARE(TBaseForm::GetFormsCount(), formsBefore + 1);
        QCOMPARE(added.count(), 1);
        QCOMPARE(added.first().at(1).toString(), QString("FSample"));
        // New forms are expected to get Arial at 8 points.
        QCOMPARE(form.font().family(), QString("Arial"));
        QCOMPARE(form.font().pointSize(), 8);
        QCOMPARE(form.ResourcesLoadedForLang(), 1031u);
        QCOMPARE(form.Save->text(), QString("Speichern"));

        // With geometry (10, 0, 100, 20), right() is 10 + 100 - 1 = 109.
        const int rightEdge = form.Right->geometry().right();
        // The spy and the count are not checked again after this. From here on the switch must
        // retranslate the window that is already shown.
        language.SetLanguage(1033); // the open window follows at once
        QCOMPARE(form.ResourcesLoadedForLang(), 1033u);
        QCOMPARE(form.windowTitle(), QString("Sample"));
        QCOMPARE(form.Save->text(), QString("Save"));
        QCOMPARE(form.Save->toolTip(), QString("Saves the test"));
        QCOMPARE(form.Edit->placeholderText(), QString("Enter a name"));
        QCOMPARE(form.Tabs->tabText(0), QString("First page"));
        // Equal but for case: no translation, the dictionary's own section answers.
        QCOMPARE(form.Box->title(), QString("Settings"));
        // A check box is no button: the dictionary's "Stringtable" answers.
        QCOMPARE(form.Check->text(), QString("Cancel"));
        // Tag 777 keeps the designed German text even though the file has a caption for lblFixed.
        QCOMPARE(form.Fixed->text(), QString("Nicht übersetzen"));
        // The width drops from 100 to 60 while the right edge stays at 109, so the label now
        // starts at x 50.
        QCOMPARE(form.Right->width(), 60);
        QCOMPARE(form.Right->geometry().right(), rightEdge);

        // This home has no German resources file, so the designed texts come back and the width
        // returns to 100.
        language.SetLanguage(1031); // no German files: the designed texts come back
        QCOMPARE(form.windowTitle(), QString("Beispiel"));
        QCOMPARE(form.Save->text(), QString("Speichern"));
        QCOMPARE(form.Save->toolTip(), QString("Speichert den Test"));
        QCOMPARE(form.Edit->placeholderText(), QString("Name eingeben"));
        QCOMPARE(form.Tabs->tabText(0), QString("Erste Seite"));
        QCOMPARE(form.Box->title(), QString("Einstellungen"));
        QCOMPARE(form.Right->width(), 100);
    }

    // The check box has no entry in the resources file and no dictionary is written here. The
    // runtime text "Laufend" therefore has nothing to translate to, and it must survive both
    // switches instead of falling back to the designed "Abbrechen".
    void textsTheProgramSetStayUntilTranslatedAgain()
    {
        TTestHome home(false);
        writeFile(home.File("Resources_ENG.ini"), EnglishResources);
        TAppLanguage language;
        TLanguageWindows windows(language);
        language.SetLanguage(1031);
        TFSample form;
        form.Check->setText("Laufend");
        language.SetLanguage(1033);
        QCOMPARE(form.Check->text(), QString("Laufend"));
        language.SetLanguage(1031);
        QCOMPARE(form.Check->text(), QString("Laufend"));
    }

    // No TLanguageWindows is created here. A form made after switching to English is translated
    // when it is constructed, as the first check shows.
    void skipsFormsWithTag777AndTranslatesOnModalShowing()
    {
        TTestHome home(false);
        writeFile(home.File("Resources_ENG.ini"), EnglishResources);
        TAppLanguage language;
        language.SetLanguage(1033);
        TScriptedDialogs dialogs;
        TFSample form;
        QCOMPARE(form.Save->text(), QString("Save"));
        form.Save->setText("Speichern");
        // Clearing the recorded language gives ShowModal a reason to translate again. The scripted
        // answer returns 5 only if the caption is already English when the dialog is shown, and -1
        // signals failure.
        form.setProperty("ResourcesLoadedForLang", 0u);
        dialogs.AnswerModal([](QDialog &Dialog) {
            // Translated before it is shown.
            return Dialog.findChild<QPushButton *>("btnSave")->text() == "Save" ? 5 : -1;
        });
        QCOMPARE(form.ShowModal(), 5);

        // With tag 777 on the form itself, translation on showing is skipped. The answer returns 6
        // only if the German caption is still there.
        form.setProperty("tag", 777);
        form.Save->setText("Speichern");
        form.setProperty("ResourcesLoadedForLang", 0u);
        dialogs.AnswerModal(
            [](QDialog &Dialog) { return Dialog.findChild<QPushButton *>("btnSave")->text() == "Speichern" ? 6 : -1; });
        QCOMPARE(form.ShowModal(), 6);
    }

    void translationModeEditsAComponent()
    {
        TTestHome home(false);
        writeFile(home.File("Resources_ENG.ini"), EnglishResources);
        TScriptedDialogs dialogs;
        // An OK answer is queued for the message that appears when translation mode is switched
        // off, which is checked further down.
        dialogs.AnswerMessage(mrOk); // "Language ENG saved!"
        TAppLanguage language;
        TLanguageWindows windows(language);
        language.SetLanguage(1031);
        language.SetLanguage(1033);
        TFSample form;
        form.show();
        language.SetTranslationMode(true);
        // Save is redirected to the editor, but the tag-777 label is not.
        QVERIFY(windows.IsRedirected(form.Save));
        QVERIFY(!windows.IsRedirected(form.Fixed));

        // A click opens the editor instead of clicking the button.
        bool edited = false;
        // mouseClick blocks while the editor runs modally. A zero-time single shot therefore runs
        // this lambda inside the editor's event loop, where it can inspect the editor and close
        // it.
        QTimer::singleShot(0, this, [&] {
            auto *editor = qobject_cast<TFIniLangEditForm *>(QApplication::activeModalWidget());
            QVERIFY(editor);
            QCOMPARE(editor->windowTitle(), "Translate this component to " + language.CurrentLanguageExtension());
            QCOMPARE(editor->findChild<QLabel *>("lblTitle")->text(),
                     QString("\"Save\" (Name: btnSave) on form \"TFSample\""));
            QVERIFY(editor->findChild<QCheckBox *>("cbDictionary")->isEnabled()); // came from German
            // Typing is appended to the existing "Save", which gives "Save now". The button
            // follows each keystroke before the editor is accepted.
            QTest::keyClicks(editor->findChild<QLineEdit *>("edCaption"), " now");
            QCOMPARE(form.Save->text(), QString("Save now")); // follows the typing
            // Checking Omit marks the button with tag 888 and ends its redirection. Checking
            // Dictionary also stores the text under TCustomButton in the dictionary file, as the
            // checks after switching the mode off show.
            editor->findChild<QCheckBox *>("cbOmit")->setChecked(true);
            editor->findChild<QCheckBox *>("cbDictionary")->setChecked(true);
            edited = true;
            editor->accept();
        });
        QTest::mouseClick(form.Save, Qt::LeftButton);
        QVERIFY(edited);
        QCOMPARE(form.Save->text(), QString("Save now"));
        QCOMPARE(form.Save->property("tag").toInt(), 888);
        // The accepted edit lets the original click through, so Clicks becomes 1.
        QCOMPARE(form.Clicks, 1); // omitted from now on, and the click is done
        QVERIFY(!windows.IsRedirected(form.Save));
        // The edit marks the language as changed, so switching translation mode off writes the
        // files.
        QVERIFY(language.Changed());
        // The omitted button is no longer redirected, so this click reaches it directly and Clicks
        // becomes 2.
        QTest::mouseClick(form.Save, Qt::LeftButton);
        QCOMPARE(form.Clicks, 2);

        // Cancel puts the caption back.
        QTimer::singleShot(0, this, [&] {
            auto *editor = qobject_cast<TFIniLangEditForm *>(QApplication::activeModalWidget());
            QVERIFY(editor);
            QTest::keyClicks(editor->findChild<QLineEdit *>("edCaption"), "xyz");
            editor->reject();
        });
        // The check box shows "Abbrechen" because the English file has no entry for it. After the
        // editor is rejected, the typed "xyz" is undone and the click does not toggle the box.
        QTest::mouseClick(form.Check, Qt::LeftButton);
        QCOMPARE(form.Check->text(), QString("Abbrechen"));
        QVERIFY(!form.Check->isChecked());

        // Switching translation mode off saves the English files and answers the queued OK for the
        // "saved" message.
        language.SetTranslationMode(false);
        QCOMPARE(dialogs.Asked().last().Text, QString("Language ENG saved!"));
        QVERIFY(!windows.IsRedirected(form.Check));
        TIniFile resources(home.File("Resources_ENG.ini"));
        QCOMPARE(resources.ReadString("TFSample.btnSave", "Caption", ""), QString("Save now"));
        // The saved section records the widget's class name under Type, next to the edited
        // caption.
        QCOMPARE(resources.ReadString("TFSample.btnSave", "Type", ""), QString("QPushButton"));
        QCOMPARE(resources.ReadString("TFSample.edName", "TextHint", ""), QString("Enter a name"));
        // The Translation section written on save carries a file version of 1 and the numeric
        // language ID.
        QCOMPARE(resources.ReadInteger("Translation", "Fileversion", 0), 1);
        QCOMPARE(resources.ReadInteger("Translation", "Language ID", 0), 1033);
        // The tag-777 label must not be written out as a typed component. Either its section is
        // missing or it has no Type.
        QVERIFY(!resources.TestSection("TFSample.lblFixed") ||
                resources.ReadString("TFSample.lblFixed", "Type", "").isEmpty());
        TIniFile dictionary(home.File("Dictionary_ENG.ini"));
        QCOMPARE(dictionary.ReadString("TCustomButton", "Save", ""), QString("Save now"));
    }
};

QTEST_MAIN(TestBaseForm)
#include "test_baseform.moc"

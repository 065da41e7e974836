// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/language.h"
#include "frame/ui/dialogs.h"
#include "frame/ui/memoquery.h"
#include "frame/ui/messagedlg.h"
#include "frame/ui/scripteddialogs.h"
#include "testhome.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

class TestDialogs : public QObject
{
    Q_OBJECT
private slots:
    // The expected widths fit 4 × length - 60 with a floor of 311. For example, 100 gives 340 and
    // 120 gives 420, while 80 and 81 give 260 and 264 and are raised to 311.
    void messageWidth_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("width");
        QTest::newRow("short") << 10 << 311;
        QTest::newRow("80 keeps the designed width") << 80 << 311;
        QTest::newRow("81 never narrower than designed") << 81 << 311;
        QTest::newRow("100 characters") << 100 << 340;
        QTest::newRow("120 characters") << 120 << 420;
    }

    void messageWidth()
    {
        QFETCH(int, length);
        QFETCH(int, width);
        // The dialog's real width must equal the static calculation, where a screen width of 0
        // means no screen limit.
        TFMessageDlg dialog(QString(length, QLatin1Char('x')), mtWarning, mbOK, "Titel");
        QCOMPARE(dialog.width(), width);
        QCOMPARE(TFMessageDlg::WidthForMessage(length, 0), width);
    }

    void veryLongMessageStaysOnTheScreen()
    {
        // A non-zero screen width caps the result. Here 1000 characters would need 4 × 1000 - 60 =
        // 3940 but are held to 1280, and with 0 the full 3940 is kept.
        QCOMPARE(TFMessageDlg::WidthForMessage(1000, 1280), 1280);
        QCOMPARE(TFMessageDlg::WidthForMessage(1000, 0), 3940);
    }

    // Buttons are placed in their declared order (Yes, No, OK, Cancel, ...) whatever order the
    // flags are combined in. One button sits at 95, two at 40 and 137, and three at 8, 95 and 181.
    // A fourth button goes back to 8.
    void buttonPlaces_data()
    {
        QTest::addColumn<unsigned>("buttons");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("lefts");
        QTest::newRow("one in the middle") << unsigned(mbOK) << QStringList{"OK"} << QList<int>{95};
        QTest::newRow("two") << unsigned(mbYesNo) << QStringList{"Yes", "No"} << QList<int>{40, 137};
        QTest::newRow("declared order, not given order")
            << unsigned(mbCancel | mbOK) << QStringList{"OK", "Cancel"} << QList<int>{40, 137};
        QTest::newRow("three") << unsigned(mbYesNoCancel) << QStringList{"Yes", "No", "Cancel"}
                               << QList<int>{8, 95, 181};
        QTest::newRow("a fourth reuses the first place")
            << unsigned(mbYes | mbNo | mbOK | mbCancel) << QStringList{"Yes", "No", "OK", "Cancel"}
            << QList<int>{8, 95, 181, 8};
    }

    void buttonPlaces()
    {
        QFETCH(unsigned, buttons);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, lefts);
        // An empty title is passed because only the placement of the buttons is checked here.
        TFMessageDlg dialog("Frage", mtConfirmation, buttons, QString());
        QStringList shownNames;
        QList<int> shownLefts;
        // Buttons() is expected to list the buttons in declared order, so names and x positions
        // can be compared as lists.
        for (QPushButton *button : dialog.Buttons()) {
            shownNames << button->objectName();
            shownLefts << button->x();
        }
        QCOMPARE(shownNames, names);
        QCOMPARE(shownLefts, lefts);
    }

    void buttonsReturnTheirResults_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("yes") << "Yes" << int(mrYes);
        QTest::newRow("no") << "No" << int(mrNo);
        QTest::newRow("cancel") << "Cancel" << int(mrCancel);
        QTest::newRow("ok") << "OK" << int(mrOk);
        QTest::newRow("retry") << "Retry" << int(mrRetry);
    }

    void buttonsReturnTheirResults()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        TFMessageDlg dialog("Frage", mtWarning, mbYesNoCancel | mbOK | mbRetry, QString());
        // The click is queued so that it happens inside Run's event loop. Buttons are found by
        // objectNames such as "Yes" or "Retry".
        QTimer::singleShot(0, &dialog, [&] { dialog.findChild<QPushButton *>(button)->click(); });
        QCOMPARE(dialog.Run(), result);
    }

    void closingGivesCancel()
    {
        TFMessageDlg dialog("Frage", mtWarning, mbYesNo, QString());
        // Rejecting the dialog returns mrCancel even though mbYesNo has no Cancel button.
        QTimer::singleShot(0, &dialog, &QDialog::reject);
        QCOMPARE(dialog.Run(), int(mrCancel));
    }

    // The English file gives only the Yes and No captions. German needs no file and yields "&Ja".
    void captionsAndIconFollowTheLanguage()
    {
        TTestHome home(false);
        QFile file(home.File("Resources_ENG.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Stringtable]\r\nMessageDialogs_YES=&Yes\r\nMessageDialogs_NO=&No\r\n");
        file.close();
        TAppLanguage language;
        language.SetLanguage(1033);
        TFMessageDlg english("Frage", mtConfirmation, mbYesNo, QString());
        QCOMPARE(english.findChild<QPushButton *>("Yes")->text(), QString("&Yes"));
        QCOMPARE(english.findChild<QPushButton *>("No")->text(), QString("&No"));
        // The first button is the default button. The confirmation type shows an Image label,
        // while mtCustom shows none.
        QVERIFY(english.findChild<QPushButton *>("Yes")->isDefault());
        QVERIFY(english.findChild<QLabel *>("Image"));
        language.SetLanguage(1031);
        TFMessageDlg german("Frage", mtCustom, mbYesNo, QString());
        QCOMPARE(german.findChild<QPushButton *>("Yes")->text(), QString("&Ja"));
        QVERIFY(!german.findChild<QLabel *>("Image"));
        // An empty title falls back to the application's display name.
        QCOMPARE(german.windowTitle(), QApplication::applicationDisplayName());
    }

    // The separator is the literal text given, so "\\r\\n" is the four characters backslash, r,
    // backslash, n. Exactly one trailing break or separator is removed: "a\n\n" with "|" gives
    // "a|".
    void memoLines_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("result");
        QTest::newRow("one line with a break") << "a\n"
                                               << "\\r\\n"
                                               << "a";
        QTest::newRow("two lines each ending in a break") << "a\nb\n"
                                                          << "\\r\\n"
                                                          << "a\\r\\nb";
        QTest::newRow("no break") << "abc"
                                  << "\\r\\n"
                                  << "abc";
        QTest::newRow("empty line inside") << "a\n\nb"
                                           << "|"
                                           << "a||b";
        QTest::newRow("only one trailing separator removed") << "a\n\n"
                                                             << "|"
                                                             << "a|";
        // The typed text ends in the separator in upper case. It is still recognised as the
        // trailing separator and removed, which leaves "a".
        QTest::newRow("separator typed in other case") << "a\\R\\N"
                                                       << "\\r\\n"
                                                       << "a";
        // CRLF counts as a single line break, so "a\r\nb" gives "a;b" and not "a;;b".
        QTest::newRow("windows line breaks") << "a\r\nb"
                                             << ";"
                                             << "a;b";
    }

    void memoLines()
    {
        QFETCH(QString, typed);
        QFETCH(QString, separator);
        QFETCH(QString, result);
        // The free function and the dialog's Result must join the same text in the same way.
        QCOMPARE(JoinMemoLines(typed, separator), result);
        TFMemoQuery query("Titel", "Bitte", QString());
        query.Memo()->setPlainText(typed);
        QCOMPARE(query.Result(separator), result);
    }

    void memoQueryShowsItsTexts()
    {
        TFMemoQuery query("Titel", "Bitte eingeben", "vorher");
        QCOMPARE(query.windowTitle(), QString("Titel"));
        QCOMPARE(query.findChild<QLabel *>("Prompt")->text(), QString("Bitte eingeben"));
        QCOMPARE(query.Memo()->toPlainText(), QString("vorher"));
        // The memo does not wrap, so each typed line stays one line of the result.
        QCOMPARE(query.Memo()->lineWrapMode(), QPlainTextEdit::NoWrap);
    }

    // Answers are consumed in the order of the questions, by kind. A message answer goes to
    // ShowMessageDlg and a text answer goes to the memo query.
    void scriptedAnswersAndUnansweredQuestions()
    {
        TScriptedDialogs dialogs;
        dialogs.AnswerMessage(mrNo);
        dialogs.AnswerText(true, "Zeile 1\nZeile 2\n");
        QCOMPARE(ShowMessageDlg("Speichern?", mtWarning, mbYesNo), int(mrNo));
        QString text = "vorher";
        QVERIFY(ShowMemoInputQuery("Titel", "Bitte", text, "|"));
        // "Zeile 1\nZeile 2\n" loses its trailing break and is joined with "|".
        QCOMPARE(text, QString("Zeile 1|Zeile 2"));
        // Not scripted: the cancel answer, and the question is on record.
        QCOMPARE(ShowMessageDlg("Noch eine?", mtError, mbOK), int(mrCancel));
        QCOMPARE(Dialogs().OpenFileName(nullptr, "Öffnen", "/tmp", "Alle|*.*"), QString());
        QCOMPARE(dialogs.Asked().size(), 4);
        QCOMPARE(dialogs.Asked().at(0).Text, QString("Speichern?"));
        QCOMPARE(dialogs.Asked().at(0).Buttons, mbYesNo);
        QCOMPARE(dialogs.Asked().at(1).Preset, QString("vorher"));
        QCOMPARE(dialogs.Unanswered().size(), 2);
        QCOMPARE(dialogs.Unanswered().at(1).Kind, TScriptedDialogs::dk_OpenFile);
        // An answer of the wrong kind waits for its question.
        dialogs.AnswerFile("/tmp/a.itf");
        // The queued file answer is not used for a message question. The message therefore gets
        // mrCancel, and the answer stays pending until the file question takes it.
        QCOMPARE(ShowMessageDlg("Frage", mtWarning, mbYesNo), int(mrCancel));
        QCOMPARE(Dialogs().OpenFileName(nullptr, QString(), QString(), QString()), QString("/tmp/a.itf"));
        QCOMPARE(dialogs.PendingAnswers(), 0);
    }

    void scriptedProviderIsRemovedWithItsScope()
    {
        TDialogProvider *before = &Dialogs();
        {
            TScriptedDialogs dialogs;
            // While a TScriptedDialogs exists, Dialogs() returns that object, and the previous
            // provider comes back when it goes out of scope.
            QCOMPARE(&Dialogs(), static_cast<TDialogProvider *>(&dialogs));
        }
        QCOMPARE(&Dialogs(), before);
    }

    void fileFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("qt");
        QTest::newRow("qt style unchanged") << "Tests (*.itf);;Alle (*)"
                                            << "Tests (*.itf);;Alle (*)";
        // A description that already contains its patterns is kept as it is. "Alle Dateien"
        // without patterns gets " (*.*)" added, and pairs are joined with ";;".
        QTest::newRow("pairs") << "Tests (*.itf)|*.itf|Alle Dateien|*.*"
                               << "Tests (*.itf);;Alle Dateien (*.*)";
        // Semicolons between patterns become spaces in the Qt form.
        QTest::newRow("several patterns") << "Bilder (*.jpg;*.bmp)|*.jpg;*.bmp"
                                          << "Bilder (*.jpg *.bmp)";
        // A final description without a pattern is dropped.
        QTest::newRow("dangling description ignored") << "A|*.a|B"
                                                      << "A (*.a)";
    }

    void fileFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QString, qt);
        QCOMPARE(QtFileFilter(filter), qt);
    }

    // A caller that asks about overwriting itself gets a save dialog that does not ask as
    // well; the proposed name is filled in, and the chosen file comes back.
    void saveDialogAsksAboutOverwritingOnlyWhenWanted_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("dialog asks") << true;
        QTest::newRow("caller asks") << false;
    }
    void saveDialogAsksAboutOverwritingOnlyWhenWanted()
    {
        QFETCH(bool, confirm);
        TTestHome home;
        const QString existing = home.File(QStringLiteral("Data/vorhanden.itf"));
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The lambda overwrites this with what the file dialog really has set.
        bool dontConfirm = !confirm;
        QString proposed;
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dontConfirm = dialog->testOption(QFileDialog::DontConfirmOverwrite);
            // The dialog is expected to preselect the file name passed to SaveFileName.
            proposed = dialog->selectedFiles().value(0);
            // Accepting in the dialog that asks would open its question, which blocks.
            if (dontConfirm)
                QMetaObject::invokeMethod(dialog, "accept");
            else
                dialog->reject();
        });
        const QString chosen = Dialogs().SaveFileName(nullptr, QStringLiteral("Test speichern"), existing,
                                                      QStringLiteral("Testdaten (*.itf)|*.itf"), confirm);
        QCOMPARE(dontConfirm, !confirm);
        QCOMPARE(QFileInfo(proposed).fileName(), QStringLiteral("vorhanden.itf"));
        // When the dialog asks about overwriting, the lambda rejects it, so the result is empty.
        // Otherwise the dialog is accepted and the preselected existing file comes back.
        QCOMPARE(QFileInfo(chosen).fileName(), confirm ? QString() : QStringLiteral("vorhanden.itf"));
    }
};

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The person fields with their units, the sport categories file and the evaluation choices
// (threshold model, load unit, plan template).
#include "mainwindowfixture.h"
#include "testhome.h"

#include "frame/folders.h"
#include "frame/options.h"
#include "frame/ui/scripteddialogs.h"
#include "mainwindow/fmain.h"
#include "mainwindow/resultgrid.h"
#include "mainwindow/stepgrid.h"
#include "mainwindow/zonegrid.h"
#include "model/personfields.h"
#include "model/sportcategories.h"
#include "model/test.h"
#include "model/trainingplan.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>
#include <memory>

// Each test starts from a fresh home folder, scripted dialogs and a main window whose active test
// the fixture fills and the window then shows, so edits and settings never carry over between
// tests.
class TestPersonFields : public QObject
{
    Q_OBJECT

    std::unique_ptr<TTestHome> home;
    std::unique_ptr<TScriptedDialogs> dialogs;
    std::unique_ptr<TFMain> window;

    // The window's active test is the one the person fields write into.
    TTest &test() { return *window->ActTest(); }

    // Types into a field and leaves it for the next one, as a user does.
    void typeAndLeave(const char *Field, const QString &Text)
    {
        // The old content is selected first so that the typed text replaces it rather than being
        // added to it.
        auto *edit = Find<QLineEdit>(window.get(), Field);
        QVERIFY(edit);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, Text);
        // The field takes its text when it loses the focus, so the focus goes to Edit3; when Edit3
        // itself is the field, moving there would not leave it, so Edit4 gets the focus instead.
        Find<QLineEdit>(window.get(), "Edit3")->setFocus();
        if (qstrcmp(Field, "Edit3") == 0)
            Find<QLineEdit>(window.get(), "Edit4")->setFocus();
    }

private slots:
    void init()
    {
        home = std::make_unique<TTestHome>();
        dialogs = std::make_unique<TScriptedDialogs>();
        window = std::make_unique<TFMain>();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // The fixture's values are what the letters row of weightAndHeightInDisplayUnits expects
        // to remain: 75.5 kg and 181 cm.
        FillRealisticTest(test());
        window->ShowTest();
    }
    void cleanup()
    {
        // Tears down in the reverse order of creation.
        window.reset();
        dialogs.reset();
        home.reset();
    }

    void weightAndHeightInDisplayUnits_data()
    {
        QTest::addColumn<int>("weightUnit");
        QTest::addColumn<QString>("weightText");
        QTest::addColumn<double>("kg");
        QTest::addColumn<QString>("heightText");
        QTest::addColumn<double>("cm");
        // Both the decimal comma and the decimal point are accepted.
        QTest::newRow("kg, comma") << int(mgu_kg) << "70,2" << 70.2 << "180,5" << 180.5;
        QTest::newRow("kg, point") << int(mgu_kg) << "70.2" << 70.2 << "180.5" << 180.5;
        // Pounds are turned into kilograms on the way in: 154.3 / 2.2046 is about 69.99 kg; the
        // height stays in centimetres.
        QTest::newRow("lbs") << int(mgu_lb) << "154.3" << 154.3 / 2.2046 << "181" << 181.0;
        // Text that is no number changes nothing: "7o" and "1,8 m" leave the fixture's 75.5 kg and
        // 181 cm in place.
        QTest::newRow("letters keep the values") << int(mgu_kg) << "7o" << 75.5 << "1,8 m" << 181.0;
    }
    void weightAndHeightInDisplayUnits()
    {
        QFETCH(int, weightUnit);
        QFETCH(QString, weightText);
        QFETCH(QString, heightText);
        auto *units = Find<QComboBox>(window.get(), "cbWeightUnit");
        units->setCurrentIndex(units->findData(weightUnit));
        // The unit is chosen first, since it decides how the weight text below is read.
        QCOMPARE(window->Options().WeightUnit, static_cast<TMeasUnit>(weightUnit));
        typeAndLeave("edWeight", weightText);
        typeAndLeave("EdHeight", heightText);
        QFETCH(double, kg);
        QFETCH(double, cm);
        // The weight gets a tolerance because the pound row is computed by a division; the height
        // is compared exactly.
        QVERIFY(qAbs(test().Header().Gewicht - kg) < 1e-9);
        QCOMPARE(test().Header().Groesse, cm);
    }

    void storedKilogramsShowInPounds()
    {
        T_TestHeader header = test().Header();
        header.Gewicht = 70;
        test().SetHeader(header);
        auto *units = Find<QComboBox>(window.get(), "cbWeightUnit");
        units->setCurrentIndex(units->findData(int(mgu_lb)));
        // Kilograms are shown in the display unit: 70 × 2.2046 = 154.322, shown with one decimal
        // and a comma as 154,3.
        QCOMPARE(Find<QLineEdit>(window.get(), "edWeight")->text(), QStringLiteral("154,3"));
        QCOMPARE(Find<QLabel>(window.get(), "Label17")->text(), QStringLiteral("21,4"));
        // The unit is a setting: it is in Setup.ini after the window closed.
        dialogs->AnswerMessage(mrNo);
        QVERIFY(window->close());
        TOptions read;
        // A fresh TOptions reads the settings file written at close, so the check cannot see the
        // window's copy in memory.
        read.Load();
        QCOMPARE(read.WeightUnit, mgu_lb);
    }

    // The tab key walks each person page as it reads: row by row, left to right.
    void tabOrderFollowsTheLayout()
    {
        auto *pages = Find<QTabWidget>(window.get(), "PageControl3");
        QVERIFY(pages);
        for (int p = 0; p < pages->count(); ++p) {
            QWidget *page = pages->widget(p);
            auto *grid = qobject_cast<QGridLayout *>(page->layout());
            QVERIFY(grid);
            // The fields of the page in reading order.
            QList<QPair<QPair<int, int>, QWidget *>> placed;
            for (int i = 0; i < grid->count(); ++i) {
                QWidget *w = grid->itemAt(i)->widget();
                // Only widgets the tab key can reach count; labels and other widgets without tab
                // focus are skipped.
                if (!w || !(w->focusPolicy() & Qt::TabFocus))
                    continue;
                int row = 0, col = 0, rows = 0, cols = 0;
                grid->getItemPosition(i, &row, &col, &rows, &cols);
                placed.append({{row, col}, w});
            }
            // QPair compares the row first, then the column, which gives reading order: row by
            // row, left to right.
            std::sort(placed.begin(), placed.end(), [](const auto &A, const auto &B) { return A.first < B.first; });
            QList<QWidget *> reading;
            for (const auto &entry : placed)
                reading << entry.second;
            // The same fields as the tab key reaches them from the first one.
            QList<QWidget *> tabbed{reading.first()};
            // The focus chain is followed from the first field until it returns to its start or
            // every field has been met; widgets outside the page's fields are ignored, and a field
            // met twice is kept once.
            for (QWidget *w = reading.first()->nextInFocusChain();
                 w != reading.first() && tabbed.size() < reading.size(); w = w->nextInFocusChain())
                if (reading.contains(w) && !tabbed.contains(w))
                    tabbed << w;
            QStringList expected, actual;
            for (QWidget *w : reading)
                expected << w->objectName();
            for (QWidget *w : tabbed)
                actual << w->objectName();
            // Comparing the names rather than the pointers prints a readable difference when the
            // order is wrong.
            QCOMPARE(actual, expected);
        }
    }

    // A birth date typed into the field is taken as typed.
    void typedBirthDateIsTakenAsTyped()
    {
        auto *pages = Find<QTabWidget>(window.get(), "PageControl3");
        // The birth date field is on the second person page, which is shown first.
        pages->setCurrentIndex(1);
        auto *birth = Find<QDateEdit>(window.get(), "DateTimePicker1");
        QVERIFY(birth);
        // Clicked at the start of the field, as a user does, then typed.
        QTest::mouseClick(birth->findChild<QLineEdit *>(), Qt::LeftButton, {}, QPoint(2, birth->height() / 2));
        QTest::keyClicks(birth, QStringLiteral("21.07.1995"));
        // The date is taken when the field loses the focus.
        Find<QLineEdit>(window.get(), "edWeight")->setFocus();
        QCOMPARE(birth->date(), QDate(1995, 7, 21));
        // The header keeps the date as a count of days from 30 December 1899, so that day plus
        // GebDat must give the typed date.
        QCOMPARE(QDate(1899, 12, 30).addDays(static_cast<qint64>(test().Header().GebDat)), QDate(1995, 7, 21));
    }

    // Digits typed without separators gave a birth date in the year 3199: a date out of range
    // is refused with a message in the field's format, and the field and the test keep theirs.
    void impossibleBirthDateIsRefused()
    {
        auto *pages = Find<QTabWidget>(window.get(), "PageControl3");
        pages->setCurrentIndex(1);
        auto *birth = Find<QDateEdit>(window.get(), "DateTimePicker1");
        const double stored = test().Header().GebDat;
        const QDate shown = birth->date();
        // The one message expected is answered OK in advance, as the scripted dialogs need.
        dialogs->AnswerMessage(mrOk);
        birth->setFocus();
        birth->setDate(QDate(3199, 10, 13));
        Find<QLineEdit>(window.get(), "edWeight")->setFocus();
        // Exactly one message: the refusal.
        QCOMPARE(dialogs->Asked().size(), 1);
        QVERIFY2(dialogs->Asked().at(0).Text.contains(QStringLiteral("13.10.3199")),
                 qPrintable(dialogs->Asked().at(0).Text));
        // Both the field and the test keep the date they had before, not the refused one.
        QCOMPARE(birth->date(), shown);
        QCOMPARE(test().Header().GebDat, stored);
    }

    void nameGoesToTestBoxAndCalendar()
    {
        typeAndLeave("Edit3", QStringLiteral("Schmidt, Eva"));
        QCOMPARE(test().Header().Sportler, QStringLiteral("Schmidt, Eva"));
        QCOMPARE(Find<QComboBox>(window.get(), "cbTestSelect")->currentText(), QStringLiteral("Schmidt, Eva"));
        // The name is shown in three places: the test header, the test selection box and Label18.
        QCOMPARE(Find<QLabel>(window.get(), "Label18")->text(), QStringLiteral("Schmidt, Eva"));
    }

    void sportCategoryIsAddedTrimmedOnce()
    {
        auto *sport = Find<QComboBox>(window.get(), "cbSportart");
        // The same padded name is entered twice, and each time the focus leaves the box so that
        // the entry is taken.
        for (int i = 0; i < 2; ++i) {
            sport->setFocus();
            sport->setEditText(QStringLiteral("  Triathlon  "));
            Find<QLineEdit>(window.get(), "Edit9")->setFocus();
        }
        const QString file = home->File(QStringLiteral("Sportcat_DEU.txt"));
        // The categories file in the home folder holds the name trimmed and only once, although it
        // was entered twice.
        QCOMPARE(LoadSportCategories(file).count(QStringLiteral("Triathlon")), 1);
        QVERIFY(sport->findText(QStringLiteral("Triathlon")) >= 0);
        QCOMPARE(test().Header().Sportart.trimmed(), QStringLiteral("Triathlon"));
        // Another window reads what was written.
        window.reset();
        window = std::make_unique<TFMain>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(Find<QComboBox>(window.get(), "cbSportart")->findText(QStringLiteral("Triathlon")) >= 0);
    }

    void memoLinesRoundTrip_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QStringList{"eins", "zwei"} << "eins_zwei";
        // The expected strings show the format: plain lines are joined by "_", and a line with a
        // blank, "_" or "|" is wrapped in "|" with every "|" inside it doubled.
        QTest::newRow("blanks and delimiters") << QStringList{"a b", "x_y", "p|q"} << "|a b|_|x_y|_|p||q|";
        // An empty line between two others gives two "_" side by side and is kept on the way back.
        QTest::newRow("empty line kept") << QStringList{"a", "", "b"} << "a__b";
        // A single empty line is written as "||", so it can be told apart from no line at all.
        QTest::newRow("one empty line") << QStringList{""} << "||";
    }
    void memoLinesRoundTrip()
    {
        QFETCH(QStringList, lines);
        QTEST(JoinDelimited(lines), "text");
        // Splitting what was joined must give back the lines unchanged.
        QCOMPARE(SplitDelimited(JoinDelimited(lines)), lines);
    }

    void thresholdModelChoice()
    {
        auto *model = Find<QComboBox>(window.get(), "ComboBox3");
        // A new test starts with tm_dickhuthBike.
        QCOMPARE(model->currentIndex(), int(tm_dickhuthBike));
        model->setCurrentIndex(tm_mader);
        QCOMPARE(test().Model(), tm_mader);
        // Under a computed model the IANS is the result's anaerobic threshold.
        QCOMPARE(test().IANS().Zeit, test().Result().AnaerobeSchwelle.Zeit);
        // "Benutzerdefiniert" keeps the IANS where it is.
        const double ians = test().IANS().Zeit;
        model->setCurrentIndex(tm_user);
        QCOMPARE(test().Model(), tm_user);
        // Switching to user-defined keeps the IANS at the time it had under the previous model.
        QCOMPARE(test().IANS().Zeit, ians);
    }

    void loadUnitChoice()
    {
        auto *unit = Find<QComboBox>(window.get(), "cbLoadUnit");
        // Entries are looked up by the unit kept as item data, not by their position.
        unit->setCurrentIndex(unit->findData(int(mgu_Actkmh)));
        QCOMPARE(test().LoadUnit(), mgu_Actkmh);
        QCOMPARE(Find<TStepGrid>(window.get(), "MainGrid")->Cell(0, 0), QStringLiteral("[km/h]"));
        auto *result = Find<TResultGrid>(window.get(), "ResultGrid");
        QCOMPARE(result->Cell(0, 6), QStringLiteral("pro 1000 m"));
        QCOMPARE(Find<TZoneGrid>(window.get(), "TBGrid")->rowCount(), 6);
    }

    void templateChoiceChangesOnlyTheWorkingPlan()
    {
        const QString folder = TrainingPlansLangFolder();
        // The template folder of the language may not exist yet in a fresh home folder.
        QDir().mkpath(folder);
        TTrainingPlan plan;
        PTrainingZone zone = plan.AddTB();
        zone->Name = QStringLiteral("Z1");
        QVERIFY(plan.Save(folder + QStringLiteral("Eine Zone.tpr")));
        // The box is filled again so that it lists the template just saved.
        window->InitTBList();
        auto *combo = Find<QComboBox>(window.get(), "CBTBBox");
        // Entry 0 always stands for the plan of the test itself.
        QCOMPARE(combo->itemText(0), QStringLiteral("aus Test"));
        // Shown by name; the file name travels with the entry.
        combo->setCurrentIndex(combo->findText(QStringLiteral("Eine Zone")));
        auto *zones = Find<TZoneGrid>(window.get(), "TBGrid");
        // The zone grid shows the chosen template with one zone in two columns; the plan of the
        // test, with five zones, gives six.
        QCOMPARE(zones->columnCount(), 2);
        QCOMPARE(zones->Cell(1, 0), QStringLiteral("Z1"));
        // Choosing a template leaves the plan stored in the test alone.
        QCOMPARE(test().TrainingPlan().CountTB(), 5);
        // The setting remembers the file name with its extension, while the box shows the name
        // without it.
        QCOMPARE(window->Options().LastTrainPlan, QStringLiteral("Eine Zone.tpr"));
        combo->setCurrentIndex(0);
        QCOMPARE(zones->columnCount(), 6);
    }

    void legacyTemplateFolderIsRenamed()
    {
        const QString base = TrainingPlansFolder();
        // An empty base folder makes sure that only the old "De" folder exists.
        QDir(base).removeRecursively();
        QDir().mkpath(base + QStringLiteral("De"));
        QFile f(base + QStringLiteral("De/alt.tpr"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        window->InitTBList();
        // The old folder is renamed to "DEU", and its file moves with it.
        QVERIFY(QFile::exists(base + QStringLiteral("DEU/alt.tpr")));
        // Greater than 0 because entry 0 is "aus Test".
        QVERIFY(Find<QComboBox>(window.get(), "CBTBBox")->findText(QStringLiteral("alt")) > 0);
    }
};

QTEST_MAIN(TestPersonFields)
#include "test_personfields.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The English user interface is complete: every identifier the code asks for has an English
// text in the shipped Resources_ENG.ini, and every caption of the program's windows has one.
#include "devices/ui/cpetreaderform.h"
#include "devices/ui/importform.h"
#include "devices/ui/lactatescoutform.h"
#include "devices/ui/spiroform.h"
#include "evaluation/modelcaption.h"
#include "frame/inifile.h"
#include "frame/language.h"
#include "frame/translate.h"
#include "frame/ui/componenttexts.h"
#include "frame/ui/inputwin.h"
#include "frame/ui/languagewindows.h"
#include "frame/ui/optionen.h"
#include "frame/ui/progressform.h"
#include "frame/ui/scripteddialogs.h"
#include "mainwindow/fmain.h"
#include "mainwindow/fmenue.h"
#include "model/test.h"
#include "protocols/ui/speedconverter.h"
#include "protocols/ui/tbeditor.h"
#include "report/ui/printform.h"
#include "report/ui/templateeditor.h"
#include "testhome.h"

#include <QAction>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTableWidget>
#include <QtTest>
#include <functional>
#include <memory>

namespace {
// This points into the source tree, so the check covers the resource file as shipped, not a copy
// in a test home.
const QString Shipped = QStringLiteral(TERVALO_SOURCE_DIR "/resources/");

// Windows whose captions must have English texts; add each new window here.
const QList<std::function<QWidget *()>> &windowFactories()
{
    // Each factory makes a new window, and the caller owns it.
    static const QList<std::function<QWidget *()>> factories{
        [] { return new TFOptionen; },
        [] { return new TFInputWin; },
        [] { return new TFProgressform; },
        [] {
            // The main window with the windows it holds; the menu is made on first use.
            auto *main = new TFMain;
            new TFMenue(*main);
            return main;
        },
        [] { return new TFPrintForm; },
        [] {
            // Static, so one object serves every call and lasts for the whole run.
            static const TReportSource source;
            return new TFTemplateEditor(QString(), source);
        },
        [] { return new TFLactateScoutForm; },
        [] { return new TFImport; },
        [] { return new TFViaSysReaderMain; },
        [] { return new TFSpiroForm; },
        [] { return new TFTBEditor; },
        [] { return new TFSpeedConverter; },
    };
    return factories;
}

// The default text and the file it was found in, used for the report of missing texts.
struct TUse
{
    QString Default;
    QString File;
};

// Joins every C string literal found in the text, undoing \", \n and \\. Example: "Zeile\n" "zwei"
// becomes Zeile, a line break, zwei.
QString unquote(const QString &Literals)
{
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    QString result;
    auto it = literal.globalMatch(Literals);
    while (it.hasNext()) {
        QString part = it.next().captured(1);
        part.replace(QStringLiteral("\\\""), QStringLiteral("\""));
        part.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        part.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        result += part;
    }
    return result;
}

// Identifiers asked for in the program's sources: Translate calls with a literal identifier,
// and in files that translate from tables, the table rows {"Ident_Name", "Vorgabe"}.
QMap<QString, TUse> identifiersInSources()
{
    // lit matches one literal with escapes. lits matches one or more literals in a row, which C
    // joins into one.
    const QString lit = QStringLiteral("\"(?:[^\"\\\\]|\\\\.)*\"");
    const QString lits = QStringLiteral("(?:") + lit + QStringLiteral("\\s*)+");
    const QString wrap =
        QStringLiteral("(?:QStringLiteral|QLatin1String|QString::fromUtf8|QString::fromLatin1)?\\s*\\(?\\s*");
    // Matches Translate(default, identifier) with an optional wrapper and optional parentheses
    // around each argument. Group 1 holds the default literals and group 2 the identifier.
    // Example: Translate("Optionen", "General_Options").
    const QRegularExpression call(QStringLiteral("\\bTranslate\\(\\s*") + wrap + QLatin1Char('(') + lits +
                                  QStringLiteral(")\\s*\\)?\\s*,\\s*") + wrap + QLatin1Char('(') + lit +
                                  QLatin1Char(')'));
    const QRegularExpression row(QLatin1Char('(') + lit + QStringLiteral(")\\s*,\\s*(") + lits + QLatin1Char(')'));
    const QRegularExpression identLike(QStringLiteral("^[A-Za-z][A-Za-z0-9]*_[A-Za-z0-9_]+$"));
    QMap<QString, TUse> found;
    for (const char *folder :
         {"frame", "model", "evaluation", "devices", "protocols", "report", "mainwindow", "charts", "app"}) {
        QDirIterator it(QStringLiteral(TERVALO_SOURCE_DIR "/") + folder, {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString source = QString::fromUtf8(file.readAll());
            auto calls = call.globalMatch(source);
            while (calls.hasNext()) {
                const auto m = calls.next();
                const QString def = unquote(m.captured(1));
                QString ident = unquote(m.captured(2));
                if (ident.isEmpty())
                    ident = QStringLiteral("???_") + def;
                // When an identifier appears again, this entry replaces the earlier one.
                found.insert(ident, {def, file.fileName()});
            }
            // Table rows are only searched in files that call Translate at all.
            if (!source.contains(QRegularExpression(QStringLiteral("\\bTranslate\\("))))
                continue;
            auto rows = row.globalMatch(source);
            while (rows.hasNext()) {
                const auto m = rows.next();
                const QString ident = unquote(m.captured(1));
                // Any pair of literals matches the row pattern. Only first entries shaped like
                // Word_Rest, such as "MessageDialogs_YES", are kept, and they never replace an
                // entry found through a call.
                if (identLike.match(ident).hasMatch() && !found.contains(ident))
                    found.insert(ident, {unquote(m.captured(2)), file.fileName()});
            }
        }
    }
    return found;
}

QStringList placeholders(const QString &Text)
{
    // Only %1 to %9 count. Sorting makes order irrelevant but keeps repeats: "%2 of %1" equals "%1
    // %2", but "%1 %1" differs from "%1".
    static const QRegularExpression arg(QStringLiteral("%[1-9]"));
    QStringList result;
    auto it = arg.globalMatch(Text);
    while (it.hasNext())
        result << it.next().captured();
    result.sort();
    return result;
}
} // namespace

class TestUiTexts : public QObject
{
    Q_OBJECT
private slots:
    void everyIdentifierHasEnglishText()
    {
        const QMap<QString, TUse> used = identifiersInSources();
        // The scan itself works: it finds literal calls and table rows.
        QVERIFY(used.contains("General_Options"));
        QVERIFY(used.contains("MessageDialogs_YES"));
        QCOMPARE(used.value("MessageDialogs_YES").Default, QString("&Ja"));

        TIniFile english(Shipped + "Resources_ENG.ini");
        QStringList missing, faults;
        for (auto it = used.constBegin(); it != used.constEnd(); ++it) {
            // An empty entry counts as missing, just like an absent one.
            const QString text = english.ReadString("Stringtable", it.key(), QString());
            if (text.isEmpty()) {
                missing << it.key() + "=" + it.value().Default + "   (" + QFileInfo(it.value().File).fileName() + ")";
                continue;
            }
            if (placeholders(text) != placeholders(it.value().Default))
                faults << it.key() + ": placeholders differ from \"" + it.value().Default + "\"";
            // A default with an underscore brings up an error box every time it is asked for.
            if (it.value().Default.contains('_'))
                faults << it.key() + ": default holds an underscore";
        }
        if (!missing.isEmpty())
            qWarning().noquote() << "No English text in resources/Resources_ENG.ini [Stringtable] for:\n  " +
                                        missing.join("\n  ");
        QVERIFY2(missing.isEmpty(), qPrintable(QString::number(missing.size()) + " identifiers without English text"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }

    void everyWindowCaptionHasEnglishText()
    {
        TTestHome home; // the shipped files
        TScriptedDialogs dialogs;
        TAppLanguage language;
        TLanguageWindows windows(language);
        // Switches to English, as the Translate check in the last test confirms.
        language.SetLanguage(1033);
        TIniFile english(home.File("Resources_ENG.ini"));
        QStringList missing;
        for (const auto &create : windowFactories()) {
            std::unique_ptr<QWidget> window(create());
            QList<QObject *> components;
            QList<QWidget *> forms{window.get()};
            // Dialogs owned by a window are checked along with it.
            for (QDialog *form : window->findChildren<QDialog *>())
                forms << form;
            for (QWidget *form : forms)
                components += ComponentTexts::FormComponents(form);
            for (QObject *component : components) {
                // Components tagged to stay untranslated are skipped, and so are all components of
                // a form that carries that tag.
                if (ComponentTexts::Tag(component) == TAppLanguage::CommonExceptTranslationTag ||
                    ComponentTexts::Tag(ComponentTexts::OwnerForm(component)) ==
                        TAppLanguage::CommonExceptTranslationTag)
                    continue;
                const QString caption =
                    ComponentTexts::HasCaption(component) ? ComponentTexts::Designed(component).Caption : QString();
                // Captions without any letter, such as "..." or "1", need no translation.
                if (!caption.contains(QRegularExpression("\\p{L}")))
                    continue;
                const QString section = ComponentTexts::Section(component);
                if (english.ReadString(section, "Caption", QString()).isEmpty())
                    missing << "[" + section + "]\nCaption=" + caption;
            }
        }
        if (!missing.isEmpty())
            qWarning().noquote() << "No English caption in resources/Resources_ENG.ini for:\n" + missing.join("\n");
        QVERIFY2(missing.isEmpty(), qPrintable(QString::number(missing.size()) + " captions without English text"));
    }

    // In English the main window shows none of the German texts a user met there: the popups
    // of the grid and the test box, the open dialog's filter, the remarks placeholder, a new
    // test's load unit, the model and template boxes at the very first start, and the question
    // before leaving.
    void englishMainWindowHasNoGermanRemnants()
    {
        TTestHome home;
        TScriptedDialogs dialogs;
        TAppLanguage language;
        TLanguageWindows windows(language);
        language.SetLanguage(1033);
        TFMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // A missing action yields "<missing>", so the comparison fails with a readable value
        // instead of dereferencing null.
        const auto action = [&](const char *Name) {
            const auto *a = window.findChild<QAction *>(QString::fromLatin1(Name));
            return a ? a->text() : QStringLiteral("<missing>");
        };
        QCOMPARE(action("Zeile1"), QStringLiteral("Delete row"));
        QCOMPARE(action("Zeileeinfgen1"), QStringLiteral("Insert row"));
        QCOMPARE(action("HBEnde1"), QStringLiteral("Set end of load here"));
        QCOMPARE(action("Testneuanlegen1"), QStringLiteral("New test"));
        QCOMPARE(action("Testladen1"), QStringLiteral("Load test"));
        QCOMPARE(action("Testschliessen1"), QStringLiteral("Close test"));
        const auto *remarks = window.findChild<QPlainTextEdit *>(QStringLiteral("memRemarks"));
        QCOMPARE(remarks->placeholderText(), QStringLiteral("Additional information"));
        QCOMPARE(remarks->toolTip(), QStringLiteral("Additional information"));
        QCOMPARE(window.findChild<QComboBox *>(QStringLiteral("cbLoadUnit"))->currentText(), QStringLiteral("Watt"));
        QCOMPARE(window.findChild<QTableWidget *>(QStringLiteral("MainGrid"))->horizontalHeaderItem(0)->text(),
                 QStringLiteral("[Watt]"));
        // The start test has the model a new test starts with.
        QCOMPARE(window.findChild<QComboBox *>(QStringLiteral("ComboBox3"))->currentText(),
                 ModellCaption(window.Session().NewTestModel()));
        QCOMPARE(ModellCaption(tm_dickhuthBike), QStringLiteral("Baseline lactate + 1.0 mmol/l"));
        QCOMPARE(window.findChild<QComboBox *>(QStringLiteral("CBTBBox"))->currentText(), QStringLiteral("from test"));

        // With the file dialog on, OpenTests asks the scripted dialogs, which record the filter.
        window.Options().UseFileDialogForLoad = true;
        window.OpenTests();
        QCOMPARE(dialogs.Asked().last().Filter, QStringLiteral("Tervalo files (*.itf)|*.itf"));

        // A modified test together with a scripted mrCancel makes close() refuse, and the question
        // asked is recorded.
        window.ActTest()->SetModified();
        dialogs.AnswerMessage(mrCancel);
        QVERIFY(!window.close());
        QVERIFY2(dialogs.Asked().last().Text.startsWith(QLatin1String("Save the current test before leaving?")),
                 qPrintable(dialogs.Asked().last().Text));
    }

    void shippedLanguageFileStartsGermanAndOffersEnglish()
    {
        TTestHome home;
        TIniFile ini(home.File("Language.ini"));
        // The shipped Language.ini starts in German. Start() reads it, and both DEU and ENG are
        // offered.
        QCOMPARE(ini.ReadString("Settings", "Language", ""), QString("DEU"));
        TAppLanguage language;
        language.Start();
        QCOMPARE(language.Language(), 1031u);
        QCOMPARE(language.ListUsedLanguages(), QStringList({"DEU", "ENG"}));
        language.SetLanguage(1033);
        QCOMPARE(Translate("Optionen", "General_Options"), QString("Options"));
        // After the switch, the English resource file is the one in use.
        QCOMPARE(language.ResourceIni().ReadInteger("Translation", "Language ID", 0), 1033);
    }
};

QTEST_MAIN(TestUiTexts)
#include "test_uitexts.moc"

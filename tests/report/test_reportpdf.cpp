// SPDX-License-Identifier: GPL-3.0-or-later
// Reports on paper: the PDF of a shipped example test made through the main window's
// "Drucken", read back with pdftotext against the texts of the window's grids; the PDF's
// information; every shipped template; a missing logo; and tervalo-cli report as a user runs it.
#include "findwidget.h"
#include "testhome.h"

#include "evaluation/evaluate.h"
#include "evaluation/resulttable.h"
#include "frame/folders.h"
#include "frame/numbers.h"
#include "frame/options.h"
#include "frame/ui/scripteddialogs.h"
#include "mainwindow/fmain.h"
#include "mainwindow/resultgrid.h"
#include "mainwindow/zonegrid.h"
#include "model/test.h"
#include "model/unitcaptions.h"
#include "report/render/reportcharts.h"
#include "report/render/reportoutput.h"
#include "report/reportfiles.h"
#include "report/reportlayout.h"
#include "report/reportsource.h"
#include "report/templatereader.h"
#include "report/ui/printform.h"

#include <QDir>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

namespace {

const QString kExample = QStringLiteral("Mustermann, Max_2024_03_12.itf");

// Runs a program to the end and returns its standard output as UTF-8. On a 60 second timeout it
// returns an empty string and leaves ExitCode and Err untouched, so callers that preset the code
// to -1 still see -1. A crash reports -1 instead of exitCode().
QString run(const QString &Program, const QStringList &Args, int *ExitCode = nullptr, QString *Err = nullptr)
{
    QProcess p;
    // As on a machine without a desktop session.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only the child's copy of the environment loses XDG_RUNTIME_DIR. The test process keeps its
    // own.
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    p.setProcessEnvironment(environment);
    p.start(Program, Args);
    // waitForFinished also returns false when the program cannot start, for example with pdftotext
    // not installed. The caller then gets empty text, and the text checks fail instead of hanging.
    if (!p.waitForFinished(60000))
        return QString();
    if (ExitCode)
        *ExitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    if (Err)
        *Err = QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// -layout keeps each table row's cells side by side in reading order, which suits hasRow. The "-"
// sends the text to standard output, where run captures it.
QString pdfText(const QString &File)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), File, QStringLiteral("-")});
}

// Key goes into the pattern as is, so only plain keys such as Pages or Title fit. MultilineOption
// lets ^ and $ match at every line of pdfinfo's "Key: value" output. No match gives an empty
// string.
QString pdfInfo(const QString &File, const QString &Key)
{
    const QString info = run(QStringLiteral("pdfinfo"), {File});
    const QRegularExpression line(QLatin1Char('^') + Key + QStringLiteral(":\\s*(.*)$"),
                                  QRegularExpression::MultilineOption);
    return line.match(info).captured(1).trimmed();
}

// One printed table row: the cells' texts in order, apart only by blanks.
bool hasRow(const QString &Text, const QStringList &Cells)
{
    // Empty cells are dropped so that blank grid cells demand no extra gap. If every cell is empty
    // the pattern is empty, and it matches any text.
    QStringList parts;
    for (const QString &c : Cells)
        if (!c.isEmpty())
            parts << QRegularExpression::escape(c);
    // Example: cells {"IANS", "", "2.5"} become IANS\s+2\.5. That matches across any run of spaces
    // or line breaks, but not with other text between the cells.
    return QRegularExpression(parts.join(QStringLiteral("\\s+"))).match(Text).hasMatch();
}

// Problems holds the reader's messages followed by the layout's own. The load is not checked in
// any other way, so a template that fails to load shows up only through these messages.
TReportDocument layout(const QString &TemplateFile, const TReportSource &Source, QStringList *Problems = nullptr)
{
    TReportTemplate tpl;
    QStringList messages;
    LoadReportTemplate(TemplateFile, tpl, messages);
    TReportDocument doc = LayoutReport(tpl, Source);
    if (Problems)
        *Problems = messages + doc.Problems;
    return doc;
}

} // namespace

class TestReportPdf : public QObject
{
    Q_OBJECT
private slots:
    void pdfShowsWhatTheGridsShow()
    {
        TTestHome home;
        // Both answers are registered before the print button is clicked, so neither the modal
        // print form nor the file request waits for a user.
        TScriptedDialogs dialogs;
        TFMain window;
        window.show();
        window.OpenTestFiles({DataFolder() + kExample});
        TTest *test = window.ActTest();
        QVERIFY(test && TestIsEvaluable(*test));

        QString pdf;
        // Runs when the print form opens. It selects the two-page template, clicks PDF and records
        // the file. It returns Rejected on both paths, so the print flow ends as if cancelled. If
        // the template is not listed, pdf stays empty and the isFile check fails.
        dialogs.AnswerModal([&pdf](QDialog &Dialog) {
            auto &form = static_cast<TFPrintForm &>(Dialog);
            const QList<QListWidgetItem *> items =
                form.lbTemplates->findItems(QStringLiteral("Einzelbericht 2 Seiten.rtm"), Qt::MatchExactly);
            if (items.isEmpty())
                return int(QDialog::Rejected);
            form.lbTemplates->setCurrentItem(items.first());
            form.btnPDF->click();
            pdf = form.LastPdfFile();
            return int(QDialog::Rejected);
        });
        QVERIFY(Find<QPushButton>(&window, "btnPrint")->isVisible());
        // The file answer is queued before the click. The QCOMPARE below proves the PDF was
        // written to exactly this path.
        dialogs.AnswerFile(DataFolder() + QStringLiteral("max.pdf"));
        Find<QPushButton>(&window, "btnPrint")->click();
        QVERIFY2(QFileInfo(pdf).isFile(), qPrintable(pdf));
        QCOMPARE(pdf, DataFolder() + QStringLiteral("max.pdf"));

        const QString text = pdfText(pdf);
        QVERIFY(text.contains(QStringLiteral("Mustermann, Max")));
        QVERIFY(text.contains(FormatUnitValue(mgu_Datetime, test->Header().Testdatum)));
        // The load row of the result grid, IANS included, and the zones' names and bounds.
        QStringList loads;
        // Row 1 of every result column from 0 up to rc_MAX inclusive. hasRow needs these texts in
        // the same order in the PDF.
        for (int c = 0; c <= rc_MAX; ++c)
            loads << Find<TResultGrid>(&window, "ResultGrid")->Cell(c, 1);
        // Makes sure the IANS cell really has text, so the row check covers it instead of quietly
        // dropping an empty cell.
        QVERIFY(!Find<TResultGrid>(&window, "ResultGrid")->Cell(rc_IANS, 1).isEmpty());
        QVERIFY2(hasRow(text, loads), qPrintable(loads.join(" | ") + "\n" + text));
        QStringList names, bounds;
        // Column 0 is left out of the loop. For the bounds row, its row-1 text is put in front
        // below as the row's label. The names row has no such label.
        for (int c = 1; c < Find<TZoneGrid>(&window, "TBGrid")->columnCount(); ++c) {
            names << Find<TZoneGrid>(&window, "TBGrid")->Cell(c, 0);
            bounds << Find<TZoneGrid>(&window, "TBGrid")->Cell(c, 1);
        }
        // At least three bounds, so the bounds row check cannot pass on one or two short numbers.
        QVERIFY(bounds.size() >= 3);
        QVERIFY2(hasRow(text, names), qPrintable(names.join(" | ")));
        QVERIFY2(hasRow(text, QStringList{Find<TZoneGrid>(&window, "TBGrid")->Cell(0, 1)} + bounds),
                 qPrintable(bounds.join(" | ")));
        // Two pages, matching the two-page template chosen in the form.
        QCOMPARE(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("2"));
        QCOMPARE(pdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("Tervalo - Report"));
        QCOMPARE(pdfInfo(pdf, QStringLiteral("Author")), QStringLiteral("Tervalo"));
    }

    // Each row gives single report or comparison, the language folder, the template file, the
    // expected page count, and a text that must appear in the PDF.
    void shippedTemplatesMakeTheirPages_data()
    {
        QTest::addColumn<bool>("single");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("title");
        QTest::newRow("DEU 1") << true << "DEU"
                               << "Einzelbericht 1 Seite.rtm" << 1 << "Laktatstufentest";
        QTest::newRow("DEU 2") << true << "DEU"
                               << "Einzelbericht 2 Seiten.rtm" << 2 << "Trainingsplan";
        QTest::newRow("DEU multi") << false << "DEU"
                                   << "Testvergleich.rtm" << 1 << "Testvergleich";
        QTest::newRow("ENG 1") << true << "ENG"
                               << "Single report 1 page.rtm" << 1 << "Lactate step test";
        QTest::newRow("ENG 2") << true << "ENG"
                               << "Single report 2 pages.rtm" << 2 << "Training plan";
        QTest::newRow("ENG multi") << false << "ENG"
                                   << "Test comparison.rtm" << 1 << "Test comparison";
    }

    void shippedTemplatesMakeTheirPages()
    {
        QFETCH(bool, single);
        QFETCH(QString, lang);
        QFETCH(QString, name);
        QFETCH(int, pages);
        QFETCH(QString, title);
        TTestHome home;
        // Both tests are always loaded and evaluated. Only the comparison rows use the second one.
        TTest first, second;
        first.SetFilename(DataFolder() + kExample);
        second.SetFilename(DataFolder() + QStringLiteral("Mustermann, Paul_2024_06_03.itf"));
        QVERIFY(first.Load(false) && second.Load(false));
        EvaluateTest(first);
        EvaluateTest(second);
        TOptions options;
        // A distinctive institute name shows that the options reach the printed text. The ü also
        // checks the UTF-8 path through the PDF and pdftotext.
        options.Institut = QStringLiteral("Institut für Sportmedizin");
        const TReportSource source = single ? SingleReportSource(first, first.TrainingPlan(), options)
                                            : MultiReportSource({&first, &second}, options);
        QStringList problems;
        const TReportDocument doc = layout(ReportTemplateFolder(single, lang) + name, source, &problems);
        // Any message from the reader or the layout fails the row, so every shipped template must
        // load and lay out without complaint.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        QCOMPARE(doc.PageCount(), pages);
        const QString file = home.File(QStringLiteral("out.pdf"));
        QVERIFY(WriteReportPdf(doc, file, ReportChartPainter(source)));
        const QString text = pdfText(file);
        QVERIFY(text.contains(title));
        QVERIFY(text.contains(QStringLiteral("Institut für Sportmedizin")));
        QVERIFY(text.contains(QStringLiteral("Mustermann, Max")));
        if (!single)
            QVERIFY(text.contains(QStringLiteral("Mustermann, Paul")));
    }

    void missingLogoStillMakesThePdf()
    {
        TTestHome home;
        TTest test;
        test.SetFilename(DataFolder() + kExample);
        QVERIFY(test.Load(false));
        EvaluateTest(test);
        TOptions options;
        // Nothing creates this file in the test home, so the logo is missing.
        options.LogoPath = home.File(QStringLiteral("Mapdata/kein-logo.png"));
        const TReportSource source = SingleReportSource(test, test.TrainingPlan(), options);
        QStringList problems;
        const TReportDocument doc =
            layout(ReportTemplateFolder(true, QStringLiteral("DEU")) + QStringLiteral("Einzelbericht 1 Seite.rtm"),
                   source, &problems);
        // Exactly one problem, and it names the logo file. The template is otherwise clean, yet
        // the bytes below still form a whole PDF.
        QCOMPARE(problems.size(), 1);
        QVERIFY(problems.first().contains(QStringLiteral("kein-logo.png")));
        const QByteArray pdf = ReportPdfBytes(doc, ReportChartPainter(source));
        // Checks the PDF header and the end-of-file marker. That shows a complete document was
        // written without parsing it.
        QVERIFY(pdf.startsWith("%PDF"));
        QVERIFY(pdf.trimmed().endsWith("%%EOF"));
    }

    void cliExitCodes_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Rows with code 2 are faulty command lines. Rows with code 1 are well-formed commands
        // whose files, template or output fail. The message is a substring expected in standard
        // error.
        QTest::newRow("no output") << QStringList{"Data/" + kExample} << 2 << "-o OUT.pdf";
        QTest::newRow("no test") << QStringList{"-o", "out.pdf"} << 2 << "no test file";
        QTest::newRow("unknown option") << QStringList{"Data/" + kExample, "-o", "out.pdf", "--farbe"} << 2
                                        << "--farbe";
        QTest::newRow("unknown language")
            << QStringList{"Data/" + kExample, "-o", "out.pdf", "--lang", "XYZ"} << 2 << "XYZ";
        QTest::newRow("missing test") << QStringList{"Data/fehlt.itf", "-o", "out.pdf"} << 1
                                      << "fehlt.itf\" wurde nicht gefunden";
        QTest::newRow("folder as test") << QStringList{"Data/", "-o", "out.pdf"} << 1 << "keine gewöhnliche Datei";
        QTest::newRow("missing template")
            << QStringList{"Data/" + kExample, "-o", "out.pdf", "--template", "Gibtsnicht"} << 1 << "Gibtsnicht.rtm";
        // kaputt.rtm is written by cliExitCodes, and the error is expected to name a line.
        QTest::newRow("broken template") << QStringList{"Data/" + kExample, "-o", "out.pdf", "--template", "kaputt.rtm"}
                                         << 1 << "Zeile";
        // No nicht/da folder exists in the test home, so the output cannot be created.
        QTest::newRow("unwritable output")
            << QStringList{"Data/" + kExample, "-o", "nicht/da/out.pdf"} << 1 << "out.pdf";
    }

    void cliExitCodes()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        TTestHome home;
        // The band element is never closed, so the template is malformed XML.
        QFile broken(home.File("kaputt.rtm"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("<report>\n<band height=\"5\">\n</report>\n");
        broken.close();
        // An existing out.pdf holding "old" lets the last check show that a failed run neither
        // replaces nor removes it.
        QFile old(home.File("out.pdf"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        QStringList full = {QStringLiteral("--home"), home.Path(), QStringLiteral("report")};
        for (const QString &a : args)
            full << (a.startsWith("Data/") || a.endsWith(".pdf") || a == "kaputt.rtm" ? home.File(a) : a);
        int code = -1;
        QString err;
        // TERVALO_BIN_DIR is joined to the literal at compile time. If the run times out, code
        // stays -1 and the QCOMPARE fails.
        run(QStringLiteral(TERVALO_BIN_DIR "/tervalo-cli"), full, &code, &err);
        QCOMPARE(code, exitCode);
        QVERIFY2(err.contains(message), qPrintable(err));
        // A failed run leaves what was there.
        QFile again(home.File("out.pdf"));
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), QByteArray("old"));
    }

    void cliWritesSingleAndComparisonReports()
    {
        TTestHome home;
        int code = -1;
        QString err;
        const QString out = home.File(QStringLiteral("Bericht.pdf"));
        const QString cli = QStringLiteral(TERVALO_BIN_DIR "/tervalo-cli");
        // First run: a single report in English with the default template, written to Bericht.pdf.
        run(cli, {"--home", home.Path(), "report", home.File("Data/" + kExample), "-o", out, "--lang", "ENG"}, &code,
            &err);
        QCOMPARE(code, 0);
        // Its own messages only: nothing of the libraries' about the missing session.
        QVERIFY2(err.isEmpty(), qPrintable(err));
        QVERIFY(pdfText(out).contains(QStringLiteral("Lactate step test")));
        // "Testvergleich" is given without .rtm, as in the missing-template row, where the error
        // names Gibtsnicht.rtm. The second run overwrites the first PDF at the same path.
        run(cli,
            {"--home", home.Path(), "report", home.File("Data/" + kExample),
             home.File("Data/Mustermann, Paul_2024_06_03.itf"), "-o", out, "--template", "Testvergleich"},
            &code, &err);
        QCOMPARE(code, 0);
        const QString text = pdfText(out);
        QVERIFY(text.contains(QStringLiteral("Testvergleich")));
        QVERIFY(text.contains(QStringLiteral("Mustermann, Paul")));
        // Only the finished file is left behind.
        QCOMPARE(QDir(home.Path()).entryList({QStringLiteral("Bericht*")}, QDir::Files),
                 QStringList{QStringLiteral("Bericht.pdf")});
    }
};

// QTEST_MAIN creates the application and runs each private slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestReportPdf)
#include "test_reportpdf.moc"

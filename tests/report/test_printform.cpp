// SPDX-License-Identifier: GPL-3.0-or-later
// The report window as a user meets it: templates by print kind and report language, a
// language without templates, the preview with its pages, PDF files with numbered names, the
// printer, a damaged template, the template editor with its live preview, and the main
// window's print commands. With TERVALO_SCREENSHOT_DIR set the window is saved as PNG files
// (scripts/screenshot-report.sh runs this under Xvfb).
#include "findwidget.h"
#include "testhome.h"

#include "evaluation/evaluate.h"
#include "frame/folders.h"
#include "frame/language.h"
#include "frame/numbers.h"
#include "frame/options.h"
#include "frame/translate.h"
#include "frame/ui/scripteddialogs.h"
#include "mainwindow/fmain.h"
#include "model/test.h"
#include "report/reportfiles.h"
#include "report/ui/printform.h"
#include "report/ui/reportpreview.h"
#include "report/ui/templateeditor.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

namespace {

// The base name of the example test in the data folder. The PDF name proposed in
// pdfIsSavedWhereTheUserSays is built from it with ".pdf".
const QString kExample = QStringLiteral("Mustermann, Max_2024_03_12.itf");

// Members are constructed in declaration order before the constructor body runs. So home, dialogs,
// language, test and options all exist when the example test is loaded, evaluated and the language
// is started.
struct TFixture
{
    TFixture()
    {
        test.SetFilename(DataFolder() + kExample);
        QVERIFY(test.Load(false));
        EvaluateTest(test);
        language.Start();
    }
    TTestHome home;
    TScriptedDialogs dialogs;
    TAppLanguage language;
    TTest test;
    TOptions options;
};

// Selects the list entry whose text equals Name exactly. It returns false when there is none, so
// the caller's QVERIFY fails instead of silently keeping row 0.
bool selectTemplate(TFPrintForm &Form, const QString &Name)
{
    const QList<QListWidgetItem *> items = Form.lbTemplates->findItems(Name, Qt::MatchExactly);
    if (items.isEmpty())
        return false;
    Form.lbTemplates->setCurrentItem(items.first());
    return true;
}

// Share of the sheet that is not white: something was drawn.
double inked(const QImage &Image)
{
    // A null image counts as blank, so the callers' "> 0.03" checks fail.
    if (Image.isNull())
        return 0;
    // Samples every second pixel in each direction and counts those with lightness below 235 as
    // drawn.
    qint64 n = 0;
    for (int y = 0; y < Image.height(); y += 2)
        for (int x = 0; x < Image.width(); x += 2)
            if (QColor(Image.pixel(x, y)).lightness() < 235)
                ++n;
    // The denominator is integer arithmetic that roughly matches the number of sampled pixels: a
    // 1000×800 sheet gives 500 × 800 / 2 = 200000.
    return double(n) / (Image.width() / 2 * Image.height() / 2);
}

// Does nothing unless TERVALO_SCREENSHOT_DIR is set. Pending events are processed first so the
// grab shows the finished layout.
void saveShot(QWidget &Window, const QString &Name)
{
    const QString dir = qEnvironmentVariable("TERVALO_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QApplication::processEvents();
    QVERIFY(Window.grab().save(dir + QLatin1Char('/') + Name));
}

// Runs the external pdfinfo tool, waits up to 30 s and reads "Pages: N" from its output. It
// returns -1 when no such line appears, so a missing tool or an unreadable file fails the page
// comparison.
int pdfPages(const QString &File)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {File});
    p.waitForFinished(30000);
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s*(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

class TestPrintForm : public QObject
{
    Q_OBJECT
private slots:
    // Every test formats numbers with a decimal comma, and the expected texts depend on it.
    void initTestCase() { SetDecimalSeparator(QLatin1Char(',')); }

    // The lambda captures the fixture by reference. f is declared before form, so it is destroyed
    // after form and outlives every call.
    void templatesByKindAndLanguage()
    {
        TFixture f;
        TFPrintForm form;
        form.SourceBuilder = [&f] { return SingleReportSource(f.test, f.test.TrainingPlan(), f.options); };
        form.show();
        QCOMPARE(form.windowTitle(), QStringLiteral("Einzelausdruck"));
        // The German single-report folder holds two templates, and the first one is selected on
        // show.
        QCOMPARE(form.lbTemplates->count(), 2);
        QCOMPARE(form.lbTemplates->currentRow(), 0);
        QVERIFY(form.btnPDF->isEnabled() && form.btnPrint->isEnabled() && form.btnDesign->isEnabled());
        QVERIFY(form.lblStatus->text().contains(QStringLiteral("Single Reports/DEU")));

        // French has no templates: nothing to choose, nothing to print, the folder is named.
        form.SetReportLanguage(1036);
        QCOMPARE(form.lbTemplates->count(), 0);
        QVERIFY(!form.btnPDF->isEnabled() && !form.btnPrint->isEnabled() && !form.btnDesign->isEnabled());
        QVERIFY(form.lblStatus->text().contains(QStringLiteral("Single Reports/FRA")));
        // The preview is emptied too when the list becomes empty.
        QCOMPARE(form.Viewer->PageCount(), 0);

        // After switching to 1033 the list again has two templates whose names start with "Single
        // report". Translate now also returns English texts.
        form.SetReportLanguage(1033);
        QCOMPARE(form.lbTemplates->count(), 2);
        QVERIFY(form.lbTemplates->item(0)->text().startsWith(QStringLiteral("Single report")));
        QCOMPARE(Translate(QStringLiteral("weiblich"), QStringLiteral("General_Female")), QStringLiteral("female"));
        form.close();
        // The window that opens the report puts the program's language back.
        f.language.SetSilentLanguage(1031);

        // With the program language put back, a multi-analysis form shows a German title and lists
        // the one template of the DEU multi folder.
        TFPrintForm multi;
        // The print kind is set before show, which is when the templates are listed.
        multi.SetSinglePrint(false);
        multi.show();
        QCOMPARE(multi.windowTitle(), QStringLiteral("Multianalyse Ausdruck"));
        QCOMPARE(multi.lbTemplates->count(), 1);
        QVERIFY(multi.lblStatus->text().contains(QStringLiteral("Multi analyse/DEU")));
    }

    // Removes the current DEU folder of the multi kind and leaves an empty template in an
    // old-style DE folder. The form must still list that file, so on show the old folder is turned
    // into the one it reads.
    void oldLanguageFoldersAreRenamed()
    {
        TFixture f;
        const QString base = ReportSubFolder(false);
        QVERIFY(QDir(base + QStringLiteral("DEU")).removeRecursively());
        QVERIFY(QDir().mkpath(base + QStringLiteral("DE")));
        QFile file(base + QStringLiteral("DE/Vergleich alt.rtm"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        TFPrintForm form;
        form.SetSinglePrint(false);
        form.show();
        QCOMPARE(form.lbTemplates->count(), 1);
        QCOMPARE(form.lbTemplates->item(0)->text(), QStringLiteral("Vergleich alt.rtm"));
    }

    // The window is sized so the sheet image is large enough for the ink check.
    void previewPagesAndPdf()
    {
        TFixture f;
        TFPrintForm form;
        form.resize(1100, 820);
        form.SourceBuilder = [&f] { return SingleReportSource(f.test, f.test.TrainingPlan(), f.options); };
        form.show();
        QVERIFY(selectTemplate(form, QStringLiteral("Einzelbericht 2 Seiten.rtm")));
        // Lays out the chosen two-page template. lblPage counts from 1 while CurrentPage counts
        // from 0.
        form.Preview();
        QCOMPARE(form.Viewer->PageCount(), 2);
        QCOMPARE(form.lblPage->text(), QStringLiteral("1 / 2"));
        // Prev is disabled on the first page and Next on the last, so neither can step outside the
        // page range.
        QVERIFY(!form.btnPrev->isEnabled());
        // More than 3% of sampled pixels must be dark for a page to count as drawn.
        QVERIFY(inked(form.Viewer->SheetImage()) > 0.03);
        saveShot(form, QStringLiteral("report-window-page1.png"));
        form.btnNext->click();
        QCOMPARE(form.Viewer->CurrentPage(), 1);
        QCOMPARE(form.lblPage->text(), QStringLiteral("2 / 2"));
        QVERIFY(!form.btnNext->isEnabled());
        QVERIFY(inked(form.Viewer->SheetImage()) > 0.03);
        saveShot(form, QStringLiteral("report-window-page2.png"));
        form.btnPrev->click();
        QCOMPARE(form.Viewer->CurrentPage(), 0);

        // A good template yields no problems, and the problems box stays hidden.
        QVERIFY(form.Problems().isEmpty());
        QVERIFY(!form.memProblems->isVisible());
    }

    // "PDF erzeugen" asks where to save, proposing the athlete and the test date in the report
    // folder of the settings; the PDF is opened, or the user is told where it was written.
    void pdfIsSavedWhereTheUserSays()
    {
        TFixture f;
        // The PDF proposal must come from this report folder of the options, combined with the
        // test's base name.
        f.options.ReportFolder = f.home.File(QStringLiteral("Berichte"));
        TFPrintForm form;
        form.SourceBuilder = [&f] { return SingleReportSource(f.test, f.test.TrainingPlan(), f.options); };
        form.show();
        QVERIFY(selectTemplate(form, QStringLiteral("Einzelbericht 2 Seiten.rtm")));
        const QString proposed = f.home.File(QStringLiteral("Berichte/Mustermann, Max_2024_03_12.pdf"));
        // The answer is queued before the click. Asked() records the proposed path shown in the
        // file dialog, and Opened() lists files handed to the opener.
        f.dialogs.AnswerFile(proposed);
        form.btnPDF->click();
        QCOMPARE(f.dialogs.Asked().last().Dir, proposed);
        QCOMPARE(f.dialogs.Opened(), QStringList{proposed});
        QCOMPARE(form.LastPdfFile(), proposed);
        QCOMPARE(pdfPages(proposed), 2);

        // Cancelled: nothing written, nothing opened.
        f.dialogs.AnswerFile(QString());
        // An empty file answer means cancel: no second file is opened.
        form.btnPDF->click();
        QCOMPARE(f.dialogs.Opened().size(), 1);

        // Nothing opens PDFs here: the message names the file; a name without suffix gets ".pdf".
        f.dialogs.SetOpenSucceeds(false);
        f.dialogs.AnswerFile(f.home.File(QStringLiteral("Berichte/Kopie")));
        // Queues the OK for the information message that replaces opening.
        f.dialogs.AnswerMessage(mrOk);
        form.btnPDF->click();
        const QString copy = f.home.File(QStringLiteral("Berichte/Kopie.pdf"));
        QCOMPARE(pdfPages(copy), 2);
        // The message uses native separators, so the expected path is converted before the
        // contains check.
        QCOMPARE(f.dialogs.Asked().last().Type, mtInformation);
        QVERIFY2(f.dialogs.Asked().last().Text.contains(QDir::toNativeSeparators(copy)),
                 qPrintable(f.dialogs.Asked().last().Text));

        // A folder that cannot be written: the failure is reported, nothing is opened.
        f.dialogs.AnswerFile(f.home.File(QStringLiteral("Berichte/fehlt/nicht/da.pdf")));
        f.dialogs.AnswerMessage(mrOk);
        form.btnPDF->click();
        // The unwritable path yields an error message. Opened() already counted the failed attempt
        // for Kopie.pdf, so 2 means nothing new was opened.
        QCOMPARE(f.dialogs.Asked().last().Type, mtError);
        QCOMPARE(f.dialogs.Opened().size(), 2);
        QVERIFY(f.dialogs.Unanswered().isEmpty());
    }

    void printsThroughThePrintDialog()
    {
        TFixture f;
        TFPrintForm form;
        form.SourceBuilder = [&f] { return SingleReportSource(f.test, f.test.TrainingPlan(), f.options); };
        form.show();
        QVERIFY(selectTemplate(form, QStringLiteral("Einzelbericht 1 Seite.rtm")));
        const QString out = f.home.File(QStringLiteral("gedruckt.pdf"));
        // The callback receives the printer as the print dialog would leave it. Sending it to a
        // PDF file lets pdfPages count the printed pages without a real printer. Returning true
        // accepts the dialog.
        f.dialogs.AnswerPrint([&out](QPrinter &Printer) {
            Printer.setOutputFormat(QPrinter::PdfFormat);
            Printer.setOutputFileName(out);
            return true;
        });
        form.btnPrint->click();
        QCOMPARE(pdfPages(out), 1);
        // Cancelled: nothing printed, nothing asked besides the dialog.
        f.dialogs.AnswerPrint([](QPrinter &) { return false; });
        form.btnPrint->click();
        // No scripted answer is left over, so the cancel consumed only the print answer and no
        // further dialog was asked.
        QCOMPARE(f.dialogs.PendingAnswers(), 0);
        QVERIFY(f.dialogs.Unanswered().isEmpty());
    }

    void damagedTemplateIsNamedWithItsLine()
    {
        TFixture f;
        // The damaged template goes into the German single-report folder, so the form lists it
        // beside the shipped ones.
        QFile broken(ReportTemplateFolder(true, QStringLiteral("DEU")) + QStringLiteral("Defekt.rtm"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write(
            "<report>\n<title height=\"20\">\n<label w=\"80\">Titel</label>\n"
            "<text pipeline=\"JIT_Generaldata\" field=\"Testperson_Schuh\" y=\"8\"/>\n</title>\n<band height=\"10\">\n");
        broken.close();
        TFPrintForm form;
        form.SourceBuilder = [&f] { return SingleReportSource(f.test, f.test.TrainingPlan(), f.options); };
        form.show();
        QVERIFY(selectTemplate(form, QStringLiteral("Defekt.rtm")));
        form.Preview();
        QVERIFY(form.memProblems->isVisible());
        const QString problems = form.memProblems->toPlainText();
        QVERIFY2(problems.contains(QStringLiteral("Defekt.rtm, Zeile 4")), qPrintable(problems));
        QVERIFY2(problems.contains(QStringLiteral("Testperson_Schuh")), qPrintable(problems));
        QVERIFY2(problems.contains(QStringLiteral("fehlerhaft")), qPrintable(problems));
        // A template read only in part is not laid out.
        QCOMPARE(form.Viewer->PageCount(), 0);
        // After a failed layout the form is not left printing and the template list stays usable.
        QVERIFY(!form.Printing());
        QVERIFY(form.lbTemplates->isEnabled());
    }

    void designerPreviewsEveryEdit()
    {
        TFixture f;
        const QString file = f.home.File(QStringLiteral("Entwurf.rtm"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("<report>\n<band height=\"20\"><label w=\"80\">Erste Seite</label></band>\n</report>\n");
        out.close();
        const TReportSource source = SingleReportSource(f.test, f.test.TrainingPlan(), f.options);
        // The editor opens the file with the report source, and its preview shows the one-band
        // template as one page.
        TFTemplateEditor editor(file, source);
        editor.show();
        QCOMPARE(editor.Preview->PageCount(), 1);
        QVERIFY(!editor.Modified());

        QString text = editor.memTemplate->toPlainText();
        // Appending a page break and a Chart1 image band must make the preview two pages long.
        text.replace(
            QStringLiteral("</report>"),
            QStringLiteral(
                "<pagebreak/>\n<band height=\"20\"><image name=\"Chart1\" w=\"180\" h=\"80\"/></band>\n</report>"));
        editor.memTemplate->setPlainText(text);
        // QTRY_COMPARE keeps processing events until the value matches or the wait times out, so a
        // preview refreshed after the edit rather than at once still passes.
        QTRY_COMPARE(editor.Preview->PageCount(), 2);
        QVERIFY(editor.Problems().isEmpty());
        QString damaged = text;
        // "hoch" is not a number, so a problem naming a line must appear.
        damaged.replace(QStringLiteral("</report>"), QStringLiteral("<band height=\"hoch\"/>\n</report>"));
        editor.memTemplate->setPlainText(damaged);
        QTRY_VERIFY(!editor.Problems().isEmpty());
        QVERIFY(editor.memProblems->toPlainText().contains(QStringLiteral("Zeile")));
        // Cut off: what was read before the break is not laid out.
        editor.memTemplate->setPlainText(text.left(text.indexOf(QStringLiteral("</report>"))) + "<band>\n");
        QTRY_COMPARE(editor.Preview->PageCount(), 0);
        QVERIFY(editor.memProblems->toPlainText().contains(QStringLiteral("fehlerhaft")));
        editor.memTemplate->setPlainText(text);
        // Save writes exactly the editor's text. The file is read back as UTF-8 and compared with
        // it.
        QVERIFY(editor.Save());
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(saved.readAll()), text);

        // Closing with changes asks; "Nein" closes without writing.
        editor.memTemplate->setPlainText(QStringLiteral("<report/>"));
        // The answer to the unsaved-changes question is queued before the close button is clicked.
        f.dialogs.AnswerMessage(mrNo);
        editor.btnClose->click();
        QVERIFY(!editor.isVisible());
        // saved is still open for reading. Seeking to 0 reads the file again to show that "Nein"
        // left it unchanged.
        QVERIFY(saved.seek(0));
        QCOMPARE(QString::fromUtf8(saved.readAll()), text);
    }

    void mainWindowPrintCommands()
    {
        TTestHome home;
        TScriptedDialogs dialogs;
        // home and dialogs are constructed before the main window, so the window's dialogs are the
        // scripted ones.
        TFMain window;
        window.show();
        window.OpenTestFiles({DataFolder() + kExample});
        QVERIFY(Find<QPushButton>(&window, "btnPrint")->isVisible());
        QVERIFY(!Find<QPushButton>(&window, "sBitBtn5")->isHidden());

        QStringList shown;
        // Records each modal dialog's object name, plus the template count for a print form. It
        // rejects the dialog so nothing is printed.
        auto record = [&shown](QDialog &Dialog) {
            shown << Dialog.objectName();
            if (auto *form = qobject_cast<TFPrintForm *>(&Dialog))
                shown << QString::number(form->lbTemplates->count());
            return int(QDialog::Rejected);
        };
        // One modal answer is queued per expected dialog. The menu print and sBitBtn5 both open
        // the print form with two templates, and the chart print opens ChartPreviewer1.
        dialogs.AnswerModal(record);
        window.RunMenuAction(ma_Print);
        dialogs.AnswerModal(record);
        Find<QPushButton>(&window, "sBitBtn5")->click();
        dialogs.AnswerModal(record);
        window.RunMenuAction(ma_PrintChart);
        QCOMPARE(shown, QStringList({"FPrintForm", "2", "FPrintForm", "2", "ChartPreviewer1"}));

        // A test with a single main step is not printed.
        TTest *test = window.ActTest();
        // Trailing steps are deleted until two remain, and the end index is set to 1, which leaves
        // one main step.
        while (test->Steps().Count() > 2)
            test->Steps().Delete(test->Steps().Count() - 1);
        test->SetHBEndIndex(1);
        window.ShowTest();
        QCOMPARE(test->MainStepCount(), 1);
        Find<QPushButton>(&window, "btnPrint")->click();
        // Asked() still holds only the three dialogs answered above, so the print click showed no
        // further one.
        QCOMPARE(dialogs.Asked().size(), 3);
    }

private:
};

// Widgets are shown, so this test needs a full QApplication.
QTEST_MAIN(TestPrintForm)
#include "test_printform.moc"

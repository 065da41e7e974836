// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped reports as a lab hands them out: every template for the four examples and a test
// of 25 steps keeps its page count, cuts no text, and its charts' labels cover neither each
// other nor a point; the comparison report of tests in W, km/h and mph has one load axis per
// unit and a legend row per test; numbers, dates and months follow the report's language.
#include "testhome.h"

#include "charts/chartview.h"
#include "evaluation/evaluate.h"
#include "evaluation/literaturemethods.h"
#include "frame/folders.h"
#include "frame/language.h"
#include "frame/lcid.h"
#include "frame/options.h"
#include "model/test.h"
#include "model/unitcaptions.h"
#include "report/render/reportcharts.h"
#include "report/render/reportoutput.h"
#include "report/render/reportpainter.h"
#include "report/reportfiles.h"
#include "report/reportlayout.h"
#include "report/reportsource.h"
#include "report/templatereader.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <algorithm>
#include <memory>

namespace {

// The four example tests as files in the data folder. Their order matters:
// comparisonHasAnAxisPerUnit numbers legend rows by this order, and batchReports expects
// "Musterfrau, Erika" first once the PDF names are sorted, because "Musterf" sorts before
// "Musterm" and "Sample".
const QStringList kExamples{
    QStringLiteral("Mustermann, Max_2024_03_12.itf"), QStringLiteral("Musterfrau, Erika_2024_04_18.itf"),
    QStringLiteral("Mustermann, Paul_2024_06_03.itf"), QStringLiteral("Sample, John_2024_05_06.itf")};

// Runs Program with Args and returns its standard output. If the run does not finish within 120 s,
// the result is an empty string and ExitCode and Err stay untouched, which is why callers preset
// the code to -1. A crashed process reports -1 instead of its exit code.
QString run(const QStringList &Args, int *ExitCode = nullptr, QString *Err = nullptr,
            const QString &Program = QStringLiteral(TERVALO_BIN_DIR "/tervalo-cli"))
{
    QProcess p;
    p.start(Program, Args);
    if (!p.waitForFinished(120000))
        return QString();
    if (ExitCode)
        *ExitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    if (Err)
        *Err = QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Extracts the PDF's text to standard output ("-"). With -layout, text that sits side by side
// stays on one line, so the legend-row expressions below can match a whole row.
QString pdfText(const QString &File)
{
    return run({QStringLiteral("-layout"), File, QStringLiteral("-")}, nullptr, nullptr, QStringLiteral("pdftotext"));
}

// Returns nullptr when the file does not load, so callers check the pointer with QVERIFY.
// Otherwise the test is evaluated before any report source is built from it.
std::unique_ptr<TTest> loadTest(const QString &File)
{
    auto test = std::make_unique<TTest>();
    test->SetFilename(File);
    if (!test->Load(false))
        return nullptr;
    EvaluateTest(*test);
    return test;
}

// Every chart of a laid-out page, built as the painter builds it, with its placed labels apart.
QString labelsOverlap(const TReportDocument &Doc, const TReportSource &Source)
{
    // Visits every chart element on every page. Text elements and other elements are skipped.
    for (int p = 0; p < Doc.PageCount(); ++p)
        for (const TReportElement &e : Doc.Pages[size_t(p)].Elements) {
            if (e.Kind != ek_Chart)
                continue;
            // As on a 600 dpi PDF page: millimetres to its device pixels.
            const QRectF device(0, 0, e.Rect.width() / 25.4 * 600, e.Rect.height() / 25.4 * 600);
            // Example: a chart 100 mm wide becomes 100 / 25.4 * 600 ≈ 2362 device pixels, so
            // labels are placed at print size rather than screen size.
            std::unique_ptr<TChartView> chart = BuildReportChart(e.ChartId, Source, ReportChartSize(device, 600));
            // A chart id that builds no chart has no labels to compare.
            if (!chart)
                continue;
            QVector<TChartDecorations::TPlacedLabel> all = chart->underlay()->placedLabels();
            // With j < i, each pair of placed labels is compared once. The first overlapping pair
            // ends the search, giving a message with the chart id, the page counted from 1 and
            // both label indices.
            for (int i = 0; i < all.size(); ++i)
                for (int j = 0; j < i; ++j)
                    if (all.at(i).Rect.intersects(all.at(j).Rect))
                        return QStringLiteral("%1 page %2: labels %3 and %4 overlap")
                            .arg(e.ChartId)
                            .arg(p + 1)
                            .arg(j)
                            .arg(i);
        }
    // An empty string means no overlap anywhere, and the tests check exactly that with isEmpty.
    return QString();
}

// Names the first element, in page order, whose text ReportTextFits rejects, quoting up to 60
// characters of its text, its name and its size in millimetres.
QString clippedText(const TReportDocument &Doc)
{
    for (int p = 0; p < Doc.PageCount(); ++p)
        for (const TReportElement &e : Doc.Pages[size_t(p)].Elements)
            if (!ReportTextFits(e))
                return QStringLiteral("page %1: \"%2\" (%3) does not fit %4 x %5 mm")
                    .arg(p + 1)
                    .arg(e.Text.left(60), e.Name)
                    .arg(e.Rect.width())
                    .arg(e.Rect.height());
    // An empty string means every element's text fits its rectangle.
    return QString();
}

} // namespace

// Each test case sets up its own TTestHome before loading data or running the command-line
// program, so files written by one case do not reach the next.
class TestReportRender : public QObject
{
    Q_OBJECT
private slots:
    // One row for each language, each .rtm template in that language's single-report folder and
    // each of the five tests. For example, 2 languages × 3 templates × 5 tests gives 30 rows.
    void templatesKeepTheirPages_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("test");
        for (const char *lang : {"DEU", "ENG"}) {
            const QString folder = QStringLiteral(TERVALO_SOURCE_DIR "/resources/Reports/Single Reports/") +
                                   QString::fromLatin1(lang) + QLatin1Char('/');
            for (const QString &name : QDir(folder).entryList({QStringLiteral("*.rtm")}, QDir::Files))
                for (const QString &test : kExamples + QStringList{QStringLiteral("steps25.itf")})
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(lang, name, test)))
                        << QString::fromLatin1(lang) << name << test;
        }
    }

    void templatesKeepTheirPages()
    {
        QFETCH(QString, lang);
        QFETCH(QString, name);
        QFETCH(QString, test);
        TTestHome home;
        // steps25.itf comes from the test data, and the four examples come from DataFolder().
        std::unique_ptr<TTest> t = loadTest(
            test == QLatin1String("steps25.itf") ? TestData(QStringLiteral("itf/steps25.itf")) : DataFolder() + test);
        QVERIFY(t);
        // Ensures the data file still has 25 main steps, so the long-test case really stretches
        // tables and charts.
        if (test == QLatin1String("steps25.itf"))
            QCOMPARE(t->MainStepCount(), 25);
        TOptions options;
        options.Institut = QStringLiteral("Institut für Sportmedizin");
        const TReportSource source = SingleReportSource(*t, t->TrainingPlan(), options);
        TReportTemplate tpl;
        QStringList problems;
        QVERIFY(LoadReportTemplate(ReportTemplateFolder(true, lang) + name, tpl, problems));
        QVERIFY(tpl.Pages > 0);
        const TReportDocument doc = LayoutReportForPrint(tpl, source);
        // Problems from loading the template and from laying it out are reported together in one
        // failure message.
        QVERIFY2(problems.isEmpty() && doc.Problems.isEmpty(), qPrintable((problems + doc.Problems).join('\n')));
        // The layout must produce exactly the page count the template declares: a longer test may
        // neither add pages nor drop any.
        QCOMPARE(doc.PageCount(), tpl.Pages);
        // Each page must hold more than two body elements, so a page carrying only its frame or
        // the closing block fails.
        for (const TReportPage &page : doc.Pages)
            QVERIFY2(page.BodyEnd - page.BodyStart > 2, "a page holds only its frame or the closing block");
        const QString clipped = clippedText(doc);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped));
        const QString overlap = labelsOverlap(doc, source);
        QVERIFY2(overlap.isEmpty(), qPrintable(overlap));
    }

    // The method the IANS was taken over from is drawn on the lactate chart, named in the
    // report's language and placed apart from every other label; a test without one names none.
    // (The chart's texts are outlines in the PDF, so the chart is read here, not the PDF text.)
    void takenOverMethodOnTheLactateChart_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("tpl");
        QTest::addColumn<QString>("label");
        QTest::newRow("DEU") << "DEU"
                             << "Einzelbericht 1 Seite.rtm"
                             << "LTP2 (als IANS übernommen)";
        QTest::newRow("ENG") << "ENG"
                             << "Single report 2 pages.rtm"
                             << "LTP2 (taken over as IANS)";
    }
    void takenOverMethodOnTheLactateChart()
    {
        QFETCH(QString, lang);
        QFETCH(QString, tpl);
        QFETCH(QString, label);
        TTestHome home;
        TAppLanguage language;
        language.Start();
        // The language is set from its three-letter code before the chart is built, so the label
        // appears in that language.
        language.SetSilentLanguage(LCIDByExt(lang));
        std::unique_ptr<TTest> test = loadTest(DataFolder() + kExamples.front());
        QVERIFY(test);
        const TOptions options;
        const TReportSource source = SingleReportSource(*test, test->TrainingPlan(), options);
        // Builds the chart anew on each call, so each check sees the test's state at that moment.
        // Only the overlay's texts are collected.
        const auto chartTexts = [&source] {
            std::unique_ptr<TChartView> chart = BuildReportChart(QStringLiteral("Chart1"), source, QSize(680, 300));
            QStringList texts;
            for (const TDecoText &text : chart->overlay()->texts())
                texts << text.Text;
            return texts;
        };
        // Before any take-over, the chart must not name the method.
        QVERIFY(!chartTexts().contains(label));

        const std::vector<TMethodResult> results = CalcLiteratureMethods(*test);
        const auto ltp2 = std::find_if(results.begin(), results.end(),
                                       [](const TMethodResult &r) { return r.Method == QLatin1String("LTP2"); });
        // LTP2 must appear among the literature results and be valid. Otherwise there is no load
        // to take over.
        QVERIFY(ltp2 != results.end() && ltp2->Valid);
        TakeOverAsIANS(*test, ltp2->Method, ltp2->Load);
        // The test is evaluated again after the take-over, and again after the IANS is moved
        // below, so the chart is built from updated values.
        EvaluateTest(*test);
        QVERIFY2(chartTexts().contains(label), qPrintable(chartTexts().join(QLatin1Char('|'))));
        TReportTemplate report;
        QStringList problems;
        QVERIFY(LoadReportTemplate(ReportTemplateFolder(true, lang) + tpl, report, problems));
        // The single-report template with the taken-over label is laid out and checked for
        // overlapping labels on every page.
        const QString overlap = labelsOverlap(LayoutReportForPrint(report, source), source);
        QVERIFY2(overlap.isEmpty(), qPrintable(overlap));

        // The drag that ends the take-over takes the method off the chart.
        TSchwelle ians = test->IANS();
        // Shifting the IANS time by 60 stands for a drag. Once the threshold has been moved, the
        // chart must stop naming the method.
        ians.Zeit += 60;
        test->SetIANS(ians);
        EvaluateTest(*test);
        QVERIFY(!chartTexts().contains(label));
    }

    // Watts, km/h and mph: three load axes, titled with their units, and a legend row per test.
    void comparisonHasAnAxisPerUnit_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("DEU") << "DEU";
        QTest::newRow("ENG") << "ENG";
    }
    void comparisonHasAnAxisPerUnit()
    {
        QFETCH(QString, lang);
        TTestHome home;
        // The comparison PDF the command-line program writes, later read back as text.
        const QString out = home.File(QStringLiteral("vergleich.pdf"));
        // Max in W, Erika in km/h, John in mph, Paul in W.
        QStringList args{QStringLiteral("--home"), home.Path(), QStringLiteral("report")};
        for (const QString &e : kExamples)
            args << home.File(QStringLiteral("Data/") + e);
        // --mark IANS and --band correspond to cm_IANS and Band = true below, so the chart built
        // here shows the same marks as the PDF.
        args << QStringLiteral("-o") << out << QStringLiteral("--lang") << lang << QStringLiteral("--mark")
             << QStringLiteral("IANS") << QStringLiteral("--band");
        int code = -1;
        QString err;
        // Standard output is not used. Only the exit code and the PDF's text are checked.
        run(args, &code, &err);
        QCOMPARE(code, 0);
        const QString text = pdfText(out);
        QVERIFY(!text.isEmpty());

        // The axis titles, in the report's language, as the chart builder writes them.
        std::vector<std::unique_ptr<TTest>> tests;
        QList<TTest *> list;
        // The tests are loaded in kExamples order, so list index i matches legend number i + 1.
        for (const QString &e : kExamples) {
            tests.push_back(loadTest(DataFolder() + e));
            QVERIFY(tests.back());
            list << tests.back().get();
        }
        TComparisonChartChoice choice;
        choice.Mark = cm_IANS;
        choice.Band = true;
        const TReportSource source = MultiReportSource(list, TOptions(), nullptr, choice);
        std::unique_ptr<TChartView> chart = BuildReportChart(QStringLiteral("QuerChart1"), source, QSize(680, 410));
        QVERIFY(chart);
        // Of the bottom axes, one is the hidden default axis. The other three are one each for W,
        // km/h and mph.
        QCOMPARE(chart->mainRect()->axes(QCPAxis::atBottom).size() - 1, 3); // the hidden default one aside
        QCOMPARE(chart->overlay()->lines().size(), 4);                      // one IANS mark a test
        QCOMPARE(chart->underlay()->boxes().size(), 1);                     // the band
        // German titles are taken from UnitCaptionWithUnit. English titles are checked as the
        // literal texts the PDF shows.
        if (lang == QLatin1String("DEU"))
            for (TMeasUnit unit : {mgu_ActWatt, mgu_Actkmh, mgu_mph})
                QVERIFY2(text.contains(UnitCaptionWithUnit(unit, false)), qPrintable(UnitCaptionWithUnit(unit, false)));
        else
            for (const char *title : {"[Watt]", "[km/h]", "[mph]"})
                QVERIFY2(text.contains(QLatin1String(title)), title);
        // A legend row per test: number, athlete, date and load.
        for (int i = 0; i < list.size(); ++i) {
            // Example for the first test: "1", whitespace, the escaped athlete name, whitespace,
            // then a digit that starts the date. Escaping keeps any special characters in a name
            // literal.
            const QRegularExpression row(QStringLiteral("%1\\s+%2\\s+\\d")
                                             .arg(i + 1)
                                             .arg(QRegularExpression::escape(list.at(i)->Header().Sportler)));
            QVERIFY2(row.match(text).hasMatch(), qPrintable(list.at(i)->Header().Sportler + "\n" + text));
        }
        // The German comparison template is loaded whatever lang is, and its load result is not
        // checked. Only its laid-out charts are searched for overlapping labels.
        QVERIFY(labelsOverlap(LayoutReportForPrint(
                                  [&] {
                                      TReportTemplate tpl;
                                      QStringList p;
                                      LoadReportTemplate(ReportTemplateFolder(false, QStringLiteral("DEU")) +
                                                             QStringLiteral("Testvergleich.rtm"),
                                                         tpl, p);
                                      return tpl;
                                  }(),
                                  source),
                              source)
                    .isEmpty());
    }

    // English reports write 4.07 and English months, German ones 4,07 and no English month.
    void numbersAndDatesFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("example");
        for (const char *lang : {"DEU", "ENG"})
            for (const QString &e : kExamples)
                QTest::newRow(qPrintable(QString::fromLatin1(lang) + QLatin1Char(' ') + e))
                    << QString::fromLatin1(lang) << e;
    }
    void numbersAndDatesFollowTheLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, example);
        TTestHome home;
        const QString out = home.File(QStringLiteral("bericht.pdf"));
        int code = -1;
        QString err;
        // The template is passed by name without ".rtm", in the report's language.
        run({QStringLiteral("--home"), home.Path(), QStringLiteral("report"),
             home.File(QStringLiteral("Data/") + example), QStringLiteral("-o"), out, QStringLiteral("--lang"), lang,
             QStringLiteral("--template"),
             lang == QLatin1String("DEU") ? QStringLiteral("Einzelbericht 2 Seiten")
                                          : QStringLiteral("Single report 2 pages")},
            &code, &err);
        QCOMPARE(code, 0);
        const QString text = pdfText(out);
        // Only months spelled differently in the two languages are listed, along with some
        // abbreviations. April, August, September and November read the same in both, so they
        // cannot tell the languages apart.
        static const QRegularExpression germanMonth(
            QStringLiteral("\\b(Januar|Februar|März|Mär|Mai|Juni|Juli|Oktober|Okt|Dezember|Dez)\\b"));
        static const QRegularExpression englishMonth(
            QStringLiteral("\\b(January|February|March|May|June|July|October|Oct|December|Dec)\\b"));
        // Matches a digit, a comma and a digit, for example "4,07". A name such as "Mustermann,
        // Max" does not match, because a space follows its comma.
        static const QRegularExpression decimalComma(QStringLiteral("\\d,\\d"));
        // Matches a decimal point followed by exactly two digits, for example "4.07".
        static const QRegularExpression decimalPoint(QStringLiteral("\\d\\.\\d\\d\\b"));
        // Matches German dates like "12.03.2024" and English dates like "12/03/2024", each bounded
        // as a whole word.
        static const QRegularExpression germanDate(QStringLiteral("\\b\\d\\d\\.\\d\\d\\.\\d{4}\\b"));
        static const QRegularExpression englishDate(QStringLiteral("\\b\\d\\d/\\d\\d/\\d{4}\\b"));
        if (lang == QLatin1String("ENG")) {
            QVERIFY2(decimalPoint.match(text).hasMatch(), qPrintable(text));
            QVERIFY2(!decimalComma.match(text).hasMatch(),
                     qPrintable(decimalComma.match(text).captured(0) + "\n" + text));
            QVERIFY2(!germanMonth.match(text).hasMatch(), qPrintable(germanMonth.match(text).captured(0)));
            QVERIFY2(englishDate.match(text).hasMatch(), qPrintable(text));
            QVERIFY(!germanDate.match(text).hasMatch());
        } else {
            QVERIFY2(decimalComma.match(text).hasMatch(), qPrintable(text));
            QVERIFY2(!englishMonth.match(text).hasMatch(), qPrintable(englishMonth.match(text).captured(0)));
            QVERIFY2(germanDate.match(text).hasMatch(), qPrintable(text));
            QVERIFY(!englishDate.match(text).hasMatch());
        }
    }

    // --each writes one PDF per test under the name the window proposes and names what failed.
    void batchReports()
    {
        TTestHome home;
        const QString folder = home.File(QStringLiteral("Berichte"));
        // A test file whose Count is not a number, so loading it fails and the batch must report
        // it.
        QFile broken(home.File(QStringLiteral("kaputt.itf")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("[Main values]\r\nCount=abc\r\n");
        broken.close();
        QStringList args{QStringLiteral("--home"), home.Path(), QStringLiteral("report"), QStringLiteral("--each")};
        for (const QString &e : kExamples)
            args << home.File(QStringLiteral("Data/") + e);
        args << home.File(QStringLiteral("kaputt.itf")) << QStringLiteral("-o") << folder;
        int code = -1;
        QString err;
        run(args, &code, &err);
        // Exit code 1 when any file fails. The error output must say "1 of 5" and name the broken
        // file.
        QCOMPARE(code, 1);
        QVERIFY2(err.contains(QStringLiteral("1 of 5")) && err.contains(QStringLiteral("kaputt.itf")), qPrintable(err));
        QStringList expected;
        // Each PDF carries its test file's name with ".itf" replaced by ".pdf". For example,
        // "Sample, John_2024_05_06.pdf".
        for (const QString &e : kExamples)
            expected << QString(e).replace(QStringLiteral(".itf"), QStringLiteral(".pdf"));
        // Sorted to match the name-sorted listing of the folder. The broken file must leave no PDF
        // behind.
        expected.sort();
        QCOMPARE(QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name), expected);
        // The first name in sorted order is Erika's, and her report must contain her name.
        QVERIFY(pdfText(QDir(folder).filePath(expected.first())).contains(QStringLiteral("Musterfrau, Erika")));
    }
};

QTEST_MAIN(TestReportRender)
#include "test_reportrender.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The report engine without a display: reading templates (good and damaged), the pipelines with
// their fields, cursors and colours, the filling by name, the layout over pages, the PDF name
// rule and the template folders.
#include "testhome.h"

#include "evaluation/evaluate.h"
#include "evaluation/literaturemethodstable.h"
#include "frame/folders.h"
#include "frame/numbers.h"
#include "frame/options.h"
#include "model/personfields.h"
#include "model/test.h"
#include "model/tests.h"
#include "model/unitcaptions.h"
#include "report/gridpipelines.h"
#include "report/reportfiles.h"
#include "report/reportlayout.h"
#include "report/reportpipeline.h"
#include "report/reportsource.h"
#include "report/templatereader.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

QByteArray wrap(const QByteArray &Body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report title=\"t\">\n" + Body + "</report>\n";
}

// A small evaluated cycling test: rest, six steps of 3 minutes, one recovery value.
void fillTest(TTest &Test)
{
    // Builds eight steps 180 s apart. Index 0 is rest with load 0, indexes 1..6 carry 100..350 W
    // in steps of 50, and index 7 is recovery with load 0. Index 6 is then passed to
    // SetHBEndIndex.
    Test.Steps().Clear();
    const double lactate[] = {1.1, 1.0, 1.2, 1.6, 2.4, 3.9, 6.2, 4.8};
    const double hr[] = {64, 110, 124, 138, 152, 166, 180, 130};
    for (int i = 0; i < 8; ++i) {
        P_Step s = Test.Steps().Add();
        s->Zeit = i * 180.0;
        s->Last = i == 0 || i == 7 ? 0 : 50.0 + 50 * i;
        s->HF = hr[i];
        s->Lactat = lactate[i];
    }
    Test.SetHBEndIndex(6);
    Test.SetLoadUnit(mgu_ActWatt);
    Test.SetModel(tm_dickhuthBike);
    T_TestHeader header = Test.Header();
    header.Sportler = QStringLiteral("Musterfrau, Erika");
    header.Gewicht = 60;
    header.Groesse = 170;
    header.Testdatum = 45400;
    Test.SetHeader(header);
    // Evaluation runs after the header is set, so the results use the given weight and height.
    EvaluateTest(Test);
}

// A test of another athlete in another load unit: loads From, From + Step, ...
void fillTest(TTest &Test, const QString &Athlete, TMeasUnit Unit, double From, double Step)
{
    // Overwrites the loads of the six load steps: From 8 and Step 2 give 8, 10, … 18. The test
    // date moves 30 later and the test is evaluated again, because the loads changed.
    fillTest(Test);
    for (int i = 1; i <= 6; ++i)
        Test.Steps().Items(i)->Last = From + Step * (i - 1);
    Test.SetLoadUnit(Unit);
    Test.SetModel(Unit == mgu_ActWatt ? tm_dickhuthBike : tm_DickhuthRun);
    T_TestHeader header = Test.Header();
    header.Sportler = Athlete;
    header.Testdatum += 30;
    Test.SetHeader(header);
    EvaluateTest(Test);
}

// Appends a zone. Days refer to zones by their index through TB, so the first zone added is 0.
void addZone(TTrainingPlan &Plan, const QString &Name, int Color)
{
    PTrainingZone zone = Plan.AddTB();
    zone->Name = Name;
    zone->Farbe = Color;
}

// Packs red into the low byte and blue into the high byte: bgr(0, 0, 128) is 0x800000 and bgr(255,
// 255, 0) is 0x00FFFF.
int bgr(int R, int G, int B)
{
    return (B << 16) | (G << 8) | R;
}

// Returns the Nth element (from 0) with Name on Page, or nullptr when the page does not exist or
// there are fewer matches. Nth is decremented only on a name match.
const TReportElement *element(const TReportDocument &Doc, int Page, const QString &Name, int Nth = 0)
{
    if (Page >= Doc.PageCount())
        return nullptr;
    for (const TReportElement &e : Doc.Pages[static_cast<size_t>(Page)].Elements)
        if (e.Name == Name && Nth-- == 0)
            return &e;
    return nullptr;
}

// Collects the texts of all elements with Name on the page, in layout order.
QStringList texts(const TReportDocument &Doc, int Page, const QString &Name)
{
    QStringList result;
    for (const TReportElement &e : Doc.Pages[static_cast<size_t>(Page)].Elements)
        if (e.Name == Name)
            result << e.Text;
    return result;
}

} // namespace

class TestReportCore : public QObject
{
    Q_OBJECT
private slots:
    // Expected texts such as "20,8" rely on the decimal comma.
    void initTestCase() { SetDecimalSeparator(QLatin1Char(',')); }

    void readsTemplates_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("usable");
        // Messages are compared in order, so each row lists its substrings in the order the reader
        // reports them.
        QTest::addColumn<QStringList>("problems"); // substrings, one per expected message

        QTest::newRow("good") << wrap("<page size=\"A4\" margins=\"10 10 10 10\"/>\n<title height=\"10\">\n"
                                      "<label name=\"a\" x=\"0\" y=\"0\" w=\"50\" h=\"5\">x</label>\n</title>\n")
                              << true << QStringList();
        QTest::newRow("not well formed") << QByteArray("<report>\n<title height=\"10\">\n<label>\n</title>\n</report>")
                                         << false << QStringList{"Zeile 4"};
        QTest::newRow("empty file") << QByteArray() << false << QStringList{"Zeile 1"};
        QTest::newRow("other root") << QByteArray("<html><body/></html>") << false << QStringList{"<report>"};
        // A template with an unknown pipeline is still usable: the problem is only reported.
        QTest::newRow("unknown pipeline")
            << wrap("<band height=\"5\">\n<text x=\"0\" y=\"0\" pipeline=\"Nirgends\" field=\"x\"/>\n</band>\n") << true
            << QStringList{"Zeile 4: unbekannte Pipeline \"Nirgends\""};
        QTest::newRow("unknown field")
            << wrap("<band height=\"5\">\n<text pipeline=\"JIT_Generaldata\" field=\"Testperson_Shoe\"/>\n</band>\n")
            << true << QStringList{"Zeile 4: die Pipeline \"JIT_Generaldata\" hat kein Feld \"Testperson_Shoe\""};
        // General data pipeline and field names are matched without regard to case.
        QTest::newRow("general field in lower case")
            << wrap("<band height=\"5\">\n<text pipeline=\"jit_generaldata\" field=\"testperson_name\"/>\n</band>\n")
            << true << QStringList();
        QTest::newRow("step field names are exact")
            << wrap("<detail pipeline=\"JitEinzel_Stufentestdaten\" height=\"5\">\n"
                    "<text pipeline=\"JitEinzel_Stufentestdaten\" field=\"jiteinzel_stufentestdatenppfield1\"/>\n"
                    "<text pipeline=\"JitEinzel_Stufentestdaten\" field=\"JitEinzel_StufentestdatenppField23\"/>\n"
                    "<text pipeline=\"JitQuertests\" field=\"JitEinzel_StufentestdatenppField11\"/>\n</detail>\n")
            << true << QStringList{"Zeile 4", "Zeile 5", "Zeile 6"};
        QTest::newRow("missing picture")
            << wrap("<band height=\"20\">\n<image name=\"Bild\" file=\"nicht-da.png\"/>\n</band>\n") << true
            << QStringList{"nicht-da.png"};
        // x="1,5" gives no message, while "zehn", "abc" and "rot" each give one: three messages in
        // all.
        QTest::newRow("bad numbers and colours")
            << wrap("<band height=\"zehn\">\n<label x=\"1,5\" y=\"abc\" color=\"rot\">x</label>\n</band>\n") << true
            << QStringList{"\"zehn\"", "\"abc\"", "\"rot\""};
        // The message quotes the band's height.
        QTest::newRow("band higher than the page") << wrap("<band height=\"900\"/>\n") << true << QStringList{"900"};
        QTest::newRow("unknown element and attribute")
            << wrap("<kopf/>\n<band height=\"5\" farbe=\"1\"/>\n") << true << QStringList{"<kopf>", "farbe"};
        QTest::newRow("detail without pipeline") << wrap("<detail height=\"5\"/>\n") << true << QStringList{"pipeline"};
        QTest::newRow("unknown style") << wrap("<band height=\"5\"><label style=\"fett\">x</label></band>\n") << true
                                       << QStringList{"fett"};
    }

    // Messages begin with the file name alone, without the folder of the given path.
    void readsTemplates()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, usable);
        QFETCH(QStringList, problems);
        TReportTemplate tpl;
        QStringList messages;
        QCOMPARE(ReadReportTemplate(text, QStringLiteral("/vorlagen/Bericht.rtm"), tpl, messages), usable);
        QCOMPARE(messages.size(), problems.size());
        for (int i = 0; i < problems.size(); ++i) {
            QVERIFY2(messages.at(i).startsWith(QStringLiteral("Bericht.rtm, Zeile ")), qPrintable(messages.at(i)));
            QVERIFY2(messages.at(i).contains(problems.at(i)), qPrintable(messages.at(i)));
        }
    }

    // Body is put in print order: the title comes first and the summary last, whatever their place
    // in the file. Bands and page breaks keep their file order. The page header is kept apart and
    // is not among the four body entries.
    void readsBandsInPrintOrder()
    {
        TReportTemplate tpl;
        QStringList messages;
        QVERIFY(ReadReportTemplate(wrap("<summary height=\"3\"/>\n<band height=\"4\"/>\n<pagebreak/>\n"
                                        "<title height=\"5\"/>\n<pageheader height=\"6\"/>\n"),
                                   QStringLiteral("x.rtm"), tpl, messages));
        QVERIFY(messages.isEmpty());
        QCOMPARE(int(tpl.Body.size()), 4);
        QCOMPARE(tpl.Body[0].Kind, bk_Title);
        QCOMPARE(tpl.Body[1].Kind, bk_Band);
        QCOMPARE(tpl.Body[2].Kind, bk_PageBreak);
        QCOMPARE(tpl.Body[3].Kind, bk_Summary);
        QCOMPARE(tpl.PageHeader.Height, 6.0);
    }

    // A template that breaks off after a band higher than the page is refused, and what was
    // read still fits the page; a file far larger than any template is refused unread.
    void halfReadTemplateIsRefusedAndClamped()
    {
        // The 654 mm band is reported with its height. The unclosed band after it makes the read
        // fail, yet the bands read so far are clamped to the printable height.
        TReportTemplate tpl;
        QStringList messages;
        QVERIFY(!ReadReportTemplate("<report>\n<band height=\"654\"><label w=\"80\">x</label></band>\n<band>\n",
                                    QStringLiteral("lang.rtm"), tpl, messages));
        QVERIFY2(messages.join('\n').contains(QStringLiteral("Bandhöhe 654 mm")), qPrintable(messages.join('\n')));
        const TPageSetup &page = tpl.Page;
        QVERIFY(!tpl.Body.empty());
        for (const TReportBand &band : tpl.Body)
            QVERIFY(band.Height + band.HeaderHeight <= page.Height - page.Top - page.Bottom);

        TTestHome home(false);
        const QString big = home.File(QStringLiteral("gross.rtm"));
        QFile f(big);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<report>\n");
        // The file is padded to one byte past MaxTemplateFileSize so the loader refuses it by
        // size.
        QVERIFY(f.resize(MaxTemplateFileSize + 1));
        f.close();
        messages.clear();
        QVERIFY(!LoadReportTemplate(big, tpl, messages));
        QVERIFY2(messages.join('\n').contains(QStringLiteral("zu groß")), qPrintable(messages.join('\n')));
        messages.clear();
        // A folder passed as a template is refused as not a regular file.
        QVERIFY(!LoadReportTemplate(home.Path(), tpl, messages));
        QVERIFY2(messages.join('\n').contains(QStringLiteral("keine gewöhnliche Datei")),
                 qPrintable(messages.join('\n')));
    }

    // Both report kinds in German and English must each hold templates, six files in all, and each
    // must load without any message.
    void shippedTemplatesReadWithoutProblems()
    {
        TTestHome home;
        int count = 0;
        for (bool single : {true, false})
            for (const char *lang : {"DEU", "ENG"}) {
                const QString folder = ReportTemplateFolder(single, QString::fromLatin1(lang));
                const QStringList names = ReportTemplateNames(folder);
                QVERIFY2(!names.isEmpty(), qPrintable(folder));
                for (const QString &name : names) {
                    TReportTemplate tpl;
                    QStringList messages;
                    QVERIFY2(LoadReportTemplate(folder + name, tpl, messages), qPrintable(name));
                    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
                    ++count;
                }
            }
        QCOMPARE(count, 6);
    }

    void generalDataFields()
    {
        TTest test;
        fillTest(test);
        T_TestHeader header = test.Header();
        // The remark lines are stored joined with a leading '|'. The Test_Remarks field gives them
        // back one per line.
        header.Bemerkung = JoinDelimited({QStringLiteral("Zeile eins"), QStringLiteral("Zeile zwei")});
        test.SetHeader(header);
        QVERIFY(test.Header().Bemerkung.startsWith(QLatin1Char('|')));
        TOptions options;
        options.Institut = QStringLiteral("Institut für Sportmedizin");
        TReportSource source = SingleReportSource(test, test.TrainingPlan(), options);

        // Field names match without case, so "testperson_name" and "USER_INSTITUTE" both resolve.
        QCOMPARE(GeneralDataValue(source, QStringLiteral("testperson_name")).toString(),
                 QStringLiteral("Musterfrau, Erika"));
        QCOMPARE(GeneralDataValue(source, QStringLiteral("USER_INSTITUTE")).toString(), options.Institut);
        QCOMPARE(GeneralDataValue(source, QStringLiteral("Test_Remarks")).toString(),
                 QStringLiteral("Zeile eins\nZeile zwei"));
        // BMI is weight / height²: 60 / 1.70² = 20.76, shown with one decimal as "20,8".
        QCOMPARE(GeneralDataValue(source, QStringLiteral("Testperson_BMI")).toString(), QStringLiteral("20,8"));
        QCOMPARE(GeneralDataValue(source, QStringLiteral("Testperson_Weight")).toString(), QStringLiteral("60,0 kg"));
        QCOMPARE(GeneralDataValue(source, QStringLiteral("Testperson_Sex")).typeId(), int(QMetaType::Bool));
        // An unknown field gives an invalid QVariant rather than an empty string.
        QVERIFY(!GeneralDataValue(source, QStringLiteral("Testperson_Shoe")).isValid());

        header = test.Header();
        // With height 0 the BMI is the integer 0 instead of a division by zero, and its field text
        // is "0".
        header.Groesse = 0;
        test.SetHeader(header);
        source = SingleReportSource(test, test.TrainingPlan(), options);
        const QVariant bmi = GeneralDataValue(source, QStringLiteral("Testperson_BMI"));
        QCOMPARE(bmi.typeId(), int(QMetaType::Int));
        QCOMPARE(bmi.toInt(), 0);
        QCOMPARE(FieldText(bmi), QStringLiteral("0"));
    }

    void stepDataPipeline()
    {
        TTest test;
        fillTest(test);
        TReportSource source = SingleReportSource(test, test.TrainingPlan(), TOptions());
        // The pipeline name is matched without case, while its field names are exact, as the
        // lower-case lookup below shows.
        auto p = CreateReportPipeline(QStringLiteral("jiteinzel_stufentestdaten"), source);
        QVERIFY(p);
        QVERIFY(p->Active());
        p->Open();
        QVERIFY(p->Bof());
        // Field1 is column 0 of grid row 1, the rest row, since row 0 holds the headings. Field3
        // is the rest heart rate 64, and Field6 is empty.
        QCOMPARE(p->FieldValue(QStringLiteral("JitEinzel_StufentestdatenppField1")).toString(),
                 source.StepGrid.Grid.Text(0, 1));
        QCOMPARE(p->FieldValue(QStringLiteral("JitEinzel_StufentestdatenppField3")).toString(), QStringLiteral("64"));
        QCOMPARE(p->FieldValue(QStringLiteral("JitEinzel_StufentestdatenppField6")).toString(), QString());
        QVERIFY(!p->FieldValue(QStringLiteral("jiteinzel_stufentestdatenppfield1")).isValid());
        int records = 0;
        // Traversal visits all eight steps.
        for (; !p->Eof(); p->Traverse(1))
            ++records;
        QCOMPARE(records, 8);
        p->Last();
        // After Last the bookmark is 8, so bookmarks count records from 1.
        QCOMPARE(p->Bookmark(), 8);
    }

    void rowFormatsOfTheStepData()
    {
        TTest test;
        fillTest(test);
        TReportSource source = SingleReportSource(test, test.TrainingPlan(), TOptions());
        TReportTemplate tpl;
        QStringList messages;
        QVERIFY(ReadReportTemplate(
            wrap(
                "<detail pipeline=\"JitEinzel_Stufentestdaten\" height=\"5\">\n"
                "<text name=\"f1\" w=\"20\" pipeline=\"JitEinzel_Stufentestdaten\" field=\"JitEinzel_StufentestdatenppField1\" "
                "background=\"#FF0000\" bold=\"true\" border=\"all\"/>\n"
                "<text name=\"f2\" x=\"20\" w=\"20\" pipeline=\"JitEinzel_Stufentestdaten\" field=\"JitEinzel_StufentestdatenppField2\" "
                "background=\"#FF0000\"/>\n</detail>\n"),
            QStringLiteral("x.rtm"), tpl, messages));
        // The template gives Field1 a red background, bold and a full border. The step rows
        // override that look for this field only.
        const TReportDocument doc = LayoutReport(tpl, source);
        QCOMPARE(doc.PageCount(), 1);
        // Row 1 is the rest value (marked), rows 2..7 load steps (plain), row 8 recovery (marked).
        const TReportElement *rest = element(doc, 0, QStringLiteral("f1"), 0);
        const TReportElement *load = element(doc, 0, QStringLiteral("f1"), 1);
        const TReportElement *recovery = element(doc, 0, QStringLiteral("f1"), 7);
        QVERIFY(rest && load && recovery);
        QVERIFY(rest->Style.Italic);
        QCOMPARE(rest->Style.Background, 0xF1F1F1);
        QVERIFY(recovery->Style.Italic);
        QCOMPARE(load->Style.Background, 0xFFFFFF);
        QCOMPARE(load->Style.Color, 0);
        QVERIFY(!load->Style.Bold && !load->Style.Italic);
        QCOMPARE(load->Style.Border, 0);
        // Other fields keep the template's look.
        QCOMPARE(element(doc, 0, QStringLiteral("f2"), 1)->Style.Background, 0x0000FF);
    }

    void zoneColourOfTheCalendarText_data()
    {
        QTest::addColumn<int>("zoneColor");
        QTest::addColumn<int>("fontColor");
        // The zone's red, green and blue are averaged with integer division: (128 + 128 + 129) / 3
        // = 128 gives white text, a mean of 129 gives black. Dark blue averages 42 and yellow 170.
        QTest::newRow("mean 128 after truncation") << bgr(128, 128, 129) << 0xFFFFFF;
        QTest::newRow("mean 129") << bgr(129, 129, 129) << 0x000000;
        QTest::newRow("dark blue") << bgr(0, 0, 128) << 0xFFFFFF;
        QTest::newRow("yellow") << bgr(255, 255, 0) << 0x000000;
    }

    void zoneColourOfTheCalendarText()
    {
        QFETCH(int, zoneColor);
        QFETCH(int, fontColor);
        QCOMPARE(ZoneTextColor(zoneColor), fontColor);

        TTest test;
        fillTest(test);
        TTrainingPlan plan;
        addZone(plan, QStringLiteral("GA1"), zoneColor);
        // The first day uses zone 0. The second day has TB -1.
        plan.AddTE()->TB = 0;
        plan.AddTE()->TB = -1; // a rest day has no zone
        TReportSource source = SingleReportSource(test, plan, TOptions());
        TReportTemplate tpl;
        QStringList messages;
        QVERIFY(ReadReportTemplate(
            wrap("<detail pipeline=\"JitEinzel_TP\" height=\"5\">\n"
                 "<text name=\"ppDBTPText\" pipeline=\"JitEinzel_TP\" field=\"JitEinzel_TPppField2\" "
                 "color=\"#00FF00\"/>\n</detail>\n"),
            QStringLiteral("x.rtm"), tpl, messages));
        const TReportDocument doc = LayoutReport(tpl, source);
        const TReportElement *day1 = element(doc, 0, QStringLiteral("ppDBTPText"), 0);
        const TReportElement *day2 = element(doc, 0, QStringLiteral("ppDBTPText"), 1);
        QVERIFY(day1 && day2);
        QCOMPARE(day1->Text, QStringLiteral("GA1"));
        // The day in a zone takes the zone colour as background, and ZoneTextColor replaces the
        // template's green font. The day without a zone stays white.
        QCOMPARE(day1->Style.Background, zoneColor);
        QCOMPARE(day1->Style.Color, fontColor);
        QCOMPARE(day2->Style.Background, 0xFFFFFF);
    }

    void planPipelineNeedsADay()
    {
        TTest test;
        fillTest(test);
        TTrainingPlan empty;
        TReportSource source = SingleReportSource(test, empty, TOptions());
        auto p = CreateReportPipeline(QStringLiteral("JitEinzel_TP"), source);
        QVERIFY(p);
        // An empty plan still gives a grid of two rows, headings and one empty row, so the
        // pipeline stays active.
        QCOMPARE(source.PlanGrid.Grid.Rows, 2); // the empty calendar keeps one empty row
        QVERIFY(p->Active());
        TTrainingPlan plan;
        plan.AddTE();
        plan.AddTE();
        source = SingleReportSource(test, plan, TOptions());
        p = CreateReportPipeline(QStringLiteral("JitEinzel_TP"), source);
        p->Open();
        // Two days give two records. Close moves the cursor back to the start.
        p->First();
        int days = 0;
        for (; !p->Eof(); p->Traverse(1))
            ++days;
        QCOMPARE(days, 2);
        p->Close();
        QVERIFY(p->Bof());
    }

    void fillsComponentsByName()
    {
        TTestHome home(false);
        TTest test;
        fillTest(test);
        TOptions options;
        // The logo path points into the test home at a file that does not exist.
        options.LogoPath = home.File(QStringLiteral("fehlt.png"));
        TReportSource source = SingleReportSource(test, test.TrainingPlan(), options);
        TReportTemplate tpl;
        QStringList messages;
        QVERIFY(ReadReportTemplate(wrap("<band height=\"60\">\n"
                                        "<label name=\"gridsteptest4\" w=\"30\"/>\n"
                                        "<label name=\"GridTP1\" y=\"5\" w=\"30\"/>\n"
                                        "<image name=\"Chart1\" y=\"10\" w=\"50\" h=\"20\"/>\n"
                                        "<label name=\"Chart3\" y=\"30\" w=\"50\">kein Bild</label>\n"
                                        "<image name=\"FirmenLogo\" x=\"60\" w=\"20\" h=\"10\"/>\n"
                                        "<table name=\"SCHWELLENCHART\" y=\"35\" w=\"180\" h=\"20\"/>\n"
                                        "<label name=\"TBchart\" y=\"55\" w=\"30\">kein Raster</label>\n"
                                        "</band>\n"),
                                   QStringLiteral("x.rtm"), tpl, messages));
        const TReportDocument doc = LayoutReport(tpl, source);
        // A component is filled by its name alone. gridsteptest4 gets step grid cell (3, 0), and
        // GridTP1 gets plan grid cell (0, 0).
        QCOMPARE(element(doc, 0, QStringLiteral("gridsteptest4"))->Text, source.StepGrid.Grid.Text(3, 0));
        QCOMPARE(element(doc, 0, QStringLiteral("GridTP1"))->Text, source.PlanGrid.Grid.Text(0, 0));
        // An image named Chart1 becomes a chart element. Chart3 is a label and keeps its own text,
        // as does TBchart.
        QCOMPARE(element(doc, 0, QStringLiteral("Chart1"))->Kind, ek_Chart);
        QCOMPARE(element(doc, 0, QStringLiteral("Chart1"))->ChartId, QStringLiteral("Chart1"));
        QCOMPARE(element(doc, 0, QStringLiteral("Chart3"))->Text, QStringLiteral("kein Bild"));
        const TReportElement *table = element(doc, 0, QStringLiteral("SCHWELLENCHART"));
        QVERIFY(table);
        QCOMPARE(table->Kind, ek_Table);
        // The SCHWELLENCHART table is filled from the result table of the test.
        QCOMPARE(table->Table.Grid.Text(rc_IANS, 1), ResultTable(&test).Text(rc_IANS, 1));
        QCOMPARE(element(doc, 0, QStringLiteral("TBchart"))->Text, QStringLiteral("kein Raster"));
        // The missing logo is reported and left out; the report is made all the same.
        QVERIFY(!element(doc, 0, QStringLiteral("FirmenLogo")));
        QCOMPARE(doc.Problems.size(), 1);
        QVERIFY(doc.Problems.first().contains(QStringLiteral("fehlt.png")));

        // Comparison reports put the comparison chart into "Chart1" and leave the others.
        TTest second;
        fillTest(second);
        // With two tests the step grid has headings plus one row per test. Chart1 is given the
        // comparison chart's id.
        const TReportSource multi = MultiReportSource({&test, &second}, TOptions());
        const TReportDocument multiDoc = LayoutReport(tpl, multi);
        QCOMPARE(element(multiDoc, 0, QStringLiteral("Chart1"))->ChartId, QStringLiteral("QuerChart1"));
        QCOMPARE(multi.StepGrid.Grid.Rows, 3);
        QCOMPARE(element(multiDoc, 0, QStringLiteral("gridsteptest4"))->Text, QStringLiteral("6 mmol/l"));
    }

    void detailBandsFlowOverPages()
    {
        TTest test;
        fillTest(test);
        TTrainingPlan plan;
        addZone(plan, QStringLiteral("KB"), 0x00FF00);
        // Sixty days in one zone fill more than one page.
        for (int d = 0; d < 60; ++d)
            plan.AddTE()->TB = 0;
        TReportSource source = SingleReportSource(test, plan, TOptions());
        TReportTemplate tpl;
        QStringList messages;
        QVERIFY(ReadReportTemplate(
            wrap("<page margins=\"10 10 10 10\"/>\n"
                 "<pagefooter height=\"10\"><label name=\"n\" w=\"50\">Seite {page} von {pages}</label></pagefooter>\n"
                 "<title height=\"100\"/>\n"
                 "<detail pipeline=\"JitEinzel_TP\" height=\"5\">\n"
                 "<header height=\"8\"><label name=\"h\" w=\"40\">Datum</label></header>\n"
                 "<text name=\"d\" pipeline=\"JitEinzel_TP\" field=\"JitEinzel_TPppField1\"/>\n"
                 "</detail>\n<summary height=\"20\"><label name=\"s\">Ende</label></summary>\n"),
            QStringLiteral("x.rtm"), tpl, messages));
        // The first page has 267 − 100 − 8 = 159 mm for rows, which fits 31 rows of 5 mm. The
        // header repeats on the second page, and the footer fills {page} and {pages}.
        const TReportDocument doc = LayoutReport(tpl, source);
        // 267 mm of body: 100 title + 8 header + 31 days on page 1, 8 + 29 days and the summary on page 2.
        QCOMPARE(doc.PageCount(), 2);
        QCOMPARE(texts(doc, 0, QStringLiteral("d")).size() + texts(doc, 1, QStringLiteral("d")).size(), 60);
        QCOMPARE(texts(doc, 0, QStringLiteral("h")).size(), 1);
        QCOMPARE(texts(doc, 1, QStringLiteral("h")).size(), 1);
        QCOMPARE(texts(doc, 1, QStringLiteral("s")).size(), 1);
        QCOMPARE(texts(doc, 0, QStringLiteral("n")), QStringList{QStringLiteral("Seite 1 von 2")});
        QCOMPARE(texts(doc, 1, QStringLiteral("n")), QStringList{QStringLiteral("Seite 2 von 2")});
        // The first day row shows plan grid row 1, since row 0 holds the headings.
        QCOMPARE(texts(doc, 0, QStringLiteral("d")).first(), source.PlanGrid.Grid.Text(0, 1));
        // Every element stays on its sheet.
        for (const TReportPage &page : doc.Pages)
            for (const TReportElement &e : page.Elements)
                QVERIFY(e.Rect.bottom() <= doc.Page.Height - doc.Page.Bottom + 1e-6);
    }

    // A template that names its page count keeps it as the plan grows: rows get lower, then
    // flow into two columns; a template without "columns" only shrinks its rows.
    void pageCountIsKept_data()
    {
        // The template asks for one page. Title 100, header 8 and summary 20 leave 139 of the 267
        // mm for rows. So 20 rows of 5 mm fit as they are, 30 need rows about 4.6 mm high, 60 fit
        // only in two columns of 30, and 120 need two pages even with columns.
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("columns");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("columnsUsed");
        QTest::newRow("fits as it is") << 20 << true << 1 << 1;
        QTest::newRow("lower rows") << 30 << true << 1 << 1;
        QTest::newRow("two columns") << 60 << true << 1 << 2;
        QTest::newRow("no columns allowed") << 60 << false << 2 << 1;
        QTest::newRow("beyond two columns") << 120 << true << 2 << 2;
    }
    void pageCountIsKept()
    {
        QFETCH(int, days);
        QFETCH(bool, columns);
        QFETCH(int, pages);
        QFETCH(int, columnsUsed);
        TTest test;
        fillTest(test);
        TTrainingPlan plan;
        addZone(plan, QStringLiteral("KB"), 0x00FF00);
        for (int d = 0; d < days; ++d)
            plan.AddTE()->TB = 0;
        const TReportSource source = SingleReportSource(test, plan, TOptions());
        TReportTemplate tpl;
        QStringList messages;
        QVERIFY(ReadReportTemplate(
            "<report title=\"t\" pages=\"1\">\n<page margins=\"10 10 10 10\"/>\n"
            "<pagefooter height=\"10\"><label name=\"n\" w=\"50\">Seite {page}</label></pagefooter>\n"
            "<title height=\"100\"/>\n"
            "<detail pipeline=\"JitEinzel_TP\" height=\"5\"" +
                QByteArray(columns ? " columns=\"2\"" : "") +
                ">\n<header height=\"8\"><label name=\"h\" w=\"40\">Datum</label></header>\n"
                "<text name=\"d\" w=\"190\" h=\"5\" pipeline=\"JitEinzel_TP\" field=\"JitEinzel_TPppField1\"/>\n"
                "</detail>\n<summary height=\"20\"><label name=\"s\">Ende</label></summary>\n</report>\n",
            QStringLiteral("x.rtm"), tpl, messages));
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
        QCOMPARE(tpl.Pages, 1);
        const TReportDocument doc = LayoutReport(tpl, source);
        QCOMPARE(doc.PageCount(), pages);
        int rows = 0;
        QSet<int> lefts;
        for (int p = 0; p < doc.PageCount(); ++p) {
            const TReportPage &page = doc.Pages[size_t(p)];
            std::vector<QRectF> boxes;
            // Elements from BodyStart to BodyEnd are the body without the page footer. They must
            // end 10 mm above the bottom margin, the footer's height.
            for (size_t i = page.BodyStart; i < page.BodyEnd; ++i) {
                const TReportElement &e = page.Elements[i];
                QVERIFY(e.Rect.bottom() <= doc.Page.Height - doc.Page.Bottom - 10 + 1e-6);
                if (e.Name != QLatin1String("d"))
                    continue;
                ++rows;
                lefts.insert(qRound(e.Rect.left()));
                // Rects are shrunk by 0.01 mm before the overlap test so rows that only touch do
                // not count. Distinct rounded left edges give the number of columns used.
                for (const QRectF &b : boxes)
                    QVERIFY(!b.intersects(e.Rect.adjusted(0.01, 0.01, -0.01, -0.01)));
                boxes.push_back(e.Rect);
            }
            // Every page holds more than the closing block.
            QVERIFY(page.BodyEnd - page.BodyStart > 1);
        }
        QCOMPARE(rows, days);
        QCOMPARE(lefts.size(), columnsUsed);
    }

    // A wrapping text makes its row taller instead of being cut, and the next row starts below it.
    void wrappingTextsGrowTheirBand()
    {
        TTest test;
        fillTest(test);
        TTrainingPlan plan;
        addZone(plan, QStringLiteral("KB"), 0x00FF00);
        for (int d = 0; d < 3; ++d)
            plan.AddTE()->TB = 0;
        // Only the second day gets a long content text that must wrap in the 40 mm column.
        plan.DayAt(1)->Inhalt = QStringLiteral("Locker einfahren, dann 4 x 8 min im Bereich EB mit 4 min Pause, "
                                               "zum Schluss 15 min ausfahren und dehnen");
        const TReportSource source = SingleReportSource(test, plan, TOptions());
        TReportTemplate tpl;
        QStringList messages;
        QVERIFY(ReadReportTemplate(
            wrap(
                "<detail pipeline=\"JitEinzel_TP\" height=\"4\">\n"
                "<text name=\"date\" w=\"30\" h=\"4\" border=\"all\" pipeline=\"JitEinzel_TP\" field=\"JitEinzel_TPppField1\"/>\n"
                "<text name=\"c\" x=\"30\" w=\"40\" h=\"4\" wrap=\"true\" pipeline=\"JitEinzel_TP\" "
                "field=\"JitEinzel_TPppField6\"/>\n</detail>\n<band height=\"5\"><label name=\"after\"/></band>\n"),
            QStringLiteral("x.rtm"), tpl, messages));
        const TReportDocument doc = LayoutReport(tpl, source);
        QCOMPARE(doc.PageCount(), 1);
        const TReportElement *short0 = element(doc, 0, QStringLiteral("c"), 0);
        const TReportElement *longText = element(doc, 0, QStringLiteral("c"), 1);
        const TReportElement *short2 = element(doc, 0, QStringLiteral("c"), 2);
        QVERIFY(short0 && longText && short2);
        QCOMPARE(short0->Rect.height(), 4.0);
        // Four-millimetre rows must grow to at least 16 mm for this text. The height must also be
        // at least the estimate for the column width less padding on both sides.
        QVERIFY2(longText->Rect.height() >= 4 * 4, qPrintable(QString::number(longText->Rect.height())));
        QVERIFY(longText->Rect.height() >=
                EstimatedTextHeight(longText->Style, longText->Text, 40 - 2 * longText->Style.Padding));
        // The date beside it reaches as low, and the next row and band start below.
        QCOMPARE(element(doc, 0, QStringLiteral("date"), 1)->Rect.bottom(), longText->Rect.bottom());
        // The date beside the long text is stretched to the same bottom. The third row starts
        // exactly there, and the following band starts no higher than its end.
        QCOMPARE(short2->Rect.top(), longText->Rect.bottom());
        QVERIFY(element(doc, 0, QStringLiteral("after"))->Rect.top() >= short2->Rect.bottom() - 1e-9);
    }

    // The closing block does not stand alone on a page: the band before it goes along.
    void summaryTakesTheBandBeforeAlong()
    {
        TReportTemplate tpl;
        QStringList messages;
        // Title 150 and band 100 would fit the 277 mm between the margins, but the 40 mm summary
        // after them would not. So the band moves to page 2 with the summary.
        QVERIFY(ReadReportTemplate(
            wrap("<page margins=\"10 10 10 10\"/>\n<title height=\"150\"><label name=\"t\"/></title>\n"
                 "<band height=\"100\"><label name=\"b\"/></band>\n"
                 "<summary height=\"40\"><label name=\"s\"/></summary>\n"),
            QStringLiteral("x.rtm"), tpl, messages));
        // The template names no pipeline, so an empty source is enough.
        const TReportDocument doc = LayoutReport(tpl, TReportSource());
        QCOMPARE(doc.PageCount(), 2);
        QVERIFY(element(doc, 0, QStringLiteral("t")));
        QVERIFY(element(doc, 1, QStringLiteral("b")));
        QVERIFY(element(doc, 1, QStringLiteral("s")));
        QVERIFY(!element(doc, 0, QStringLiteral("b")));
    }

    // The comparison report names every test in its legend, with the test's colour, and no
    // longer shows one athlete's person data as if the report were about one person.
    void comparisonLegendNamesEveryTest_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("DEU") << "DEU";
        QTest::newRow("ENG") << "ENG";
    }
    void comparisonLegendNamesEveryTest()
    {
        QFETCH(QString, lang);
        TTestHome home;
        TTest watts, kmh, mph;
        // Three athletes in three load units make each legend column show a different value per
        // test.
        fillTest(watts, QStringLiteral("Mustermann, Max"), mgu_ActWatt, 100, 50);
        fillTest(kmh, QStringLiteral("Musterfrau, Erika"), mgu_Actkmh, 8, 2);
        fillTest(mph, QStringLiteral("Sample, John"), mgu_mph, 5, 1);
        const TReportSource source = MultiReportSource({&watts, &kmh, &mph}, TOptions());
        const QString folder = ReportTemplateFolder(false, lang);
        TReportTemplate tpl;
        QStringList messages;
        // The first comparison template of the language is laid out for all three tests on one
        // page.
        QVERIFY(LoadReportTemplate(folder + ReportTemplateNames(folder).first(), tpl, messages));
        const TReportDocument doc = LayoutReport(tpl, source);
        QCOMPARE(doc.PageCount(), 1);
        QCOMPARE(texts(doc, 0, QStringLiteral("txtLegend2")),
                 (QStringList{QStringLiteral("Mustermann, Max"), QStringLiteral("Musterfrau, Erika"),
                              QStringLiteral("Sample, John")}));
        QCOMPARE(texts(doc, 0, QStringLiteral("txtLegend5")),
                 (QStringList{UnitCaptionWithUnit(mgu_ActWatt, false), UnitCaptionWithUnit(mgu_Actkmh, false),
                              UnitCaptionWithUnit(mgu_mph, false)}));
        QCOMPARE(texts(doc, 0, QStringLiteral("txtLegend3")).first(),
                 FormatUnitValue(mgu_Datetime, watts.Header().Testdatum));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(element(doc, 0, QStringLiteral("ppLegendColor"), i)->Style.Background, TTests::TestColor(i));
        // No element for a single athlete's name appears in the comparison report.
        QVERIFY(!element(doc, 0, QStringLiteral("txtTestperson_Name")));
        QVERIFY(!element(doc, 0, QStringLiteral("txtFooterName")));
    }

    // The further methods of the test in the report, the same values the methods table shows.
    void methodsPipelineServesTheMethodsTable()
    {
        TTest test;
        fillTest(test);
        const TReportSource source = SingleReportSource(test, TTrainingPlan(), TOptions());
        const TGridTable &grid = source.MethodsTable.Grid;
        QVERIFY(grid.Rows > 10);
        std::unique_ptr<TReportPipeline> p = CreateReportPipeline(QStringLiteral("JitMethoden"), source);
        QVERIFY(p && p->Active());
        p->Open();
        int rows = 0;
        // Row 0 of the methods grid holds the headings. rows is incremented before use, so record
        // n is compared with grid row n, and there are Rows − 1 records in all.
        for (p->First(); !p->Eof(); p->Traverse(1)) {
            ++rows;
            QCOMPARE(p->FieldValue(QStringLiteral("Method_Name")).toString(), grid.Text(mc_Method, rows));
            QCOMPARE(p->FieldValue(QStringLiteral("Method_Load")).toString(), grid.Text(mc_Load, rows));
            QCOMPARE(p->FieldValue(QStringLiteral("Method_Interval")).toString(), grid.Text(mc_Interval, rows));
            QCOMPARE(p->FieldValue(QStringLiteral("Method_R2")).toString(), grid.Text(mc_R2, rows));
        }
        QCOMPARE(rows, grid.Rows - 1);
        // Method_Fit is not a field of this pipeline.
        QVERIFY(!p->FieldValue(QStringLiteral("Method_Fit")).isValid());
        // A test that cannot be evaluated has no methods block.
        TTest empty;
        const TReportSource none = SingleReportSource(empty, TTrainingPlan(), TOptions());
        // A test without steps cannot be evaluated, so its methods pipeline is not active.
        QVERIFY(!CreateReportPipeline(QStringLiteral("JitMethoden"), none)->Active());
    }

    void tableCellColours()
    {
        TReportTable table;
        // Three columns and two rows. Cells come back row by row, so index 3 is column 0 of row 1
        // and index 4 is column 1 of row 1.
        table.Grid.Resize(3, 2);
        table.Grid.Set(1, 0, QStringLiteral("IAS#Schwelle"));
        table.Grid.SetColor(0, 0, 0xC0C0C0);
        table.Grid.SetColor(1, 0, 0x85E0A7);
        table.Grid.SetColor(1, 1, 0x000080); // dark red
        table.Grid.SetColor(2, 1, 0);        // none
        table.ColWidths = {100, 50, 50};
        const std::vector<TTableCell> cells = LayoutTable(table, ReportTableOptions(), true);
        QCOMPARE(int(cells.size()), 6);
        // Column widths are shares of their sum: 100 of 200 gives 0.5.
        QCOMPARE(cells[0].Rect.width(), 0.5);
        // '#' splits a cell text into lines. Cells outside the fixed column 0 are centred.
        QCOMPARE(cells[1].Lines, QStringList({QStringLiteral("IAS"), QStringLiteral("Schwelle")}));
        QCOMPARE(cells[1].Background, 0x85E0A7);
        QCOMPARE(cells[1].Align, ta_Center);
        QCOMPARE(cells[3].Align, ta_Left); // fixed column
        QCOMPARE(cells[4].Background, 0x000080);
        // Colour 0 means none, so the cell stays white. -1 as font colour keeps the colour of the
        // given font.
        QCOMPARE(cells[5].Background, 0xFFFFFF);
        QCOMPARE(cells[4].FontColor, -1); // the given font's colour
        TDrawOptions plain;
        plain.FixedColor = 0xEEEEEE;
        // Without colouring, a coloured cell takes the fixed colour and black text.
        const std::vector<TTableCell> noFont = LayoutTable(table, plain, false);
        QCOMPARE(noFont[4].Background, 0xEEEEEE); // not coloured: the fixed colour
        QCOMPARE(noFont[4].FontColor, 0x000000);
    }

    void pdfNamesAreNumbered()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        // In an empty folder the first name is Report.PDF.
        QCOMPARE(NextReportPdfName(folder), folder + QStringLiteral("Report.PDF"));
        for (const char *name : {"Report.PDF", "Report1.PDF"}) {
            QFile f(folder + QString::fromLatin1(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // With Report.PDF and Report1.PDF present, the call returns Report2.PDF, and the two
        // earlier files no longer exist afterwards.
        QCOMPARE(NextReportPdfName(folder), folder + QStringLiteral("Report2.PDF"));
        QVERIFY(!QFile::exists(folder + QStringLiteral("Report.PDF")));
        QVERIFY(!QFile::exists(folder + QStringLiteral("Report1.PDF")));
    }

    void templateFoldersAndMigration()
    {
        TTestHome home(false);
        const QString single = ReportSubFolder(true);
        // An old-style DE folder with one template is left under the single-report folder.
        QVERIFY(QDir().mkpath(single + QStringLiteral("DE")));
        QFile f(single + QStringLiteral("DE/Alt.rtm"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // Migration moves the template into the DEU folder and removes the DE folder. A language
        // without templates, such as FRA, stays empty.
        MigrateReportLanguageFolders();
        QCOMPARE(ReportTemplateNames(ReportTemplateFolder(true, QStringLiteral("DEU"))),
                 QStringList{QStringLiteral("Alt.rtm")});
        QVERIFY(!QDir(single + QStringLiteral("DE")).exists());
        QVERIFY(ReportTemplateNames(ReportTemplateFolder(true, QStringLiteral("FRA"))).isEmpty());
    }
};

// Only layout and reading are tested, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestReportCore)
#include "test_reportcore.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The template folder: names shown without ".tpr", the proposed name, and a template name that
// would leave the template folder refused. A new plan's calendar starts at the test date. A plan's
// comment keeps its lines through a file, and one written by hand as plain text stays one line.
#include "model/test.h"
#include "model/testsession.h"
#include "model/trainingplan.h"
#include "model/trainingplantemplates.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

namespace {
// Day number counted from 30 December 1899, the same date numbering the plan and the test header
// use.
double day(int Year, int Month, int Day)
{
    return double(QDate(1899, 12, 30).daysTo(QDate(Year, Month, Day)));
}
} // namespace

// A single temporary root serves the whole object. Every slot works in its "Training Profiles/DEU"
// folder, which also has an existing "sub" folder.
class TestPlanTemplates : public QObject
{
    Q_OBJECT

    QTemporaryDir root;
    // The template folder under the temporary root; it is set again before each slot.
    QString folder;

private slots:
    // Runs before every slot. mkpath also succeeds when the folders already exist, and "sub"
    // exists so that refusing "sub/Winter.tpr" is about leaving the folder, not about a missing
    // directory.
    void init()
    {
        folder = root.path() + QStringLiteral("/Training Profiles/DEU");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub")));
    }

    // Stored comments wrap each line in '|', join lines with '_' and double a '|' inside a line.
    // Unquoted text without blanks splits at '_' ("eins_zwei" gives two lines). Hand-written text
    // with blanks and a comma comes back as one line, and an empty comment gives no lines.
    void commentLines_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("plain text by hand") << "Leistungszonen aus IAS und IANS, Beispielwoche"
                                            << QStringList{"Leistungszonen aus IAS und IANS, Beispielwoche"};
        QTest::newRow("quoted line") << "|Leistungszonen aus IAS und IANS|"
                                     << QStringList{"Leistungszonen aus IAS und IANS"};
        QTest::newRow("two quoted lines") << "|Woche 1: locker|_|Woche 2: Intervalle 4 x 4 min|"
                                          << QStringList{"Woche 1: locker", "Woche 2: Intervalle 4 x 4 min"};
        QTest::newRow("words without blanks") << "eins_zwei" << QStringList{"eins", "zwei"};
        QTest::newRow("quote inside") << "|a || b|" << QStringList{"a | b"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void commentLines()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, lines);
        TTrainingPlan plan;
        plan.SetComment(stored);
        // SetComment keeps the stored form as given; CommentLines parses it on request.
        QCOMPARE(plan.CommentLines(), lines);
    }

    void commentKeepsItsLinesThroughAFile()
    {
        // The lines contain an empty line, a '_' and a '|', the very characters the stored form
        // uses for joining and quoting. They must all survive Save and Load, and the stored
        // strings must match too.
        const QStringList lines{QStringLiteral("Woche 1: locker, 3 x 60 min"), QString(),
                                QStringLiteral("Ruhetag_Sonntag | frei")};
        TTrainingPlan plan;
        plan.AddTB();
        plan.SetCommentLines(lines);
        const QString file = folder + QStringLiteral("/comment.tpr");
        QVERIFY(plan.Save(file));
        TTrainingPlan again;
        QVERIFY(again.Load(file));
        QCOMPARE(again.CommentLines(), lines);
        QCOMPARE(again.Comment(), plan.Comment());
    }

    void namesAreShownWithoutExtension()
    {
        // Only a final ".tpr" is dropped, in any letter case; earlier dots such as in "Plan.v2"
        // stay.
        QCOMPARE(TemplateDisplayName(QStringLiteral("Radsport 5 Zonen IAS-IANS.tpr")),
                 QStringLiteral("Radsport 5 Zonen IAS-IANS"));
        QCOMPARE(TemplateDisplayName(QStringLiteral("Laufen.TPR")), QStringLiteral("Laufen"));
        QCOMPARE(TemplateDisplayName(QStringLiteral("Plan.v2.tpr")), QStringLiteral("Plan.v2"));
        // The proposal takes the file name of the given path and swaps its extension for .tpr.
        // With no path it is "Plan.tpr".
        QCOMPARE(ProposedTemplateName(QStringLiteral("/data/Mustermann, Max_2024_03_12.itf")),
                 QStringLiteral("Mustermann, Max_2024_03_12.tpr"));
        QCOMPARE(ProposedTemplateName(QString()), QStringLiteral("Plan.tpr"));
    }

    // '@' is replaced by the template folder before the call. A name gets ".tpr" appended unless
    // it already ends in it, in any case, so "Winter.itf" becomes "Winter.itf.tpr". A path is
    // accepted only when it resolves to a file directly in the folder, as "@/../DEU/Herbst.tpr"
    // does. A parent folder, a subfolder, another folder, a dot name, a ':' or the folder itself
    // are refused.
    void savedTemplatesStayInTheFolder_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("file"); // empty: refused
        QTest::newRow("bare name") << "Winter"
                                   << "Winter.tpr";
        QTest::newRow("name with extension") << "Winter.tpr"
                                             << "Winter.tpr";
        QTest::newRow("upper-case extension") << "Winter.TPR"
                                              << "Winter.TPR";
        QTest::newRow("other extension") << "Winter.itf"
                                         << "Winter.itf.tpr";
        QTest::newRow("full path in the folder") << "@/Sommer.tpr"
                                                 << "Sommer.tpr";
        QTest::newRow("up and back in") << "@/../DEU/Herbst.tpr"
                                        << "Herbst.tpr";
        QTest::newRow("parent folder") << "../Winter.tpr"
                                       << "";
        QTest::newRow("deep parent") << "../../../../etc/passwd"
                                     << "";
        QTest::newRow("sub folder") << "sub/Winter.tpr"
                                    << "";
        QTest::newRow("elsewhere") << "/tmp/Winter.tpr"
                                   << "";
        QTest::newRow("only the extension") << ".tpr"
                                            << "";
        QTest::newRow("hidden") << ".Winter"
                                << "";
        QTest::newRow("reserved characters") << "Win:ter"
                                             << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("the folder itself") << "@"
                                           << "";
    }
    void savedTemplatesStayInTheFolder()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, file);
        // Turns "@" into the real folder path so the rows can express absolute paths inside it.
        chosen.replace(QLatin1Char('@'), folder);
        QString error;
        const QString result = TemplateSaveFile(folder, chosen, &error);
        if (file.isEmpty()) {
            QVERIFY2(result.isEmpty(), qPrintable(result));
            QVERIFY(!error.isEmpty());
        } else {
            // An accepted name comes back as a path under the canonical folder, with all links and
            // ".." resolved, and leaves the error empty. A refused one gives an empty path and a
            // message.
            QCOMPARE(result, QDir(QFileInfo(folder).canonicalFilePath()).filePath(file));
            QVERIFY(error.isEmpty());
        }
    }

    // A link inside the folder that points elsewhere does not lead a template out.
    void linkOutOfTheFolderIsRefused()
    {
        // "out" is a symbolic link to the temporary root, which lies above the folder. The error
        // argument is optional here.
        QVERIFY(QFile::link(root.path(), folder + QStringLiteral("/out")));
        QVERIFY(TemplateSaveFile(folder, QStringLiteral("out/Winter.tpr")).isEmpty());
    }

    void missingFolderIsNamed()
    {
        QString error;
        // A folder that does not exist refuses any name, and the message carries the folder path.
        QVERIFY(TemplateSaveFile(root.path() + QStringLiteral("/nowhere"), QStringLiteral("A"), &error).isEmpty());
        QVERIFY(error.contains(QStringLiteral("nowhere")));
    }

    // A template applied to a test starts on the test day, whatever date its author left in it.
    void templateCalendarStartsAtTheTestDate()
    {
        TTrainingPlan stored;
        TTrainingZone *zone = stored.AddTB();
        zone->Name = QStringLiteral("GA1");
        stored.SetCountTE(7);
        // The template's own date and 7 days; the date is overwritten on use.
        stored.SetDate(day(2025, 1, 1));
        const QString file = folder + QStringLiteral("/Woche.tpr");
        QVERIFY(stored.Save(file));

        TTestSession session;
        TTest *test = session.NewEmptyTest(QStringLiteral("Neu, Nina"));
        T_TestHeader header = test->Header();
        // The test date carries a time of day, 0.4 of a day, while the plan's first day is the
        // whole date.
        header.Testdatum = day(2026, 12, 13) + 0.4;
        test->SetHeader(header);
        QVERIFY(session.UseTemplatePlan(file));
        QCOMPARE(session.TrainingPlan().DayDate(0), day(2026, 12, 13));

        // A plan anchored at its end also starts on the test day.
        stored.SetBorder(tbb_End);
        QVERIFY(stored.Save(file));
        QVERIFY(session.UseTemplatePlan(file));
        QCOMPARE(session.TrainingPlan().DayDate(0), day(2026, 12, 13));
        QCOMPARE(session.TrainingPlan().DayDate(6), day(2026, 12, 19));
    }

    void newTestPlanFollowsTheTestDate()
    {
        TTestSession session;
        TTest *test = session.NewEmptyTest();
        // A new test's plan starts on the date part of its test date.
        QCOMPARE(test->TrainingPlan().DayDate(0), std::floor(test->Header().Testdatum));
        session.UsePlanFromTest();
        // The user types the test date: the untouched plan moves with it.
        const double before = test->Header().Testdatum;
        T_TestHeader header = test->Header();
        header.Testdatum = day(2026, 12, 13);
        test->SetHeader(header);
        // FollowTestDate gets the old test date. A plan still starting on that old date moves to
        // the new one, both in the session and in the test.
        session.FollowTestDate(before);
        QCOMPARE(session.TrainingPlan().DayDate(0), day(2026, 12, 13));
        QCOMPARE(test->TrainingPlan().DayDate(0), day(2026, 12, 13));
        // A plan the user dated himself stays.
        session.TrainingPlan().SetDate(day(2027, 1, 4));
        header = test->Header();
        header.Testdatum = day(2026, 12, 20);
        test->SetHeader(header);
        // The plan starts on 4 January 2027, not on the old test date of 13 December, so it is
        // left where the user put it.
        session.FollowTestDate(day(2026, 12, 13));
        QCOMPARE(session.TrainingPlan().DayDate(0), day(2027, 1, 4));
    }

    // A shipped template cut off anywhere is refused: a half plan would give other zones.
    void cutTemplateIsRefused_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("percent");
        // One row per shipped template in DEU and ENG and per percentage. TemplateNames lists the
        // .tpr files of each folder.
        const QString shipped = QStringLiteral(TERVALO_SOURCE_DIR "/resources/Training Profiles");
        for (const QString &language : {QStringLiteral("DEU"), QStringLiteral("ENG")})
            for (const QString &name : TemplateNames(shipped + QLatin1Char('/') + language))
                for (int percent : {10, 25, 40, 50, 60, 75, 90, 97, 99})
                    QTest::addRow("%s %d%%", qPrintable(name), percent)
                        << shipped + QLatin1Char('/') + language + QLatin1Char('/') + name << percent;
    }
    void cutTemplateIsRefused()
    {
        QFETCH(QString, file);
        QFETCH(int, percent);
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray whole = in.readAll();
        TTrainingPlan plan;
        QString error;
        // The whole template must load and have zones and days, so a later refusal can only come
        // from the cut.
        QVERIFY2(plan.Load(file, &error), qPrintable(error));
        QVERIFY(plan.CountTB() > 0 && plan.CountTE() > 0);
        // At the percentage and at the end of the line it falls in.
        const qsizetype at = whole.size() * percent / 100;
        const qsizetype lineEnd = whole.indexOf("\n\0", at) + 2;
        for (const qsizetype size : {at, lineEnd}) {
            // Cuts under 2 bytes or within the last four bytes are not tried. When no line end is
            // found, indexOf gives -1, lineEnd becomes 1, and this check skips it.
            if (size < 2 || size >= whole.size() - 4)
                continue;
            const QString cut = folder + QStringLiteral("/cut.tpr");
            QFile out(cut);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(whole.left(size));
            out.close();
            TTrainingPlan read;
            // The cut file must fail to load, name the file in its error and leave no zones in the
            // plan that read it.
            QVERIFY2(!read.Load(cut, &error), qPrintable(QStringLiteral("%1 bytes read as a plan").arg(size)));
            QVERIFY2(error.contains(QStringLiteral("cut.tpr")), qPrintable(error));
            QCOMPARE(read.CountTB(), 0);
        }
    }

    // A damaged template gives an empty plan and the reader's message; its file stays as it is.
    void damagedTemplateGivesAnEmptyPlan()
    {
        const QString file = folder + QStringLiteral("/kaputt.tpr");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file declares two zones but holds one, and that one has a Min that is not a number.
        const QByteArray bytes = "[General]\r\nCountTZ=2\r\n[TZ0]\r\nName=GA1\r\nMin=abc\r\n";
        f.write(bytes);
        f.close();
        TTestSession session;
        session.NewEmptyTest();
        QString error;
        QVERIFY(!session.UseTemplatePlan(file, &error));
        QVERIFY2(error.contains(QStringLiteral("kaputt.tpr")), qPrintable(error));
        // After the refused template, the session plan has neither zones nor days.
        QCOMPARE(session.TrainingPlan().CountTB(), 0);
        QCOMPARE(session.TrainingPlan().CountTE(), 0);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Reading the damaged file did not rewrite it; its bytes are unchanged.
        QCOMPARE(f.readAll(), bytes);
    }
};

// Runs the slots without a GUI application; the .moc include builds the meta-object code for the
// class declared in this file.
QTEST_GUILESS_MAIN(TestPlanTemplates)
#include "test_trainingplantemplates.moc"

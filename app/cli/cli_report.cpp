// SPDX-License-Identifier: GPL-3.0-or-later
// tervalo-cli report: the report of one test, or the comparison report of several, as a PDF
// file, made by the same engine as the report window, with the charts drawn offscreen.
#include "app/cli/cli_subcommands.h"
#include "evaluation/evaluate.h"
#include "frame/folders.h"
#include "frame/language.h"
#include "frame/lcid.h"
#include "frame/options.h"
#include "frame/outputcheck.h"
#include "model/test.h"
#include "report/render/reportcharts.h"
#include "report/render/reportoutput.h"
#include "report/render/reportpainter.h"
#include "report/reportfiles.h"
#include "report/reportlayout.h"
#include "report/reportsource.h"
#include "report/templatereader.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>
#include <memory>

namespace {

// Writes the PDF report of one test or the comparison report of several, or with --each one PDF
// per test into a folder. RunReportCommand parses the arguments, sets the report language and
// loads the options when their file exists. It then either hands over to eachReport or loads every
// test, reads one template and writes one PDF. loadTest reads and evaluates a test, and
// templateFile picks the template path from the language and from whether one or several tests are
// reported. writeReport guards the output path, lays the report out and writes it. Failures print
// with a "tervalo-cli report:" prefix and give exit code 1; argument errors give 2.
QString usage()
{
    return QStringLiteral(
        "Usage: tervalo-cli report FILE.itf [FILE.itf…] -o OUT.pdf [--template NAME] [--lang DEU|ENG]\n"
        "                          [--mark IAS|IANS] [--band] [--points] [--force]\n"
        "       tervalo-cli report --each FILE.itf… -o FOLDER [--template NAME] [--lang DEU|ENG] [--force]\n\n"
        "Writes the report of one test, or the comparison report of several tests, as a PDF file.\n"
        "With --each, writes the report of every test on its own into FOLDER, named as the report\n"
        "window proposes (\"Athlete_yyyy_MM_dd.pdf\"), and lists the tests that failed.\n"
        "Each test is evaluated as the main window does; the charts are drawn without a window.\n\n"
        "  -o, --output OUT      the PDF to write (a folder with --each); a PDF appears complete or\n"
        "                        not at all\n"
        "  --each                one report per test instead of one report of all\n"
        "  --template NAME       a template of the report folder (\"Reports/Single Reports/<LANG>/\" for\n"
        "                        one test, \"Reports/Multi analyse/<LANG>/\" for several), with or\n"
        "                        without \".rtm\", or the path of a template file; by default the first\n"
        "                        template of that folder\n"
        "  --lang DEU|ENG        the report language (default: the program's language)\n"
        "  --mark IAS|IANS       comparison: mark that threshold of every test on its load axis\n"
        "  --band                comparison: show the 2-4 mmol/l band\n"
        "  --points              comparison: show the measured points\n"
        "  --force               write over an existing file of that name that is no PDF\n\n"
        "A PDF is never written over one of the tests or the template, nor over a device or a pipe.\n"
        "Institute, logo and units come from Setup.ini of the program folder (--home DIR before the\n"
        "command). Problems of the template are listed on stderr; the report is made where it can.\n"
        "Exit codes: 0 every PDF was written, 1 a test, the template or a PDF could not be read or\n"
        "written, 2 bad arguments.\n");
}

struct TReportArgs
{
    QStringList Files;
    QString Output;
    QString Template;
    QString Lang;
    bool Each = false;
    bool Force = false;
    // Collects --mark, --band and --points; only MultiReportSource receives it, so a single-test
    // report ignores these options.
    TComparisonChartChoice Choice;
};

QString parseArgs(const QStringList &Args, TReportArgs &A)
{
    for (int i = 0; i < Args.size(); ++i) {
        const QString &arg = Args.at(i);
        // Moves i past the option's value, so the loop resumes after it; a missing or empty value
        // makes it return false.
        auto value = [&](QString &Into) {
            if (++i >= Args.size() || Args.at(i).isEmpty())
                return false;
            Into = Args.at(i);
            return true;
        };
        if (arg == QLatin1String("-o") || arg == QLatin1String("--output")) {
            if (!value(A.Output))
                return QStringLiteral("%1 needs a file name").arg(arg);
        } else if (arg == QLatin1String("--template")) {
            if (!value(A.Template))
                return QStringLiteral("--template needs a name");
        } else if (arg == QLatin1String("--lang")) {
            if (!value(A.Lang))
                return QStringLiteral("--lang needs DEU or ENG");
            // Compared in upper case, so "eng" is accepted as ENG; FindLanguageByExt decides which
            // codes exist.
            A.Lang = A.Lang.toUpper();
            if (!FindLanguageByExt(A.Lang))
                return QStringLiteral("unknown language \"%1\"").arg(A.Lang);
        } else if (arg == QLatin1String("--force")) {
            A.Force = true;
        } else if (arg == QLatin1String("--each")) {
            A.Each = true;
        } else if (arg == QLatin1String("--band")) {
            A.Choice.Band = true;
        } else if (arg == QLatin1String("--points")) {
            A.Choice.Points = true;
        } else if (arg == QLatin1String("--mark")) {
            QString mark;
            if (!value(mark))
                return QStringLiteral("--mark needs IAS or IANS");
            mark = mark.toUpper();
            // NONE is accepted and leaves Choice.Mark at its default; any other word is rejected.
            if (mark == QLatin1String("IAS"))
                A.Choice.Mark = cm_IAS;
            else if (mark == QLatin1String("IANS"))
                A.Choice.Mark = cm_IANS;
            else if (mark != QLatin1String("NONE"))
                return QStringLiteral("unknown threshold \"%1\" for --mark (IAS, IANS)").arg(mark);
        } else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            // Any argument longer than one character that starts with a dash is unknown here; a
            // lone "-" is taken as a test file name.
            return QStringLiteral("unknown option \"%1\"").arg(arg);
        } else {
            A.Files << arg;
        }
    }
    // Files and output are checked after the loop, so the order of the options does not matter.
    if (A.Files.isEmpty())
        return QStringLiteral("no test file given");
    if (A.Output.isEmpty())
        return A.Each ? QStringLiteral("no output folder given (-o FOLDER)")
                      : QStringLiteral("no output file given (-o OUT.pdf)");
    return QString();
}

// With no --template, takes the first name ReportTemplateNames gives for the folder, or the folder
// itself when it lists none. A --template naming an existing file is used as given. Any other name
// is looked up in the folder, with ".rtm" appended unless it already ends so in any case:
// "Standard" becomes folder + "Standard.rtm", "Standard.RTM" stays as it is.
QString templateFile(const TReportArgs &A, bool Single, const QString &LanguageExt)
{
    const QString folder = ReportTemplateFolder(Single, LanguageExt);
    if (A.Template.isEmpty()) {
        const QStringList names = ReportTemplateNames(folder);
        return names.isEmpty() ? folder : folder + names.first();
    }
    if (QFileInfo(A.Template).isFile())
        return A.Template;
    QString name = A.Template;
    if (!name.endsWith(QLatin1String(".rtm"), Qt::CaseInsensitive))
        name += QStringLiteral(".rtm");
    return folder + name;
}

// On failure Error is prefixed with the file path in native separators, and a failure without a
// reason gets a generic one.
bool loadTest(const QString &File, TTest &Test, QString &Error)
{
    Test.SetFilename(File);
    // The reader says whether the file is missing, no regular file, too large or damaged.
    if (!Test.Load(false, nullptr, &Error)) {
        if (Error.isEmpty())
            Error = QStringLiteral("the test cannot be read");
        Error = QDir::toNativeSeparators(File) + QStringLiteral(": ") + Error;
        return false;
    }
    // Evaluation runs right after loading, so every report source is built from an evaluated test.
    EvaluateTest(Test);
    return true;
}

// The template of the kind asked for, read; false with the messages on stderr.
bool readTemplate(const QString &File, TReportTemplate &Template, QStringList &Problems, QTextStream &Err)
{
    // Missing, no regular file or too large is said by the reader as for any other input.
    if (!LoadReportTemplate(File, Template, Problems)) {
        for (const QString &p : Problems)
            Err << "tervalo-cli report: " << p << "\n";
        return false;
    }
    return true;
}

// Lays out and writes one report; false with the reason on stderr. The output is never one of
// the command's inputs (tests, template), nor a device or a pipe, and only with --force a file
// that is no PDF.
bool writeReport(const TReportTemplate &Template, const QStringList &Problems, const TReportSource &Source,
                 const QString &Output, const TReportArgs &A, QTextStream &Out, QTextStream &Err)
{
    QString refused;
    // The paths it may not write over are every test file and the template file. An existing file
    // counts as a PDF when it starts with "%PDF-"; any other existing file is written over only
    // with --force.
    if (!CheckOutputFile(
            Output, A.Files + QStringList{Template.FileName}, A.Force,
            [](const QByteArray &Head) { return Head.startsWith("%PDF-"); }, QStringLiteral("PDF"), &refused)) {
        Err << "tervalo-cli report: " << refused << "\n";
        return false;
    }
    const TReportDocument document = LayoutReportForPrint(Template, Source);
    // Problems from reading the template and from the layout are both printed, but neither stops
    // the PDF from being written.
    for (const QString &p : Problems + document.Problems)
        Err << "tervalo-cli report: " << p << "\n";
    QString error;
    if (!WriteReportPdf(document, Output, ReportChartPainter(Source), &error)) {
        Err << "tervalo-cli report: " << error << "\n";
        return false;
    }
    // Each written PDF gives one line on stdout: path, page count and the template's file name.
    Out << QDir::toNativeSeparators(Output) << ": " << document.PageCount() << " page(s), "
        << QFileInfo(Template.FileName).fileName() << "\n";
    return true;
}

int eachReport(const TReportArgs &A, const QString &LanguageExt, const TOptions &Options, QTextStream &Out,
               QTextStream &Err)
{
    // The folder is created when needed and must then be a folder; otherwise nothing is attempted.
    if (!QDir().mkpath(A.Output) || !QFileInfo(A.Output).isDir()) {
        Err << "tervalo-cli report: " << QDir::toNativeSeparators(A.Output) << ": not a folder that can be written\n";
        return 1;
    }
    TReportTemplate tpl;
    QStringList problems;
    // One single-test template is read once for all tests; if it cannot be read, no report is
    // attempted.
    if (!readTemplate(templateFile(A, true, LanguageExt), tpl, problems, Err))
        return 1;
    QStringList failed;
    QSet<QString> written;
    for (const QString &file : A.Files) {
        TTest test;
        QString error;
        // A test that fails to load is recorded and skipped, and the remaining tests are still
        // reported.
        if (!loadTest(file, test, error)) {
            Err << "tervalo-cli report: " << error << "\n";
            failed << file;
            continue;
        }
        // Two tests of one athlete on one day do not overwrite each other.
        QString name = ProposedReportPdfName(test.Header().Sportler, test.Header().Testdatum);
        // Names are compared in lower case, so names that differ only in case also count as a
        // clash. chopped(4) drops ".pdf": a second "Name_2024_05_01.pdf" becomes
        // "Name_2024_05_01_2.pdf", a third "..._3.pdf".
        for (int n = 2; written.contains(name.toLower()); ++n)
            name = ProposedReportPdfName(test.Header().Sportler, test.Header().Testdatum).chopped(4) +
                   QStringLiteral("_%1.pdf").arg(n);
        written.insert(name.toLower());
        const TReportSource source = SingleReportSource(test, test.TrainingPlan(), Options);
        if (!writeReport(tpl, problems, source, QDir(A.Output).filePath(name), A, Out, Err))
            failed << file;
    }
    // Any failure gives exit code 1, with the count and then each failed file on stderr.
    if (!failed.isEmpty()) {
        Err << "tervalo-cli report: " << failed.size() << " of " << A.Files.size() << " report(s) failed:\n";
        for (const QString &f : failed)
            Err << "  " << QDir::toNativeSeparators(f) << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int RunReportCommand(const QStringList &Args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (Args.contains(QLatin1String("--help"))) {
        out << usage();
        return 0;
    }
    TReportArgs a;
    const QString wrong = parseArgs(Args, a);
    if (!wrong.isEmpty()) {
        err << "tervalo-cli report: " << wrong << "\n\n" << usage();
        return 2;
    }

    // The program's language is started first and then replaced silently by --lang; its extension
    // selects the template folder.
    TAppLanguage language;
    language.Start();
    if (!a.Lang.isEmpty())
        language.SetSilentLanguage(LCIDByExt(a.Lang));
    const QString languageExt = language.GetLangExt();

    TOptions options;
    // Without the options file the options stay as TOptions constructs them.
    if (QFileInfo::exists(TOptions::FileName()))
        options.Load();

    if (a.Each)
        return eachReport(a, languageExt, options, out, err);

    // tests owns the loaded tests while list passes raw pointers to the report source; both live
    // until the report is written.
    std::vector<std::unique_ptr<TTest>> tests;
    QList<TTest *> list;
    for (const QString &file : a.Files) {
        auto test = std::make_unique<TTest>();
        QString error;
        // Unlike --each, the first test that fails to load ends the command before the template is
        // read.
        if (!loadTest(file, *test, error)) {
            err << "tervalo-cli report: " << error << "\n";
            return 1;
        }
        list << test.get();
        tests.push_back(std::move(test));
    }
    // One file selects the single-test template folder and source; two or more select the
    // comparison.
    const bool single = list.size() == 1;

    TReportTemplate tpl;
    QStringList problems;
    if (!readTemplate(templateFile(a, single, languageExt), tpl, problems, err))
        return 1;
    const TReportSource source = single ? SingleReportSource(*list.first(), list.first()->TrainingPlan(), options)
                                        : MultiReportSource(list, options, nullptr, a.Choice);
    return writeReport(tpl, problems, source, a.Output, a, out, err) ? 0 : 1;
}

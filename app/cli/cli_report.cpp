// SPDX-License-Identifier: GPL-3.0-or-later
// tervalo-cli report: the report of one test, or the comparison report of several, as a PDF
// file, made by the same engine as the report window, with the charts drawn offscreen.
#include "app/cli/cli_subcommands.h"
#include "evaluation/evaluate.h"
#include "frame/folders.h"
#include "frame/language.h"
#include "frame/lcid.h"
#include "frame/numbers.h"
#include "frame/options.h"
#include "model/test.h"
#include "report/render/reportcharts.h"
#include "report/render/reportoutput.h"
#include "report/reportfiles.h"
#include "report/reportlayout.h"
#include "report/reportsource.h"
#include "report/templatereader.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <memory>

namespace {

QString usage()
{
    return QStringLiteral(
        "Usage: tervalo-cli report FILE.itf [FILE.itf…] -o OUT.pdf [--template NAME] [--lang DEU|ENG]\n\n"
        "Writes the report of one test, or the comparison report of several tests, as a PDF file.\n"
        "Each test is evaluated as the main window does; the charts are drawn without a window.\n\n"
        "  -o, --output OUT.pdf  the PDF to write; it appears complete or not at all\n"
        "  --template NAME       a template of the report folder (\"Reports/Single Reports/<LANG>/\" for\n"
        "                        one test, \"Reports/Multi analyse/<LANG>/\" for several), with or\n"
        "                        without \".rtm\", or the path of a template file; by default the first\n"
        "                        template of that folder\n"
        "  --lang DEU|ENG        the report language (default: the program's language)\n\n"
        "Institute, logo and units come from Setup.ini of the program folder (--home DIR before the\n"
        "command). Problems of the template are listed on stderr; the report is made where it can.\n"
        "Exit codes: 0 the PDF was written, 1 a test, the template or the PDF could not be read or\n"
        "written, 2 bad arguments.\n");
}

struct TReportArgs
{
    QStringList Files;
    QString Output;
    QString Template;
    QString Lang;
};

QString parseArgs(const QStringList &Args, TReportArgs &A)
{
    for (int i = 0; i < Args.size(); ++i) {
        const QString &arg = Args.at(i);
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
            A.Lang = A.Lang.toUpper();
            if (!FindLanguageByExt(A.Lang))
                return QStringLiteral("unknown language \"%1\"").arg(A.Lang);
        } else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            return QStringLiteral("unknown option \"%1\"").arg(arg);
        } else {
            A.Files << arg;
        }
    }
    if (A.Files.isEmpty())
        return QStringLiteral("no test file given");
    if (A.Output.isEmpty())
        return QStringLiteral("no output file given (-o OUT.pdf)");
    return QString();
}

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

    SetDecimalSeparator(QLatin1Char(','));
    TAppLanguage language;
    language.Start();
    if (!a.Lang.isEmpty())
        language.SetSilentLanguage(LCIDByExt(a.Lang));
    const QString languageExt = language.GetLangExt();

    TOptions options;
    if (QFileInfo::exists(TOptions::FileName()))
        options.Load();

    std::vector<std::unique_ptr<TTest>> tests;
    QList<TTest *> list;
    for (const QString &file : a.Files) {
        auto test = std::make_unique<TTest>();
        test->SetFilename(file);
        QString error;
        if (!QFileInfo(file).isFile() || !test->Load(false, nullptr, &error)) {
            err << "tervalo-cli report: " << QDir::toNativeSeparators(file) << ": "
                << (error.isEmpty() ? QStringLiteral("the test cannot be read") : error) << "\n";
            return 1;
        }
        EvaluateTest(*test);
        list << test.get();
        tests.push_back(std::move(test));
    }
    const bool single = list.size() == 1;

    const QString file = templateFile(a, single, languageExt);
    TReportTemplate tpl;
    QStringList problems;
    if (!QFileInfo(file).isFile()) {
        err << "tervalo-cli report: " << QDir::toNativeSeparators(file) << ": no such template\n";
        return 1;
    }
    if (!LoadReportTemplate(file, tpl, problems)) {
        for (const QString &p : problems)
            err << "tervalo-cli report: " << p << "\n";
        return 1;
    }

    const TReportSource source = single ? SingleReportSource(*list.first(), list.first()->Trainingsprofile(), options)
                                        : MultiReportSource(list, options);
    const TReportDocument document = LayoutReport(tpl, source);
    for (const QString &p : problems + document.Problems)
        err << "tervalo-cli report: " << p << "\n";

    QString error;
    if (!WriteReportPdf(document, a.Output, ReportChartPainter(source), &error)) {
        err << "tervalo-cli report: " << error << "\n";
        return 1;
    }
    out << QDir::toNativeSeparators(a.Output) << ": " << document.PageCount() << " page(s), "
        << QFileInfo(file).fileName() << "\n";
    return 0;
}

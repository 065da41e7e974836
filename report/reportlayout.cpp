// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/reportlayout.h"

#include "frame/displayformats.h"
#include "frame/numbers.h"
#include "frame/translate.h"
#include "report/reportpipeline.h"
#include "report/reportsource.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <map>
#include <memory>

namespace {

// A pipeline whose Traverse never reaches its end must not hang the report.
constexpr int kMaxRecords = 100000;

const QString kTableFont = QStringLiteral("Lucida Sans Unicode");
constexpr double kTableFontSize = 10;

void giveTable(TReportTemplate &Template, const QString &Name, const TReportTable &Table)
{
    TReportComponent *c = Template.FindComponent(Name);
    if (!c || c->Kind != ck_Table)
        return;
    c->HasTable = true;
    c->Table = Table;
    c->Style.Font = kTableFont;
    c->Style.Size = kTableFontSize;
    c->Style.Color = 0;
}

void giveHeading(TReportTemplate &Template, const QString &Name, const QString &Text)
{
    TReportComponent *c = Template.FindComponent(Name);
    if (c && c->Kind == ck_Label)
        c->Text = Text;
}

class TLayout
{
public:
    TLayout(TReportTemplate &Template, const TReportSource &Source, TReportDocument &Document)
        : FTemplate(Template), FSource(Source), FDoc(Document)
    {
        const TPageSetup &p = Template.Page;
        FBodyTop = p.Top + Template.PageHeader.Height;
        FBodyBottom = std::max(FBodyTop + 1, p.Height - p.Bottom - Template.PageFooter.Height);
    }

    void Run()
    {
        newPage();
        for (const TReportBand &band : FTemplate.Body) {
            switch (band.Kind) {
            case bk_PageBreak:
                if (FPageUsed)
                    newPage();
                break;
            case bk_Detail:
                detail(band);
                break;
            default:
                staticBand(band.Components, band.Height);
                break;
            }
        }
        pageFrames();
    }

private:
    void newPage()
    {
        FDoc.Pages.emplace_back();
        FY = FBodyTop;
        FPageUsed = false;
    }

    void ensureRoom(double Height)
    {
        if (FPageUsed && FY + Height > FBodyBottom + 1e-6)
            newPage();
    }

    void staticBand(const std::vector<TReportComponent> &Components, double Height)
    {
        ensureRoom(Height);
        place(Components, FY, FDoc.Pages.back());
        FY += Height;
        FPageUsed = true;
    }

    // The pipeline a data-bound text outside a detail band reads: opened on its first record.
    TReportPipeline *pipeline(const QString &Name)
    {
        const QString key = Name.toLower();
        if (TReportPipeline *current = FCurrent.value(key))
            return current;
        auto it = FStanding.find(key);
        if (it == FStanding.end()) {
            std::unique_ptr<TReportPipeline> p = CreateReportPipeline(Name, FSource);
            if (p) {
                p->Open();
                p->First();
                p->RecordPositionChanged(FTemplate);
            }
            it = FStanding.emplace(key, std::move(p)).first;
        }
        return it->second.get();
    }

    void detail(const TReportBand &Band)
    {
        std::unique_ptr<TReportPipeline> p = CreateReportPipeline(Band.Pipeline, FSource);
        if (!p || !p->Active())
            return;
        const QString key = Band.Pipeline.toLower();
        FCurrent.insert(key, p.get());
        p->Open();
        p->First();
        bool header = Band.HeaderHeight > 0;
        for (int n = 0; n < kMaxRecords && !p->Eof(); ++n) {
            p->RecordPositionChanged(FTemplate);
            const double need = Band.Height + (header ? Band.HeaderHeight : 0);
            if (FPageUsed && FY + need > FBodyBottom + 1e-6) {
                newPage();
                header = Band.HeaderHeight > 0;
            }
            if (header) {
                place(Band.HeaderComponents, FY, FDoc.Pages.back());
                FY += Band.HeaderHeight;
                header = false;
            }
            // The band's components are looked up in the template, where the pipeline may
            // have restyled them for this record.
            place(Band.Components, FY, FDoc.Pages.back());
            FY += Band.Height;
            FPageUsed = true;
            if (p->SingleRecord())
                break;
            p->Traverse(1);
        }
        p->Close();
        FCurrent.remove(key);
    }

    void place(const std::vector<TReportComponent> &Components, double Top, TReportPage &Page)
    {
        const double left = FTemplate.Page.Left;
        for (const TReportComponent &c : Components) {
            TReportElement e;
            e.Name = c.Name;
            e.Style = c.Style;
            e.Rect = QRectF(left + c.X, Top + c.Y, c.W, c.H);
            e.Radius = c.Radius;
            switch (c.Kind) {
            case ck_Label:
                e.Kind = ek_Text;
                e.Text = c.Text;
                break;
            case ck_Text: {
                e.Kind = ek_Text;
                TReportPipeline *p = pipeline(c.Pipeline);
                e.Text = p ? FieldText(p->FieldValue(c.Field)) : QString();
                break;
            }
            case ck_Image:
                if (!c.ChartId.isEmpty()) {
                    e.Kind = ek_Chart;
                    e.ChartId = c.ChartId;
                } else if (!c.File.isEmpty()) {
                    e.Kind = ek_Image;
                    e.File = c.File;
                    e.KeepAspect = c.KeepAspect;
                } else {
                    continue;
                }
                break;
            case ck_Table:
                if (!c.HasTable)
                    continue;
                e.Kind = ek_Table;
                e.Table = c.Table;
                break;
            case ck_Line:
                e.Kind = ek_Line;
                break;
            case ck_Rect:
                e.Kind = ek_Rect;
                break;
            }
            Page.Elements.push_back(std::move(e));
        }
    }

    // Page header and footer on every page, then the page numbers.
    void pageFrames()
    {
        const int count = static_cast<int>(FDoc.Pages.size());
        const QString date = QDate::currentDate().toString(DisplayDatePattern());
        for (int i = 0; i < count; ++i) {
            TReportPage &page = FDoc.Pages[static_cast<size_t>(i)];
            place(FTemplate.PageHeader.Components, FTemplate.Page.Top, page);
            place(FTemplate.PageFooter.Components, FBodyBottom, page);
            for (TReportElement &e : page.Elements) {
                if (e.Kind != ek_Text || !e.Text.contains(QLatin1Char('{')))
                    continue;
                e.Text.replace(QStringLiteral("{page}"), QString::number(i + 1));
                e.Text.replace(QStringLiteral("{pages}"), QString::number(count));
                e.Text.replace(QStringLiteral("{date}"), date);
            }
        }
    }

    TReportTemplate &FTemplate;
    const TReportSource &FSource;
    TReportDocument &FDoc;
    double FBodyTop = 0;
    double FBodyBottom = 0;
    double FY = 0;
    bool FPageUsed = false;
    QHash<QString, TReportPipeline *> FCurrent;
    std::map<QString, std::unique_ptr<TReportPipeline>> FStanding;
};

} // namespace

QString FieldText(const QVariant &Value)
{
    if (!Value.isValid())
        return QString();
    if (Value.typeId() == QMetaType::Bool)
        return Value.toBool() ? Translate(QStringLiteral("ja"), QStringLiteral("General_Yes"))
                              : Translate(QStringLiteral("nein"), QStringLiteral("General_No"));
    if (Value.typeId() == QMetaType::Double)
        return FloatToStr(Value.toDouble());
    return Value.toString();
}

void FillReportTemplate(TReportTemplate &Template, const TReportSource &Source, QStringList *Problems)
{
    for (int i = 0; i < Source.StepGrid.Grid.Cols; ++i)
        giveHeading(Template, QStringLiteral("GridSteptest%1").arg(i + 1), Source.StepGrid.Grid.Text(i, 0));
    for (int i = 0; i < 6; ++i)
        giveHeading(Template, QStringLiteral("GridTP%1").arg(i + 1), Source.PlanGrid.Grid.Text(i, 0));

    if (Source.SinglePrint) {
        for (int n = 1; n <= 5; ++n) {
            const QString id = QStringLiteral("Chart%1").arg(n);
            if (TReportComponent *c = Template.FindComponent(id); c && c->Kind == ck_Image)
                c->ChartId = id;
        }
    } else if (TReportComponent *c = Template.FindComponent(QStringLiteral("Chart1")); c && c->Kind == ck_Image) {
        c->ChartId = QStringLiteral("QuerChart1");
    }

    const bool logoGiven = !Source.LogoPath.isEmpty();
    const bool logoFound = logoGiven && QFileInfo(Source.LogoPath).isFile();
    bool logoWanted = false;
    Template.ForEachComponent([&](TReportComponent &c) {
        if (c.Kind != ck_Image || !c.Name.contains(QLatin1String("Logo")))
            return;
        logoWanted = true;
        if (logoFound)
            c.File = QFileInfo(Source.LogoPath).absoluteFilePath();
        else if (logoGiven)
            c.File.clear();
    });
    if (logoWanted && logoGiven && !logoFound && Problems)
        *Problems << Translate(QStringLiteral("Das Logo wurde nicht gefunden: %1"),
                               QStringLiteral("Report_LogoMissing"))
                         .arg(QDir::toNativeSeparators(Source.LogoPath));

    giveTable(Template, QStringLiteral("Schwellenchart"), Source.ResultTable);
    giveTable(Template, QStringLiteral("TBchart"), Source.ZoneTable);
}

TReportDocument LayoutReport(const TReportTemplate &Template, const TReportSource &Source)
{
    TReportTemplate filled = Template;
    TReportDocument doc;
    doc.Page = filled.Page;
    doc.Title = filled.Title;
    FillReportTemplate(filled, Source, &doc.Problems);
    TLayout(filled, Source, doc).Run();
    return doc;
}

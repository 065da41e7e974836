// SPDX-License-Identifier: GPL-3.0-or-later
// A CPET export into the working copy: header, load unit, raw values of device 5, steps at the
// detected step ends, phase ends, ventilatory threshold times and predicted values. Everything
// is converted first and written only when all of it could be read, so a failed import leaves
// the test as it was.
#include "devices/rawimport.h"

#include "devices/cpetreader.h"
#include "devices/cpetsource.h"
#include "devices/rawimport_text.h"
#include "frame/numbers.h"
#include "frame/translate.h"

#include <QFileInfo>

#include "frame/timeunits.h"
#include <cmath>

namespace {
struct TCpetImportData
{
    T_TestHeader Header;
    TMeasUnit LoadUnit = mgu_ActWatt;
    std::vector<TSchwelle> RawValues;
    std::vector<TSchwelle> Steps;
    double PreLoadEnd = 0;
    double MainLoadEnd = 0;
    int HBEndIndex = 0;
    bool SexUnknown = false;
    double AETime = 0;
    double ATTime = 0;
    double RCPTime = 0;
};

struct TBadCell
{
    int Line;
    int Column;
    QString Text;
};

// A record from the cells of one value-table row or step-table column, by the column numbers of
// the value table. Gas volumes come in ml, energies per day.
template <typename TCellOf> TSchwelle recordFrom(bool Treadmill, int Line, TCellOf CellOf)
{
    auto value = [&](int Column, double Divisor = 1.0) {
        const QString text = CellOf(Column);
        double v = 0;
        if (!text.isEmpty() && (!TryStrToFloat(text, v) || !std::isfinite(v)))
            throw TBadCell{Line, Column, text};
        return v / Divisor;
    };
    TSchwelle r;
    r.Last = value(Treadmill ? 14 : 2);
    r.HF = RoundHeartRate(value(3));
    r.VCO2 = value(4, 1000);
    r.VO2 = value(5, 1000);
    r.BF = value(6);
    r.VE = value(7);
    r.RER = value(8);
    r.Lactat = value(9);
    r.EE = value(10, 24);
    r.O2HR = value(11);
    r.EQO2 = value(12);
    r.VTex = value(13);
    r.Last2 = value(Treadmill ? 15 : 16);
    r.PSys = value(17);
    r.PDia = value(18);
    r.CHO = value(19, 24);
    r.FAT = value(20, 24);
    r.Prot = value(21, 24);
    return r;
}

// "Name, Vorname"; one of them alone without the comma, neither gives an empty name.
QString athleteName(const QString &Name, const QString &Vorname)
{
    const QString name = Name.trimmed(), first = Vorname.trimmed();
    if (name.isEmpty() || first.isEmpty())
        return name + first;
    return name + QLatin1String(", ") + first;
}

enum TDateKind { dk_birth, dk_test };

// An unreadable or missing date becomes today, with a word to the user.
double dateOrNow(const QString &Text, TDateKind Kind, QStringList &Warnings)
{
    double day = 0;
    if (DateTextToDayNumber(Text, day))
        return day;
    if (Text.trimmed().isEmpty())
        Warnings << (Kind == dk_birth
                         ? Translate(QStringLiteral("Die Datei nennt kein Geburtsdatum; es gilt das heutige Datum."),
                                     QStringLiteral("Import_BirthDateMissing"))
                         : Translate(QStringLiteral("Die Datei nennt kein Testdatum; es gilt das heutige Datum."),
                                     QStringLiteral("Import_TestDateMissing")));
    else
        Warnings << (Kind == dk_birth
                         ? Translate(QStringLiteral("Importfehler: Das Geburtsdatum hat ein ungültiges Format!"),
                                     QStringLiteral("Import_BirthDateInvalid"))
                         : Translate(QStringLiteral("Importfehler: Das Testdatum hat ein ungültiges Format!"),
                                     QStringLiteral("Import_TestDateInvalid")));
    return NowAsDayNumber();
}
} // namespace

bool TRawImport::ImportViaSysFile(const QString &FileName)
{
    FLastError.clear();
    Warnings.clear();
    if (FileName.isEmpty() || !QFileInfo::exists(FileName)) {
        FLastError = FileMissingText(FileName);
        return false;
    }
    TCpetReader reader;
    reader.SetFilename(FileName);
    if (!reader.DoImport()) {
        FLastError = reader.LastError();
        return false;
    }
    if (!TakeCpetExport(reader))
        return false;
    Confirm();
    return true;
}

bool TRawImport::TakeCpetExport(const TCpetReader &Reader)
{
    FLastError.clear();
    Warnings = Reader.Warnings;
    const TTestdaten &t = Reader.Testdaten;
    const bool treadmill = t.Laufen;
    const TCpetTable &values = Reader.ValueGrid;
    const TCpetTable &steps = Reader.StepGrid;
    TCpetImportData d;
    try {
        d.Header = FWorking->Header();
        d.Header.Sportler = athleteName(Reader.Stammdaten.Name, Reader.Stammdaten.Vorname);
        if (d.Header.Sportler.isEmpty())
            Warnings << Translate(QStringLiteral("Die Datei nennt keinen Namen; bitte im Test eintragen."),
                                  QStringLiteral("Import_NameMissing"));
        d.Header.GebDat = dateOrNow(Reader.Stammdaten.GebDat, dk_birth, Warnings);
        // The test holds kg and cm whatever units the windows show.
        d.Header.Gewicht = Reader.Testdaten.Gewicht;
        d.Header.Groesse = Reader.Testdaten.Groesse;
        d.Header.Maennlich = Reader.Stammdaten.maennlich;
        d.SexUnknown = !Reader.Stammdaten.SexKnown;
        if (!Reader.LeftOutColumns.isEmpty())
            Warnings << Translate(
                            QStringLiteral("Spalten in einer Einheit, die der Import nicht umrechnen kann, wurden "
                                           "ausgelassen: %1"),
                            QStringLiteral("Import_ColumnsLeftOut"))
                            .arg(Reader.LeftOutColumns.join(QLatin1String(", ")));
        if (d.SexUnknown)
            Warnings << Translate(QStringLiteral("Die Datei nennt kein Geschlecht; bitte im Test angeben."),
                                  QStringLiteral("Import_SexMissing"));
        d.Header.Testdatum = dateOrNow(t.Datum, dk_test, Warnings);
        d.LoadUnit = treadmill ? Units.ImportSpeedUnit : Units.ImportPerfUnit;

        const int rows = Reader.CountRawValues();
        d.RawValues.reserve(rows);
        bool haveRest = false;
        TSchwelle rest;
        for (int r = 1; r <= rows; ++r) {
            TSchwelle raw = recordFrom(treadmill, Reader.RowLine(r), [&](int c) { return values.Cell(c, r); });
            raw.Device = DeviceCpet;
            raw.Zeit = Reader.RowSeconds(r);
            if (r == t.MainStartPos || (t.MainStartPos == 0 && r == 1)) {
                rest = raw;
                rest.Last = recordFrom(treadmill, Reader.RowLine(1), [&](int c) { return values.Cell(c, 1); }).Last;
                haveRest = true;
            }
            d.RawValues.push_back(raw);
        }
        d.Steps.push_back(haveRest ? rest : TSchwelle());
        for (int k = 1; k <= Reader.CountSteps(); ++k) {
            const int endRow = Reader.StepEndPos[k - 1];
            TSchwelle step = recordFrom(treadmill, Reader.RowLine(endRow), [&](int c) { return steps.Cell(k, c); });
            step.Zeit = steps.Object(k, TCpetReader::TimeColumn);
            const QString pause = steps.Cell(k, TCpetReader::PauseColumn);
            int seconds = 0;
            if (!pause.isEmpty() && !TryStrToInt(pause, seconds))
                throw TBadCell{Reader.RowLine(endRow), TCpetReader::PauseColumn, pause};
            step.Pause = seconds;
            d.Steps.push_back(step);
        }
    } catch (const TBadCell &bad) {
        FLastError = CpetCellText(Reader.Filename(), bad.Line, values.Cell(bad.Column, 0), bad.Text);
        Warnings.clear();
        return false;
    }
    d.PreLoadEnd = Reader.RowSeconds(t.MainStartPos) / SecondsPerDay;
    d.MainLoadEnd = Reader.RowSeconds(t.MainEndPos) / SecondsPerDay;
    // A cart marks the start of the recovery at the row where it switched phase; the step of
    // the highest load is seen to end one row later (a ramp's last step). The main load ends
    // at the last load step, or that step would count as recovery.
    int peak = 0;
    for (int k = 1; k < int(d.Steps.size()); ++k)
        if (d.Steps[size_t(k)].Last > 0 && d.Steps[size_t(k)].Last >= d.Steps[size_t(peak)].Last)
            peak = k;
    if (peak > 0 && SecondsToDays(d.Steps[size_t(peak)].Zeit) > d.MainLoadEnd)
        d.MainLoadEnd = SecondsToDays(d.Steps[size_t(peak)].Zeit);
    d.HBEndIndex = t.MainEndPos;
    d.ATTime = Reader.RowSeconds(t.ATPos);
    d.RCPTime = Reader.RowSeconds(t.RCPPos);
    d.AETime = Reader.RowSeconds(t.AEPos);

    TTest &w = *FWorking;
    w.Clear();
    w.SetHeader(d.Header);
    w.SetLoadUnit(d.LoadUnit);
    for (const TSchwelle &raw : d.RawValues)
        *w.AddRawValue() = raw;
    for (const TSchwelle &step : d.Steps)
        w.Steps().Append(step);
    w.SetRawDataVBEndTime(d.PreLoadEnd);
    SetMainLoadEnd(d.MainLoadEnd); // the export marks the end of its main load
    w.SetHBEndIndex(d.HBEndIndex);
    w.SetAT(WithTime(w.AT(), d.ATTime));
    w.SetRCP(WithTime(w.RCP(), d.RCPTime));
    w.SetAE(WithTime(w.AE(), d.AETime));
    w.SetSollWerte(Reader.SollWerte);
    FCpetFormat = Reader.Format();
    FSexUnknown = d.SexUnknown;
    return true;
}

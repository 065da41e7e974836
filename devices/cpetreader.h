// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The export of a CPET (spiroergometry) system read into two tables: the value table (one row
// per breath or averaging interval) and the step table (the values at each detected step end,
// transposed). The export is recognised by its content: the ViaSys text export (German or
// English) is read by its layout, the other carts' exports by their column titles and units
// (see devices/cpetformat.h). The reader window and the import read the same tables, records
// and marker positions whatever the cart.
#include "devices/cpetformat.h"
#include "devices/cpettable.h"
#include "devices/devicelines.h"
#include "model/testtypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct TCpetSource;

struct TStammdaten
{
    QString Name;
    QString Vorname;
    QString GebDat; // as written in the file
    bool maennlich = false;
    bool SexKnown = false; // the file names the sex
};

struct TTestdaten
{
    double Gewicht = 0; // kg
    double Groesse = 0; // cm
    std::uint8_t Alter = 0;
    QString Datum; // as written in the file
    QString Ergometer;
    bool Laufen = false; // treadmill test
    // Row numbers of the value table: each marker's position is the last data row before it.
    std::int32_t ReferenceStartPos = 0;
    std::int32_t MainStartPos = 0;
    std::int32_t MainEndPos = 0;
    std::int32_t ATPos = 0;
    std::int32_t RCPPos = 0;
    std::int32_t AEPos = 0;
    std::uint8_t StepCount = 0;
    std::int32_t StufendauerSec = 0;
    std::int32_t PauseSec = 0;
    double StartLoad = 0;
    double Inkrement = 0;
};

class TCpetReader
{
public:
    // Value-table columns: 0 row number, 1 time (object: whole seconds), 2 … 21 the export's
    // fields, 22 the pause after a step in seconds.
    static constexpr int TimeColumn = 1;
    static constexpr int ErgometerLoadColumn = 2;
    static constexpr int TreadmillLoadColumn = 14;
    static constexpr int PauseColumn = 22;
    static constexpr int ValueColumns = 23;
    // StepCount is one byte: detection stops at this many step ends.
    static constexpr int MaxSteps = 255;
    // Hours of breath-by-breath values are a few megabytes in any cart's export; a larger file
    // is refused before it is read.
    static constexpr qint64 MaxFileSize = qint64(16) * 1024 * 1024;

    QString Filename() const { return FFilename; }
    void SetFilename(const QString &Filename) { FFilename = Filename; }

    // Reads Filename, recognises its format, detects the steps and fills the step table. False
    // with LastError when the file cannot be read, is no export of a known format ("… is not a
    // CPET export", naming the file and the line that does not fit), holds no data rows, or a
    // row is damaged (naming its line and column).
    bool DoImport();
    bool DoImportFromBytes(const QByteArray &Bytes);
    // Reads the bytes as the given format without recognising it first.
    bool DoImportAs(const QByteArray &Bytes, TCpetFormat Format);
    QString LastError() const { return FLastError; }
    // The format of the export last read (cf_unknown when none was recognised).
    TCpetFormat Format() const { return FFormat; }

    int CountRawValues() const { return ValueGrid.RowCount() > 0 ? ValueGrid.RowCount() - 1 : 0; }
    int CountSteps() const { return Testdaten.StepCount; }
    int LoadColumn() const { return Testdaten.Laufen ? TreadmillLoadColumn : ErgometerLoadColumn; }
    // The file line (0-based) a value-table row was read from, for messages; -1 outside.
    int RowLine(int Row) const { return Row >= 0 && Row < static_cast<int>(FRowLine.size()) ? FRowLine[Row] : -1; }
    // Time of a value-table row in seconds (0 for row 0 and outside the table).
    int RowSeconds(int Row) const { return ValueGrid.Object(TimeColumn, Row); }
    // Row colour (blue-green-red): lime before the test phase, white during it, aqua in
    // recovery, silver at step ends.
    int ValueRowColor(int Row) const;
    // "Name, Vorname Geb. am:GebDat" as the reader shows it.
    QString AthleteCaption() const;

    TStammdaten Stammdaten;
    TTestdaten Testdaten;
    TValueArray SollWerte{};
    // Columns the export has but the import could not convert ("title [unit]").
    QStringList LeftOutColumns;
    TCpetTable ValueGrid;
    TCpetTable StepGrid;
    std::vector<std::int32_t> StepEndPos;
    TDeviceLines ST;
    // What the last read took but not whole (an export cut off inside its table), for the user.
    QStringList Warnings;

private:
    friend struct TCpetParser;
    void clear();
    bool importViaSys(const QByteArray &Bytes);
    bool takeSource(const TCpetSource &Source);
    bool detectSteps();
    QString withFile(const QString &Message) const;
    void fillStepGrid();
    void addStepEnd(int Row);

    QString FFilename;
    QString FLastError;
    TCpetFormat FFormat = cf_unknown;
    std::vector<int> FRowLine; // file line of each value-table row, for messages
};

// Field Index (1-based, 0 = the last) of a tab-separated line with every blank removed and
// its decimal separator made the program's.
QString CpetFieldValue(const QString &Line, int Index);

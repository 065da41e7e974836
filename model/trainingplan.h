// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A training plan: zones defined relative to a threshold of a test, and a schedule of
// training days. Stored as a .tpr template or inside a test file.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class TIniFile;
class TProgressSink;

enum TOrientierung : std::uint8_t { to_leist = 0, to_lactat = 1, to_HF = 2 };
enum TBezug : std::uint8_t { tb_IAS = 0, tb_IANS = 1, tb_AE = 2, tb_AT = 3, tb_RCP = 4, tb_Max = 5 };
enum TTPBorder : std::uint8_t { tbb_Start = 0, tbb_End = 1 };

// One training zone; bounds in % of the reference record of the test.
struct TTrainingZone
{
    TOrientierung Orientierung = to_leist;
    TBezug Bezug = tb_IANS;
    double Min = 90;
    double Max = 100;
    bool BezugRuhe = false; // the percentage runs from the rest value to the reference
    QString Name = QStringLiteral("?");
    QString Langtext;
    int Farbe = 255; // blue-green-red: red

    bool operator==(const TTrainingZone &o) const;
};
using PTrainingZone = TTrainingZone *;

// One training day.
struct TTrainingDay
{
    int TB = -1; // zone index, -1 none
    int DauerSec = 0;
    QString Inhalt;

    bool operator==(const TTrainingDay &o) const { return TB == o.TB && DauerSec == o.DauerSec && Inhalt == o.Inhalt; }
};
using PTrainingDay = TTrainingDay *;

class TTrainingPlan
{
public:
    // No zones or days; Date tomorrow; anchored at the start.
    TTrainingPlan();
    ~TTrainingPlan();
    TTrainingPlan(const TTrainingPlan &Source);
    TTrainingPlan &operator=(const TTrainingPlan &Source);

    // --- zones ---
    PTrainingZone AddTB();
    // Inserts before Pos a copy of the zone at Pos (nullptr when Pos is no zone).
    PTrainingZone InsertTB(int Pos);
    int DeleteTB(int Index);
    void ClearTB();
    int CountTB() const { return static_cast<int>(List.size()); }
    PTrainingZone ZoneAt(int Index) const;

    // --- days ---
    PTrainingDay AddTE();
    // Inserts a new day at Index (0 .. CountTE) and marks the plan changed.
    PTrainingDay InsertTE(int Index);
    int DeleteTE(int Index);
    void ClearTP();
    PTrainingDay DayAt(int Index) const;
    int CountTE() const { return static_cast<int>(TPList.size()); }
    // Appends new days or deletes days from the end.
    void SetCountTE(int Count);

    int TotalTrainTime() const;
    int TotalTimeInTB(int TBIndex) const;
    // Percentage of the training time in a zone, to the nearest integer (halves to even).
    int PercentInTB(int TBIndex) const;
    // One line per zone (Name, or "Name: Langtext"); Objects gets zone index + 1 per line.
    void FillList(QStringList &Lines, bool IncludeDescription, std::vector<int> *Objects = nullptr) const;
    // Copies file name, zones, date, border, comment, name and days.
    void Assign(const TTrainingPlan &Source);

    // --- properties ---
    QString Filename() const { return FFilename; }
    void SetFilename(const QString &Value) { FFilename = Value; }
    double Date() const { return FDate; }
    void SetDate(double Value) { FDate = Value; }
    TTPBorder Border() const { return FBorder; }
    void SetBorder(TTPBorder Value) { FBorder = Value; }
    bool Changed() const { return FChanged; }
    void SetChanged(bool Value) { FChanged = Value; }
    // The comment as stored: its lines as one delimited text (as the remarks of a test file).
    QString Comment() const { return FComment; }
    void SetComment(const QString &Value) { FComment = Value; }
    // The comment's lines. A stored text with blanks but neither quote nor delimiter was
    // written by hand as one line and reads as that line, not one word per line.
    QStringList CommentLines() const;
    void SetCommentLines(const QStringList &Lines);
    QString Name() const { return FName; }
    void SetName(const QString &Value) { FName = Value; }
    // Day number of schedule day k.
    double DayDate(int k) const;

    // --- file ---
    // Reads Fn (when not empty it becomes Filename first). A missing file gives an empty plan
    // and false; damaged values take their defaults and give false with the reason.
    bool Load(const QString &Fn = QString(), QString *Error = nullptr);
    // Writes into Fn / Filename, keeping the other sections of that file; a plan without
    // zones writes nothing. Clears the changed mark.
    bool Save(const QString &Fn = QString(), TProgressSink *Progress = nullptr, QString *Error = nullptr);
    // The same on an ini already in memory (the test file writes its plan this way).
    void SaveToIni(TIniFile &Ini, TProgressSink *Progress = nullptr) const;
    bool LoadFromIni(const TIniFile &Ini, QString *Error = nullptr);
    // The plan's sections are written together, the day count last of the schedule and the
    // duration last of a day: when one of them is missing the file ended before the plan did.
    // Returns what is missing ("[Day12] Dauer", "[TZ3]") or an empty text for a whole plan (also
    // one without zones).
    static QString CutAt(const TIniFile &Ini);

private:
    std::vector<std::unique_ptr<TTrainingZone>> List;
    std::vector<std::unique_ptr<TTrainingDay>> TPList;
    QString FFilename;
    double FDate = 0;
    TTPBorder FBorder = tbb_Start;
    bool FChanged = false;
    QString FComment;
    QString FName;
};

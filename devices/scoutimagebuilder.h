// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds analyser memory images from a description: tests of given phases, single
// measurements, unused slots, and records altered by hand (flags, bad BCD dates). The
// simulated analyser serves them; tests and the fuzzer use them as well.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <vector>

struct TScoutRecord
{
    quint16 ID = 0;
    quint16 Steplength = 0;
    quint8 Status = 0;
    quint8 Typ = 0;
    bool StartFlag = false;
    bool EndFlag = false;
    quint16 LactateTenths = 0;
    quint8 Temperatur = 0;
    quint8 DateBytes[6] = {}; // BCD second, minute, hour, day, month, two-digit year

    void SetDate(const QDateTime &DateTime);
    QByteArray Bytes() const; // the 14 bytes as stored
};

class TScoutImageBuilder
{
public:
    // One record per entry of Phases (0 single measurement, 1 pre-load, 2 main load,
    // 3 recovery), Status 1, IDs counting on, 180 s steps from Start; the first record carries
    // the start flag and the last the end flag. Lactate rises by 0.5 from FirstLactate.
    TScoutImageBuilder &AddTest(const QList<int> &Phases, const QDateTime &Start, double FirstLactate = 1.0);
    TScoutImageBuilder &AddRecord(const TScoutRecord &Record);
    TScoutImageBuilder &AddUnused(int Count = 1);

    int Count() const { return int(FRecords.size()); }
    TScoutRecord &Record(int Index) { return FRecords.at(size_t(Index)); }
    // 3504 bytes; slots after the records added stay unused (all zero). Records beyond the
    // 250 slots of the memory are left out.
    QByteArray Image() const;

private:
    std::vector<TScoutRecord> FRecords;
    quint16 FNextID = 1;
};

// A small memory for demonstrations: a graded test, a single measurement and a test with a
// failed measurement.
QByteArray DemoScoutImage();

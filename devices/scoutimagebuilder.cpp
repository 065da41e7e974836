// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/scoutimagebuilder.h"

#include "devices/lactatescoutimage.h"

#include <cmath>

void TScoutRecord::SetDate(const QDateTime &DateTime)
{
    const QDate d = DateTime.date();
    const QTime t = DateTime.time();
    // The values follow the order of DateBytes, from the second to the two-digit year. For
    // example, 2024 is stored as 24.
    const int values[6] = {t.second(), t.minute(), t.hour(), d.day(), d.month(), d.year() % 100};
    for (int i = 0; i < 6; ++i)
        DateBytes[i] = ScoutToBcd(values[i]);
}

QByteArray TScoutRecord::Bytes() const
{
    QByteArray b(ScoutRecordSize, '\0');
    // ID and step length are stored low byte first. Byte 4 holds Status in bits 0–3, Typ in bits
    // 4–5, the start flag in bit 6 and the end flag in bit 7. Example: Status 1, Typ 2, start flag
    // set gives 0x01 | 0x20 | 0x40 = 0x61. Higher bits of Status and Typ are cut off by the masks.
    b[0] = char(ID & 0xFF);
    b[1] = char(ID >> 8);
    b[2] = char(Steplength & 0xFF);
    b[3] = char(Steplength >> 8);
    b[4] = char((Status & 0x0F) | ((Typ & 0x03) << 4) | (StartFlag ? 0x40 : 0) | (EndFlag ? 0x80 : 0));
    b[5] = char(LactateTenths & 0xFF);
    b[6] = char(LactateTenths >> 8);
    b[7] = char(Temperatur);
    for (int i = 0; i < 6; ++i)
        b[8 + i] = char(DateBytes[i]);
    return b;
}

TScoutImageBuilder &TScoutImageBuilder::AddTest(const QList<int> &Phases, const QDateTime &Start, double FirstLactate)
{
    for (int i = 0; i < Phases.size(); ++i) {
        TScoutRecord r;
        r.ID = FNextID++;
        r.Steplength = 180;
        r.Status = 1;
        r.Typ = quint8(Phases.at(i));
        r.StartFlag = i == 0;
        r.EndFlag = i == Phases.size() - 1;
        // Rounded to tenths of a unit. Example: FirstLactate 1.2 at i = 3 gives 2.7, which is
        // stored as 27.
        r.LactateTenths = quint16(std::lround((FirstLactate + 0.5 * i) * 10));
        r.Temperatur = 22;
        r.SetDate(Start.addSecs(180 * i));
        FRecords.push_back(r);
    }
    return *this;
}

TScoutImageBuilder &TScoutImageBuilder::AddRecord(const TScoutRecord &Record)
{
    FRecords.push_back(Record);
    return *this;
}

TScoutImageBuilder &TScoutImageBuilder::AddUnused(int Count)
{
    for (int i = 0; i < Count; ++i)
        FRecords.push_back(TScoutRecord());
    return *this;
}

QByteArray TScoutImageBuilder::Image() const
{
    QByteArray image(ScoutImageSize, '\0');
    // Slot k starts at k * ScoutRecordSize. Records from index ScoutRecordCount on are not
    // written, and slots without a record keep the zeros from the constructor.
    for (size_t k = 0; k < FRecords.size() && k < size_t(ScoutRecordCount); ++k)
        image.replace(int(k) * ScoutRecordSize, ScoutRecordSize, FRecords[k].Bytes());
    return image;
}

QByteArray DemoScoutImage()
{
    const QDateTime start(QDate(2024, 3, 14), QTime(9, 30, 0));
    TScoutImageBuilder b;
    b.AddTest({1, 2, 2, 2, 2, 2, 3, 3}, start, 1.2);
    b.AddTest({0}, start.addSecs(7200), 2.4);
    b.AddTest({1, 2, 2, 3}, start.addDays(1), 0.9);
    // The three tests give 8 + 1 + 4 = 13 records, so index 11 is the third record of the last
    // test, its second main-load record.
    b.Record(b.Count() - 2).Status = 6; // "too high": a failed measurement
    return b.Image();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Heart rate from a FIT activity file: the record messages (global number 20) of every file
// in the chain, with their time and heart rate, and cadence, speed and power where the device
// recorded them. Sample times count from the first record with a time.
#include "devices/heartratesample.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// One record message as the file holds it; -1 where the record lacks the value.
struct TFitRecord
{
    std::int64_t Time = -1; // seconds since the FIT epoch
    int HeartRate = -1;     // 1/min
    int Cadence = -1;       // 1/min
    double Speed = -1;      // m/s
    int Power = -1;         // W
};

class TFitActivity
{
public:
    static bool Recognise(const QByteArray &Bytes);

    // False with LastError (file, byte, reason) when the file is no FIT file, is damaged
    // anywhere (header, message, CRC, an end inside a message) or holds no heart rate; then
    // Records and Samples are empty.
    bool Load(const QString &FileName);
    bool LoadFromBytes(const QByteArray &Bytes, const QString &FileName = QString());

    const std::vector<TFitRecord> &Records() const { return FRecords; }
    const std::vector<THeartRateSample> &Samples() const { return FSamples; }
    int Files() const { return FFiles; }
    QString LastError() const { return FLastError; }

private:
    void clear();

    std::vector<TFitRecord> FRecords;
    std::vector<THeartRateSample> FSamples;
    int FFiles = 0;
    QString FLastError;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Internal to the heart-rate file reader: the readers of the single formats share the lines,
// the target and one way to give up on a line that cannot be read.
#include "devices/pa7000.h"

// Thrown inside the readers and caught in TPA7000::LoadFromBytes; never leaves the class.
struct TPA7000ReadError
{
    int Line; // 0-based, -1 when no single line is at fault
    QString Message;
};

struct TPA7000Reader
{
    TPA7000 &File;
    const TDeviceLines &Lines;
    // False when the file ends inside its last line (it was cut off while written or copied).
    bool EndsWithLineBreak = true;

    // The line that the layout needs; a file without it is damaged.
    QString line(int Index) const;
    int toInt(int Index, const QString &Text) const;
    // Floats written with "." or ","; Index names the line in the message.
    double toFloat(int Index, const QString &Text) const;
    [[noreturn]] void error(int Index, const QString &Message) const;

    void readHrm();
    void readTransfer7001();
    void readOldFormat(); // PA7000 DOS, 70B3, 70A3, 70D3, 7003
    // Heart rates outside the plausible range become 0 (no measurement) and are counted.
    void dropImplausibleHeartRates();
    // Warns when the samples end well before the length the header gives (seconds, 0 none).
    void checkLength(double Seconds);
    QString fileName() const;
    // The longest sampling interval of a heart-rate file, in seconds.
    static constexpr int MaxSampleInterval = 3600;

    T_PA7000Header &header() const { return *File.FPHeader; }
    void progress(int LineIndex) const;
};

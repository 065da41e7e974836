// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Heart rate recorded by sports watches and exported as a track: Garmin Training Center XML
// (TCX: Trackpoint with Time and HeartRateBpm/Value) or GPX 1.1 (trkpt with time and the
// Garmin TrackPointExtension's hr). Each sample's time is its timestamp in seconds after the
// first trackpoint of the file, so a pause stays a gap on the time axis.
#include "devices/heartratesample.h"

#include <QByteArray>
#include <QString>

#include <vector>

enum THrTrackFormat { hf_unknown, hf_tcx, hf_gpx };

class THeartRateTrack
{
public:
    // The root element says which format the bytes hold; hf_unknown for anything else.
    static THrTrackFormat Recognise(const QByteArray &Bytes);

    // False with LastError (file, line, reason) when the file is no TCX or GPX track, is
    // damaged, or holds no heart rate; Samples is then empty.
    bool Load(const QString &FileName);
    bool LoadFromBytes(const QByteArray &Bytes, const QString &FileName = QString());

    THrTrackFormat Format() const { return FFormat; }
    const std::vector<THeartRateSample> &Samples() const { return FSamples; }
    // Trackpoints with a time but without heart rate (the strap lost contact, a GPS-only point).
    int PointsWithoutHeartRate() const { return FWithoutHR; }
    QString LastError() const { return FLastError; }

private:
    THrTrackFormat FFormat = hf_unknown;
    std::vector<THeartRateSample> FSamples;
    int FWithoutHR = 0;
    QString FLastError;
};

// "tcx", "gpx".
QString HrTrackFormatKey(THrTrackFormat Format);

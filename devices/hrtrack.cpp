// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/hrtrack.h"

#include "devices/rawimport_text.h"
#include "frame/filemessages.h"
#include "frame/translate.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace {
// A track recorded for days holds a few hundred thousand points; a file beyond this is no
// watch's export.
constexpr qint64 MaxTrackBytes = 256 * 1024 * 1024;

// GPX heart rates are read only from hr elements in one of these two namespaces; an hr element of
// any other namespace is passed over as an unknown child.
const QString TrackPointExtensionV1 = QStringLiteral("http://www.garmin.com/xmlschemas/TrackPointExtension/v1");
const QString TrackPointExtensionV2 = QStringLiteral("http://www.garmin.com/xmlschemas/TrackPointExtension/v2");

// Prefixes a reason with the XML line number through the translated pattern.
QString lineText(qint64 Line, const QString &Reason)
{
    return Translate(QStringLiteral("Zeile %1: %2"), QStringLiteral("HrTrack_Line")).arg(Line).arg(Reason);
}

// One track point as read; HasTime and HasHR tell which values the file gave, and Line is where
// the point began, for error messages.
struct TPoint
{
    bool HasTime = false;
    QDateTime Time;
    bool HasHR = false;
    double HF = 0;
    qint64 Line = 0;
};

// Walks the XML once and collects points in document order; Error holds the first failure, and
// parsing stops there.
struct TTrackParser
{
    THrTrackFormat Format;
    QXmlStreamReader Xml;
    QString Error;
    std::vector<TPoint> Points;

    bool isPoint() const
    {
        // Only the local name is compared, whatever the element's namespace.
        return Format == hf_tcx ? Xml.name() == QLatin1String("Trackpoint") : Xml.name() == QLatin1String("trkpt");
    }

    bool readTime(TPoint &Point)
    {
        // readElementText consumes the closing tag, so readPoint's depth count must not rise for
        // this element.
        const QString text = Xml.readElementText().trimmed();
        // An unparsable time ends the whole parse, naming the line and at most 80 characters of
        // the text.
        Point.Time = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!Point.Time.isValid()) {
            Error = lineText(Xml.lineNumber(),
                             Translate(QStringLiteral("„%1“ ist keine Zeitangabe."), QStringLiteral("HrTrack_NotATime"))
                                 .arg(text.left(80)));
            return false;
        }
        Point.HasTime = true;
        return true;
    }

    bool readHeartRate(TPoint &Point)
    {
        const QString text = Xml.readElementText().trimmed();
        bool ok = false;
        // toInt fails on decimals, so 72.5 is refused, not rounded.
        const int value = text.toInt(&ok);
        // The schemas allow whole beats per minute from 1 to 255.
        if (!ok || value < 1 || value > 255) {
            Error = lineText(Xml.lineNumber(), Translate(QStringLiteral("„%1“ ist keine Herzfrequenz."),
                                                         QStringLiteral("HrTrack_NotAHeartRate"))
                                                   .arg(text.left(80)));
            return false;
        }
        Point.HasHR = true;
        Point.HF = value;
        return true;
    }

    // The children of a track point, to its end.
    bool readPoint()
    {
        TPoint point;
        point.Line = Xml.lineNumber();
        bool inHeartRate = false; // inside TCX HeartRateBpm
        // Counts open elements from the point's own start tag; the point's end tag brings it to 0
        // and ends the loop. Elements read by readTime or readHeartRate close themselves and do
        // not count.
        int depth = 1;
        while (depth > 0 && !Xml.atEnd()) {
            const auto token = Xml.readNext();
            if (token == QXmlStreamReader::EndElement) {
                --depth;
                // Leaving HeartRateBpm clears the flag, so a Value elsewhere in the point is not
                // taken as a heart rate.
                if (Xml.name() == QLatin1String("HeartRateBpm"))
                    inHeartRate = false;
                continue;
            }
            if (token != QXmlStreamReader::StartElement)
                continue;
            const QStringView name = Xml.name();
            // The two spellings serve TCX and GPX; a point with two times keeps the last.
            if (name == QLatin1String("Time") || name == QLatin1String("time")) {
                if (!readTime(point))
                    return false;
            } else if (Format == hf_tcx && name == QLatin1String("HeartRateBpm")) {
                inHeartRate = true;
                ++depth;
            } else if (Format == hf_tcx && inHeartRate && name == QLatin1String("Value")) {
                if (!readHeartRate(point))
                    return false;
            } else if (Format == hf_gpx && name == QLatin1String("hr") &&
                       (Xml.namespaceUri() == TrackPointExtensionV1 || Xml.namespaceUri() == TrackPointExtensionV2)) {
                if (!readHeartRate(point))
                    return false;
            } else {
                // Any other element, extensions included, only raises depth to balance its end
                // tag; its children are still searched, which is how a GPX hr inside extensions is
                // found.
                ++depth;
            }
        }
        // A point is kept even without time or heart rate; LoadFromBytes sorts these out.
        Points.push_back(point);
        return true;
    }

    bool parse()
    {
        while (!Xml.atEnd()) {
            // Everything outside a point is passed over; readPoint consumes a point up to its end
            // tag before this loop goes on.
            if (Xml.readNext() == QXmlStreamReader::StartElement && isPoint() && !readPoint())
                return false;
        }
        // A reader error ends the loop through atEnd, so damaged XML is reported here with the
        // line where reading stopped.
        if (Xml.hasError()) {
            Error = lineText(Xml.lineNumber(), Translate(QStringLiteral("Die XML-Datei ist beschädigt (%1)."),
                                                         QStringLiteral("HrTrack_XmlDamaged"))
                                                   .arg(Xml.errorString()));
            return false;
        }
        return true;
    }
};
} // namespace

namespace {
// The XML reader takes UTF-8 and what a declaration names; a file in UTF-16 with a byte-order
// mark is decoded first and read as text.
QXmlStreamReader xmlOf(const QByteArray &Bytes)
{
    // Either UTF-16 byte-order mark; anything else reaches the reader as bytes.
    if (Bytes.startsWith("\xFF\xFE") || Bytes.startsWith("\xFE\xFF"))
        return QXmlStreamReader(DecodeDeviceText(Bytes));
    return QXmlStreamReader(Bytes);
}
} // namespace

THrTrackFormat THeartRateTrack::Recognise(const QByteArray &Bytes)
{
    // Only the root element decides, searched for in the first 64 KiB; a file with any other root
    // is unknown even if it holds track points.
    QXmlStreamReader xml = xmlOf(Bytes.left(64 * 1024));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("TrainingCenterDatabase"))
                return hf_tcx;
            if (xml.name() == QLatin1String("gpx"))
                return hf_gpx;
            return hf_unknown;
        }
    }
    return hf_unknown;
}

bool THeartRateTrack::Load(const QString &FileName)
{
    // Reset before any check, so a failed load keeps no samples or format from an earlier file.
    FSamples.clear();
    FWithoutHR = 0;
    FFormat = hf_unknown;
    const QFileInfo info(FileName);
    if (FileName.isEmpty() || !info.isFile()) {
        FLastError = FileMissingText(FileName);
        return false;
    }
    if (info.size() > MaxTrackBytes) {
        FLastError = WithFileName(
            FileName, Translate(QStringLiteral("Die Datei ist größer als %1 MB."), QStringLiteral("HrTrack_TooLarge"))
                          .arg(MaxTrackBytes / (1024 * 1024)));
        return false;
    }
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        FLastError = FileNotReadableText(info.fileName(), file.errorString());
        return false;
    }
    return LoadFromBytes(file.readAll(), FileName);
}

bool THeartRateTrack::LoadFromBytes(const QByteArray &Bytes, const QString &FileName)
{
    FSamples.clear();
    FWithoutHR = 0;
    FLastError.clear();
    // The format also decides which element names the parser takes as points.
    FFormat = Recognise(Bytes);
    if (FFormat == hf_unknown) {
        FLastError =
            WithFileName(FileName, Translate(QStringLiteral("Die Datei ist weder ein TCX- noch ein GPX-Track."),
                                             QStringLiteral("HrTrack_NotATrack")));
        return false;
    }
    // Parsing reads the full bytes again; Recognise saw only their start.
    TTrackParser parser{FFormat, xmlOf(Bytes), QString(), {}};
    if (!parser.parse()) {
        FLastError = WithFileName(FileName, parser.Error);
        return false;
    }
    // Times count from the first trackpoint with a time: the start of the recording.
    const TPoint *start = nullptr;
    std::vector<THeartRateSample> samples;
    double previous = 0;
    for (const TPoint &p : parser.Points) {
        // Points without a time are skipped entirely and not counted in FWithoutHR.
        if (!p.HasTime)
            continue;
        if (!start)
            start = &p;
        // Milliseconds from the first timed point: 10:00:00.000 to 10:00:01.500 gives 1.5 seconds.
        // start points into parser.Points, which this loop does not change.
        const double seconds = start->Time.msecsTo(p.Time) / 1000.0;
        // Equal times pass; only a strictly earlier time fails, naming the point's line.
        if (seconds < previous) {
            FLastError = WithFileName(
                FileName, lineText(p.Line, Translate(QStringLiteral("Die Zeit liegt vor der des vorigen Punktes."),
                                                     QStringLiteral("HrTrack_TimeBackwards"))));
            return false;
        }
        previous = seconds;
        if (!p.HasHR) {
            ++FWithoutHR;
            continue;
        }
        // Only Seconds and HF are set; cadence, speed and power stay 0.
        samples.push_back(THeartRateSample{seconds, p.HF});
    }
    if (samples.empty()) {
        FLastError = WithFileName(
            FileName, Translate(QStringLiteral("Der Track enthält keine Herzfrequenzwerte (%1 Punkte mit Zeit)."),
                                QStringLiteral("HrTrack_NoHeartRate"))
                          .arg(FWithoutHR));
        // The count went into the message and is cleared so a failed load reports none.
        FWithoutHR = 0;
        return false;
    }
    FSamples = std::move(samples);
    return true;
}

// hf_unknown and any value outside the enumeration give "unknown".
QString HrTrackFormatKey(THrTrackFormat Format)
{
    switch (Format) {
    case hf_tcx:
        return QStringLiteral("tcx");
    case hf_gpx:
        return QStringLiteral("gpx");
    case hf_unknown:
        break;
    }
    return QStringLiteral("unknown");
}

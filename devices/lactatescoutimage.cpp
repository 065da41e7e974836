// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/lactatescoutimage.h"

#include "model/plausibility.h"

namespace {
quint8 byteAt(const QByteArray &Image, int Offset)
{
    // Bytes are read as unsigned, so 0xFF is 255, not -1.
    return quint8(Image.at(Offset));
}

quint16 wordAt(const QByteArray &Image, int Offset)
{
    // Words are little-endian: the bytes 0x34 0x12 give 0x1234.
    return quint16(byteAt(Image, Offset) | (byteAt(Image, Offset + 1) << 8));
}

// Bytes 8-13 of a record: second, minute, hour, day, month, two-digit year.
bool decodeDate(const QByteArray &Image, int Offset, double &Date)
{
    // A single field that is not valid BCD rejects the whole date.
    int parts[6];
    for (int i = 0; i < 6; ++i) {
        parts[i] = ScoutFromBcd(byteAt(Image, Offset + 8 + i));
        if (parts[i] < 0)
            return false;
    }
    // Two-digit years below 90 fall in the 2000s and the others in the 1900s: 23 gives 2023 and 95
    // gives 1995.
    const int year = parts[5] < 90 ? 2000 + parts[5] : 1900 + parts[5];
    const QDate date(year, parts[4], parts[3]);
    const QTime time(parts[2], parts[1], parts[0]);
    // Impossible calendar values, such as month 13 or 31 April, are rejected as well.
    if (!date.isValid() || !time.isValid())
        return false;
    Date = ScoutDayNumber(QDateTime(date, time));
    return true;
}
} // namespace

int ScoutFromBcd(quint8 Bcd)
{
    const int high = Bcd >> 4;
    const int low = Bcd & 0x0F;
    // Each nibble must be a decimal digit: 0x42 gives 42 and 0x4A gives -1.
    return high > 9 || low > 9 ? -1 : high * 10 + low;
}

quint8 ScoutToBcd(int Value)
{
    // Only the last two decimal digits are kept: 123 gives 0x23.
    return quint8(((Value / 10) % 10) << 4 | (Value % 10));
}

TLactateScoutMeasurement DecodeScoutRecord(const QByteArray &Image, int Offset, double Now, bool *DateValid)
{
    TLactateScoutMeasurement m;
    // Erased flash reads as 0xFF throughout: no record was ever written there.
    bool erased = true;
    for (int i = 0; i < ScoutRecordSize && erased; ++i)
        erased = byteAt(Image, Offset + i) == 0xFF;
    // An erased slot returns a default measurement dated Now, with its date counted as valid.
    if (erased) {
        m.Date = Now;
        if (DateValid)
            *DateValid = true;
        return m;
    }
    m.ID = wordAt(Image, Offset);
    m.steplength = wordAt(Image, Offset + 2);
    // Flag bits: the low four are the status, bits 4-5 the type, bit 6 the start flag and bit 7
    // the end flag.
    const quint8 flags = byteAt(Image, Offset + 4);
    m.Status = flags & 0x0F;
    m.Typ = (flags >> 4) & 0x03;
    m.StartFlag = (flags >> 6) & 1;
    m.EndFlag = (flags >> 7) & 1;
    // The value is stored in tenths, so 123 gives 12.3.
    m.value = wordAt(Image, Offset + 5) / 10.0;
    m.Temperatur = byteAt(Image, Offset + 7);
    bool valid = true;
    // Status 0 skips date decoding and keeps valid true. A bad date is replaced by Now, and
    // DateValid reports it.
    if (m.Status == 0 || !(valid = decodeDate(Image, Offset, m.Date)))
        m.Date = Now;
    if (DateValid)
        *DateValid = valid;
    // A nonzero record with a bad date, a status above 7, a temperature above the limit or an
    // implausible lactate value keeps its fields but gets ScoutInvalidRecord.
    const bool possible = valid && m.Status <= 7 && m.Temperatur <= MaxScoutTemperature &&
                          (!ScoutStatusIsValue(m.Status) || IsPlausible(mgu_Lactate, m.value));
    if (m.Status != 0 && !possible)
        m.Status = ScoutInvalidRecord;
    return m;
}

int DecodeScoutImage(const QByteArray &Image, TLactateScoutTestList &Tests, double Now, QStringList *Log)
{
    int written = 0;
    bool open = false;
    // Stops at ScoutRecordCount or at the last whole record in the image, so a short image decodes
    // what it holds.
    for (int k = 0; k < ScoutRecordCount && (k + 1) * ScoutRecordSize <= Image.size(); ++k) {
        bool dateValid = true;
        const TLactateScoutMeasurement m = DecodeScoutRecord(Image, k * ScoutRecordSize, Now, &dateValid);
        if (!dateValid && Log)
            *Log << QStringLiteral("Record %1 has no valid date, using the current date").arg(k);
        // The first record with a nonzero status opens a new test. Status-0 records outside a test
        // are skipped.
        if (!open && m.Status != 0) {
            Tests.push_back(std::make_unique<TLactateScoutTest>());
            open = true;
            if (Log)
                *Log << QStringLiteral("Adding test");
        }
        if (open) {
            if (m.Status != 0) {
                *Tests.back()->AddMeasurement() = m;
                ++written;
            }
            // An end flag or type 0 closes the test, even on a status-0 record, and the next
            // nonzero record starts a new test.
            if (m.EndFlag == 1 || m.Typ == 0)
                open = false;
        }
    }
    // The count is of stored measurements, not of tests.
    return written;
}

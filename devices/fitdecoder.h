// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The binary FIT protocol of watches and bike computers: a file header (12 bytes, or 14 with
// its own CRC), definition messages that say how the following data messages of a local type
// are laid out, data messages (with a normal header or a compressed timestamp), the CRC of
// the whole file, and further files chained behind it. Developer fields are skipped by their
// declared size. The decoder only walks the bytes; what a message means is the caller's.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// Seconds between 1970-01-01 and the FIT epoch, 1989-12-31 00:00 UTC.
constexpr std::int64_t FitEpochUnixSeconds = 631065600;

struct TFitFieldDef
{
    std::uint8_t Number = 0;
    std::uint8_t Size = 0;
    std::uint8_t BaseType = 0;
    int Offset = 0; // within the message's data
};

// One data message as read: its global number, its time (a timestamp field or a compressed
// timestamp header, else the last time seen) and its fields' bytes.
class TFitMessage
{
public:
    std::uint16_t Global = 0;
    bool HasTime = false;
    std::uint32_t Time = 0; // seconds since the FIT epoch

    // The field's value as an unsigned number; false when the message lacks the field, the
    // field is no 1-, 2- or 4-byte number or holds its type's "invalid" mark.
    bool Unsigned(std::uint8_t Field, std::uint32_t &Value) const;
    // The raw bytes of a field (empty when absent).
    QByteArray Bytes(std::uint8_t Field) const;

    const std::vector<TFitFieldDef> *Fields = nullptr;
    const char *Data = nullptr;
    bool BigEndian = false;

private:
    const TFitFieldDef *find(std::uint8_t Field) const;
};

class TFitDecoder
{
public:
    // True when the bytes begin with a FIT file header.
    static bool Recognise(const QByteArray &Bytes);
    // Walks every file of the chain and calls OnMessage for each data message. False with
    // Error (byte offset and reason) when a header, a message or a CRC is damaged or the bytes
    // end inside a file; the caller must then drop what it collected.
    bool Decode(const QByteArray &Bytes, const std::function<void(const TFitMessage &)> &OnMessage);
    QString Error() const { return FError; }
    int Files() const { return FFiles; }

private:
    QString FError;
    int FFiles = 0;
};

// The CRC-16 the FIT protocol uses over headers and files.
std::uint16_t FitCrc(const char *Data, qsizetype Size, std::uint16_t Crc = 0);

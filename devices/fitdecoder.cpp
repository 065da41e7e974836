// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/fitdecoder.h"

#include "frame/translate.h"

#include <array>

namespace {
// Bit 7 of a record header marks a compressed timestamp header; then bits 5 and 6 are the local
// type and bits 0 to 4 the time offset.
constexpr std::uint8_t CompressedHeader = 0x80;
// In a normal header bit 6 marks a definition message, bit 5 that developer fields follow, and
// bits 0 to 3 are the local type.
constexpr std::uint8_t DefinitionHeader = 0x40;
constexpr std::uint8_t DeveloperFlag = 0x20;
// The field read as a normal data message's own time.
constexpr std::uint8_t TimestampField = 253;

// The layout one definition message gave a local type; Size is the byte count of every following
// data message of that type, including developer fields that no entry in Fields describes.
struct TLocalDefinition
{
    bool Defined = false;
    bool BigEndian = false;
    std::uint16_t Global = 0;
    int Size = 0; // all fields and developer fields
    std::vector<TFitFieldDef> Fields;
};

// The "invalid" mark of a base type (its low five bits) and the number's size; 0 for the
// types that are no single number.
struct TBaseType
{
    int Size;
    std::uint32_t Invalid;
};

// Only the low five bits count, so a type byte of 0x84 is read as 4, uint16. A Size of 0 makes
// Unsigned refuse the field.
TBaseType baseType(std::uint8_t Type)
{
    switch (Type & 0x1F) {
    case 0: // enum
    case 2: // uint8
        return {1, 0xFF};
    case 1: // sint8
        return {1, 0x7F};
    case 10: // uint8z
    case 13: // byte
        return {1, 0x00};
    case 3: // sint16
        return {2, 0x7FFF};
    case 4: // uint16
        return {2, 0xFFFF};
    case 11: // uint16z
        return {2, 0};
    case 5: // sint32
        return {4, 0x7FFFFFFF};
    case 6: // uint32
        return {4, 0xFFFFFFFF};
    case 12: // uint32z
        return {4, 0};
    default:
        return {0, 0};
    }
}

// Builds the value most significant byte first: little-endian bytes 34 12 with Size 2 give 0x1234.
std::uint32_t readNumber(const char *Data, int Size, bool BigEndian)
{
    std::uint32_t value = 0;
    for (int i = 0; i < Size; ++i) {
        const auto byte = static_cast<std::uint8_t>(Data[BigEndian ? i : Size - 1 - i]);
        value = (value << 8) | byte;
    }
    return value;
}

// Prefixes a reason with the byte offset where decoding stopped, through the translated pattern.
QString atByte(qsizetype Offset, const QString &Reason)
{
    return Translate(QStringLiteral("Byte %1: %2"), QStringLiteral("Fit_AtByte")).arg(Offset).arg(Reason);
}
} // namespace

// Each byte is taken as two nibbles, low one first; each step shifts the running CRC four bits
// right and folds in two table entries. Passing an earlier result as Crc continues over more data.
std::uint16_t FitCrc(const char *Data, qsizetype Size, std::uint16_t Crc)
{
    static constexpr std::array<std::uint16_t, 16> Table = {0x0000, 0xCC01, 0xD801, 0x1400, 0xF001, 0x3C00,
                                                            0x2800, 0xE401, 0xA001, 0x6C00, 0x7800, 0xB401,
                                                            0x5000, 0x9C01, 0x8801, 0x4400};
    for (qsizetype i = 0; i < Size; ++i) {
        const auto byte = static_cast<std::uint8_t>(Data[i]);
        std::uint16_t tmp = Table[Crc & 0xF];
        Crc = static_cast<std::uint16_t>(((Crc >> 4) & 0x0FFF) ^ tmp ^ Table[byte & 0xF]);
        tmp = Table[Crc & 0xF];
        Crc = static_cast<std::uint16_t>(((Crc >> 4) & 0x0FFF) ^ tmp ^ Table[(byte >> 4) & 0xF]);
    }
    return Crc;
}

// A linear search; when a field number is defined twice, the first definition wins. A message
// without Fields has no fields.
const TFitFieldDef *TFitMessage::find(std::uint8_t Field) const
{
    if (!Fields)
        return nullptr;
    for (const TFitFieldDef &f : *Fields)
        if (f.Number == Field)
            return &f;
    return nullptr;
}

bool TFitMessage::Unsigned(std::uint8_t Field, std::uint32_t &Value) const
{
    const TFitFieldDef *f = find(Field);
    if (!f)
        return false;
    const TBaseType type = baseType(f->BaseType);
    // A field whose declared size differs from its base type's, such as an array, is not read as
    // one number.
    if (type.Size == 0 || f->Size != type.Size)
        return false;
    const std::uint32_t value = readNumber(Data + f->Offset, f->Size, BigEndian);
    // Signed types are compared by bit pattern as well: a sint16 of 0x7FFF is refused, a negative
    // value comes back as its unsigned bits.
    if (value == type.Invalid)
        return false;
    Value = value;
    return true;
}

QByteArray TFitMessage::Bytes(std::uint8_t Field) const
{
    const TFitFieldDef *f = find(Field);
    // The QByteArray holds a copy, so it outlives the message.
    return f ? QByteArray(Data + f->Offset, f->Size) : QByteArray();
}

bool TFitDecoder::Recognise(const QByteArray &Bytes)
{
    // Checks only the first header's size byte and the four signature bytes at offset 8; CRCs are
    // left to Decode.
    return Bytes.size() >= 12 &&
           (static_cast<std::uint8_t>(Bytes[0]) == 12 || static_cast<std::uint8_t>(Bytes[0]) == 14) &&
           Bytes.mid(8, 4) == QByteArrayLiteral(".FIT");
}

bool TFitDecoder::Decode(const QByteArray &Bytes, const std::function<void(const TFitMessage &)> &OnMessage)
{
    FError.clear();
    FFiles = 0;
    const char *all = Bytes.constData();
    const qsizetype total = Bytes.size();
    qsizetype pos = 0;
    // Stores offset and reason and returns false, so each error path is a single return.
    const auto fail = [this](qsizetype Offset, const QString &Reason) {
        FError = atByte(Offset, Reason);
        return false;
    };
    const QString endsEarly =
        Translate(QStringLiteral("Die Datei endet mitten in einer Nachricht."), QStringLiteral("Fit_EndsEarly"));
    // An empty input gets its own message instead of the one for an early end.
    if (total == 0)
        return fail(0, Translate(QStringLiteral("Die Datei ist leer."), QStringLiteral("Fit_Empty")));

    // Each pass decodes one file of the chain; the next starts right after the previous file's two
    // CRC bytes.
    while (pos < total) {
        // File header.
        const qsizetype start = pos;
        if (total - pos < 12)
            return fail(pos, endsEarly);
        const auto headerSize = static_cast<std::uint8_t>(all[pos]);
        const auto protocol = static_cast<std::uint8_t>(all[pos + 1]);
        if ((headerSize != 12 && headerSize != 14) || QByteArray(all + pos + 8, 4) != QByteArrayLiteral(".FIT"))
            return fail(pos, Translate(QStringLiteral("Der Kopf einer FIT-Datei ist beschädigt."),
                                       QStringLiteral("Fit_BadHeader")));
        // The major version is the high nibble: protocol byte 0x20 passes, 0x30 fails.
        if ((protocol >> 4) > 2)
            return fail(pos + 1, Translate(QStringLiteral("Die FIT-Protokollversion %1.%2 ist unbekannt."),
                                           QStringLiteral("Fit_Protocol"))
                                     .arg(protocol >> 4)
                                     .arg(protocol & 0xF));
        if (total - pos < headerSize)
            return fail(pos, endsEarly);
        // Bytes 4 to 7 give the length of the records alone, little-endian, without header or CRC.
        const std::uint32_t dataSize = readNumber(all + pos + 4, 4, false);
        if (headerSize == 14) {
            const std::uint32_t headerCrc = readNumber(all + pos + 12, 2, false);
            // 0 marks a header whose writer computed no CRC.
            if (headerCrc != 0 && headerCrc != FitCrc(all + pos, 12))
                return fail(pos, Translate(QStringLiteral("Die Prüfsumme des Dateikopfes stimmt nicht."),
                                           QStringLiteral("Fit_HeaderCrc")));
        }
        const qsizetype dataStart = pos + headerSize;
        const qsizetype dataEnd = dataStart + qsizetype(dataSize);
        // The two CRC bytes must follow the records inside the input.
        if (dataEnd + 2 > total)
            return fail(total, endsEarly);
        // The file CRC covers header and records together, from start up to dataEnd.
        if (readNumber(all + dataEnd, 2, false) != FitCrc(all + start, dataEnd - start))
            return fail(dataEnd, Translate(QStringLiteral("Die Prüfsumme der Datei stimmt nicht; sie ist beschädigt."),
                                           QStringLiteral("Fit_FileCrc")));
        ++FFiles;

        // Records. Local message types and the running time belong to one file of the chain.
        std::array<TLocalDefinition, 16> locals;
        bool haveTime = false;
        std::uint32_t lastTime = 0;
        pos = dataStart;
        while (pos < dataEnd) {
            const auto header = static_cast<std::uint8_t>(all[pos]);
            const qsizetype headerAt = pos++;
            if (header & CompressedHeader) {
                const int local = (header >> 5) & 0x3;
                const std::uint32_t offset = header & 0x1F;
                if (!haveTime)
                    return fail(headerAt,
                                Translate(QStringLiteral("Eine verkürzte Zeitangabe steht vor der ersten Zeit."),
                                          QStringLiteral("Fit_CompressedFirst")));
                // The five bits are the low bits of the new time; a smaller value rolled over.
                std::uint32_t time = (lastTime & ~0x1Fu) + offset;
                // With lastTime 1000 (low bits 8) and offset 3, time is 992 + 3 = 995; since 3 < 8
                // the clock rolled over and time becomes 1027. Offset 10 gives 1002.
                if (offset < (lastTime & 0x1Fu))
                    time += 0x20;
                lastTime = time;
                // A compressed header carries only two bits of local type, so only types 0 to 3
                // are reachable here.
                const TLocalDefinition &def = locals[local];
                if (!def.Defined)
                    return fail(headerAt, Translate(QStringLiteral("Datennachricht ohne Definition (Typ %1)."),
                                                    QStringLiteral("Fit_Undefined"))
                                              .arg(local));
                // Size checks compare against dataEnd, not the input's end, so no message can
                // reach into the CRC or the next file.
                if (dataEnd - pos < def.Size)
                    return fail(headerAt, endsEarly);
                TFitMessage message;
                message.Global = def.Global;
                message.HasTime = true;
                message.Time = time;
                // Fields points into this file's definition table, which later definitions
                // overwrite and which ends with the file, so OnMessage must copy what it keeps.
                message.Fields = &def.Fields;
                message.Data = all + pos;
                message.BigEndian = def.BigEndian;
                OnMessage(message);
                pos += def.Size;
                continue;
            }
            const int local = header & 0x0F;
            if (header & DefinitionHeader) {
                // Five bytes follow the header: an unused byte, the architecture, the two-byte
                // global number and the field count.
                if (dataEnd - pos < 5)
                    return fail(headerAt, endsEarly);
                const auto architecture = static_cast<std::uint8_t>(all[pos + 1]);
                if (architecture > 1)
                    return fail(headerAt, Translate(QStringLiteral("Unbekannte Byte-Reihenfolge %1."),
                                                    QStringLiteral("Fit_Architecture"))
                                              .arg(architecture));
                TLocalDefinition def;
                def.Defined = true;
                // Architecture 1 is big-endian and 0 little-endian; the global number and every
                // field of this type are read in that order.
                def.BigEndian = architecture == 1;
                def.Global = static_cast<std::uint16_t>(readNumber(all + pos + 2, 2, def.BigEndian));
                const int fieldCount = static_cast<std::uint8_t>(all[pos + 4]);
                pos += 5;
                if (dataEnd - pos < 3 * fieldCount)
                    return fail(headerAt, endsEarly);
                for (int i = 0; i < fieldCount; ++i, pos += 3) {
                    TFitFieldDef f;
                    f.Number = static_cast<std::uint8_t>(all[pos]);
                    f.Size = static_cast<std::uint8_t>(all[pos + 1]);
                    f.BaseType = static_cast<std::uint8_t>(all[pos + 2]);
                    // Fields lie back to back in definition order: sizes 2, 1 and 4 get offsets 0,
                    // 2 and 3, and Size ends at 7.
                    f.Offset = def.Size;
                    def.Size += f.Size;
                    def.Fields.push_back(f);
                }
                // Developer fields follow the normal ones in the data, so adding only their sizes
                // puts them at the end, where no offset points.
                if (header & DeveloperFlag) {
                    if (dataEnd - pos < 1)
                        return fail(headerAt, endsEarly);
                    const int developerCount = static_cast<std::uint8_t>(all[pos++]);
                    if (dataEnd - pos < 3 * developerCount)
                        return fail(headerAt, endsEarly);
                    // Only their size matters: they are skipped.
                    for (int i = 0; i < developerCount; ++i, pos += 3)
                        def.Size += static_cast<std::uint8_t>(all[pos + 1]);
                }
                // A new definition of a local type replaces the old one for all data messages
                // after it.
                locals[local] = std::move(def);
                continue;
            }
            const TLocalDefinition &def = locals[local];
            if (!def.Defined)
                return fail(headerAt, Translate(QStringLiteral("Datennachricht ohne Definition (Typ %1)."),
                                                QStringLiteral("Fit_Undefined"))
                                          .arg(local));
            if (dataEnd - pos < def.Size)
                return fail(headerAt, endsEarly);
            TFitMessage message;
            message.Global = def.Global;
            message.Fields = &def.Fields;
            message.Data = all + pos;
            message.BigEndian = def.BigEndian;
            std::uint32_t time = 0;
            // A valid timestamp field sets the running time that later compressed headers build
            // on; messages without one inherit the last time, and before any time HasTime stays
            // false.
            if (message.Unsigned(TimestampField, time)) {
                haveTime = true;
                lastTime = time;
            }
            message.HasTime = haveTime;
            message.Time = lastTime;
            OnMessage(message);
            pos += def.Size;
        }
        // Skips the two CRC bytes checked above; when they end the input exactly, the outer loop
        // ends.
        pos = dataEnd + 2;
    }
    // Reached only when every file of the chain decoded to its end.
    return true;
}

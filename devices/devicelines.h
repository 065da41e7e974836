// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lines of a device file, held as one decoded text and where each line starts: a file of
// millions of short lines costs its text and four bytes a line, not a string object each.
// Lines end at CR LF, LF or a lone CR; a final line break does not add an empty line.
#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

class TDeviceLines
{
public:
    TDeviceLines() = default;
    // Decodes as DecodeDeviceText does (byte-order mark, UTF-8, else Latin-1).
    explicit TDeviceLines(const QByteArray &Bytes);

    int size() const { return int(FStarts.size()); }
    bool isEmpty() const { return FStarts.empty(); }
    // Line Index without its line break; valid as long as this object lives unchanged.
    QStringView view(int Index) const;
    QString at(int Index) const { return view(Index).toString(); }
    // Empty outside the lines.
    QString value(int Index) const { return Index >= 0 && Index < size() ? at(Index) : QString(); }

private:
    QString FText;
    std::vector<std::uint32_t> FStarts;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/devicelines.h"

#include "devices/rawimport_text.h"

TDeviceLines::TDeviceLines(const QByteArray &Bytes) : FText(DecodeDeviceText(Bytes))
{
    // Input files are far below 4 G characters: the readers refuse larger ones unread.
    const qsizetype n = FText.size();
    const QChar *text = FText.constData();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'\n' && c != u'\r')
            continue;
        FStarts.push_back(std::uint32_t(start));
        if (c == u'\r' && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        FStarts.push_back(std::uint32_t(start));
}

QStringView TDeviceLines::view(int Index) const
{
    if (Index < 0 || Index >= size())
        return QStringView();
    const qsizetype start = FStarts[size_t(Index)];
    qsizetype end = Index + 1 < size() ? qsizetype(FStarts[size_t(Index) + 1]) : FText.size();
    // A line holds no CR or LF: what ends it is its line break (the last line may have none).
    while (end > start && (FText.at(end - 1) == QLatin1Char('\n') || FText.at(end - 1) == QLatin1Char('\r')))
        --end;
    return QStringView(FText).mid(start, end - start);
}

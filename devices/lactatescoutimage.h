// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The analyser's measurement memory: 250 records of 14 bytes and 4 unused trailing bytes.
#include "devices/lactatescouttest.h"

#include <QByteArray>
#include <QStringList>

constexpr int ScoutImageSize = 3504;
constexpr int ScoutRecordSize = 14;
constexpr int ScoutRecordCount = 250;

// A two-digit BCD byte as its value; -1 when a nibble is not a decimal digit.
int ScoutFromBcd(quint8 Bcd);
quint8 ScoutToBcd(int Value);

// The state a record gets when it holds what no analyser can have measured: no value state
// (1-7), a lactate outside the plausible range, a temperature above MaxScoutTemperature or
// date bytes that are no date. It is shown as invalid and never taken as a measurement.
constexpr quint8 ScoutInvalidRecord = ScoutInvalidRecordState;
constexpr int MaxScoutTemperature = 50;

// Decodes the record at Offset of Image (Offset + 14 <= size). Unused records (Status 0, and
// erased memory, every byte 0xFF) and records whose date bytes are not a valid BCD date and
// time get the date Now; DateValid tells which records had such bad date bytes. A record that
// is used but holds impossible values gets the state ScoutInvalidRecord.
TLactateScoutMeasurement DecodeScoutRecord(const QByteArray &Image, int Offset, double Now, bool *DateValid = nullptr);

// Splits the memory image into tests: a test runs from its first occupied record to the
// record marked as last; every single measurement is a test of its own; unused records are
// skipped. Appends to Tests and returns the number of occupied records. Log (may be null)
// receives "Adding test" per test and a line per record with bad date bytes.
int DecodeScoutImage(const QByteArray &Image, TLactateScoutTestList &Tests, double Now, QStringList *Log = nullptr);

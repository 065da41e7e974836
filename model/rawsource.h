// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the raw values of a test come from, and how a look-up picks them.
#include <cstdint>

// The source of a raw record (TSchwelle::Device; 0 is a step, no raw value). The codes are
// stored in test files.
enum : std::uint8_t { DeviceCpet = 5, DeviceLactateScout = 10, DeviceHeartRateFile = 30 };

// What a raw-value look-up (TTest::FindNearRawValue) selects besides a device code: any record
// that holds the quantity. rv_Gas also selects the CPET records, which share its code.
enum TRawSelector : int { rv_HF = 1, rv_Lactate = 2, rv_Load = 3, rv_Time = 4, rv_Gas = DeviceCpet };

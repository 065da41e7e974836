// SPDX-License-Identifier: GPL-3.0-or-later
// CPET exports are files from other systems: any bytes must be recognised as one cart's export
// or refused, parse without a crash, keep the step table within its 255 steps, and import into
// a test or fail leaving it unchanged (see cpetfuzzcheck.h).
#include "cpetfuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    CheckCpetReader(Data, Size, cf_unknown);
    return 0;
}

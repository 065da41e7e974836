// SPDX-License-Identifier: GPL-3.0-or-later
// COSMED .xlsx workbooks (zip archives) come from another system: any bytes read as one must parse
// without a crash and keep the tables and the import whole (see cpetfuzzcheck.h).
#include "cpetfuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    CheckCpetReader(Data, Size, cf_Cosmed);
    return 0;
}

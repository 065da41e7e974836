// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/schwelle.h"

bool TSchwelle::operator==(const TSchwelle &o) const
{
    // Every field counts, Device and Borg included, and doubles compare exactly, so equal-looking
    // values from different arithmetic can differ.
    return Device == o.Device && Zeit == o.Zeit && Pause == o.Pause && Last == o.Last && HF == o.HF &&
           Lactat == o.Lactat && VCO2 == o.VCO2 && VO2 == o.VO2 && BF == o.BF && VE == o.VE && RER == o.RER &&
           EE == o.EE && O2HR == o.O2HR && EQO2 == o.EQO2 && VTex == o.VTex && Last2 == o.Last2 && PSys == o.PSys &&
           PDia == o.PDia && CHO == o.CHO && FAT == o.FAT && Prot == o.Prot && Borg == o.Borg;
}

void InitSchwelle(TSchwelle &Value)
{
    // Assigning a default record resets each field to its initialiser.
    Value = TSchwelle();
}

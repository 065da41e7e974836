// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/modelcaption.h"
#include "frame/translate.h"

// Each case pairs a German default text with its key for Translate.
QString ModellCaption(TModell Model)
{
    switch (Model) {
    case tm_dickhuthBike:
        return Translate(QStringLiteral("Basislaktat + 1,0 mmol/l"), QStringLiteral("FMain_ThresholdBox_T1"));
    case tm_DickhuthRun:
        return Translate(QStringLiteral("Basislaktat + 1,5 mmol/l"), QStringLiteral("FMain_ThresholdBox_T2"));
    case tm_mader:
        return Translate(QStringLiteral("Fixe 4 mmol/l Schwelle"), QStringLiteral("FMain_ThresholdBox_T3"));
    case tm_user:
        return Translate(QStringLiteral("Benutzerdefiniert"), QStringLiteral("FMain_ThresholdBox_T4"));
    case tm_Crossline:
        return Translate(QStringLiteral("Manuelles Kurvenfitting"), QStringLiteral("FMain_ThresholdBox_T5"));
    }
    // Only a value outside the enumeration gets here, and it gets an empty caption.
    return QString();
}

// The models must be numbered 0 to ModellCount - 1 without gaps, so that entry m of the list is
// the caption of model m.
QStringList ModellCaptions()
{
    QStringList Captions;
    for (int m = 0; m < ModellCount; ++m)
        Captions << ModellCaption(static_cast<TModell>(m));
    return Captions;
}

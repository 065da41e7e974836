// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Section and key names of the test file, shared by its writer and reader. Keys of steps and
// raw values get the index of the record appended ("LoadValue0", "ValueTime12").
#include "model/schwelle.h"
#include "model/testheader.h"
#include <QLatin1String>
#include <cstdint>

namespace TestFileKeys {

inline const QLatin1String General("General");
inline const QLatin1String Header("Header");
inline const QLatin1String MainValues("Main values");
inline const QLatin1String Model("Model");
inline const QLatin1String LoadUnit("Load Unit");
inline const QLatin1String SetValues("SetValues");
inline const QLatin1String RawValues("RawValues");
inline const QLatin1String Count("Count");
inline const QLatin1String Version("4020");

// One value of a step or raw record: a float field or a whole-number field.
struct TRecordKey
{
    QLatin1String Key;
    double TSchwelle::*Float;
    std::int32_t TSchwelle::*Whole;
};

// In the order they are written for each step.
inline const TRecordKey StepKeys[] = {
    {QLatin1String("LoadValue"), &TSchwelle::Last, nullptr},
    {QLatin1String("TimeValue"), &TSchwelle::Zeit, nullptr},
    {QLatin1String("PauseValue"), nullptr, &TSchwelle::Pause},
    {QLatin1String("HRValue"), &TSchwelle::HF, nullptr},
    {QLatin1String("LactateValue"), &TSchwelle::Lactat, nullptr},
    {QLatin1String("BorgValue"), nullptr, &TSchwelle::Borg},
    {QLatin1String("VO2Value"), &TSchwelle::VO2, nullptr},
    {QLatin1String("VCO2Value"), &TSchwelle::VCO2, nullptr},
    {QLatin1String("VEValue"), &TSchwelle::VE, nullptr},
    {QLatin1String("BRValue"), &TSchwelle::BF, nullptr},
    {QLatin1String("RQValue"), &TSchwelle::RER, nullptr},
    {QLatin1String("EEValue"), &TSchwelle::EE, nullptr},
    {QLatin1String("O2HRValue"), &TSchwelle::O2HR, nullptr},
    {QLatin1String("EQO2Value"), &TSchwelle::EQO2, nullptr},
    {QLatin1String("VTEXValue"), &TSchwelle::VTex, nullptr},
    {QLatin1String("Load2Value"), &TSchwelle::Last2, nullptr},
    {QLatin1String("PSysValue"), &TSchwelle::PSys, nullptr},
    {QLatin1String("PDiaValue"), &TSchwelle::PDia, nullptr},
    {QLatin1String("FATValue"), &TSchwelle::FAT, nullptr},
};
inline constexpr int StepTimeKey = 1;

// The device code, then the floats of a raw value, in the order they are written.
inline const QLatin1String RawDeviceKey("ValueDev");
inline const TRecordKey RawKeys[] = {
    {QLatin1String("ValueTime"), &TSchwelle::Zeit, nullptr},   {QLatin1String("ValueLac"), &TSchwelle::Lactat, nullptr},
    {QLatin1String("ValueHF"), &TSchwelle::HF, nullptr},       {QLatin1String("ValueVO2"), &TSchwelle::VO2, nullptr},
    {QLatin1String("ValueVCO2"), &TSchwelle::VCO2, nullptr},   {QLatin1String("ValueRER"), &TSchwelle::RER, nullptr},
    {QLatin1String("ValueBF"), &TSchwelle::BF, nullptr},       {QLatin1String("ValueVE"), &TSchwelle::VE, nullptr},
    {QLatin1String("ValueEE"), &TSchwelle::EE, nullptr},       {QLatin1String("ValueO2HR"), &TSchwelle::O2HR, nullptr},
    {QLatin1String("ValueEQO2"), &TSchwelle::EQO2, nullptr},   {QLatin1String("ValueVTex"), &TSchwelle::VTex, nullptr},
    {QLatin1String("ValueLoad2"), &TSchwelle::Last2, nullptr}, {QLatin1String("ValuePSys"), &TSchwelle::PSys, nullptr},
    {QLatin1String("ValuePDia"), &TSchwelle::PDia, nullptr},   {QLatin1String("ValueFAT"), &TSchwelle::FAT, nullptr},
};
inline constexpr int RawKeyCount = int(sizeof(RawKeys) / sizeof(RawKeys[0]));

// The athlete fields of section Header, in the order written: a text, a number or a flag.
struct THeaderKey
{
    QLatin1String Key;
    QString T_TestHeader::*Text;
    double T_TestHeader::*Number;
    bool T_TestHeader::*Flag;
};
inline const THeaderKey HeaderKeys[] = {
    {QLatin1String("Athlete_Name"), &T_TestHeader::Sportler, nullptr, nullptr},
    {QLatin1String("Street"), &T_TestHeader::Anschrift2, nullptr, nullptr},
    {QLatin1String("ZIPCity"), &T_TestHeader::Anschrift3, nullptr, nullptr},
    {QLatin1String("Tel"), &T_TestHeader::Tel, nullptr, nullptr},
    {QLatin1String("email"), &T_TestHeader::email, nullptr, nullptr},
    {QLatin1String("TestRemarks"), &T_TestHeader::Bemerkung, nullptr, nullptr},
    {QLatin1String("AnamnesisRemarks"), &T_TestHeader::BemAnamnese, nullptr, nullptr},
    {QLatin1String("Testdate"), nullptr, &T_TestHeader::Testdatum, nullptr},
    {QLatin1String("Birthdate"), nullptr, &T_TestHeader::GebDat, nullptr},
    {QLatin1String("Weight"), nullptr, &T_TestHeader::Gewicht, nullptr},
    {QLatin1String("Height"), nullptr, &T_TestHeader::Groesse, nullptr},
    {QLatin1String("Fat"), nullptr, &T_TestHeader::FAT, nullptr},
    {QLatin1String("Male"), nullptr, nullptr, &T_TestHeader::Maennlich},
    {QLatin1String("SportCat"), &T_TestHeader::Sportart, nullptr, nullptr},
    {QLatin1String("TrainStart"), &T_TestHeader::TrainStart, nullptr, nullptr},
    {QLatin1String("Intens"), &T_TestHeader::Intens, nullptr, nullptr},
    {QLatin1String("TrainAnamnesisRem"), &T_TestHeader::BemTrainAnamnese, nullptr, nullptr},
};

// The eight coordinates of the crossing lines in the header.
inline const QLatin1String CrossLineKeys[] = {
    QLatin1String("XINGLinesLow.Start.x"),  QLatin1String("XINGLinesLow.Start.y"),
    QLatin1String("XINGLinesLow.End.x"),    QLatin1String("XINGLinesLow.End.y"),
    QLatin1String("XINGLinesHigh.Start.x"), QLatin1String("XINGLinesHigh.Start.y"),
    QLatin1String("XINGLinesHigh.End.x"),   QLatin1String("XINGLinesHigh.End.y"),
};

// The stored threshold times, in the order written after the steps.
inline const QLatin1String ThresholdTimeKeys[] = {
    QLatin1String("IANSTime"), QLatin1String("IASTime"), QLatin1String("AETime"),
    QLatin1String("ATTime"),   QLatin1String("RCPTime"),
};
// After the threshold times: 1 when the IAS was placed by hand, so that the next evaluation
// keeps it. Files without it read as before (the flag keeps its value); readers that do not
// know it pass over it.
inline const QLatin1String ManualIASKey("ManualIAS");
// After it, only while the IANS is a literature method's answer taken over: that method's name.
// Files without it (older ones, and every IANS of a model or a drag) hold no such method.
inline const QLatin1String IANSMethodKey("IANSMethod");

} // namespace TestFileKeys

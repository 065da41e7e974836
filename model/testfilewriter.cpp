// SPDX-License-Identifier: GPL-3.0-or-later
// The writer of the test file. Sections General to SetValues go through TIniFile; the raw
// values (tens of thousands of keys) are written as text directly, in the same form.
#include "model/testfile.h"

#include "frame/displayformats.h"
#include "frame/inifile.h"
#include "frame/numbers.h"
#include "frame/progress.h"
#include "frame/translate.h"
#include "model/test.h"
#include "model/testfilekeys.h"
#include "model/trainingplan.h"

#include <charconv>
#include <cmath>

namespace {

using namespace TestFileKeys;

// A value that is no number would be written as text no reader converts: the whole file
// would become unreadable for one bad value.
double storable(double Value)
{
    return std::isfinite(Value) ? Value : 0;
}

// Text written straight as UTF-16 LE bytes: the raw values are most of a file, and going
// through QString and an encoder would copy them twice.
class TUtf16Writer
{
public:
    void Reserve(qsizetype Chars)
    {
        if (FBytes.size() < FLength + 2 * Chars)
            FBytes.resize(std::max(2 * FBytes.size(), FLength + 2 * Chars));
    }
    void Ascii(const char *Text, qsizetype Size)
    {
        Reserve(Size);
        char *out = FBytes.data() + FLength;
        for (qsizetype i = 0; i < Size; ++i) {
            *out++ = Text[i];
            *out++ = 0;
        }
        FLength += 2 * Size;
    }
    void Ascii(QLatin1String Text) { Ascii(Text.data(), Text.size()); }
    void Text(QStringView Text)
    {
        Reserve(Text.size());
        char *out = FBytes.data() + FLength;
        for (QChar c : Text) {
            *out++ = char(c.unicode() & 0xFF);
            *out++ = char(c.unicode() >> 8);
        }
        FLength += 2 * Text.size();
    }
    void Integer(long long Value)
    {
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, Value);
        Ascii(buffer, result.ptr - buffer);
    }
    // As WriteFloat writes it; whole numbers, the bulk of raw values, without the detour.
    void Float(double Value)
    {
        Value = storable(Value);
        if (Value == std::trunc(Value) && std::fabs(Value) < 1e15)
            Integer(static_cast<long long>(Value));
        else
            Text(FloatToFileStr(Value));
    }
    QByteArray Take()
    {
        FBytes.resize(FLength);
        return std::move(FBytes);
    }

private:
    QByteArray FBytes;
    qsizetype FLength = 0;
};

void writeHeader(TIniFile &Ini, const TTest &Test)
{
    for (const THeaderKey &key : HeaderKeys) {
        if (key.Text)
            Ini.WriteString(Header, key.Key, Test.Header().*key.Text);
        else if (key.Number)
            Ini.WriteFloat(Header, key.Key, storable(Test.Header().*key.Number));
        else
            Ini.WriteBool(Header, key.Key, Test.Header().*key.Flag);
    }
    const double lines[8] = {Test.CrossLineLow().StartPoint.X,  Test.CrossLineLow().StartPoint.Y,
                             Test.CrossLineLow().EndPoint.X,    Test.CrossLineLow().EndPoint.Y,
                             Test.CrossLineHigh().StartPoint.X, Test.CrossLineHigh().StartPoint.Y,
                             Test.CrossLineHigh().EndPoint.X,   Test.CrossLineHigh().EndPoint.Y};
    for (int i = 0; i < 8; ++i)
        Ini.WriteFloat(Header, CrossLineKeys[i], storable(lines[i]));
}

void writeSteps(TIniFile &Ini, const TTest &Test)
{
    const T_Steps &steps = Test.Steps();
    Ini.WriteInteger(MainValues, Count, steps.Count());
    for (int i = 0; i < steps.Count(); ++i) {
        const TSchwelle &step = *steps.Items(i);
        const QString index = QString::number(i);
        for (const TRecordKey &key : StepKeys) {
            if (key.Float)
                Ini.WriteFloat(MainValues, key.Key + index, storable(step.*key.Float));
            else
                Ini.WriteInteger(MainValues, key.Key + index, step.*key.Whole);
        }
    }
    Ini.WriteInteger(MainValues, QStringLiteral("HBEndIndex"), Test.HBEndIndex());
    Ini.WriteFloat(MainValues, QStringLiteral("RawHBEndTime"), storable(Test.RawDataHBEndTime()));
    const double times[5] = {Test.IANS().Zeit, Test.IAS().Zeit, Test.AE().Zeit, Test.AT().Zeit, Test.RCP().Zeit};
    for (int i = 0; i < 5; ++i)
        Ini.WriteFloat(MainValues, ThresholdTimeKeys[i], storable(times[i]));
    Ini.WriteBool(MainValues, ManualIASKey, Test.Manual_IAS());
    if (!Test.IANSMethod().isEmpty())
        Ini.WriteString(MainValues, IANSMethodKey, Test.IANSMethod());
}

// The [RawValues] section; false when the user cancelled.
bool writeRawValues(TUtf16Writer &Out, const TTest &Test, TProgressSink *Progress, const QString &ProgressText,
                    bool &Cancelled)
{
    const int count = Test.CountRawData();
    Out.Ascii(QLatin1String("[RawValues]\r\nCount="));
    Out.Integer(count);
    Out.Ascii(QLatin1String("\r\n"));
    for (int i = 0; i < count; ++i) {
        if (Progress && i % 10 == 0) {
            Progress->Progress(ProgressText, Cancelled, 1, (i + 1) * 100.0 / count);
            if (Cancelled)
                return false;
        }
        const TSchwelle &value = *Test.RawValue(i);
        Out.Ascii(RawDeviceKey);
        Out.Integer(i);
        Out.Ascii("=", 1);
        Out.Integer(value.Device);
        Out.Ascii("\r\n", 2);
        for (const TRecordKey &key : RawKeys) {
            Out.Ascii(key.Key);
            Out.Integer(i);
            Out.Ascii("=", 1);
            Out.Float(value.*key.Float);
            Out.Ascii("\r\n", 2);
        }
    }
    Out.Ascii("\r\n", 2);
    return true;
}

} // namespace

QByteArray TestFileBytes(const TTest &Test, TProgressSink *Progress, bool &Cancelled)
{
    const QString progressText = Translate(QStringLiteral("Testdaten speichern"), QStringLiteral("FMain_SaveData"));
    TIniFile ini;
    ini.WriteString(General, QStringLiteral("Version"), Version);
    writeHeader(ini, Test);
    writeSteps(ini, Test);
    ini.WriteInteger(Model, QStringLiteral("ModelIndex"), Test.Model());
    ini.WriteInteger(LoadUnit, QStringLiteral("LoadUnitIndex"), Test.LoadUnit());
    for (int i = 0; i < MeasUnitCount; ++i)
        ini.WriteFloat(SetValues, QStringLiteral("Unit") + QString::number(i), storable(Test.SollWerte()[size_t(i)]));

    // The plan's count of zones belongs to section General, its other sections follow the
    // raw values; it is made first so that the raw values go straight into the file's bytes.
    TIniFile plan;
    Test.TrainingPlan().SaveToIni(plan, Progress);
    const QStringList generalKeys = plan.SectionKeys(General);
    for (const QString &key : generalKeys)
        ini.WriteString(General, key, plan.ReadString(General, key, QString()));
    plan.EraseSection(General);

    const QString head = ini.AsText();
    TUtf16Writer file;
    file.Reserve(1 + head.size() + qsizetype(Test.CountRawData()) * RawKeyCount * 24 + 64);
    file.Text(QStringView(u"\uFEFF"));
    file.Text(head);
    if (!writeRawValues(file, Test, Progress, progressText, Cancelled))
        return QByteArray();
    file.Text(plan.AsText());
    return file.Take();
}

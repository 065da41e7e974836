// SPDX-License-Identifier: GPL-3.0-or-later
// The reader of the test file. The small sections are read through TIniFile; the raw
// values, most of a file, by the fast reader of testfileparse.cpp. Everything is read into
// local values first and given to the test only when the whole file could be read.
#include "model/testfile.h"

#include "frame/filemessages.h"
#include "frame/inifile.h"
#include "frame/progress.h"
#include "frame/translate.h"
#include "model/test.h"
#include "model/testfilekeys.h"
#include "model/testfilelayout.h"
#include "model/testfileparse.h"
#include "model/trainingplan.h"

#include <QDir>
#include <array>

namespace {

using namespace TestFileKeys;

// Reads numbers of the small sections. Every number is normalised before it is converted
// (heart rates and crossing lines too: "145.5" is 145.5, not 0). An empty or missing value
// gives the default; the first value that does not convert is remembered as the error.
class TValueReader
{
public:
    // Keeps a reference to Ini, so the TIniFile must outlive this reader; ReadTestFileBytes
    // creates both as locals, the TIniFile first.
    TValueReader(const TIniFile &Ini, const QString &FileName) : FIni(Ini), FFileName(FileName) {}

    // Reads the key as text and converts it with FileTextToFloat. A missing or empty value leaves
    // Default, so "1,5" gives 1.5 and "" gives Default. A text that does not convert is recorded
    // through fail, and callers check Error() before they use the results.
    double Float(const QString &Section, const QString &Key, double Default)
    {
        double value = Default;
        const QString text = FIni.ReadString(Section, Key, QString());
        if (!text.isEmpty() && !FileTextToFloat(text, value))
            fail(Section, Key, text);
        return value;
    }

    // Works like Float but converts with FileTextToInt, so "12" gives 12 while "12.5" and "x"
    // record an error.
    int Whole(const QString &Section, const QString &Key, int Default)
    {
        int value = Default;
        const QString text = FIni.ReadString(Section, Key, QString());
        if (!text.isEmpty() && !FileTextToInt(text, value))
            fail(Section, Key, text);
        return value;
    }

    // Empty while every number read so far converted. Callers check it once after a batch of reads
    // instead of after each read.
    const QString &Error() const { return FError; }

private:
    // Keeps only the first message, so the user is told about the earliest bad value even when
    // later ones fail too.
    void fail(const QString &Section, const QString &Key, const QString &Text)
    {
        if (FError.isEmpty())
            FError = BadNumberMessage(FFileName, Section, Key, Text);
    }

    const TIniFile &FIni;
    QString FFileName;
    QString FError;
};

// Everything readHeader collects, kept apart from the TTest until applyHeader hands it over.
struct THeaderRead
{
    T_TestHeader Header;
    TLine Low;
    TLine High;
    // The integer as stored; it becomes a TMeasUnit only when applied, through StoredLoadUnit on a
    // full load.
    int LoadUnit = 0;
};

// Each HeaderKeys entry sets Text, Number or neither. An entry with neither is taken as a flag,
// and its Flag member pointer is written.
void readHeader(const TIniFile &Ini, TValueReader &Values, THeaderRead &Read)
{
    // Taken once, so the test date and the birth date get the same default when both are missing.
    const double now = NowAsDayNumber();
    for (const THeaderKey &key : HeaderKeys) {
        if (key.Text) {
            // A missing athlete name reads as "no name"; every other missing text reads as empty.
            const QString fallback = key.Key == QLatin1String("Athlete_Name") ? QStringLiteral("no name") : QString();
            Read.Header.*key.Text = Ini.ReadString(Header, key.Key, fallback);
        } else if (key.Number) {
            const bool date = key.Number == &T_TestHeader::Testdatum || key.Number == &T_TestHeader::GebDat;
            Read.Header.*key.Number = Values.Float(Header, key.Key, date ? now : 0);
        } else {
            // A missing flag reads as true.
            Read.Header.*key.Flag = Ini.ReadBool(Header, key.Key, true);
        }
    }
    // The coordinates come in the order low start X and Y, low end X and Y, high start X and Y,
    // high end X and Y. This is the order the writer uses for CrossLineKeys.
    double lines[8];
    for (int i = 0; i < 8; ++i)
        lines[i] = Values.Float(Header, CrossLineKeys[i], 0);
    Read.Low = {{lines[0], lines[1]}, {lines[2], lines[3]}};
    Read.High = {{lines[4], lines[5]}, {lines[6], lines[7]}};
    Read.LoadUnit = Values.Whole(LoadUnit, QStringLiteral("LoadUnitIndex"), 0);
}

// Clears the test before it sets anything, so it must run before the steps, records and raw values
// are added.
void applyHeader(TTest &Test, const THeaderRead &Read, TMeasUnit Unit)
{
    Test.Clear();
    Test.SetHeader(Read.Header);
    Test.SetCrossLineLow(Read.Low);
    Test.SetCrossLineHigh(Read.High);
    // Lines placed by the crossing-lines model are extended, so the two ends differ; lines
    // of a new test (all 0) or stored as placed by hand meet.
    Test.SetCrosslinesSetManually(Read.Low.EndPoint.X != Read.High.StartPoint.X);
    // The caller chooses the unit: a header-only load passes MeasUnitFromInt unmapped, and a full
    // load passes it through StoredLoadUnit.
    Test.SetLoadUnit(Unit);
}

// The main values, model and set values, gathered so that nothing reaches the test before the raw
// values and plan have been read as well.
struct TBodyRead
{
    std::vector<TSchwelle> Steps;
    int HBEndIndex = 0;
    double RawHBEndTime = 0;
    // The order is IANS, IAS, AE, AT, RCP, the same as the records array in ReadTestFileBytes.
    std::array<double, 5> Times{};
    bool ManualIAS = false;
    QString IANSMethod;
    TModell Model = tm_dickhuthBike;
    TValueArray SollWerte{};
};

bool readSteps(const TIniFile &Ini, TValueReader &Values, const QString &FileName, TBodyRead &Read, QString &Error)
{
    // A negative count is read as 0 steps.
    int count = std::max(Values.Whole(MainValues, Count, 0), 0);
    // Every step has at least one key: a larger count means the file was cut.
    const int keys = int(Ini.SectionKeys(MainValues).size());
    // Also stops at the first number error; that error is returned at the end.
    for (int i = 0; i < count && Values.Error().isEmpty(); ++i) {
        // For example, a count of 10 in a section holding 6 keys fails at step 6 before any of its
        // keys is read.
        if (i >= keys) {
            Error = MissingRecordMessage(FileName, MainValues, count, i);
            return false;
        }
        TSchwelle step;
        bool any = false;
        const QString index = QString::number(i);
        for (int k = 0; k < int(std::size(StepKeys)); ++k) {
            const TRecordKey &key = StepKeys[k];
            const QString name = key.Key + index;
            any = any || Ini.ValueExists(MainValues, name);
            // A missing step time defaults to 180 s per step, ending each one: step 0 at 180, step
            // 2 at 540.
            if (key.Float)
                step.*key.Float = Values.Float(MainValues, name, k == StepTimeKey ? 180.0 * i + 180 : 0);
            else
                step.*key.Whole = Values.Whole(MainValues, name, 0);
        }
        // The key count can be large enough while keys for this index are still absent, for
        // instance when the keys belong to other indexes. A step with none of its keys counts as
        // missing.
        if (!any) {
            Error = MissingRecordMessage(FileName, MainValues, count, i);
            return false;
        }
        Read.Steps.push_back(step);
    }
    // A missing HBEndIndex defaults to the number of steps read.
    Read.HBEndIndex = Values.Whole(MainValues, QStringLiteral("HBEndIndex"), int(Read.Steps.size()));
    Read.RawHBEndTime = Values.Float(MainValues, QStringLiteral("RawHBEndTime"), 0);
    Error = Values.Error();
    return Error.isEmpty();
}

} // namespace

bool ReadTestFileBytes(TTest &Test, const QByteArray &Bytes, bool HeaderOnly, const QString &FileName,
                       TProgressSink *Progress, QString *Error)
{
    // Shown while the raw values are read and once more at 100 when the whole file is loaded.
    const QString progressText = Translate(QStringLiteral("Daten laden ..."), QStringLiteral("FMain_Loaddata"));
    const TIniLayout layout(Bytes);
    // A file with none of these three sections is not read as a test at all.
    if (!layout.HasSection(QStringLiteral("general")) && !layout.HasSection(QStringLiteral("header")) &&
        !layout.HasSection(QStringLiteral("main values")))
        return FailWith(Error, NotATestMessage(FileName));
    // Layout section names are compared in lower case, so the key names are lowered to match.
    const QString rawName = QString(RawValues).toLower();
    const QString headerName = QString(Header).toLower();
    const QString unitName = QString(LoadUnit).toLower();
    if (!HeaderOnly) {
        // These checks apply only to a full load. A header-only load gets just the head of a file,
        // which ends wherever the reading stopped.
        if (layout.CutInCharacter() || !layout.EndsWithLineBreak())
            return FailWith(Error, CutLineMessage(FileName));
        if (!layout.HasSection(QString(MainValues).toLower()))
            return FailWith(Error, MissingSectionMessage(FileName, MainValues));
    }

    TIniFile ini;
    // The raw values never go through TIniFile, because ReadRawValues reads them from the layout.
    // A header-only load keeps only the header and load unit sections.
    ini.LoadFromBytes(layout.SectionBytes(
        [&](const QString &Name) { return HeaderOnly ? (Name == headerName || Name == unitName) : Name != rawName; }));
    TValueReader values(ini, FileName);
    THeaderRead header;
    readHeader(ini, values, header);
    if (!values.Error().isEmpty())
        return FailWith(Error, values.Error());
    // The first of the two places the test is changed; the full load changes it only after every
    // section has been read.
    if (HeaderOnly) {
        applyHeader(Test, header, MeasUnitFromInt(header.LoadUnit));
        return true;
    }

    TBodyRead body;
    QString error;
    if (!readSteps(ini, values, FileName, body, error))
        return FailWith(Error, error);
    // The current threshold times become the defaults for missing keys. They are read here, before
    // applyHeader clears the test.
    const TSchwelle *records[5] = {&Test.IANS(), &Test.IAS(), &Test.AE(), &Test.AT(), &Test.RCP()};
    for (int i = 0; i < 5; ++i)
        body.Times[size_t(i)] = values.Float(MainValues, ThresholdTimeKeys[i], records[i]->Zeit);
    body.ManualIAS = values.Whole(MainValues, ManualIASKey, Test.Manual_IAS() ? 1 : 0) != 0;
    body.IANSMethod = ini.ReadString(MainValues, IANSMethodKey, QString()).trimmed();
    body.Model = ModellFromInt(values.Whole(Model, QStringLiteral("ModelIndex"), 0));
    for (int i = 0; i < MeasUnitCount; ++i)
        body.SollWerte[size_t(i)] = values.Float(SetValues, QStringLiteral("Unit") + QString::number(i), 0);
    // One check covers every number read since readSteps, including the model and set values.
    if (!values.Error().isEmpty())
        return FailWith(Error, values.Error());
    const TMeasUnit unit = StoredLoadUnit(MeasUnitFromInt(header.LoadUnit));

    // Every section named like [RawValues] is collected in file order, so a repeated section
    // continues the first.
    std::vector<QStringView> rawBodies;
    for (const TIniSectionSpan &span : layout.Sections())
        if (span.Name == rawName)
            rawBodies.push_back(layout.Body(span));
    TRawValuesRead raw;
    if (!ReadRawValues(rawBodies, FileName, Progress, progressText, raw, error))
        return FailWith(Error, error);

    TTrainingPlan plan;
    plan.SetFilename(FileName);
    // CutAt names the plan part that the file promises but does not hold; it is checked before the
    // plan is loaded.
    if (const QString missing = TTrainingPlan::CutAt(ini); !missing.isEmpty())
        return FailWith(Error, MissingPartMessage(FileName, missing));
    if (!plan.LoadFromIni(ini, &error))
        return FailWith(Error, error);

    // From here on the test is changed. Every failure above has left it as it was.
    applyHeader(Test, header, unit);
    for (const TSchwelle &step : body.Steps)
        Test.Steps().Append(step);
    Test.SetHBEndIndex(body.HBEndIndex);
    Test.SetRawDataHBEndTime(body.RawHBEndTime);
    // The file holds the times of the threshold records; the evaluation takes the rest again.
    Test.SetIANS(WithTime(Test.IANS(), body.Times[0]));
    Test.SetIAS(WithTime(Test.IAS(), body.Times[1]));
    Test.SetAE(WithTime(Test.AE(), body.Times[2]));
    Test.SetAT(WithTime(Test.AT(), body.Times[3]));
    Test.SetRCP(WithTime(Test.RCP(), body.Times[4]));
    Test.SetModel(body.Model);
    Test.SetManual_IAS(body.ManualIAS);
    Test.SetIANSMethod(body.IANSMethod);
    Test.SetSollWerte(body.SollWerte);
    // Each raw value is copied into the new slot that AddRawValue returns.
    for (const TSchwelle &value : raw.Values)
        *Test.AddRawValue() = value;
    Test.TrainingPlan() = plan;
    if (Progress) {
        bool cancelled = false;
        Progress->Progress(progressText, cancelled, 1, 100);
    }
    // A cancel is reported only after the test is filled; the test then holds everything except
    // raw values, since a cancel leaves none.
    if (raw.Cancelled)
        return FailWith(Error,
                        Translate(QStringLiteral("Laden von \"%1\" abgebrochen: die Rohdaten wurden nicht geladen."),
                                  QStringLiteral("TestFile_LoadCancelled"))
                            .arg(QDir::toNativeSeparators(FileName)));
    return true;
}

// An old date-time unit reads as km/h; every other unit is kept as stored.
TMeasUnit StoredLoadUnit(TMeasUnit Stored)
{
    // A number that is no unit was read as none, and so reads as watts too.
    return Stored == mgu_none ? mgu_ActWatt : Stored == mgu_Datetime ? mgu_Actkmh : Stored;
}

QByteArray ReadTestFileHead(QIODevice &Device)
{
    // The returned bytes are meant for ReadTestFileBytes with HeaderOnly, which applies no
    // cut-line check to them.
    return ReadIniUpToSections(Device, {QString(Header).toLower(), QString(LoadUnit).toLower()});
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/lactatescoutstore.h"

#include "frame/folders.h"
#include "frame/inifile.h"
#include "frame/inputfile.h"
#include "frame/numbers.h"
#include "frame/translate.h"
#include "model/testfilelayout.h"

#include <QFileInfo>
#include <cmath>

namespace {
// The section that marks a file as a store; IsScoutStoreHead and both loaders look for it, and it
// holds the number of tests.
const QString MainSection = QStringLiteral("LactatScout");
// Far above what an analyser holds (250 records); a damaged count must not allocate millions.
constexpr int MaxTests = 1000;
// Upper bound for a test's StepCount, for the same reason as MaxTests.
constexpr int MaxSteps = 1000;

// Tests are stored as sections Test0, Test1, … in list order, and the loader reads them back from
// 0 to Tests-1 in that order.
QString testSection(int Index)
{
    return QStringLiteral("Test") + QString::number(Index);
}
// All fields of one measurement are keys in its test's section; measureKey(3, "Lactate") gives
// "Measure3Lactate".
QString measureKey(int Index, const char *Field)
{
    return QStringLiteral("Measure") + QString::number(Index) + QLatin1String(Field);
}

// Reads numbers strictly: a missing or empty value is the default, anything else must convert.
class TStoreReader
{
public:
    TStoreReader(const TIniFile &Ini, const QString &Name) : FFileName(Name), FIni(Ini) {}

    QString Text(const QString &Section, const QString &Key) const { return FIni.ReadString(Section, Key, QString()); }

    // Value is set to 0 before anything else, so a missing or blank key reads as 0 and still
    // succeeds. The range is inclusive on both ends: with Min 0 and Max 15, the text "16" fails.
    // On failure, Error holds the message, and callers chain calls with && so the first bad key
    // ends the load.
    bool Integer(const QString &Section, const QString &Key, int Min, int Max, int &Value)
    {
        const QString text = Text(Section, Key).trimmed();
        Value = 0;
        if (text.isEmpty())
            return true;
        if (!TryStrToInt(text, Value))
            return Fail(Section, Key, text,
                        Translate(QStringLiteral("keine ganze Zahl"), QStringLiteral("LactateScout_Err_NoInteger")));
        if (Value < Min || Value > Max)
            return Fail(Section, Key, text,
                        Translate(QStringLiteral("nicht zwischen %1 und %2"), QStringLiteral("LactateScout_Err_Range"))
                            .arg(Min)
                            .arg(Max));
        return true;
    }

    // The text goes through NormalizeDecimal before conversion. NaN and infinities are refused
    // with the same message as text that is no number.
    bool Number(const QString &Section, const QString &Key, double &Value)
    {
        const QString text = Text(Section, Key).trimmed();
        Value = 0;
        if (text.isEmpty())
            return true;
        if (!TryStrToFloat(NormalizeDecimal(text), Value) || !std::isfinite(Value))
            return Fail(Section, Key, text,
                        Translate(QStringLiteral("keine Zahl"), QStringLiteral("LactateScout_Err_NoNumber")));
        return true;
    }

    // The store writes every test's section with its count and every measurement whole, the
    // temperature last: without that key the file ended before the section did.
    bool Whole(const QString &Section, const QString &LastKey)
    {
        if (FIni.ValueExists(Section, LastKey))
            return true;
        // Error is set here directly rather than through Fail, because a missing key has no value
        // text to quote.
        Error = Translate(QStringLiteral("%1 ist unvollständig: [%2] %3 fehlt. Es wurde kein Test geladen."),
                          QStringLiteral("LactateScout_Err_StoreCut"))
                    .arg(FFileName, Section, LastKey);
        return false;
    }

    // The message of the failing check; LoadScoutStore hands it to its caller unchanged.
    QString Error;

private:
    // Builds the message from the name, section, key and quoted text, for example "[Test0]
    // Measure2State = "x"", followed by the reason.
    bool Fail(const QString &Section, const QString &Key, const QString &Text, const QString &Why)
    {
        Error = Translate(QStringLiteral("%1: [%2] %3 = \"%4\" ist %5."), QStringLiteral("LactateScout_Err_StoreValue"))
                    .arg(FFileName, Section, Key, Text, Why);
        return false;
    }

    QString FFileName;
    // Held by reference, so a reader must not outlive the TIniFile it was built from.
    const TIniFile &FIni;
};

// Reads the keys in the order SaveScoutStore writes them and stops at the first bad one. Date and
// value go straight into m; the integers pass through locals whose ranges match the field widths,
// so the casts below cannot truncate. State allows up to 15, which admits ScoutInvalidRecordState.
// StartFlag is neither written nor read, so it always loads as 0.
bool readMeasurement(TStoreReader &Reader, const QString &Section, int j, TLactateScoutMeasurement &m)
{
    int id, steplength, state, type, last, temperature;
    if (!Reader.Integer(Section, measureKey(j, "ID"), 0, 0xFFFF, id) ||
        !Reader.Number(Section, measureKey(j, "Date"), m.Date) ||
        !Reader.Integer(Section, measureKey(j, "Steplength"), 0, 0xFFFF, steplength) ||
        !Reader.Integer(Section, measureKey(j, "State"), 0, 15, state) ||
        !Reader.Integer(Section, measureKey(j, "StepType"), 0, 3, type) ||
        !Reader.Integer(Section, measureKey(j, "LastStep"), 0, 1, last) ||
        !Reader.Number(Section, measureKey(j, "Lactate"), m.value) ||
        !Reader.Integer(Section, measureKey(j, "Temperature"), 0, 0xFFFF, temperature))
        return false;
    m.ID = quint16(id);
    m.steplength = quint16(steplength);
    m.Status = quint8(state);
    m.Typ = quint8(type);
    m.EndFlag = quint8(last);
    m.Temperatur = quint16(temperature);
    return true;
}
} // namespace

// The whole file is built in memory and written once by UpdateFile. Within each measurement,
// Temperature is the last key written, and the loader's completeness check depends on that order.
// The test's Date key is its first measurement's date; the loader does not read it.
bool SaveScoutStore(const QString &FileName, const TLactateScoutTestList &Tests, QString *Error)
{
    TIniFile ini;
    ini.SetFileName(FileName);
    ini.WriteInteger(MainSection, QStringLiteral("Tests"), int(Tests.size()));
    for (size_t i = 0; i < Tests.size(); ++i) {
        const TLactateScoutTest &test = *Tests[i];
        const QString section = testSection(int(i));
        ini.WriteString(section, QStringLiteral("Title"), test.Title());
        ini.WriteDateTime(section, QStringLiteral("Date"), test.DateTime());
        ini.WriteInteger(section, QStringLiteral("StepCount"), test.CountMeasurements());
        for (int j = 0; j < test.CountMeasurements(); ++j) {
            const TLactateScoutMeasurement &m = *test.Measurement(j);
            ini.WriteInteger(section, measureKey(j, "ID"), m.ID);
            ini.WriteDateTime(section, measureKey(j, "Date"), m.Date);
            ini.WriteInteger(section, measureKey(j, "Steplength"), m.steplength);
            ini.WriteInteger(section, measureKey(j, "State"), m.Status);
            ini.WriteInteger(section, measureKey(j, "StepType"), m.Typ);
            ini.WriteInteger(section, measureKey(j, "LastStep"), m.EndFlag);
            ini.WriteNumber(section, measureKey(j, "Lactate"), m.value, 2, 6, 2);
            ini.WriteInteger(section, measureKey(j, "Temperature"), m.Temperatur);
        }
    }
    return ini.UpdateFile(Error);
}

// Parses only the bytes it is given, so a head cut before the main section reads as no store.
bool IsScoutStoreHead(const QByteArray &Head)
{
    TIniFile ini;
    ini.LoadFromBytes(Head);
    return ini.SectionExists(MainSection);
}

bool LoadScoutStore(const QString &FileName, TLactateScoutTestList &Tests, QString *Error)
{
    QByteArray bytes;
    QString refused;
    // Files larger than MaxScoutStoreSize are refused before being read, and the refusal text
    // becomes Error.
    if (!ReadInputFile(FileName, bytes, &refused, MaxScoutStoreSize)) {
        if (Error)
            *Error = refused;
        return false;
    }
    TIniFile ini;
    ini.LoadFromBytes(bytes);
    // The store is written whole, every line ended: one ending inside a line was cut off. A
    // file that is no store at all is said to be none.
    const TIniLayout layout(bytes);
    // The cut-line check runs only when the Tests key exists. A file that is no store at all
    // reaches the second loader, which reports the missing key instead.
    if (ini.ValueExists(MainSection, QStringLiteral("Tests")) &&
        (layout.CutInCharacter() || !layout.EndsWithLineBreak())) {
        if (Error)
            *Error = Translate(QStringLiteral("%1 ist unvollständig: die Datei endet mitten in einer Zeile. Es wurde "
                                              "kein Test geladen."),
                               QStringLiteral("LactateScout_Err_StoreCutLine"))
                         .arg(FileName);
        return false;
    }
    return LoadScoutStore(ini, FileName, Tests, Error);
}

// Tests are collected in loaded and appended to Tests only after every check has passed, so a
// failed load leaves Tests as it was.
bool LoadScoutStore(const TIniFile &Ini, const QString &Name, TLactateScoutTestList &Tests, QString *Error)
{
    TStoreReader reader(Ini, Name);
    TLactateScoutTestList loaded;
    // Every store names its number of tests, also when it is 0; a file without it is no store
    // (an empty file, another program's file) and must not read as "0 tests".
    if (!Ini.ValueExists(MainSection, QStringLiteral("Tests"))) {
        if (Error)
            *Error = Translate(QStringLiteral("%1 ist keine Lactate-Scout-Testdatei: der Eintrag [%2] Tests fehlt."),
                               QStringLiteral("LactateScout_Err_NoStore"))
                         .arg(Name, MainSection);
        return false;
    }
    int count = 0;
    // A Tests key that is present but blank reads as 0 tests. A count above MaxTests fails before
    // any section is read.
    bool ok = reader.Integer(MainSection, QStringLiteral("Tests"), 0, MaxTests, count);
    for (int i = 0; ok && i < count; ++i) {
        const QString section = testSection(i);
        auto test = std::make_unique<TLactateScoutTest>();
        // The title is read without any check; a missing title reads as empty.
        test->SetTitle(reader.Text(section, QStringLiteral("Title")));
        int steps = 0;
        // The completeness check looks for the last measurement's Temperature key: with steps 3
        // that is Measure2Temperature. With 0 steps it checks the StepCount key itself, so a
        // section missing StepCount fails here instead of loading as an empty test.
        ok = reader.Integer(section, QStringLiteral("StepCount"), 0, MaxSteps, steps) &&
             reader.Whole(section, steps > 0 ? measureKey(steps - 1, "Temperature") : QStringLiteral("StepCount"));
        for (int j = 0; ok && j < steps; ++j)
            ok = readMeasurement(reader, section, j, *test->AddMeasurement());
        // A test is pushed even when its reading failed; the whole loaded list is discarded below
        // in that case.
        loaded.push_back(std::move(test));
    }
    if (!ok) {
        if (Error)
            *Error = reader.Error;
        return false;
    }
    for (auto &test : loaded)
        Tests.push_back(std::move(test));
    return true;
}

// Tries n = 1, 2, … in turn: if LactatScout1.tst and LactatScout2.tst exist, it returns the name
// with 3.
QString NextScoutStoreName()
{
    for (int n = 1;; ++n) {
        const QString name =
            ProgramFolder() + QStringLiteral("LactatScout") + QString::number(n) + QStringLiteral(".tst");
        if (!QFileInfo::exists(name))
            return name;
    }
}

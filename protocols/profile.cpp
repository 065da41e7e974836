// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/profile.h"

#include "frame/filemessages.h"
#include "frame/folders.h"
#include "frame/inifile.h"
#include "frame/safewrite.h"
#include "frame/translate.h"
#include "model/testfileparse.h"
#include "protocols/profilename.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {

// Section and key names of the ".pro" file. ProfileBytes writes the same names ReadProfileBytes
// reads, so both must change together.
const QString SProfile = QStringLiteral("Profile");
const QString SSteps = QStringLiteral("Steps");
const QString SRecovery = QStringLiteral("RecoverySteps");
const QString SRest = QStringLiteral("Rest");
const QString KCount = QStringLiteral("Count");

// Reads the numbers of a profile file; the first one that does not convert or lies outside
// its range is remembered as the error, and every later read is skipped.
class TProfileReader
{
public:
    // Holds a reference to Ini, so the reader must not outlive that TIniFile.
    TProfileReader(const TIniFile &Ini, const QString &FileName) : FIni(Ini), FFileName(FileName) {}

    // A missing or empty key, or any key read after the first error, gives Default without a new
    // error. An out-of-range value is still returned, but ReadProfileBytes discards everything
    // once Error is set, so it never reaches a profile.
    int Whole(const QString &Section, const QString &Key, int Default, int Min, int Max)
    {
        const QString text = FIni.ReadString(Section, Key, QString());
        int value = Default;
        if (!FError.isEmpty() || text.isEmpty())
            return value;
        if (!FileTextToInt(text, value))
            FError = BadNumberMessage(FFileName, Section, Key, text);
        else if (value < Min || value > Max)
            FError = outOfRange(Section, Key, text);
        return value;
    }

    // Works like Whole with a default of 0 and a fixed range of -1e6 to 1e6. NaN or infinity
    // counts as no number.
    double Float(const QString &Section, const QString &Key)
    {
        const QString text = FIni.ReadString(Section, Key, QString());
        double value = 0;
        if (!FError.isEmpty() || text.isEmpty())
            return value;
        if (!FileTextToFloat(text, value) || !std::isfinite(value))
            FError = BadNumberMessage(FFileName, Section, Key, text);
        else if (std::fabs(value) > 1e6)
            FError = outOfRange(Section, Key, text);
        return value;
    }

    // Read as an integer: 0 is false and any other number true. There is no range check.
    bool Flag(const QString &Section, const QString &Key, bool Default)
    {
        const QString text = FIni.ReadString(Section, Key, QString());
        int value = Default ? 1 : 0;
        if (FError.isEmpty() && !text.isEmpty() && !FileTextToInt(text, value))
            FError = BadNumberMessage(FFileName, Section, Key, text);
        return value != 0;
    }

    // Keeps the first message, so a later failure never replaces an earlier one.
    void Fail(const QString &Message)
    {
        if (FError.isEmpty())
            FError = Message;
    }
    // Gives outside code the same range message, for checks the reader cannot make itself, such as
    // the load unit.
    QString OutOfRange(const QString &Section, const QString &Key, const QString &Text) const
    {
        return outOfRange(Section, Key, Text);
    }
    const QString &Error() const { return FError; }

private:
    QString outOfRange(const QString &Section, const QString &Key, const QString &Text) const
    {
        // The shown value is cut to 80 characters, so a long damaged value cannot bloat the
        // message.
        return Translate(QStringLiteral("Die Datei \"%1\" ist beschädigt: [%2] %3=\"%4\" liegt außerhalb des "
                                        "erlaubten Bereichs."),
                         QStringLiteral("Profile_OutOfRange"))
            .arg(ShownPath(FFileName), Section, Key, Text.left(80));
    }

    const TIniFile &FIni;
    QString FFileName;
    // Empty as long as every read so far succeeded.
    QString FError;
};

} // namespace

// Function-local static, built on the first call and shared afterwards.
const std::vector<TMeasUnit> &ProfileLoadUnits()
{
    static const std::vector<TMeasUnit> units = {mgu_ActWatt, mgu_kpm_min, mgu_Actkmh, mgu_ms, mgu_mph, mgu_Neigung};
    return units;
}

void TProfile::Assign(const TProfile &Source)
{
    *this = Source;
}

// Compares every one of the eight fields, the name included. Doubles are compared exactly.
bool TProfile::operator==(const TProfile &o) const
{
    return FLoadUnit == o.FLoadUnit && FName == o.FName && FIncrement == o.FIncrement && FStepCount == o.FStepCount &&
           FStartLoad == o.FStartLoad && FSteplength == o.FSteplength && FRecoverySteps_Sec == o.FRecoverySteps_Sec &&
           FReststep == o.FReststep;
}

// An explicit Filename is returned as given, without the name check.
QString TProfile::FilePath(const QString &Filename) const
{
    if (!Filename.isEmpty())
        return Filename;
    if (!ProfileNameError(FName).isEmpty())
        return QString();
    return ProfilesFolder() + FName;
}

bool TProfile::Load(const QString &Filename, QString *Error)
{
    const QString path = FilePath(Filename);
    if (path.isEmpty())
        return FailWith(Error, ProfileNameError(FName));
    QFile file(path);
    if (!file.exists())
        return FailWith(Error, Translate(QStringLiteral("Die Datei \"%1\" wurde nicht gefunden."),
                                         QStringLiteral("TestFile_NotFound"))
                                   .arg(ShownPath(path)));
    if (!file.open(QIODevice::ReadOnly))
        return FailWith(Error, Translate(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2"),
                                         QStringLiteral("TestFile_CannotRead"))
                                   .arg(ShownPath(path), file.errorString()));
    // A profile is a few hundred bytes; anything far larger is no profile.
    const QByteArray bytes = file.read(1024 * 1024 + 1);
    // Reading one byte beyond the limit separates a file of exactly 1 MiB, which passes, from a
    // larger one, without reading the rest.
    if (bytes.size() > 1024 * 1024)
        return FailWith(Error, Translate(QStringLiteral("Die Datei \"%1\" ist kein Belastungsprotokoll."),
                                         QStringLiteral("Profile_NotAProfile"))
                                   .arg(ShownPath(path)));
    // ReadProfileBytes keeps the current name and leaves *this unchanged when it fails.
    return ReadProfileBytes(*this, bytes, path, Error);
}

bool TProfile::Save(const QString &Filename, QString *Error) const
{
    const QString path = FilePath(Filename);
    if (path.isEmpty())
        return FailWith(Error, ProfileNameError(FName));
    // The name check comes first, so an invalid name writes nothing.
    return SafeWriteFile(path, ProfileBytes(*this), Error);
}

QByteArray ProfileBytes(const TProfile &Profile)
{
    TIniFile ini;
    ini.WriteInteger(SProfile, QStringLiteral("LoadUnit"), int(Profile.LoadUnit()));
    ini.WriteInteger(SSteps, KCount, Profile.StepCount());
    ini.WriteFloat(SSteps, QStringLiteral("Startload"), Profile.StartLoad());
    ini.WriteFloat(SSteps, QStringLiteral("Increment"), Profile.Increment());
    ini.WriteInteger(SSteps, QStringLiteral("Duration"), Profile.Steplength());
    ini.WriteInteger(SRecovery, KCount, Profile.CountRecoverySteps());
    // Keys Time0 to Time(n-1), matching the loop in ReadProfileBytes, with Count written before
    // them.
    for (int i = 0; i < Profile.CountRecoverySteps(); ++i)
        ini.WriteInteger(SRecovery, QStringLiteral("Time") + QString::number(i),
                         Profile.RecoverySteps_Sec()[size_t(i)]);
    ini.WriteBool(SRest, QStringLiteral("Reststep"), Profile.Reststep());
    return ini.ToBytes();
}

// Parses into a fresh TProfile and copies it over Profile only when no error was recorded; this is
// how a failed read leaves Profile unchanged.
bool ReadProfileBytes(TProfile &Profile, const QByteArray &Bytes, const QString &FileName, QString *Error)
{
    TIniFile ini;
    ini.LoadFromBytes(Bytes);
    TProfileReader read(ini, FileName);
    // Every other key has a default, so only a file with neither section is taken as foreign.
    if (!ini.SectionExists(SProfile) && !ini.SectionExists(SSteps))
        return FailWith(Error, Translate(QStringLiteral("Die Datei \"%1\" ist kein Belastungsprotokoll."),
                                         QStringLiteral("Profile_NotAProfile"))
                                   .arg(ShownPath(FileName)));

    TProfile result;
    // A missing LoadUnit key reads as 0 and so becomes watts.
    const int stored = read.Whole(SProfile, QStringLiteral("LoadUnit"), 0, 0, 255);
    // Old files stored 0 for watts and 1 for km/h.
    const TMeasUnit unit = stored == 0 ? mgu_ActWatt : stored == 1 ? mgu_Actkmh : MeasUnitFromInt(stored);
    const auto &units = ProfileLoadUnits();
    // Skipped when reading the number already failed, so the parse error is the one reported.
    if (read.Error().isEmpty() && std::find(units.begin(), units.end(), unit) == units.end())
        read.Fail(read.OutOfRange(SProfile, QStringLiteral("LoadUnit"), QString::number(stored)));
    result.SetLoadUnit(unit);
    result.SetStepCount(read.Whole(SSteps, KCount, 0, 0, MaxProfileSteps));
    result.SetStartLoad(read.Float(SSteps, QStringLiteral("Startload")));
    result.SetIncrement(read.Float(SSteps, QStringLiteral("Increment")));
    result.SetSteplength(read.Whole(SSteps, QStringLiteral("Duration"), 0, 0, MaxProfileSeconds));
    // Up to MaxRecoverySteps times are read, and a missing TimeN key gives 0 seconds.
    const int recovery = read.Whole(SRecovery, KCount, 0, 0, MaxRecoverySteps);
    std::vector<int> times;
    // The loop ends at the first error, so entries after a bad one are not read.
    for (int i = 0; i < recovery && read.Error().isEmpty(); ++i)
        times.push_back(read.Whole(SRecovery, QStringLiteral("Time") + QString::number(i), 0, 0, MaxProfileSeconds));
    result.SetRecoverySteps_Sec(times);
    // A file without this key gets a rest step.
    result.SetReststep(read.Flag(SRest, QStringLiteral("Reststep"), true));
    if (!read.Error().isEmpty())
        return FailWith(Error, read.Error());
    // The name is not stored in the file. It is carried over from Profile so that Assign keeps it.
    result.SetName(Profile.Name());
    Profile.Assign(result);
    return true;
}

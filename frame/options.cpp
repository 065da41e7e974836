// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/options.h"

#include "frame/folders.h"
#include "frame/inifile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include <algorithm>

namespace {
// Section names in the file; the customer fields have their own section.
const QString General = QStringLiteral("General");
const QString Options = QStringLiteral("Options");
const QString Customer = QStringLiteral("Customer");

// A unit from the file is taken only when it is one of the choices of that field (any
// quantity when no choices are given); anything else gives the default.
TMeasUnit readAllowedUnit(const TIniFile &Ini, const QString &Key, TMeasUnit Default,
                          std::initializer_list<TMeasUnit> Allowed = {})
{
    // MeasUnitFromInt decides what a stored number means; mgu_none, or a unit outside Allowed,
    // gives the default, so a weight entry naming mgu_cm loads as mgu_kg.
    const int stored = Ini.ReadInteger(Options, Key, Default);
    const TMeasUnit unit = MeasUnitFromInt(stored);
    if (unit == mgu_none)
        return Default;
    if (Allowed.size() == 0)
        return unit;
    for (TMeasUnit allowed : Allowed)
        if (unit == allowed)
            return unit;
    return Default;
}

QString withSeparator(const QString &Folder)
{
    // Either slash counts as a trailing separator; otherwise "/" is added.
    if (Folder.endsWith(QLatin1Char('/')) || Folder.endsWith(QLatin1Char('\\')))
        return Folder;
    return Folder + QLatin1Char('/');
}
} // namespace

QString TOptions::FileName()
{
    return ProgramFolder() + QStringLiteral("Setup.ini");
}

QString TOptions::ReportFolderOrDefault() const
{
    // A blank or whitespace-only entry gives the default; any other entry is used untrimmed.
    return ReportFolder.trimmed().isEmpty() ? ProgramFolder() + QStringLiteral("PDF/") : withSeparator(ReportFolder);
}

void TOptions::Load(const QString &File)
{
    // Load only reads; what it corrects, such as the clamped values, reaches the file only with a
    // later Save.
    const TIniFile ini(File);
    LogoPath = ini.ReadString(General, QStringLiteral("LogoPath"), QString());
    Databasepath = ini.ReadString(Options, QStringLiteral("Databasepath"), DataFolder());
    LastTrainPlan = ini.ReadString(Options, QStringLiteral("LastTrainingplan"), QString());
    ReportFolder = ini.ReadString(Options, QStringLiteral("ReportFolder"), QString());
    Assess3D = ini.ReadBool(Options, QStringLiteral("Assess3D"), true);
    UseFileDialogForLoad = ini.ReadBool(Options, QStringLiteral("UseFileDialog"), false);
    WeightUnit = readAllowedUnit(ini, QStringLiteral("WeightUnit"), mgu_kg, {mgu_kg, mgu_lb});
    HeightUnit = readAllowedUnit(ini, QStringLiteral("HeightUnit"), mgu_cm, {mgu_cm, mgu_inch, mgu_feet});
    ImportPerfUnit = readAllowedUnit(ini, QStringLiteral("ImportPerfUnit"), mgu_ActWatt);
    ImportSpeedUnit = readAllowedUnit(ini, QStringLiteral("ImportSpeedUnit"), mgu_Actkmh);
    // Clamped to 1…600 seconds, so 0 loads as 1 and 900 as 600; RoundTBHRValue below is at least
    // 1.
    ImportHRMeanTime = std::clamp(ini.ReadInteger(Options, QStringLiteral("ImportHRMeanTime"), 30), 1, 600);
    ImportHRMeanAll = ini.ReadBool(Options, QStringLiteral("ImportHRMeanAll"), false);
    RoundTBHRValue = std::max(1, ini.ReadInteger(Options, QStringLiteral("TBHRRoundValue"), 1));
    // A negative or absurd precision would give no interval or one over the whole test.
    LactateErrorAbs = std::clamp(ini.ReadFloat(Options, QStringLiteral("LactateErrorAbs"), 0.1), 0.0, 2.0);
    // For example, 80 loads as 50 and -1 as 0.
    LactateErrorPercent = std::clamp(ini.ReadFloat(Options, QStringLiteral("LactateErrorPercent"), 3), 0.0, 50.0);
    Institut = ini.ReadString(Customer, QStringLiteral("Institute"), QString());
    Abteilung = ini.ReadString(Customer, QStringLiteral("Department"), QString());
    Strasse = ini.ReadString(Customer, QStringLiteral("Street"), QString());
    PLZOrt = ini.ReadString(Customer, QStringLiteral("ZIPCity"), QString());
    FonFax = ini.ReadString(Customer, QStringLiteral("PhoneFax"), QString());

    // An empty entry would otherwise name the root folder.
    if (Databasepath.isEmpty())
        Databasepath = DataFolder();
    // The trailing separator is added before the folder test, which also fails for a path naming a
    // file; only the data folder is created, so a stored path that is missing is replaced, not
    // made.
    Databasepath = withSeparator(Databasepath);
    if (!QFileInfo(Databasepath).isDir()) {
        Databasepath = DataFolder();
        // mkpath also creates missing parent folders; its result is not checked, so Load still
        // never fails.
        QDir().mkpath(Databasepath);
    }
}

bool TOptions::Save(const QString &File, QString *Error) const
{
    {
        // The options are written and committed first; the customer section follows in a second
        // TIniFile, opened after the inner block has ended the first, and is not written when the
        // first update fails.
        TIniFile ini(File);
        ini.WriteString(General, QStringLiteral("Version"), QStringLiteral("4020"));
        ini.WriteString(General, QStringLiteral("LogoPath"), LogoPath);
        ini.WriteString(Options, QStringLiteral("Databasepath"), Databasepath);
        ini.WriteString(Options, QStringLiteral("LastTrainingplan"), LastTrainPlan);
        ini.WriteString(Options, QStringLiteral("ReportFolder"), ReportFolder);
        ini.WriteBool(Options, QStringLiteral("Assess3D"), Assess3D);
        ini.WriteInteger(Options, QStringLiteral("WeightUnit"), WeightUnit);
        ini.WriteInteger(Options, QStringLiteral("HeightUnit"), HeightUnit);
        ini.WriteInteger(Options, QStringLiteral("ImportPerfUnit"), ImportPerfUnit);
        ini.WriteInteger(Options, QStringLiteral("ImportSpeedUnit"), ImportSpeedUnit);
        // The same limits as Load, so the file holds values that load back unchanged.
        ini.WriteInteger(Options, QStringLiteral("ImportHRMeanTime"), std::clamp(ImportHRMeanTime, 1, 600));
        ini.WriteBool(Options, QStringLiteral("ImportHRMeanAll"), ImportHRMeanAll);
        ini.WriteBool(Options, QStringLiteral("UseFileDialog"), UseFileDialogForLoad);
        ini.WriteInteger(Options, QStringLiteral("TBHRRoundValue"), std::max(1, RoundTBHRValue));
        if (!ini.UpdateFile(Error))
            return false;
    }
    TIniFile ini(File);
    ini.WriteString(Customer, QStringLiteral("Institute"), Institut);
    ini.WriteString(Customer, QStringLiteral("Department"), Abteilung);
    ini.WriteString(Customer, QStringLiteral("Street"), Strasse);
    ini.WriteString(Customer, QStringLiteral("ZIPCity"), PLZOrt);
    ini.WriteString(Customer, QStringLiteral("PhoneFax"), FonFax);
    return ini.UpdateFile(Error);
}

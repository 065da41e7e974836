// SPDX-License-Identifier: GPL-3.0-or-later
// Components.ini: the diagram component settings survive a restart, a missing file gives the
// defaults, and restoring a check box does not run its click action.
#include "testhome.h"

#include "charts/chartview.h"
#include "frame/compsettings.h"
#include "frame/inifile.h"
#include "frame/ui/scripteddialogs.h"
#include "mainwindow/diagram_cpet.h"
#include "mainwindow/diagrams.h"
#include "mainwindow/fmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QtTest>

// Each test gets a fresh temporary home and scripted dialogs from init, and starts without
// Components.ini.
class TestCompSettings : public QObject
{
    Q_OBJECT

    std::unique_ptr<TTestHome> home;
    std::unique_ptr<TScriptedDialogs> dialogs;

    std::unique_ptr<TFMain> start()
    {
        auto window = std::make_unique<TFMain>();
        window->show(); // FormShow reads Components.ini
        return window;
    }
    // Parses and re-renders the file through TIniFile, so the checks match the same text whatever
    // line ends it uses. A missing file gives an empty string.
    QString fileText() const
    {
        QFile file(CompSettingsFileName());
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        TIniFile ini;
        ini.LoadFromBytes(file.readAll());
        return ini.AsText();
    }

private slots:
    void init()
    {
        home = std::make_unique<TTestHome>();
        dialogs = std::make_unique<TScriptedDialogs>();
        // Without the file, the first window start reads defaults.
        QFile::remove(CompSettingsFileName());
    }
    void cleanup()
    {
        // The dialogs go before the home they were created in.
        dialogs.reset();
        home.reset();
    }

    void recordReadsAndWritesTheNineKeys()
    {
        TIniFile ini;
        // An empty ini yields the defaults field for field.
        TCompSettings defaults = ReadCompSettings(ini);
        QCOMPARE(defaults, TCompSettings());
        QCOMPARE(defaults.Spiroleft, mgu_VCO2);
        QCOMPARE(defaults.SlopeControlRight, mgu_VO2);

        TCompSettings s;
        s.Spiroleft = mgu_VE;
        s.LoadSpiroright = mgu_EQO2;
        s.SlopeControlTop = mgu_BR;
        s.SpiroRQ = true;
        s.LoadSpiroScale = true;
        WriteCompSettings(ini, s);
        // The nine keys are written in a fixed order. Units are stored as integer codes (mgu_VE as
        // 16) and the flags as 1 or 0.
        QCOMPARE(
            ini.SectionKeys("Components"),
            QStringList({"CompSetting_SpiroLeft", "CompSetting_SpiroRight", "CompSetting_LoadSpiroLeft",
                         "CompSetting_LoadSpiroRight", "CompSetting_SlopeControlTop", "CompSetting_SlopeControlRight",
                         "CompSetting_SpiroScale", "CompSetting_SpiroRQ", "CompSetting_LoadSpiroScale"}));
        QCOMPARE(ini.ReadString("Components", "CompSetting_SpiroRQ", ""), QString("1"));
        QCOMPARE(ini.ReadString("Components", "CompSetting_SpiroScale", ""), QString("0"));
        QCOMPARE(ini.ReadString("Components", "CompSetting_SpiroLeft", ""), QString("16"));
        QCOMPARE(ReadCompSettings(ini), s);
    }

    // The first start reads no file, shows the defaults (VCO2 left, VO2 right, boxes unchecked)
    // and writes them as 17, 18 and 0.
    void firstStartWritesTheDefaults()
    {
        auto window = start();
        TCpetControls &c = window->Diagrams()->Cpet();
        QCOMPARE(SelectedUnit(c.CBSpiroLeftBox), mgu_VCO2);
        QCOMPARE(SelectedUnit(c.CBSpiroRightBox), mgu_VO2);
        QCOMPARE(SelectedUnit(c.LeftLoadSpiroBox), mgu_VCO2);
        QCOMPARE(SelectedUnit(c.RightLoadSpiroBox), mgu_VO2);
        for (QCheckBox *box : {c.cbEqualVentAxes, c.cbAutoScaleRQ, c.cbEqualLoadVentAxes})
            QVERIFY(!box->isChecked());
        QVERIFY(QFile::exists(CompSettingsFileName()));
        const QString text = fileText();
        for (const char *line :
             {"CompSetting_SpiroLeft=17", "CompSetting_SpiroRight=18", "CompSetting_LoadSpiroLeft=17",
              "CompSetting_LoadSpiroRight=18", "CompSetting_SlopeControlTop=17", "CompSetting_SlopeControlRight=18",
              "CompSetting_SpiroScale=0", "CompSetting_SpiroRQ=0", "CompSetting_LoadSpiroScale=0"})
            QVERIFY2(text.contains(line), line);
    }

    void rqCheckBoxRoundTrip()
    {
        {
            auto window = start();
            TCpetControls &c = window->Diagrams()->Cpet();
            c.cbAutoScaleRQ->setChecked(true);
            c.RightLoadSpiroBox->setCurrentIndex(c.RightLoadSpiroBox->findData(int(mgu_VE)));
            QVERIFY(window->close());
        }
        QVERIFY(fileText().contains("CompSetting_SpiroRQ=1"));
        QVERIFY(fileText().contains("CompSetting_LoadSpiroRight=16"));
        auto window = start();
        TCpetControls &c = window->Diagrams()->Cpet();
        QVERIFY(c.cbAutoScaleRQ->isChecked());
        QCOMPARE(SelectedUnit(c.RightLoadSpiroBox), mgu_VE);
        QVERIFY(window->CompSettings().SpiroRQ);
    }

    void restoredScalingRunsNoClickAction()
    {
        {
            // The settings are written straight to the file before the window starts, so the boxes
            // are set by restoring, not by a click.
            TIniFile ini(CompSettingsFileName());
            TCompSettings s;
            s.SpiroScale = true;
            s.LoadSpiroScale = true;
            WriteCompSettings(ini, s);
            QVERIFY(ini.UpdateFile());
        }
        auto window = start();
        TCpetControls &c = window->Diagrams()->Cpet();
        QVERIFY(c.cbEqualVentAxes->isChecked());
        QVERIFY(c.cbEqualLoadVentAxes->isChecked());
        // no rescaling: the ventilatory axes are still automatic
        QVERIFY(c.Chart->axisScale(c.SpiroLeftAxis()).AutoMax);
        QVERIFY(window->Diagrams()->LoadChart()->axisScale(window->Diagrams()->Load().SpiroLeftAxis()).AutoMax);
        // a click does rescale
        c.cbEqualVentAxes->setChecked(false);
        c.cbEqualVentAxes->setChecked(true);
        QVERIFY(!c.Chart->axisScale(c.SpiroLeftAxis()).AutoMax);
        // choosing another quantity unchecks the equal scaling of that diagram first
        c.CBSpiroLeftBox->setCurrentIndex(c.CBSpiroLeftBox->findData(int(mgu_EE)));
        QVERIFY(!c.cbEqualVentAxes->isChecked());
        QVERIFY(c.Chart->axisScale(c.SpiroLeftAxis()).AutoMax);
        QVERIFY(c.cbEqualLoadVentAxes->isChecked());
    }

    // A quantity a box does not offer (a load unit) or an unknown code (999) falls back to the
    // default. The corrected values are written back at start.
    void quantityNotOfferedFallsBackToTheDefault()
    {
        {
            TIniFile ini(CompSettingsFileName());
            ini.WriteInteger("Components", "CompSetting_SpiroLeft", mgu_ActWatt);
            ini.WriteInteger("Components", "CompSetting_SpiroRight", 999);
            QVERIFY(ini.UpdateFile());
        }
        auto window = start();
        QCOMPARE(SelectedUnit(window->Diagrams()->Cpet().CBSpiroLeftBox), mgu_VCO2);
        QCOMPARE(SelectedUnit(window->Diagrams()->Cpet().CBSpiroRightBox), mgu_VO2);
        QVERIFY(fileText().contains("CompSetting_SpiroLeft=17"));
        QVERIFY(fileText().contains("CompSetting_SpiroRight=18"));
    }
};

QTEST_MAIN(TestCompSettings)
#include "test_compsettings.moc"

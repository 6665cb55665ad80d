// The hardware screens and the register inspector.

#include "manager/base/core/unit_ini.h"
#include "tests/manager/fixtures/screens/screen_fixture.h"
#include "tests/support/wait.h"

#include <gtest/gtest.h>

namespace telvo::test {
namespace {

using namespace manager;

TEST(DiagnosticScreens, ShowTheHardwareAndResetIt)
{
    TScreenFixture site;
    site.Set(reg::ModuleType(1), 5);
    site.Set(reg::ModuleType(15), 3);
    site.Set(reg::SerialPortSpeed(2), 7);
    site.SetFloat(reg::OnBoardTemp, 25);
    site.Set(reg::PcbRevision, 10);
    site.Set(reg::CommProcessorStatus, 0x0E02);
    site.OpenWindow();

    const TControl modules = site.Open(ScreenKind::ModuleInfo);
    EXPECT_EQ(modules["grdModules"].Rows()[0].join(""), "1Unused");
    site.Set(reg::ModuleYear(15), 99);
    modules["btnRepoll"].Click();
    EXPECT_TRUE(WaitFor([&] {
        return modules["grdModules"].Rows()[14].mid(1, 3) == QStringList{"Pulse Count", "0.00", "0/0/99"};
    }));

    const TControl board = site.Open(ScreenKind::Motherboard);
    board["lblTemp"].WaitForText("25.0 deg C  (77.0 deg F)");
    EXPECT_EQ(board["lblSpeed2"].Text(), "Error");
    EXPECT_EQ(board["lblRevision"].Text(), "C");

    const TControl processors = site.Open(ScreenKind::Processors);
    EXPECT_EQ(processors["lblCommRom"].Text(), "4.30");
    processors["lblCommStatus"].WaitForText("Idle");
    EXPECT_EQ(processors["lblMonitoring"].Text(), "Disabled");
    EXPECT_EQ(processors["lblOnline"].Text(), "COM 1, COM 2, Remote");
    site.remote.ClearFrames();
    for (const char* answer : {"Cancel", "OK"}) {
        site.gui.Answer("control processor reset", answer);
        processors["btnControlReset"].Click();
    }
    EXPECT_EQ(site.TakeWrites(), std::vector{reg::RunDiagnostic});
    processors["lblControlResets"].WaitForText("1");

    site.gui.Answer("hardware reset");
    processors["btnHardwareReset"].Click();
    EXPECT_TRUE(WaitFor([&] { return !site.window; }));
    QByteArrayList commands;
    for (const rig::Frame& frame : site.remote.Frames({.function = 6, .address = rig::at::Command}))
        commands << frame.request.mid(4, 2).toHex();
    // The logout follows.
    EXPECT_EQ(commands.mid(0, 2).join(' '), "0100 0200");
}

TEST(RegisterInspector, WritesOnlyHexadecimalAndShowsNoSecret)
{
    TScreenFixture site;
    site.Set(reg::DataLogInterval, 300);
    site.SetText(reg::VoicePassword, "4711");
    site.OpenWindow();
    WriteUnitIniInteger(site.unit->Directory(), "Map", "RegNum", reg::DataLogInterval);
    const TControl map = site.Open(ScreenKind::RegisterMap);
    EXPECT_EQ(map["lblRawData"].Text(), "00 00 01 2C ");
    EXPECT_FALSE(map["lblChangeData"].IsShown());

    site.gui.When("frmForceChange", [&](const TControl& dialog) {
        dialog.Screenshot("frmForceChange");
        EXPECT_EQ(dialog["mskData"].Text(), "00 00 01 2C");
        site.gui.Answer("two hexadecimal digits");
        dialog["mskData"].SetText("0000012G\n");
        EXPECT_EQ(site.TakeWrites(), std::vector<int>());
        dialog["mskData"].SetText("0000020a\n");
    });
    map["btnForceChange"].Click();
    EXPECT_EQ(site.Integer(reg::DataLogInterval), 0x20A);
    map["lblRawData"].WaitForText("00 00 02 0A ");
    site.Set(reg::DataLogInterval, 1);
    map["btnForceRead"].Click();
    map["lblRawData"].WaitForText("00 00 00 01 ");
    map.Screenshot("frmTelvoMap");

    map["lstRegisters"].Pick(map["lstRegisters"].Items()[reg::VoicePassword]);
    EXPECT_EQ(map["lblRawData"].Text().remove("** "), "");
    site.TakeWrites();
    site.gui.When("frmForceChange", [](const TControl& dialog) {
        EXPECT_EQ(dialog["mskData"].Text().trimmed(), "");
        dialog["btnOK"].Click();
    });
    map["btnForceChange"].Click();
    EXPECT_EQ(site.TakeWrites(), std::vector<int>());

    map["cboJump"].Pick("5265: C Variables");
    map["btnOK"].Click();
    EXPECT_EQ(ReadUnitIniInteger(site.unit->Directory(), "Map", "RegNum", -1), reg::CVariable(0));
}

} // namespace
} // namespace telvo::test

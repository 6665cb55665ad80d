// The PID loops and the programs' variables.

#include "common/uaf/uaf_code.h"
#include "manager/base/core/private_messages.h"
#include "manager/services/ctools/core/c_source.h"
#include "tests/manager/fixtures/screens/screen_fixture.h"
#include "tests/support/files.h"
#include "tests/support/wait.h"

#include <gtest/gtest.h>

namespace telvo::test {
namespace {

using namespace manager;

TEST(PidScreen, ProgramsTheLastLoop)
{
    TScreenFixture site;
    site.SetFloat(reg::PidMaxOutput(7), 20);
    site.SetFloat(reg::LadderVariable(3), 4.5);
    site.OpenWindow();
    const TControl pid = site.Open(ScreenKind::Pid);
    pid["txtTarget"].SetText("6.25");
    pid["tabLoop"].Pick("PID 7");
    EXPECT_EQ(site.Float(reg::PidTargetSetPoint(0)), 6.25F);
    EXPECT_EQ(pid["txtTarget"].Text(), "0.00");

    for (const char* typed : {"2.57\t", "6553.6\t", "-1\t", "soon\t"}) {
        pid["txtReload"].SetText(typed);
        EXPECT_EQ(site.Integer(reg::PidReloadTime(7)), 25) << typed;
        EXPECT_EQ(pid["txtReload"].Text(), "2.5") << typed;
    }
    EXPECT_FALSE(pid["txtMin"].IsEnabled());
    pid["chkMaxMin"].Click();
    pid["txtMin"].SetText("30\t");
    EXPECT_EQ(site.Float(reg::PidMaxOutput(7)), 30);

    pid["txtKP"].SetText("0.5\t");
    EXPECT_EQ(site.Float(reg::PidKpFactor(7)), 0.5F);
    pid["rdoUAF"].Click();
    pid["txtKPUAF"].SetText("C,9,0");
    EXPECT_EQ(site.Integer(reg::PidDataType(7)), 1);
    EXPECT_EQ(site.Integer(reg::PidKpFactor(7)), StrToUafCode(u"C,9,0"));

    pid["txtInput"].SetText("V,3,0");
    pid["lblInputValue"].WaitForText("4.50");
    pid["txtInput"].SetText("x");
    EXPECT_TRUE(pid["lblInvalidInput"].IsShown());
    EXPECT_EQ(pid["lblInputValue"].Text(), "");
    EXPECT_FALSE(site.Polls().contains(reg::LadderVariable(3)));
    site.Set(reg::PidStatus(7), 1);
    pid["lblStatus"].WaitForText("Running");
}

/// The point of the unit's table that the PID inputs below stand at.
constexpr int InputPoint = 24;

/// Opens the PID screen, with the first loop's input `input` at `InputPoint` of the table, of this type and label.
TControl OpenPidOfInput(TScreenFixture& site, const char16_t* input, int type, int label)
{
    site.Set(reg::PidInputUaf(0), StrToUafCode(input));
    site.Set(reg::PointType(InputPoint), type);
    site.Set(reg::PointLabel(InputPoint), label);
    site.OpenWindow();
    return site.Open(ScreenKind::Pid);
}

/// Module 1 now holds outputs, which the screen hears of at its next look at the modules, a minute on.
void PutOutputsInModuleOne(TScreenFixture& site)
{
    constexpr int Outputs = 16;
    site.Set(reg::ModuleType(1), Outputs);
    site.clock.Advance(std::chrono::minutes(1));
}

TEST(PidScreen, AnInputShowsTheModuleThatArrivesWhileTheScreenIsOpen)
{
    TScreenFixture site;
    const TControl pid = OpenPidOfInput(site, u"O,1,0", 13, 4);
    // Until its module is known, the point is unassigned and has no value.
    pid["lblInputValue"].WaitForText("error");

    PutOutputsInModuleOne(site);
    pid["lblInputValue"].WaitForText("Off");
}

TEST(PidScreen, AnInputThatAChangeOfModulesTakesAwayShowsAnErrorAndNotThePointInItsPlace)
{
    constexpr int Analog = 5;
    constexpr int Volts = 15;
    TScreenFixture site;
    site.Set(reg::ModuleType(1), 1);
    site.SetFloat(reg::PointRealValue(InputPoint), 5.5);
    const TControl pid = OpenPidOfInput(site, u"I,1,0", Analog, Volts);
    pid["lblInputValue"].WaitForText("5.50 Volts");

    // The input's place in the table is now O,1,0's.
    PutOutputsInModuleOne(site);
    pid["lblInputValue"].WaitForText("Error");
    EXPECT_EQ(pid["txtInput"].Text(), "I,1,0");
}

TEST(VariablesScreen, NamesAndSetsCVariables)
{
    TScreenFixture site;
    site.OpenWindow(Access::Operator);
    const TControl vars = site.Open(ScreenKind::Variables);
    const TControl grid = vars["grdCVariables"];
    // As an upload of the source leaves it: "cvar.dat" names the program's globals in order.
    const QString source = "float level;\r\nint flow[ 2 ];\r\nmain()\r\n{\r\n}\r\n";
    const std::optional<QStringList> variables = ParseVariables(source);
    ASSERT_TRUE(variables);
    ASSERT_TRUE(KeepCSource(site.unit->Directory(), source, *variables));
    PostTo(site.unit->UnitWindow(), {WM_CVARS_CHANGED});
    EXPECT_TRUE(WaitFor([&] { return grid.Rows()[2] == QStringList{"C,2", "flow[1]", "0.0000"}; }));
    EXPECT_EQ(grid.Rows()[0][1], "level");
    EXPECT_EQ(grid.Rows()[1][1], "flow[0]");
    EXPECT_EQ(grid.Rows()[3][1], "Unused");

    vars["btnPrevious"].Click();
    for (const QString typed : {"2.5\n", "\n", "much\n"}) {
        site.gui.When("frmEnterValue", [=](const TControl& editor) {
            editor.Screenshot("frmEnterValue");
            editor.Type(typed);
        });
        if (typed == "much\n")
            site.gui.Answer("You must enter a valid floating point number.");
        grid.ClickCell(15, 2);
        EXPECT_EQ(site.Float(reg::CVariable(1023)), 2.5F);
    }
    EXPECT_TRUE(WaitFor([&] { return grid.Rows()[15] == QStringList{"C,1023", "Unused", "2.5000"}; }));
    vars["btnNext"].Click();
    EXPECT_EQ(grid.Rows()[0][0], "C,0");
}

TEST(VariablesScreen, EditsTimersCountersAndBits)
{
    TScreenFixture site;
    site.remote.SetBytes(RegisterLayout()[reg::LadderCounter(1)].address, QByteArray::fromHex("7F0BFFFE0005"));
    site.OpenWindow();
    const TControl vars = site.Open(ScreenKind::Variables);
    vars["pgVars"].Pick("Ladder Counters");
    EXPECT_TRUE(WaitFor(
        [&] { return vars["grdCounters"].Rows()[1] == QStringList{"N,1", "Up/Down", "No", "Overflow", "-2", "5"}; }));
    site.gui.When("Ladder Counter 1", [](const TControl& editor) {
        editor.Screenshot("frmTelvoVarsCounter");
        EXPECT_FALSE(editor["chkUp"].IsChecked() || editor["chkDown"].IsChecked());
        editor["chkUp"].Click();
        editor["chkDown"].Click();
        editor["txtValue"].SetText("-32769\n");
        editor["txtValue"].SetText("-32768\n");
    });
    vars["grdCounters"].ClickCell(1, 0);
    EXPECT_EQ(site.Memory(reg::LadderCounter(1)).toHex(), "7f0afffe8000");

    vars["pgVars"].Pick("Ladder Timers");
    site.gui.When("Ladder Timer 2", [](const TControl& editor) {
        editor["chkDone"].Click();
        for (const char* typed : {"x\n", "-1\n", "300\n"})
            editor["txtPreset"].SetText(typed);
    });
    vars["grdTimers"].ClickCell(2, 4);
    EXPECT_EQ(site.Memory(reg::LadderTimer(2)).toHex(), "0004012c0000");
    EXPECT_EQ(site.BoxTexts(),
              (QStringList{"Invalid Value. Must be between -32,768 and 32,767.", "Invalid Preset. Must be an integer.",
                           "Invalid Preset. Must be between 0 and 32,767."}));

    vars["pgVars"].Pick("Ladder  Bits");
    site.gui.When("Ladder Bits 0", [](const TControl& editor) {
        editor["mskHex"].SetText("80fe");
        editor["chk0"].Click();
        EXPECT_EQ(editor["txtValue"].Text(), "33023");
        // The word has 16 bits: the box takes no digit that would pass 65535.
        editor["txtValue"].SetText("70000");
        EXPECT_EQ(editor["txtValue"].Text(), "7000");
        EXPECT_EQ(editor["mskHex"].Text(), "1B 58");
        editor.Screenshot("frmTelvoVarsBits");
        editor["btnOK"].Click();
    });
    vars["grdBits"].ClickCell(0, 3);
    EXPECT_EQ(site.Integer(reg::LadderBits(0)), 7000);
    EXPECT_TRUE(WaitFor([&] { return vars["grdBits"].Rows()[0][2] == " 0 0 0 1 1 0 1 1 "; }));
}

TEST(VariablesScreen, AViewerOpensNoEditor)
{
    TScreenFixture site;
    site.OpenWindow(Access::StatusOnly);
    // A modal dialog that nobody answers fails the test.
    site.Open(ScreenKind::Variables)["grdCVariables"].ClickCell(0, 2);
    EXPECT_EQ(site.TakeWrites(), std::vector<int>());
}

} // namespace
} // namespace telvo::test

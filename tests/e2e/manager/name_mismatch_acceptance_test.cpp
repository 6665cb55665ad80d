#include "tests/manager/fixtures/program/manager_program.h"

#include <gtest/gtest.h>

namespace telvo::test {
namespace {

constexpr auto Mismatch = "'Old Well' unit name mismatch";

// The real manager connects to a unit that calls itself otherwise than the table: on a line as fast as it goes, where
// the connect has read every register before the unit window listens, and on a slower one, where the window shows
// the verification.
class AcceptanceNameMismatch : public testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Lines, AcceptanceNameMismatch, testing::Values(0, 115200));

TEST_P(AcceptanceNameMismatch, TheOperatorIsAskedOnceWhenTheVerificationEnds)
{
    TSite site({.name = "Old Well"});
    site.unit.SetText(rig::at::UnitName, rig::at::NameSize, "New Well");
    site.unit.SetBaudRate(GetParam());
    TManagerProgram manager;
    manager.Connect("Old Well");

    const TControl question = manager["Telvo 7000 Unit Name Error"];
    question.WaitUntilShown();
    TManagerProgram::WaitForLog(Mismatch);
    if (GetParam() != 0)
        TManagerProgram::WaitForLog("'Old Well' register verification completed.");
    question["Use Name in Unit: New Well"].Click();
    question["btnOK"].Click();

    manager["frmTelvoMain"].WaitForText("Telvo 7000: 'New Well'");
    EXPECT_EQ(TManagerProgram::Log().count(Mismatch), 1);
    EXPECT_EQ(EnteredUnits().front().description, "New Well");
    EXPECT_EQ(manager.Exit(), 0);
}

// A register whose reads the port gives up on keeps the verification from ending; the name is not to wait for it.
TEST(AcceptanceNameMismatchUnverified, TheOperatorIsAskedOnceAlthoughARegisterIsNeverRead)
{
    using namespace std::chrono_literals;
    TSite site({.name = "Old Well",
                .port = {.packetTimeout = 300ms, .packetRetries = 1, .retryTimeout = 100ms, .asynchronous = false}});
    site.unit.SetText(rig::at::UnitName, rig::at::NameSize, "New Well");
    site.unit.SetBaudRate(115200);
    site.unit.Inject({.kind = rig::Fault::Drop,
                      .count = rig::Fault::Always,
                      .function = rig::ReadRegisters,
                      .address = rig::at::ControlSwitch});
    TManagerProgram manager;
    manager.Connect("Old Well");

    const TControl question = manager["Telvo 7000 Unit Name Error"];
    question.WaitUntilShown();
    TManagerProgram::WaitForLog(Mismatch);
    EXPECT_GE(site.unit.CountFrames({.function = rig::ReadRegisters, .address = rig::at::ControlSwitch}), 2);
    // Asked while the count of registers to verify was held up; the wait for it stays until the operator gives up.
    EXPECT_EQ(TManagerProgram::Log().count("'Old Well' register verification completed."), 0);
    manager["frmTelvoCheckVerification"]["btnIgnore"].Click();
    manager["Confirm"]["OK"].Click();
    question["Use Name in Unit: New Well"].Click();
    question["btnOK"].Click();

    manager["frmTelvoMain"].WaitForText("Telvo 7000: 'New Well'");
    EXPECT_EQ(TManagerProgram::Log().count(Mismatch), 1);
    EXPECT_EQ(manager.Exit(), 0);
}

} // namespace
} // namespace telvo::test

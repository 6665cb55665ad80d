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

} // namespace
} // namespace telvo::test

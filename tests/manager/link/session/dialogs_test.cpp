#include "manager/base/core/unit_ini.h"
#include "manager/link/dialogs/session_windows.h"
#include "tests/gui/driver.h"
#include "tests/manager/link/session/session_fixture.h"

namespace telvo::manager {
namespace {

using test::TControl;

class SessionDialogs : public testing::Test {
protected:
    SessionDialogs() { rig.dialogs.SetSpeed(2); }

    void Reconnect(const std::shared_ptr<TOnlineUnit>& unit)
    {
        rig.units.CloseUnit(unit->Entry(), OpenReason::Operator);
        ASSERT_TRUE(rig.units.OpenUnit(rig.unitNumber, OpenReason::Operator));
    }

    test::TGui gui;
    TSessionWindows windows;
    test::TManagerFixture rig{&windows};
};

TEST_F(SessionDialogs, APasswordIsRememberedAndATypedOneStillCounts)
{
    rig.remote.AddUser(2, "ann", "old", 4);
    const auto unit = rig.OpenOffline();
    const auto logOnWith = [](const QString& password) {
        return [password](const TControl& logon) {
            logon["txtUsername"].SetText("ann");
            logon["txtPW"].SetText(password);
            logon["chkRemember"].SetChecked();
            logon.Screenshot("unit_logon");
            logon["btnOK"].Click();
        };
    };
    gui.When("Unit Logon", logOnWith("old"));
    rig.Connect();

    // A unit that answers at once leaves the first step before anyone can look, so the steps' first texts are seen
    // on a dialog of the test's own.
    {
        const auto progress = windows.ShowDisconnecting("Disconnecting: 'Pump 0'");
        EXPECT_EQ(gui["Disconnecting: 'Pump 0'"]["lblClose"].Text(), "wait");
        EXPECT_EQ(gui["Disconnecting: 'Pump 0'"]["lblPolls"].Text(), "wait");
    }
    // Only now is the unit's table of users known.
    gui.When("Disconnecting: 'Pump 1'", [](const TControl& dialog) {
        dialog.Screenshot("disconnecting");
        // The port's step is shown first, and is the one that waits.
        EXPECT_LT(dialog["lblClose"].Property("pos").toPoint().y(), dialog["lblPolls"].Property("pos").toPoint().y());
    });
    gui.When("Unit Logon", logOnWith("old"));
    Reconnect(unit);
    EXPECT_EQ(unit->UserNumber(), 2);
    EXPECT_TRUE(ReadUnitIniBool(unit->Directory(), "Users", "2", false));

    gui.When("Unit Logon", [](const TControl& logon) {
        EXPECT_EQ(logon["txtUsername"].Text(), "ann");
        logon["btnOK"].Click();
    });
    Reconnect(unit);

    rig.units.CloseUnit(unit->Entry(), OpenReason::Operator);
    rig.remote.AddUser(2, "ann", "new", 4);
    gui.When("Unit Logon", [](const TControl& logon) {
        logon["txtPW"].SetText("new");
        logon["btnOK"].Click();
    });
    EXPECT_TRUE(rig.units.OpenUnit(rig.unitNumber, OpenReason::Operator));
}

TEST_F(SessionDialogs, AbortEndsTheConnectAndFreesThePort)
{
    rig.SetUpPort(0, Impatient);
    rig.remote.SetSilent();
    gui.When("Connecting: 'Pump 1'", [](const TControl& dialog) {
        dialog.Screenshot("connecting");
        EXPECT_EQ(dialog["lblSeed"].Text(), "wait");
        dialog["btnAbort"].Click();
        EXPECT_EQ(dialog["lblLogin"].Text(), "Aborting!");
    });
    EXPECT_FALSE(rig.units.OpenUnit(rig.unitNumber, OpenReason::Operator));
    EXPECT_EQ(rig.CountLogged("Connection to 'Pump 1' aborted by user."), 1);
    EXPECT_EQ(rig.lines.SessionCount(0), 0);
    EXPECT_TRUE(gui.WindowTitles().isEmpty());
}

} // namespace
} // namespace telvo::manager

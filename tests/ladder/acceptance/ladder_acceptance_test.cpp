#include "common/schemas/database_location.h"
#include "common/schemas/unit_schema.h"
#include "platform/core/files.h"
#include "platform/core/ini_file.h"
#include "tests/gui/program.h"
#include "tests/rig/data_server/data_server.h"
#include "tests/support/files.h"
#include "tests/support/wait.h"

#include <gmock/gmock.h>

namespace telvo::test {
namespace {

using testing::Each;
using testing::Field;

constexpr int Unit = 12;

TEST(AcceptanceLadder, MonitoringGreysOnlyTheCommandsThatWouldChangeTheProgram)
{
    rig::TDataServer server({Unit});
    SetSettings("Ladder", {{"ChildWindowState", "2"}});
    const DatabaseLocation location = ReadDatabaseLocation();
    MakeFolder(location.folder).OrThrow();
    TTable::OpenOrCreate(location.unitTable, UnitTableSchema())
        ->Insert(ValuesOf(UnitRow{.number = Unit, .description = "Tank"}))
        .OrThrow();
    WriteFile("pump.ldr", "1\r\n0\r\nXIC:I,0,1 OTE:O,0,0\r\n");
    TGuiProgram ladder("ladder", {"pump"});
    ladder["frmProgMode"]["lbUnits"].Pick("Tank");
    ladder["frmProgMode"]["btnOk"].Click();
    const TControl main = ladder["frmMain"];

    // The font dialog offers the sizes that the editor keeps, and no larger ones.
    main.Menu({"Edit", "Select Instruction font ..."});
    const QStringList sizes = ladder["QFontDialog"]["sizeList"].Items();
    EXPECT_THAT(sizes, testing::Contains("12"));
    for (const QString& size : sizes)
        EXPECT_LE(size.toInt(), 12) << size.toStdString();
    ladder["QFontDialog"]["Cancel"].Click();

    WriteFile("pump.lod", "4e71");
    ladder.AnswerFile(HomePath("pump.lod"));
    main.Menu({"Program", "Upload ..."});
    main["lblContext"].WaitForText("* bytes of program <pump> code uploaded.");
    main.Menu({"Program", "Program Running"});
    main.Menu({"Program", "Mimicrun status*"});
    ASSERT_TRUE(main.MenuProperty({"Program", "Mimicrun status*"}, "checked").toBool());

    const auto enabled = [&](const QString& menu) {
        QStringList entries;
        for (const Entry& entry : main.MenuEntries({menu})) {
            if (entry.enabled)
                entries << entry.text;
        }
        return entries;
    };
    EXPECT_THAT(enabled("&File"),
                testing::IsSupersetOf({"Program mode ...", "New Program", "Load Program", "Save Program", "Print ...",
                                       "Log Status", "Display Status", "Exit"}));
    EXPECT_THAT(enabled("&Window"), testing::ElementsAre("Tile", "Cascade"));
    // What would change the watched program stays greyed; copying from it and its font and width do not.
    EXPECT_THAT(enabled("&Edit"),
                testing::ElementsAre("Copy", "Select Instruction font ...", "Select Instruction width .."));
    main.Menu({"File", "Conserve WinResources"});
    EXPECT_THAT(enabled("&Edit"), testing::ElementsAre("Select Instruction font ...", "Select Instruction width .."));
    main.Menu({"File", "Conserve WinResources"});
    // A new font closes the watched window, which asks first.
    main.Menu({"Edit", "Select Instruction font ..."});
    ladder["QFontDialog"]["OK"].Click();
    ladder["Can't close Window unless Mimicrun status monitoring of  <PUMP> is disabled*"]["No"].Click();
    EXPECT_TRUE(main.MenuProperty({"Program", "Mimicrun status*"}, "checked").toBool());
    main.Menu({"File", "Display Status"});
    ladder["frmStatusLog"].WaitUntilShown();

    // Closing the last program window clears what the status bar said of it.
    main.Menu({"Program", "Mimicrun status*"});
    main.Menu({"Program", "Program Running"});
    main.Menu({"Program", "Repaint Ladder Program"});
    EXPECT_NE(main["lblContext"].Text(), "");
    main.Press("Ctrl+F4");
    ASSERT_TRUE(WaitFor([&] { return main.Text() == "Telvo 7000 Ladder   < Unit Tank (Connected) >"; }));
    EXPECT_EQ(main["lblContext"].Text(), "");
}

// The font dialog offers the sizes 4 to 12; one typed outside them is refused with a message, never kept as another.
TEST(AcceptanceLadder, AFontSizeTypedOutsideTheOfferedOnesIsRefused)
{
    SetSettings("Ladder", {{"OffLineMode", "1"}, {"FontSize", "8"}});
    WriteFile("pump.ldr", "1\r\n0\r\nXIC:I,0,1 OTE:O,0,0\r\n");
    TGuiProgram ladder("ladder", {"pump"});
    ladder["ERROR: Can't open Units.db"]["OK"].Click();
    ladder["frmProgMode"]["btnOk"].Click();
    const TControl main = ladder["frmMain"];
    main["frmLadderProgram"].WaitForText("Ladder Program - PUMP");
    main.Menu({"Edit", "Select Instruction font ..."});
    const TControl dialog = ladder["QFontDialog"];
    for (const char* typed : {"20", "14", "3", "0"}) {
        SCOPED_TRACE(typed);
        dialog["sizeEdit"].SetText(typed);
        dialog["OK"].Click();
        ladder["The size must be between 4 and 12."]["OK"].Click();
        EXPECT_TRUE(dialog.IsShown());
    }
    dialog["sizeEdit"].SetText("11");
    dialog["OK"].Click();
    dialog.WaitUntilGone();
    main["frmLadderProgram"].WaitForText("Ladder Program - PUMP");
    main.Menu({"File", "Exit"});
    EXPECT_EQ(ladder.Process().Wait(), 0);
    EXPECT_EQ(ReadIni(SettingsPath()).ReadString("Ladder", "FontSize"), "11");
}

} // namespace
} // namespace telvo::test

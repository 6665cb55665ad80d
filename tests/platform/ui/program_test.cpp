#include "tests/gui/program.h"
#include "tests/platform/ui/sample_window.h"
#include "tests/support/display.h"
#include "tests/support/files.h"

#include <gmock/gmock.h>

namespace telvo::test {
namespace {

using testing::ElementsAre;

void WorkEveryControl(TDriver& gui)
{
    const TControl window = gui["frmSample"];
    const TControl last = window["lblLast"];
    window["Name:"].SetText("Pump é/2\t");
    EXPECT_EQ(last.Text(), "Pump é/2");
    window["Speed:"].Pick("19200");
    EXPECT_EQ(last.Text(), "19200");
    window["On"].SetChecked();
    EXPECT_TRUE(window["On"].IsChecked());
    window["Level:"].Drag({5, 7}, {window["Level:"].Property("width").toInt(), 7});
    EXPECT_EQ(window["Level:"].Property("value").toInt(), 99);

    window["lstUnits"].ClickItem("South", {.twice = true});
    EXPECT_EQ(last.Text(), "South");
    gui.Answer("Remove the unit", "Yes");
    gui.Answer("Are you sure", "Yes");
    window["lstUnits"].PopupMenu({"Remove"}, QPoint(10, 5));
    gui.WaitForAnswers();
    EXPECT_THAT(window["lstUnits"].Items(), ElementsAre("South"));

    gui.AnswerText("New name", "West");
    window.Menu({"File", "More", "Rename"});
    last.WaitForText("West");

    gui.AnswerFile("report");
    window.Press("Ctrl+S");
    last.WaitForText(HomePath("report.txt"));

    // The dialog asks a question of its own while the first script is still typing.
    WriteFile("taken.txt", "");
    gui.AnswerFile("taken");
    gui.Answer("already exists", "Yes");
    window.Menu({"File", "Save As..."});
    last.WaitForText(HomePath("taken.txt"));
    EXPECT_THAT(gui.Messages(), ElementsAre("Remove the unit?", "Are you sure?", testing::_));
}

TEST(Driver, WorksTheWindowsOfThisProcess)
{
    TGui gui;
    TfrmSample window;
    window.show();
    WorkEveryControl(gui);
}

TEST(Driver, WorksTheWindowsOfARealProgram)
{
    TGuiProgram program("sample_program");
    WorkEveryControl(program);
    program["Sample"].Resize({1560, 250});
    program["Sample"].Screenshot("sample");

    program["Sample"].Menu({"File", "Exit"});
    program["Really close?"]["Yes"].Click();
    EXPECT_EQ(program.Process().Wait(), 0);
    EXPECT_THROW(program["Sample"].Text(), Exception);
}

TEST(Driver, KeysPressedInABoxOfAProgramReturnOnceSentWhileWhatTheyStartRuns)
{
    TGuiProgram program("sample_program");
    const std::vector<std::function<void(const TControl&)>> ways = {
        [](const TControl& user) { user.SetText("ann\n"); },
        [](const TControl& user) {
            user.SetText("ann");
            user.Press("Return");
        },
    };
    for (const auto& logOn : ways) {
        program["Sample"].Menu({"File", "More", "Log On..."});
        const TControl box = program["Log On"];
        logOn(box["edtUser"]);
        // The logon runs on until the test lets it end.
        box["lblStatus"].WaitForText("Logging on ann");
        box["Finish"].Click();
        box.WaitUntilGone();
        program["Sample"]["lblLast"].WaitForText("Logged on ann");
    }
}

TEST(Driver, RealKeysReachAProgramOnADisplay)
{
    const TDisplay display;
    TGuiProgram program("sample_program");
    program["Sample"]["Name:"].SetText("");
    display.Activate("^Sample$");
    display.Xdotool({"key", "h", "i", "Tab"});
    program["Sample"]["lblLast"].WaitForText("hi");

    const QPoint corner = program["Sample"].Property("geometry").toRect().topLeft() + QPoint(1, 1);
    const QColor colour = program["Sample"].Picture().pixelColor(1, 1);
    EXPECT_TRUE(WaitFor([&] { return display.Capture().pixelColor(corner) == colour; }));
    SaveScreenshot(display, "display");
}

// Qt's widget library is built without unwinding cleanup, so an exception that passes through its event delivery
// abandons Qt's own copies of the event. Under the address sanitizer those, and only those, are not called leaks; the
// names need whole stacks, which are too slow for every test. The tally of what the suppressions matched is not
// printed either: it would land among the reports, and there it would fail the run.
ProcessOptions ThrowingThroughQt()
{
    WriteFile("qt_unwinding.supp", "leak:QMouseEvent::QMouseEvent\nleak:QAccessibleObject::QAccessibleObject\n");
    const auto extended = [](const char* variable, const QString& addition) {
        const QString present = qEnvironmentVariable(variable);
        return std::pair<QString, QString>(variable, present.isEmpty() ? addition : present + ':' + addition);
    };
    return {{extended("ASAN_OPTIONS", "fast_unwind_on_malloc=0"),
             extended("LSAN_OPTIONS", "suppressions=" + HomePath("qt_unwinding.supp") + ":print_suppressions=0")}};
}

TEST(Application, AnExceptionInAHandlerIsReportedAndTheOperatorDecides)
{
    TGuiProgram program("sample_program", {}, ThrowingThroughQt());
    program["Sample"]["Fail"].Click();
    program["tank on fire"]["OK"].Click();
    program["Terminate the Application"].Screenshot("question");
    program["Terminate the Application"]["No"].Click();
    EXPECT_THAT(program.Messages(), ElementsAre("Object: <QPushButton> raised Exception: <tank on fire>",
                                                "Do you want to Terminate the Application ?"));
    EXPECT_EQ(program.Beeps(), 1);

    program["Sample"]["Fail"].Click();
    program["tank on fire"]["OK"].Click();
    program["Terminate the Application"]["Yes"].Click();
    EXPECT_EQ(program.Process().Wait(), 3);
}

TEST(Application, SigtermCancelsDialogsAndClosesWindowsWithoutAsking)
{
    TGuiProgram program("sample_program");
    program["Sample"].Press("Ctrl+S");
    program["QFileDialog"].Screenshot("save");
    EXPECT_EQ(program.Process().Terminate(), 0);
    EXPECT_EQ(program.Process().ReadLine(), "closing");
}

// The ending window is a plain one here, so that it is not closed first by being a main window: Qt lists the windows
// in an order of its own, which would put it first by chance. The main windows follow it, the other windows last.
TEST(Application, SigtermClosesTheEndingWindowFirstThenTheMainWindows)
{
    TGuiProgram program("sample_program", {"--ending"});
    program["plain"].WaitUntilShown();
    EXPECT_EQ(program.Process().Terminate(), 0);
    const QStringList closed = QString::fromUtf8(program.Process().Output()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(closed.size(), 6) << closed.join(", ").toStdString();
    EXPECT_EQ(closed.front(), QString("closing ending"));
    EXPECT_THAT(closed.mid(1, 4),
                testing::UnorderedElementsAre("closing", "closing main 1", "closing main 2", "closing main 3"));
    EXPECT_EQ(closed.back(), QString("closing plain"));
}

} // namespace
} // namespace telvo::test

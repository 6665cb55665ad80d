#include "tests/gui/program.h"
#include "tests/mimic/designer/builder_fixture.h"
#include "tests/support/display.h"
#include "tests/support/wait.h"

namespace telvo::mimic {
namespace {

using test::WaitFor;

class RealMouse : public BuilderSite {
protected:
    /// Presses at one point of the screen that is designed, and lets go at another.
    void Drag(QPoint from, QPoint to)
    {
        display.Activate("Design");
        const QPoint origin = screen.Property("geometry").toRect().topLeft();
        const auto moveTo = [&](QPoint point) {
            point += origin;
            return QStringList{"mousemove", QString::number(point.x()), QString::number(point.y())};
        };
        display.Xdotool(moveTo(from) + QStringList{"mousedown", "1"} + moveTo((from + to) / 2) + moveTo(to) +
                        QStringList{"mouseup", "1"});
    }

    void Drop(const QString& className, QPoint point)
    {
        main[className].Click();
        Drag(point, point);
        inspector["CompList"].WaitForText("*: " + className);
    }

    bool LiesAt(const test::TControl& control, const QRect& bounds)
    {
        return WaitFor([&] { return control.Property("geometry").toRect() == bounds; });
    }

    const test::TDisplay display;
    test::TGuiProgram program{"Mimicrun"};
    const test::TControl main = program["frmRTEditor"];
    const test::TControl inspector = program["frmPI"];
    const test::TControl screen = program["frmRTForm"];
};

TEST_F(RealMouse, AScreenIsDrawnSavedReopenedAndRun)
{
    main.Menu({"File", "New"});
    Drop("TTelvo", {40, 20});
    inspector["oi"].ClickItem("TelvoUnit");
    inspector["btnDialog"].Click();
    program["Select Telvo 7000"]["cboUnits"].Pick("Mill Creek");
    program["Select Telvo 7000"]["btnOK"].Click();
    inspector["CompList"].WaitForText("MillCreek: TTelvo");

    Drop("TPanel", {101, 41});
    Drag({285, 81}, {400, 280});
    ASSERT_TRUE(LiesAt(screen["Panel1"], {100, 40, 300, 240}));
    Drop("TContainerTank", {120, 60});
    const test::TControl tank = screen["Panel1"]["ContainerTank1"];
    const QSize size = tank.Property("size").toSize();
    Drag({130, 70}, {151, 78});
    ASSERT_TRUE(LiesAt(tank, {QPoint(40, 28), size}));
    inspector["oi"].ClickItem("Datapoint");
    inspector["edtValue"].SetText("v,1,0\n");
    ASSERT_TRUE(WaitFor([&] { return ShownValue(inspector, "Datapoint") == "V,1,0"; }));

    display.Activate("Design");
    display.Xdotool({"key", "ctrl+c", "ctrl+v"});
    const test::TControl copy = screen["Panel1"]["ContainerTank2"];
    ASSERT_TRUE(LiesAt(copy, {QPoint(48, 36), size}));
    Drag({160, 90}, {280, 82});
    ASSERT_TRUE(LiesAt(copy, {QPoint(168, 28), size}));
    ASSERT_TRUE(WaitFor([&] { return ShownValue(inspector, "Left") == "168"; }));
    test::SaveScreenshot(display, "mimic-designer");

    program.AnswerFile(test::HomePath("Plant.7KF"));
    main.Menu({"File", "Save"});
    screen.WaitForText("Plant - (Design) ");
    main.Menu({"File", "Close"});
    screen.WaitUntilGone();
    program.AnswerFile(test::HomePath("Plant.7KF"));
    main.Menu({"File", "Open"});
    ASSERT_TRUE(LiesAt(copy, {QPoint(168, 28), size}));
    main.Menu({"File", "Designing"});
    screen.WaitForText("Plant - (Run) ");
    const QImage empty = copy.Picture();
    server.Store(2, "V,1,0", 60);
    EXPECT_TRUE(WaitFor([&] { return copy.Picture() != empty; }));
    EXPECT_EQ(program.Messages(), QStringList());
}

} // namespace
} // namespace telvo::mimic

#include "mimic/designer/design_geometry.h"
#include "mimic/designer/form_designer.h"
#include "mimic/dynamic/dynamic_components.h"
#include "mimic/shell/main_window.h"
#include "tests/gui/driver.h"
#include "tests/mimic/designer/builder_fixture.h"
#include "tests/mimic/fixtures/screen_fixture.h"
#include "tests/support/wait.h"

#include <QClipboard>
#include <QGuiApplication>

namespace telvo::mimic {
namespace {

using test::WaitFor;

constexpr test::Mouse WithShift{.modifiers = Qt::ShiftModifier};

TEST(BuilderSettings, AreSetBesideWhatTheOtherProgramsKeepThere)
{
    UpdateIni(SettingsPath(), [](TIniDocument& ini) { ini.WriteInt("Comm1", "Enabled", 1); }).OrThrow();
    struct Site : BuilderSite {
        void TestBody() override {}
    } site;
    const TIniDocument ini = ReadIni(SettingsPath());
    EXPECT_EQ(ini.ReadInt("Comm1", "Enabled", 0), 1);
    EXPECT_EQ(ini.ReadInt("Mimicrun", "TelvoTimeSlice", -1), 0);
}

class Designer : public BuilderSite {
protected:
    TfrmRTForm& NewScreen()
    {
        window.Screens().New();
        return *window.Screens().CurrentScreen();
    }

    TComponent& Drop(const QString& className, QPoint point)
    {
        gui["frmRTEditor"][className].Click();
        surface.ClickAt(point);
        return *designer.Selected().at(0);
    }

    void Select(const std::vector<TComponent*>& components)
    {
        designer.Select(components);
        window.Screens().Tools().RefreshInspector();
    }

    void Enter(const QString& caption, const QString& text)
    {
        inspector["oi"].ClickItem(caption);
        inspector["edtValue"].SetText(text + '\n');
    }

    void OpenDialog(const QString& caption)
    {
        inspector["oi"].ClickItem(caption);
        inspector["btnDialog"].Click();
        gui.WaitForAnswers();
    }

    bool Shows(const QString& caption, const QString& text)
    {
        return WaitFor([&] { return ShownValue(inspector, caption) == text; });
    }

    test::TGui gui;
    TfrmRTEditor window;
    TfrmRTForm& screen = (window.Start({}), NewScreen());
    TFD& designer = static_cast<TFD&>(*screen.Designer());
    const test::TControl surface = gui["New - *"]["DesignSurface"];
    const test::TControl inspector = gui["frmPI"];
};

TEST_F(Designer, SelectsMovesAndSizesOnTheGrid)
{
    TComponent& first = Drop("TBevel", {21, 19});
    TComponent& second = Drop("TBevel", {100, 20});
    EXPECT_EQ(second.Name(), "Bevel2");
    EXPECT_EQ(PlaceOf(first), QRect(20, 20, 50, 50));

    designer.Modified = false;
    surface.Drag({30, 30}, {31, 30});
    surface.ClickAt({110, 30}, WithShift);
    EXPECT_EQ(designer.Selected(), (std::vector{&first, &second}));
    EXPECT_FALSE(screen.IsModified());
    surface.Drag({30, 30}, {43, 71});
    EXPECT_EQ(PlaceOf(second).topLeft(), QPoint(112, 60));
    EXPECT_TRUE(screen.IsModified());

    surface.Drag({5, 5}, {40, 70});
    EXPECT_EQ(designer.Selected(), std::vector{&first});
    surface.Drag({32, 60}, {19, 41});
    EXPECT_EQ(PlaceOf(first), QRect(20, 40, 62, 70));
    surface.Press("Right Ctrl+Down Shift+Left");
    EXPECT_EQ(PlaceOf(first), QRect(21, 44, 61, 70));
    surface.Drag({82, 79}, {2, 79});
    EXPECT_EQ(PlaceOf(first), QRect(21, 44, 1, 70));

    surface.Press("Del");
    EXPECT_EQ(Drop("TBevel", {300, 20}).Name(), "Bevel1");
}

TEST_F(Designer, EachOfTheEightHandlesMovesItsOwnEdgesOnTheGrid)
{
    TComponent& bevel = Drop("TBevel", {20, 20});
    // Dragged by (-9, 6) from a frame of 20, 20, 50 by 50: edges snap to the grid, the others stay.
    const std::pair<QPoint, QRect> cases[] = {
        {{20, 20}, {12, 28, 58, 42}}, {{45, 20}, {20, 28, 50, 42}}, {{70, 20}, {20, 28, 40, 42}},
        {{20, 45}, {12, 20, 58, 50}}, {{70, 45}, {20, 20, 40, 50}}, {{20, 70}, {12, 20, 58, 56}},
        {{45, 70}, {20, 20, 50, 56}}, {{70, 70}, {20, 20, 40, 56}},
    };
    for (const auto& [grip, place] : cases) {
        SetPlace(bevel, {20, 20, 50, 50});
        designer.Modified = false;
        surface.Drag(grip, grip + QPoint(-9, 6));
        EXPECT_EQ(PlaceOf(bevel), place) << grip.x() << ", " << grip.y();
        EXPECT_TRUE(screen.IsModified());
        EXPECT_EQ(designer.Selected(), std::vector{&bevel});
    }
    // An edge is never dragged past the one opposite.
    SetPlace(bevel, {20, 20, 50, 50});
    surface.Drag({20, 45}, {120, 45});
    EXPECT_EQ(PlaceOf(bevel), QRect(69, 20, 1, 50));
}

TEST_F(Designer, ControlsGoIntoThePageUnderThePointerAndAreCopiedWithIt)
{
    auto& pages = static_cast<TPageControl&>(Drop("TTimedPageControl", {20, 20}));
    TComponent& shape = Drop("TShape", {60, 80});
    EXPECT_EQ(shape.ParentComponent(), pages.Pages().at(0));
    surface.PopupMenu({"New Page"}, QPoint(250, 180));
    ASSERT_TRUE(WaitFor([&] { return pages.Pages().size() == 2; }));
    TComponent& bevel = Drop("TBevel", {400, 40});
    surface.Drag({420, 60}, {100, 100});
    EXPECT_EQ(bevel.ParentComponent(), pages.Pages().at(1));

    surface.ClickAt({30, 30});
    EXPECT_EQ(pages.ActivePage(), pages.Pages().at(0));
    surface.Press("Ctrl+C Ctrl+V");
    TComponent* copy = screen.FindComponent("TimedPageControl2");
    ASSERT_EQ(designer.Selected(), std::vector{copy});
    EXPECT_EQ(PlaceOf(*copy).topLeft(), QPoint(28, 28));
    EXPECT_EQ(screen.FindComponent("Bevel2")->ParentComponent()->ParentComponent(), copy);
    surface.Press("Ctrl+X");

    surface.PopupMenu({"Delete Page"}, QPoint(250, 180));
    EXPECT_TRUE(WaitFor([&] { return screen.Components().size() == 3; }));
    EXPECT_FALSE(screen.FindComponent("Shape1"));
    QGuiApplication::clipboard()->setText("no components");
    surface.Press("Ctrl+V");
    EXPECT_EQ(gui.Beeps(), 1);
}

TEST_F(Designer, ThePopUpMenuCutsCopiesPastesDeletesAndShowsTheInspector)
{
    Drop("TBevel", {20, 20});
    surface.PopupMenu({"Copy"}, QPoint(30, 30));
    surface.PopupMenu({"Paste"}, QPoint(30, 30));
    ASSERT_TRUE(WaitFor([&] { return screen.FindComponent("Bevel2"); }));
    EXPECT_EQ(PlaceOf(*screen.FindComponent("Bevel2")).topLeft(), QPoint(28, 28));
    surface.PopupMenu({"Delete"}, QPoint(60, 60));
    ASSERT_TRUE(WaitFor([&] { return !screen.FindComponent("Bevel2"); }));
    surface.PopupMenu({"Cut"}, QPoint(30, 30));
    ASSERT_TRUE(WaitFor([&] { return screen.Components().empty(); }));
    surface.PopupMenu({"Paste"}, QPoint(300, 300));
    EXPECT_TRUE(WaitFor([&] { return screen.FindComponent("Bevel1"); }));

    inspector.Close();
    inspector.WaitUntilGone();
    surface.PopupMenu({"Properties"}, QPoint(300, 300));
    inspector.WaitUntilShown();
}

TEST_F(Designer, KeepsTheRulesOfUnits)
{
    auto& unbound = static_cast<TDataPointValue&>(Drop("TDataPointValue", {100, 100}));
    EXPECT_TRUE(Shows("Datapoint", "No Telvo unit"));
    for (int unit = 0; unit < 15; ++unit)
        screen.Add<TTelvo>();
    TComponent& last = Drop("TTelvo", {200, 20});
    auto& value = static_cast<TDataPointValue&>(Drop("TDataPointValue", {100, 200}));
    EXPECT_EQ(value.UAF.Telvo(), &last);
    EXPECT_FALSE(unbound.UAF.Telvo());

    gui.Answer("The max Telvo component(s),<16>, already on form");
    Drop("TTelvo", {300, 20});
    EXPECT_FALSE(designer.PendingClass());
    surface.ClickAt({210, 30});
    gui.Answer("The max Telvo component(s),<16>, already on form");
    surface.Press("Ctrl+C Ctrl+V");
    EXPECT_EQ(screen.ComponentsOf<TTelvo>().size(), 16u);

    TfrmRTForm& running = NewScreen();
    AddPoint(running, &AddUnit(running, "West Well", 1), "V,1,0");
    window.Screens().SwitchMode();
    ASSERT_TRUE(WaitFor([&] { return running.State == TRTFormState::Run; }));
    gui.Answer("Can't delete a Telvo component while Running a Form");
    designer.DeleteSelection();
    EXPECT_TRUE(value.UAF.Telvo());
    window.Screens().SwitchMode();
    designer.DeleteSelection();
    EXPECT_EQ(value.UAF.Description(), "No Telvo unit");
}

TEST_F(Designer, TheInspectorEditsWhatSeveralComponentsShare)
{
    EXPECT_TRUE(Shows("Color", "clSilver"));
    EXPECT_EQ(inspector["oi"].Rows().size(), 5);
    auto& label = static_cast<TLabel&>(Drop("TLabel", {20, 20}));
    auto& panel = static_cast<TPanel&>(Drop("TPanel", {20, 100}));
    Select({&label, &panel});
    for (const char* hidden : {"Enabled", "Tag", "Visible", "Hint", "BevelInner"})
        EXPECT_EQ(ShownValue(inspector, hidden), "unlisted") << hidden;
    EXPECT_EQ(ShownValue(inspector, "Left"), "20");
    EXPECT_EQ(ShownValue(inspector, "Top"), "");

    designer.Modified = false;
    gui.Answer("Invalid entry");
    Enter("Left", "far");
    gui.WaitForAnswers();
    inspector["edtValue"].WaitForText("20");
    EXPECT_FALSE(screen.IsModified());
    Enter("Color", "$0000A5FF");
    EXPECT_TRUE(Shows("Color", "$0000A5FF"));
    EXPECT_EQ(ToQColor(label.Color()), QColor(255, 165, 0));
    EXPECT_TRUE(screen.IsModified());

    // What is typed goes to those it was typed for, although the selection moves on.
    inspector["oi"].ClickItem("Caption");
    inspector["edtValue"].SetText("Pump");
    Select({&Drop("TGroupBox", {300, 20})});
    EXPECT_TRUE(WaitFor([&] { return label.Caption() == "Pump"; }));
    EXPECT_TRUE(Shows("Caption", "GroupBox1"));

    gui["frmRTEditor"].Menu({"File", "Advanced properties"});
    ASSERT_TRUE(Shows("Visible", "True"));
    inspector["CompList"].Pick("Label1: TLabel");
    EXPECT_EQ(designer.Selected(), std::vector<TComponent*>{&label});
    ASSERT_TRUE(Shows("Caption", "Pump"));
    inspector["oi"].ClickItem("Visible");
    inspector["edtValue"].Pick("False");
    EXPECT_TRUE(WaitFor([&] { return !label.IsVisible(); }));
}

TEST_F(Designer, TheColourAndFontDialogsChangeEverySelectedComponent)
{
    auto& label = static_cast<TLabel&>(Drop("TLabel", {20, 20}));
    auto& panel = static_cast<TPanel&>(Drop("TPanel", {20, 100}));
    Select({&label, &panel});
    inspector["oi"].ClickItem("Left");
    inspector["ph"].WaitForText("*Left*X coordinate of Left edge of Form/Component on screen");

    designer.Modified = false;
    gui.When("QColorDialog", [](const test::TControl& dialog) { dialog["HTML:"].SetText("#102030\n"); });
    OpenDialog("Color");
    EXPECT_TRUE(Shows("Color", "$00302010"));
    EXPECT_EQ(ToQColor(panel.Color()), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(label.Color(), panel.Color());
    EXPECT_TRUE(screen.IsModified());

    gui.When("QFontDialog", [](const test::TControl& dialog) {
        dialog["Size"].SetText("14");
        dialog["OK"].Click();
    });
    OpenDialog("Font");
    EXPECT_TRUE(WaitFor([&] { return ShownValue(inspector, "Font").endsWith(", 14"); }));
    EXPECT_EQ(label.Font.Size(), 14);
    EXPECT_EQ(panel.Font.Size(), 14);
    EXPECT_EQ(label.Font.Name, panel.Font.Name);

    // Cancelled, a dialog changes nothing.
    gui.When("QColorDialog", [](const test::TControl& dialog) { dialog["Cancel"].Click(); });
    OpenDialog("Color");
    EXPECT_EQ(ToQColor(label.Color()), QColor(0x10, 0x20, 0x30));
}

TEST_F(Designer, ThePickersStartAtTheCurrentUnitAndNeverMakeUpAnAddress)
{
    TTelvo& unit = AddUnit(screen, "West Well", 1);
    auto& value = AddPoint(screen, &unit, "V,3,0");
    Select({&value});
    gui.Answer("Unit Not Connected.");
    OpenDialog("Datapoint");
    EXPECT_EQ(value.UAF.UAF(), "V,3,0");

    Select({&unit});
    EXPECT_EQ(ShownValue(inspector, "ConnectOnTime"), "unlisted");
    gui.When("Select Telvo 7000", [](const test::TControl& chooser) {
        EXPECT_EQ(chooser["cboUnits"].Text(), "West Well");
        chooser["cboUnits"].Pick("North Pump");
        chooser["btnOK"].Click();
    });
    OpenDialog("TelvoUnit");
    EXPECT_TRUE(Shows("TelvoUnit", "North Pump"));
    EXPECT_EQ(unit.Name(), "NorthPump");
    EXPECT_EQ(ShownValue(inspector, "Active"), "unlisted");
    inspector["oi"].ClickItem("ConnectType");
    inspector["edtValue"].Pick("ctModem");
    EXPECT_TRUE(Shows("ConnectOnTime", "1"));

    Select({&value});
    gui.When("Select Data Point", [](const test::TControl& chooser) {
        chooser["cboSource"].Pick(UafSourceName(UafSource::Output));
        chooser["lstAvail"].ClickCell(1, 0);
        chooser["btnOK"].Click();
    });
    OpenDialog("Datapoint");
    EXPECT_TRUE(WaitFor([&] { return value.UAF.Address().source == UafSource::Output; }));
}

TEST_F(Designer, LoadsAndClearsAPicture)
{
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.save(test::HomePath("site.png"));
    auto& image = static_cast<TImage&>(Drop("TImage", {20, 20}));
    ASSERT_TRUE(Shows("Stretch", "True"));
    gui.AnswerFile(test::HomePath("site.png"));
    OpenDialog("Picture");
    EXPECT_TRUE(Shows("Picture", "(3 x 2)"));
    inspector["edtValue"].Pick("(None)");
    EXPECT_TRUE(WaitFor([&] { return image.Picture.Image().isNull(); }));
}

TEST_F(Designer, LiveValuesDriveAShapeALabelAndAnAlertThatWritesToTheUnit)
{
    TTelvo& unit = AddUnit(screen, "West Well", 1);
    TComponent& setPoint = AddPoint(screen, &unit, "V,2,0");
    auto& shape = screen.Add<TShape>();
    const auto link = [](TComponent& from, const QString& side, TComponent& to, int type, const QString& property) {
        from.Set(side + "Component", &to);
        from.Set(side + "Property.PropType", type);
        from.Set(side + "Property.PropName", property);
    };
    const auto listen = [&](TDynComp& component) {
        component.UAF.SetUAF("V,1,0");
        component.UAF.SetTelvo(&unit);
    };
    const int asFloat = int(TDynPropertyType::dpFloat);
    const int asInteger = int(TDynPropertyType::dpInteger);
    auto& comp = screen.Add<TDynComp>();
    listen(comp);
    link(comp, "Dyn", shape, asInteger, "Width");
    auto& label = screen.Add<TDynLabel>();
    label.Set("Title", QString("Flow"));
    link(label, "Dyn", shape, asInteger, "Width");

    auto& alert = screen.Add<TDataPointAlert>();
    listen(alert);
    link(alert, "Dyn", setPoint, asFloat, "Value");
    alert.Set("DynProperty.PropValue", QString("12.5"));
    alert.Trigger = {80, TThresholdType::ttGT};
    auto& watcher = screen.Add<TDynAlert>();
    link(watcher, "DynInput", shape, asInteger, "Width");
    link(watcher, "DynOutput", shape, asInteger, "Height");
    watcher.Set("DynOutputProperty.PropValue", QString("7"));
    watcher.Trigger = {120, TThresholdType::ttEQ};

    window.Screens().SwitchMode();
    ASSERT_TRUE(WaitFor([&] { return server.IsSubscribed(1, "V,1,0"); }));
    server.Store(1, "V,1,0", 80);
    ASSERT_TRUE(WaitFor([&] { return label.Caption() == "Flow=80.00"; }));
    EXPECT_EQ(server.Requests().filter("force"), QStringList());
    server.Store(1, "V,1,0", 120);
    EXPECT_TRUE(WaitFor([&] { return shape.Bounds().size() == QSize(120, 7); }));
    EXPECT_TRUE(WaitFor([&] { return server.Requests().contains("force 1 V,2,0 12.5"); }));
    window.Screens().SwitchMode();
}

} // namespace
} // namespace telvo::mimic

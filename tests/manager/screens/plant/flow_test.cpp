// The gas flow meter runs, their calibration and the plate change.

#include "tests/manager/fixtures/screens/screen_fixture.h"
#include "tests/support/wait.h"

#include <gtest/gtest.h>

namespace telvo::test {
namespace {

using namespace manager;

constexpr int MeterRun = 3;

void PrepareRun(TScreenFixture& site, int run)
{
    site.SetPoint(reg::RunStaticPressureUaf(run), "I,0,0");
    site.SetPoint(reg::RunDiffPressureUaf(run), "I,0,1");
    site.SetPoint(reg::RunTemperatureUaf(run), "I,0,2");
    site.Set(reg::RunMiscBitData(run), 0x1200);
    site.remote.Measure(1, 47.25F);
}

TEST(GasFlowScreen, ProgramsRunThreeAndVerifiesItsDifferentialPressure)
{
    TScreenFixture site;
    PrepareRun(site, MeterRun);
    site.SetFloat(reg::RunFlowRate(MeterRun), 2'500'000);
    site.SetFloat(reg::RunVolumeToday(MeterRun), 950);
    site.SetFloat(reg::RunAverageDailyTemperature(2), 61.5F);
    site.OpenWindow();
    const TControl flow = site.Open(ScreenKind::GasFlow);
    flow["tabRun"].Pick("Flow 3");
    flow["lblFlowRate"].WaitForText("2,500.00 MMCF/day");
    EXPECT_EQ(flow["lblVolumeToday"].Text(), "950.00 MCF");
    EXPECT_EQ(flow["lblDailyTemp"].Text(), "0.00 deg F");
    flow["lblDPValue"].WaitForText("47.25");
    flow.Screenshot("frmTelvoFlow-status");

    flow["txtSG"].SetText("0.6543\t");
    EXPECT_EQ(site.Float(reg::RunSpecificGravity(MeterRun)), 0.6543F);
    flow["txtSG"].SetText("thin\t");
    EXPECT_EQ(flow["txtSG"].Text(), "0.6543");
    flow["txtName"].SetText("Sales Meter");
    flow["cboTap"].Pick("Downstream");
    flow["rdoDry"].Click();
    flow.Screenshot("frmTelvoFlow-channel");
    flow["txtK"].SetText("1.31\t");
    flow.Screenshot("frmTelvoFlow-general");
    EXPECT_EQ(site.Text(reg::GasFlowDescription(MeterRun)), "Sales Meter");
    EXPECT_EQ(site.Integer(reg::RunMiscBits(MeterRun)), 0x2);
    EXPECT_EQ(site.Integer(reg::RunBtuConditionReference(MeterRun)), 1);
    EXPECT_EQ(site.Float(reg::GasFlowKFactor), 1.31F);
    EXPECT_EQ(site.Text(reg::GasFlowDescription(0)), "");

    flow["btnCalibrate"].Click();
    const TControl calibration = site.gui["frmTelvoCalib"];
    calibration["txtDP"].WaitForText("47.25");
    calibration["btnVerify"].Click();
    EXPECT_EQ(site.Integer(reg::RunMiscBitData(MeterRun)), 0x1205);
    site.SetFloat(reg::RunRealValue(MeterRun), 46.5F);
    calibration["txtDP"].WaitForText("46.50");
    calibration["txtMeasured"].SetText("12.5x");
    EXPECT_EQ(calibration["txtMeasured"].Text(), "12.5");
    EXPECT_EQ(site.Float(reg::RunMeasuredValue(MeterRun)), 12.5F);
    calibration.Screenshot("frmTelvoCalib");
    calibration["btnLog"].Click();
    EXPECT_EQ(site.Integer(reg::RunMiscBitData(MeterRun)), 0x1215);
    calibration["btnClose"].Click();
    EXPECT_EQ(site.Integer(reg::RunMiscBitData(MeterRun)), 0x1200);
    EXPECT_EQ(calibration["btnClose"].Text(), "Close");
    calibration["btnClose"].Click();
    calibration.WaitUntilGone();

    flow["txtSPUAF"].SetText("");
    EXPECT_FALSE(flow["btnCalibrate"].IsEnabled());
    EXPECT_FALSE(flow["btnPlate"].IsEnabled());
    flow["lblSPValue"].WaitForText("- Not Selected -");
}

TEST(GasFlowScreen, AWatcherLooksOnButChangesNothing)
{
    TScreenFixture site;
    PrepareRun(site, 2);
    site.Set(reg::RunType(2), 7);
    site.OpenWindow(Access::Operator);
    const TControl flow = site.Open(ScreenKind::GasFlow);
    flow["tabRun"].Pick("Flow 2");
    for (const char* hidden : {"txtSPFailsafe", "chkFailsafe", "btnSPUAF", "btnPUAF"})
        EXPECT_FALSE(flow[hidden].IsShown()) << hidden;
    for (const char* disabled : {"txtSG", "cboType", "txtBore", "txtPPCF", "txtSPUAF", "btnPlate"})
        EXPECT_FALSE(flow[disabled].IsEnabled()) << disabled;
    EXPECT_EQ(flow["cboType"].Text(), "");

    flow["btnCalibrate"].Click();
    const TControl calibration = site.gui["frmTelvoCalib"];
    calibration["txtTMP"].WaitForText("0.00");
    EXPECT_FALSE(calibration["btnVerify"].IsEnabled());
    calibration["btnClose"].Click();
    calibration.WaitUntilGone();
    EXPECT_EQ(site.TakeWrites(), std::vector<int>());
    EXPECT_EQ(site.Integer(reg::RunMiscBitData(2)), 0x1200);
}

TEST(GasFlowScreen, APlateChangeIsToldToTheUnitWhileItsWindowIsOpen)
{
    TScreenFixture site;
    PrepareRun(site, 2);
    site.OpenWindow(Access::Programming);
    const TControl flow = site.Open(ScreenKind::GasFlow);
    flow["tabRun"].Pick("Flow 2");
    flow["btnPlate"].Click();
    const TControl plate = site.gui["frmTelvoPlate"];
    EXPECT_TRUE(WaitFor([&] { return site.Integer(reg::RunMiscBitData(2)) == 0x1240; }));
    EXPECT_EQ(reg::RunMiscBitData(2), 3144);
    plate.Screenshot("frmTelvoPlate");
    plate["Finished"].Click();
    plate.WaitUntilGone();
    EXPECT_EQ(site.Integer(reg::RunMiscBitData(2)), 0x1280);
}

} // namespace
} // namespace telvo::test

// The gas flow meter runs, their calibration and the plate change.

#include "manager/base/core/unit_ini.h"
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
    for (const char* disabled : {"txtSG", "cboType", "txtBore", "txtPPCF", "txtSPUAF", "btnPlate", "txtName",
                                 "chkEnabled", "cboTap", "cboOrifice", "txtBTUPressure", "rdoWet", "rdoDry",
                                 "rdoDelivered", "txtViscosity", "txtStandardPressure", "txtK", "spinTime"})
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

TEST(GasFlowScreen, TheMeterTypeChoosesTheFieldsAndFailsafeValuesComeFromTheInputs)
{
    TScreenFixture site;
    PrepareRun(site, 0);
    site.Set(reg::RunType(0), 7);
    site.Set(reg::RunMiscBits(0), 0x2);
    site.Set(reg::RunHourOfCurrentData(0), 13);
    site.OpenWindow(Access::Programming);
    const TControl flow = site.Open(ScreenKind::GasFlow);
    EXPECT_EQ(flow["grpHourly"].Property("title").toString(), "Hourly Data: 13:00 - 13:59");
    EXPECT_EQ(flow["lblEnabled"].Text(), "Disabled");
    flow["lblDPValue"].WaitForText("47.25");

    flow["pgFlow"].Pick("Channel Setup");
    const QStringList orifice{"cboOrifice", "txtBore", "txtRefTemp", "cboTube", "txtTube", "txtLowFlow", "txtDPUAF"};
    const QStringList displacement{"txtPPCF", "txtPUAF"};
    const auto expectEnabled = [&](const QStringList& names, bool enabled, const char* type) {
        for (const QString& name : names)
            EXPECT_EQ(flow[name].IsEnabled(), enabled) << name.toStdString() << " for " << type;
    };
    // A type outside the list shows none, and leaves neither kind of meter to edit.
    EXPECT_EQ(flow["cboType"].Text(), "");
    expectEnabled(orifice, false, "type 7");
    expectEnabled(displacement, false, "type 7");
    flow["cboType"].Pick("Positive Displacement");
    EXPECT_EQ(site.Integer(reg::RunType(0)), 1);
    expectEnabled(orifice, false, "positive displacement");
    expectEnabled(displacement, true, "positive displacement");
    flow["cboType"].Pick("Orifice Plate");
    expectEnabled(orifice, true, "orifice plate");
    expectEnabled(displacement, false, "orifice plate");

    // Failsafe values start as what the inputs read now, and the tap location bit stays.
    EXPECT_FALSE(flow["txtDPFailsafe"].IsEnabled());
    flow["chkFailsafe"].Click();
    EXPECT_TRUE(flow["txtDPFailsafe"].IsEnabled());
    EXPECT_TRUE(flow["txtSPUAF"].Property("focus").toBool());
    EXPECT_EQ(site.Integer(reg::RunMiscBits(0)), 0x3);
    EXPECT_EQ(flow["txtDPFailsafe"].Text(), "47.25");
    EXPECT_EQ(site.Float(reg::RunFailsafeDifferentialPressure(0)), 47.25F);
    flow.Screenshot("frmTelvoFlow-failsafe");

    flow["pgFlow"].Pick("General Setup");
    EXPECT_FALSE(flow["tabRun"].IsShown());
    flow["spinTime"].SetText("14\t");
    EXPECT_EQ(site.Integer(reg::FlowStartHour), 14);
    EXPECT_EQ(ReadUnitIniInteger(site.unit->Directory(), "Flow", "Start", -1), 14);
    flow["pgFlow"].Pick("Current Status");
    EXPECT_TRUE(flow["tabRun"].IsShown());
}

TEST(GasFlowScreen, ACalibrationShowsTheUnitsValueOfTheTransmitterUnderTest)
{
    TScreenFixture site;
    PrepareRun(site, 1);
    site.remote.Measure(0, 30.5F);
    site.OpenWindow(Access::Programming);
    const TControl flow = site.Open(ScreenKind::GasFlow);
    flow["tabRun"].Pick("Flow 1");
    flow["btnCalibrate"].Click();
    const TControl calibration = site.gui["frmTelvoCalib"];
    calibration["txtSP"].WaitForText("30.50");
    calibration["rdoSP"].Click();
    calibration["btnCalibrate"].Click();
    EXPECT_EQ(site.Integer(reg::RunMiscBitData(1)), 0x1203);
    EXPECT_EQ(calibration["btnClose"].Text(), "Finish");
    for (const char* idle : {"btnVerify", "btnCalibrate", "rdoDP", "rdoSP", "rdoTMP"})
        EXPECT_FALSE(calibration[idle].IsEnabled()) << idle;

    site.SetFloat(reg::RunRealValue(1), 29.75F);
    calibration["txtSP"].WaitForText("29.75");
    // The transmitter's own reading no longer reaches its field, while the others go on.
    site.remote.Measure(0, 31);
    site.remote.Measure(1, 50);
    flow["lblSPValue"].WaitForText("31.00");
    calibration["txtDP"].WaitForText("50.00");
    EXPECT_EQ(calibration["txtSP"].Text(), "29.75");

    calibration["txtMeasured"].SetText("29.5");
    calibration["btnLog"].Click();
    EXPECT_EQ(site.Integer(reg::RunMiscBitData(1)), 0x1223);
    EXPECT_EQ(site.Float(reg::RunMeasuredValue(1)), 29.5F);
    calibration["btnClose"].Click();
    EXPECT_EQ(site.Integer(reg::RunMiscBitData(1)), 0x1200);
    for (const char* idle : {"btnVerify", "btnCalibrate", "rdoSP"})
        EXPECT_TRUE(calibration[idle].IsEnabled()) << idle;
    EXPECT_FALSE(calibration["btnLog"].IsEnabled());
    calibration["txtSP"].WaitForText("31.00");
    calibration.Screenshot("frmTelvoCalib-idle");
    calibration["btnClose"].Click();
    calibration.WaitUntilGone();
    EXPECT_EQ(site.Integer(reg::RunMiscBitData(1)), 0x1200);
}

} // namespace
} // namespace telvo::test

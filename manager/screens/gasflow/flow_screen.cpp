#include "manager/screens/gasflow/flow_screen.h"

#include "common/uaf/uaf_code.h"
#include "manager/base/core/unit_ini.h"
#include "manager/base/windows/controls.h"
#include "manager/screens/frame/fields.h"
#include "manager/screens/gasflow/flow_texts.h"
#include "platform/core/number_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

namespace telvo::manager {
namespace {

constexpr std::chrono::milliseconds FlowRatePeriod{5000};
constexpr std::chrono::milliseconds TotalsPeriod{60'000};
constexpr std::chrono::milliseconds CommandPeriod{750};

constexpr int FailsafeBit = 0x1;
constexpr int DownstreamBit = 0x2;

enum Page { CurrentStatus, GeneralSetup, ChannelSetup };
enum MeterType { OrificePlate, PositiveDisplacement };

const QStringList MetalTypes{"Steel", "Monel", "Carbon Steel"};

QString LiveText(float value)
{
    return FormatFixed(value, 2, 10);
}

const TUAF* PointOf(const TTelvoMap& map, const QString& text)
{
    const std::int32_t code = StrToUafCode(text);
    return code == InvalidUafCode ? nullptr : map.FindUaf(code);
}

} // namespace

TfrmTelvoFlow::TfrmTelvoFlow(const ScreenContext& context)
    : TUnitScreen(context, "frmTelvoFlow", "Flow"),
      tabRun(Named<QTabBar>("tabRun")),
      pgFlow(Named<QTabWidget>("pgFlow")),
      chkFailsafe(CheckBox("chkFailsafe", "Use Failsafe Values")),
      btnCalibrate(Button("btnCalibrate", "Calibrate",
                          [this] {
                              const int run = Record();
                              FCalibration.Open(
                                  [this, run] { return new TfrmTelvoCalib(ChildContext(), run, Inputs()); },
                                  "Telvo Gas Flow Calibration");
                          })),
      btnPlate(Button("btnPlate", "Plate Change", [this] {
          const int run = Record();
          FPlate.Open([this, run] { return new TfrmTelvoPlate(ChildContext(), run); }, "Telvo Plate Change");
      }))
{
    for (const int run : reg::MeterRuns.Elements()) {
        tabRun->addTab(QString("Flow %1").arg(run));
        Polls().Add(reg::RunFlowRate(run), FlowRatePeriod);
        for (int index = reg::RunVolumeToday(run); index <= reg::RunBtusLastMonth(run); ++index)
            Polls().Add(index, TotalsPeriod);
        Polls().Add(reg::RunMiscBitData(run), CommandPeriod);
        for (const reg::Family daily : {reg::RunAverageDailyDifferentialPressure, reg::RunAverageDailyTemperature,
                                        reg::RunAverageDailyStaticPressure, reg::RunFlowMinutesPerDay})
            Polls().Add(daily(run), TotalsPeriod);
    }
    tabRun->setUsesScrollButtons(false);
    connect(tabRun, &QTabBar::currentChanged, this, &TfrmTelvoFlow::ChooseRun);

    pgFlow->addTab(BuildStatus(), "Current Status");
    pgFlow->addTab(BuildGeneral(), "General Setup");
    pgFlow->addTab(BuildChannel(), "Channel Setup");
    connect(pgFlow, &QTabWidget::currentChanged, this, &TfrmTelvoFlow::PageChanged);

    auto* column = new QVBoxLayout(this);
    column->addWidget(tabRun);
    column->addWidget(pgFlow);
    column->addLayout(ButtonRow({btnCalibrate, btnPlate}));
}

void TfrmTelvoFlow::AttachUnit()
{
    // These are not among the registers that a connect seeds, so the screen reads them itself.
    Map()[reg::GasFlowKFactor].QueueRead();
    for (const int run : reg::MeterRunExtras.Elements()) {
        for (const int index : reg::MeterRunExtras.RegistersOf(run))
            Map()[index].QueueRead();
    }
    Map()[reg::RunBtu(Record())].QueueUrgentRead();
    const bool editable = Allows(Access::Programming);
    for (const Input& input : FInputs) {
        input.field->SetEditable(editable);
        SetFieldVisible(input.failsafe, editable);
    }
    FPulses->SetEditable(editable);
    chkFailsafe->setVisible(editable);
    btnCalibrate->setEnabled(false);
    btnPlate->setEnabled(false);
}

QLineEdit* TfrmTelvoFlow::FloatEdit(const QString& name, RegisterRef target, int decimals, int significant)
{
    auto* edit = Named<QLineEdit>(name);
    const auto show = [=](const TRegClass& item) {
        SetControlText(edit, FormatFixed(item.AsFloat(), decimals, significant));
    };
    Watch(std::move(target), show).CommittedBy(edit, [](TRegClass& item, const QString& text) {
        const std::optional<float> value = ParseSingle(text);
        if (value)
            item.SetFloat(*value);
        return value.has_value();
    });
    return edit;
}

QLabel* TfrmTelvoFlow::TotalLabel(const QString& name, reg::Family target, const QString& unit)
{
    QLabel* label = ValueLabel(name);
    Watch(target, [=](const TRegClass& item) { label->setText(FlowTotalText(item.AsFloat(), unit)); });
    return label;
}

QLabel* TfrmTelvoFlow::SuffixedLabel(const QString& name, RegisterRef target, const QString& suffix)
{
    QLabel* label = ValueLabel(name);
    Watch(std::move(target), [=](const TRegClass& item) { label->setText(item.AsString() + suffix); });
    return label;
}

QWidget* TfrmTelvoFlow::BuildStatus()
{
    QLabel* lblName = ValueLabel("lblName");
    Watch(reg::GasFlowDescription, [=](const TRegClass& item) {
        const QString name = item.AsString();
        lblName->setText(name.isEmpty() ? "unnamed" : name);
    });
    QLabel* lblEnabled = ValueLabel("lblEnabled");
    Watch(reg::RunEnable, [=](const TRegClass& item) {
        lblEnabled->setText(item.AsBoolean() ? "Enabled" : "Disabled");
        SetTextColour(lblEnabled, item.AsBoolean() ? Qt::darkGreen : Qt::red);
    });

    auto* live = new QWidget;
    auto* liveRows = new QFormLayout(live);
    for (const auto& [caption, name] :
         {std::pair{"Static Pressure:", "lblSPValue"}, std::pair{"Differential Pressure:", "lblDPValue"},
          std::pair{"Temperature:", "lblTValue"}}) {
        QLabel* value = ValueLabel(name, "- Not Selected -");
        liveRows->addRow(caption, value);
        FInputs.push_back({nullptr, nullptr, value, nullptr});
    }
    Watch(reg::RunMiscBitData, [this](const TRegClass&) { ShowLiveInputs(); });

    QWidget* daily = FormGroup(
        "Daily Data",
        {{"Real-Time Flow Rate:", TotalLabel("lblFlowRate", reg::RunFlowRate, "MCF/day")},
         {"Today's Volume:", TotalLabel("lblVolumeToday", reg::RunVolumeToday, "MCF")},
         {"Yesterday's Volume:", TotalLabel("lblVolumeYesterday", reg::RunVolumeYesterday, "MCF")},
         {"Volume This Month:", TotalLabel("lblVolumeThisMonth", reg::RunVolumeThisMonth, "MCF")},
         {"Volume Last Month:", TotalLabel("lblVolumeLastMonth", reg::RunVolumeLastMonth, "MCF")},
         {"BTUs Yesterday:", TotalLabel("lblBtusYesterday", reg::RunBtusYesterday, "MBTUs")},
         {"BTUs Last Month:", TotalLabel("lblBtusLastMonth", reg::RunBtusLastMonth, "MBTUs")},
         {"Flowing Minutes:", SuffixedLabel("lblDailyMinutes", reg::RunFlowMinutesPerDay, " minutes")},
         {"Avg. Diff. Pressure:", SuffixedLabel("lblDailyDP", reg::RunAverageDailyDifferentialPressure, " in. of H20")},
         {"Avg. Temperature:", SuffixedLabel("lblDailyTemp", reg::RunAverageDailyTemperature, " deg F")},
         {"Avg. Static Pressure:", SuffixedLabel("lblDailySP", reg::RunAverageDailyStaticPressure, " PSIG")}});

    auto* hourly =
        FormGroup("Hourly Data",
                  {{"Volume:", TotalLabel("lblHourVolume", reg::RunVolumeLastHour, "MCF")},
                   {"Avg. Diff. Pressure:", SuffixedLabel("lblHourDP", reg::RunAverageDiffPressure, " in. of H20")},
                   {"Avg. Temperature:", SuffixedLabel("lblHourTemp", reg::RunAverageTemperature, " deg F")},
                   {"Avg. Static Pressure:", SuffixedLabel("lblHourSP", reg::RunAverageStaticPressure, " PSIG")},
                   {"Total BTUs:", TotalLabel("lblHourBtus", reg::RunTotalBtus, "MBTUs")},
                   {"Flowing Minutes:", SuffixedLabel("lblHourMinutes", reg::RunFlowingMinutes, " minutes")}});
    hourly->setObjectName("grpHourly");
    Watch(reg::RunHourOfCurrentData, [hourly](const TRegClass& item) {
        hourly->setTitle("Hourly Data: " + item.AsString() + ":00 - " + item.AsString() + ":59");
    });

    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addWidget(Packed({lblName, lblEnabled}));
    column->addWidget(SideBySide({daily, hourly}));
    column->addWidget(FormGroup("Live Inputs", {{{}, live}}));
    column->addStretch();
    return page;
}

QWidget* TfrmTelvoFlow::BuildGeneral()
{
    QSpinBox* spinTime = SpinBox("spinTime", 0, 23);
    Bind(spinTime, reg::FlowStartHour);
    connect(spinTime, &QSpinBox::valueChanged, this, [this](int hour) {
        if (!IsFilling() && Allows(Access::Programming))
            WriteUnitIniInteger(Unit().Directory(), "Flow", "Start", hour);
    });
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addLayout(FormOf({
        {"Standard Pressure:",
         Packed({FloatEdit("txtStandardPressure", reg::FlowStandardPressure), new QLabel("PSI Absolute")})},
        {"Standard Temperature:", Packed({FloatEdit("txtStandardTemp", reg::FlowStandardTemp), new QLabel("deg F")})},
        {"Contract Base Pressure:",
         Packed({FloatEdit("txtBasePressure", reg::FlowBasePressure), new QLabel("PSI Absolute")})},
        {"Contract Base Temperature:", Packed({FloatEdit("txtBaseTemp", reg::FlowBaseTemp), new QLabel("deg F")})},
        {"Flow Start Time:", Packed({spinTime, new QLabel("O'Clock  (24 hr)")})},
        {"k-factor (specific heat)", FloatEdit("txtK", reg::GasFlowKFactor)},
    }));
    column->addStretch();
    return page;
}

QWidget* TfrmTelvoFlow::BuildChannel()
{
    QLineEdit* txtName = EditBox("txtName", 24);
    Bind(txtName, reg::GasFlowDescription);
    QLabel* lblRun = ValueLabel("lblRun", "G,0:");
    connect(this, &TUnitScreen::RecordChanged, lblRun,
            [lblRun](int run) { lblRun->setText(QString("G,%1:").arg(run)); });
    QCheckBox* chkEnabled = CheckBox("chkEnabled", "Enabled");
    Bind(chkEnabled, reg::RunEnable);

    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addWidget(Packed({lblRun, new QLabel("Name:"), txtName, chkEnabled}));
    column->addWidget(SideBySide({BuildMeter(), BuildGas()}));
    column->addWidget(BuildInputs());
    return page;
}

QWidget* TfrmTelvoFlow::BuildMeter()
{
    QComboBox* cboType = ComboBox("cboType", {"Orifice Plate", "Positive Displacement"});
    Bind(cboType, reg::RunType).Then([this, cboType] { ApplyMeterType(cboType->currentIndex()); });
    QComboBox* cboOrifice = ComboBox("cboOrifice", MetalTypes);
    Bind(cboOrifice, reg::RunOrificeMetalType);
    QComboBox* cboTube = ComboBox("cboTube", MetalTypes);
    Bind(cboTube, reg::RunMeterTubeMetalType);
    QLineEdit* txtBore = FloatEdit("txtBore", reg::RunBoreDiameter);
    QLineEdit* txtTube = FloatEdit("txtTube", reg::RunTubeDiameter);
    QLineEdit* txtRefTemp = FloatEdit("txtRefTemp", reg::RunReferenceTemp);
    QLineEdit* txtLowFlow = FloatEdit("txtLowFlow", reg::RunLowFlowRate);
    QLineEdit* txtPPCF = FloatEdit("txtPPCF", reg::RunPulsesPerCuFt);
    FOrificeFields = {cboOrifice, txtBore, txtRefTemp, cboTube, txtTube, txtLowFlow};
    FDisplacementFields = {txtPPCF};

    QComboBox* cboTap = ComboBox("cboTap", {"Upstream", "Downstream"});
    Watch(reg::RunMiscBits, [cboTap](const TRegClass& item) {
        SetComboIndex(cboTap, (item.AsInteger() & DownstreamBit) != 0 ? 1 : 0);
    }).EditedBy(cboTap, [cboTap](TRegClass& item) {
        const int bits = LatestInteger(item);
        item.SetInteger(cboTap->currentIndex() == 1 ? bits | DownstreamBit : bits & ~DownstreamBit);
    });
    return FormGroup("Meter", {{"Meter Run Type:", cboType},
                               {"Orifice Plate Type:", cboOrifice},
                               {"Orifice Plate Bore Dia.:", Packed({txtBore, new QLabel("in.")})},
                               {"Bore Dia. Ref. Temp.:", Packed({txtRefTemp, new QLabel("deg F")})},
                               {"Meter Tube Type:", cboTube},
                               {"Meter Tube Internal Dia.:", Packed({txtTube, new QLabel("inches")})},
                               {"Low Flow Cutoff:", Packed({txtLowFlow, new QLabel("in. of H20")})},
                               {"Pulses per Cubic Foot:", txtPPCF},
                               {"Pressure Tap Location:", cboTap}});
}

QWidget* TfrmTelvoFlow::BuildGas()
{
    QLineEdit* txtBTUPressure = Named<QLineEdit>("txtBTUPressure");
    // Written at every change, unlike the other numbers.
    Watch(reg::RunBtuPressureBase, [txtBTUPressure](const TRegClass& item) {
        SetControlText(txtBTUPressure, PreciseText(item));
    }).EditedBy(txtBTUPressure, [txtBTUPressure](TRegClass& item) {
        if (const std::optional<float> value = ParseSingle(txtBTUPressure->text()))
            item.SetFloat(*value);
    });
    auto* rdoWet = Named<QRadioButton>("rdoWet", "Wet (Saturated at base condition)");
    auto* rdoDry = Named<QRadioButton>("rdoDry", "Dry");
    auto* rdoDelivered = Named<QRadioButton>("rdoDelivered", "As Delivered (Saturated at sample conditions)");
    const std::vector<QRadioButton*> conditions{rdoWet, rdoDry, rdoDelivered};
    TBinding& condition = Watch(reg::RunBtuConditionReference, [conditions](const TRegClass& item) {
        const int value = item.AsInteger();
        for (int choice = 0; QRadioButton * button : conditions) {
            button->setAutoExclusive(false);
            button->setChecked(choice++ == value);
            button->setAutoExclusive(true);
        }
    });
    for (int choice = 0; QRadioButton * button : conditions)
        condition.EditedBy(button, [value = choice++](TRegClass& item) { item.SetInteger(value); });

    auto* conditionBox = new QGroupBox("BTU Condition Reference");
    auto* conditionColumn = new QVBoxLayout(conditionBox);
    for (QRadioButton* button : conditions)
        conditionColumn->addWidget(button);

    auto* gas = FormGroup(
        "Gas", {{"Specific Gravity:", FloatEdit("txtSG", reg::RunSpecificGravity)},
                {"Carbon Dioxide:", Packed({FloatEdit("txtCO2", reg::RunCarbonDioxide), new QLabel("mole %")})},
                {"Nitrogen:", Packed({FloatEdit("txtN", reg::RunNitrogen), new QLabel("mole %")})},
                {"Dynamic Viscosity:",
                 Packed({FloatEdit("txtViscosity", reg::RunViscosity, 7, 7), new QLabel("lbs-mass/ft-sec")})},
                {"BTU factor:", FloatEdit("txtBTU", reg::RunBtu, 4, 9)},
                {"BTU Pressure Base Reference", txtBTUPressure},
                {{}, conditionBox}});
    return gas;
}

QWidget* TfrmTelvoFlow::BuildInputs()
{
    struct Row {
        const char* caption;
        const char* name;
        reg::Family code;
        const char* failsafeName;
        reg::Family failsafe;
    };
    static constexpr Row Rows[] = {
        {"Static Pressure:", "SPUAF", reg::RunStaticPressureUaf, "txtSPFailsafe", reg::RunFailsafeStaticPressure},
        {"Differential Pressure:", "DPUAF", reg::RunDiffPressureUaf, "txtDPFailsafe",
         reg::RunFailsafeDifferentialPressure},
        {"Temperature:", "TUAF", reg::RunTemperatureUaf, "txtTMPFailsafe", reg::RunFailsafeTemperature},
    };
    auto* group = new QGroupBox("Inputs");
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel("UAF"), 0, 1);
    grid->addWidget(new QLabel("Failsafe Value"), 0, 2);
    for (int row = 0; const Row& each : Rows) {
        auto* field = new TPointField(*this, each.name, each.code, {});
        connect(field, &TPointField::PointChanged, this, &TfrmTelvoFlow::UpdateTestButtons);
        connect(field, &TPointField::Abandoned, this, &TfrmTelvoFlow::UpdateTestButtons);
        QLineEdit* failsafe = FloatEdit(each.failsafeName, each.failsafe);
        failsafe->setEnabled(false);
        FInputs[row].field = field;
        FInputs[row].edit = field->findChild<QLineEdit*>(QString("txt") + each.name);
        FInputs[row].failsafe = failsafe;
        grid->addWidget(new QLabel(each.caption), ++row, 0);
        grid->addWidget(field, row, 1);
        grid->addWidget(failsafe, row, 2);
    }
    FPulses = new TPointField(*this, "PUAF", reg::RunPulsesUaf, {});
    FDisplacementFields.push_back(FPulses);
    FOrificeFields.push_back(FInputs[1].field);
    grid->addWidget(new QLabel("Pulses:"), 4, 0);
    grid->addWidget(FPulses, 4, 1);

    Watch(reg::RunMiscBits, [this](const TRegClass& item) {
        chkFailsafe->setChecked((item.AsInteger() & FailsafeBit) != 0);
        for (const Input& input : FInputs)
            input.failsafe->setEnabled(chkFailsafe->isChecked() && Allows(Access::Programming));
    });
    connect(chkFailsafe, &QCheckBox::clicked, this, [this] {
        for (const Input& input : FInputs)
            input.failsafe->setEnabled(chkFailsafe->isChecked());
        // On to the inputs, which leaves the box: that is when the choice goes to the unit.
        if (QLineEdit* next = FInputs.front().edit; next->isEnabled() && next->isVisible())
            next->setFocus(Qt::TabFocusReason);
        WriteFailsafe();
    });
    grid->addWidget(chkFailsafe, 5, 0, 1, 3);
    return group;
}

void TfrmTelvoFlow::WriteFailsafe()
{
    if (IsFilling() || !Allows(Access::Programming))
        return;
    const bool on = chkFailsafe->isChecked();
    TRegClass& bits = Map()[reg::RunMiscBits(Record())];
    const int value = LatestInteger(bits);
    bits.SetInteger(on ? value | FailsafeBit : value & ~FailsafeBit);
    if (!on)
        return;
    static constexpr reg::Family Failsafes[] = {reg::RunFailsafeStaticPressure, reg::RunFailsafeDifferentialPressure,
                                                reg::RunFailsafeTemperature};
    for (int row = 0; const Input& input : FInputs) {
        const reg::Family failsafe = Failsafes[row++];
        const TUAF* point = PointOf(Map(), input.edit->text());
        if (!point)
            continue;
        TRegClass& source = Map()[point->ValueRegister];
        source.QueueRead();
        const float value = std::round(source.AsFloat() * 100.0F) / 100.0F;
        input.failsafe->setText(FormatFixed(value, 2));
        Map()[failsafe(Record())].SetFloat(value);
    }
}

void TfrmTelvoFlow::ApplyMeterType(int type)
{
    const bool editable = Allows(Access::Programming);
    for (QWidget* field : FOrificeFields)
        field->setEnabled(editable && type == OrificePlate);
    for (QWidget* field : FDisplacementFields)
        field->setEnabled(editable && type == PositiveDisplacement);
}

RunInputs TfrmTelvoFlow::Inputs() const
{
    const auto valueOf = [this](const Input& input) {
        const TUAF* point = PointOf(Map(), input.edit->text());
        return point ? point->ValueRegister : reg::None;
    };
    return {valueOf(FInputs[0]), valueOf(FInputs[1]), valueOf(FInputs[2])};
}

void TfrmTelvoFlow::UpdateTestButtons()
{
    const RunInputs inputs = Inputs();
    const bool all = inputs.staticPressure != reg::None && inputs.differentialPressure != reg::None &&
                     inputs.temperature != reg::None;
    btnCalibrate->setEnabled(all);
    // A watcher may look at a calibration, but may not start a plate change.
    btnPlate->setEnabled(all && Allows(Access::Programming));
}

void TfrmTelvoFlow::ShowLiveInputs()
{
    for (const Input& input : FInputs) {
        const TUAF* point = PointOf(Map(), input.edit->text());
        if (!point) {
            input.live->setText("- Not Selected -");
            continue;
        }
        TRegClass& value = Map()[point->ValueRegister];
        value.QueueRead();
        input.live->setText(LiveText(value.AsFloat()));
    }
}

void TfrmTelvoFlow::ChooseRun(int run)
{
    tabRun->setFocus();
    ShowRun(run);
}

void TfrmTelvoFlow::ShowRun(int run)
{
    const KeptAlive alive = KeepAlive();
    CommitEdits();
    // The BTU factor is read first, as the unit works it out from the gas. The wait ends with the port's budget.
    Unit().ReadAndWait(reg::RunBtu(run), Pump::All);
    if (IsClosed())
        return;
    SetRecord(run);
    UpdateTestButtons();
}

void TfrmTelvoFlow::PageChanged(int page)
{
    pgFlow->setFocus();
    tabRun->setVisible(page != GeneralSetup);
    if (page != GeneralSetup)
        ShowRun(Record());
}

} // namespace telvo::manager

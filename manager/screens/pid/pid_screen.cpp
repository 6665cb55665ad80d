#include "manager/screens/pid/pid_screen.h"

#include "manager/base/windows/controls.h"
#include "manager/link/registers/point_texts.h"
#include "manager/screens/frame/fields.h"
#include "platform/core/number_text.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>

namespace telvo::manager {
namespace {

constexpr std::chrono::seconds StatusPeriod{1};
constexpr double LongestReloadSeconds = 6553.5;

QString ReloadText(int tenths)
{
    return FormatFixed(tenths / 10.0, 1);
}

/// The whole tenths in a number of seconds; nothing for what the register cannot hold.
std::optional<int> ParseReloadTime(const QString& text)
{
    const std::optional<double> seconds = ParseFloat(text);
    if (!seconds || *seconds < 0 || *seconds > LongestReloadSeconds)
        return std::nullopt;
    return static_cast<int>(*seconds * 10);
}

} // namespace

TfrmTelvoPID::TfrmTelvoPID(const ScreenContext& context)
    : TUnitScreen(context, "frmTelvoPID", "PID"), rdoUAF(Named<QRadioButton>("rdoUAF", "UAF"))
{
    auto* tabLoop = Named<QTabBar>("tabLoop");
    for (const int loop : reg::Pids.Elements()) {
        tabLoop->addTab(QString("PID %1").arg(loop));
        Polls().Add(reg::PidStatus(loop), StatusPeriod);
    }
    tabLoop->setUsesScrollButtons(false);
    connect(tabLoop, &QTabBar::currentChanged, this, &TUnitScreen::SetRecord);

    auto* column = new QVBoxLayout(this);
    column->addWidget(tabLoop);
    column->addWidget(BuildLoop());
    column->addWidget(SideBySide({BuildFactors(), BuildLimits()}));
    column->addLayout(ButtonRow());
}

QWidget* TfrmTelvoPID::BuildLoop()
{
    QLineEdit* txtName = EditBox("txtName", 24);
    QCheckBox* chkEnable = CheckBox("chkEnable");
    QLabel* lblStatus = ValueLabel("lblStatus");
    Bind(txtName, reg::PidDescription);
    Bind(chkEnable, reg::PidEnable);
    Watch(reg::PidStatus, [lblStatus](const TRegClass& item) {
        lblStatus->setText(item.AsBoolean() ? "Running" : "Stopped");
        SetTextColour(lblStatus, item.AsBoolean() ? Qt::darkGreen : Qt::red);
    });
    return FormGroup("Loop", {{"&Name:", txtName},
                              {"Enable PID:", chkEnable},
                              {"Status:", lblStatus},
                              {"Input UAF:", BuildPoint("Input", reg::PidInputUaf)},
                              {"Output UAF:", BuildPoint("Output", reg::PidOutputUaf)},
                              {"Reload Time:", BuildReloadTime()},
                              {"Target Set Point:", Packed({FloatEdit("txtTarget", reg::PidTargetSetPoint)})},
                              {"Dead Zone:", Packed({FloatEdit("txtDeadZone", reg::PidDeadZone)})}});
}

QLineEdit* TfrmTelvoPID::FloatEdit(const QString& name, reg::Family value)
{
    auto* edit = Named<QLineEdit>(name);
    BindFloat(*this, edit, value);
    return edit;
}

QWidget* TfrmTelvoPID::BuildPoint(const QString& name, reg::Family code)
{
    QLabel* value = ValueLabel("lbl" + name + "Value");
    // The value of whatever point has the code now: "Error" once a change of modules has taken it away.
    TPointWatch& watch = FWatches.emplace_back(*this, [this, value](std::optional<std::int32_t> code) {
        value->setText(code ? UafValueText(Map(), *code) : QString());
    });
    auto* field = new TPointField(*this, name, code, {});
    connect(field, &TPointField::PointChanged, this,
            [&watch](const TUAF* point, std::int32_t code) { watch.Follow(point, code); });
    connect(field, &TPointField::Abandoned, this, [&watch] { watch.Follow(nullptr, 0); });
    return Packed({field, value});
}

QWidget* TfrmTelvoPID::BuildReloadTime()
{
    auto* txtReload = Named<QLineEdit>("txtReload");
    const auto show = [txtReload](const TRegClass& item) { SetControlText(txtReload, ReloadText(item.AsInteger())); };
    Watch(reg::PidReloadTime, show).CommittedBy(txtReload, [txtReload](TRegClass& item, const QString& text) {
        const std::optional<int> tenths = ParseReloadTime(text);
        if (tenths) {
            item.SetInteger(*tenths);
            txtReload->setText(ReloadText(*tenths));
        }
        return tenths.has_value();
    });
    return Packed({txtReload, new QLabel("secs")});
}

QWidget* TfrmTelvoPID::BuildFactors()
{
    auto* rdoConstant = Named<QRadioButton>("rdoConstant", "Constant");
    QWidget* group = FormGroup("Factors", {{{}, Packed({rdoConstant, rdoUAF})},
                                           {"kp factor:", BuildFactor("KP", reg::PidKpFactor)},
                                           {"ki factor:", BuildFactor("KI", reg::PidKiFactor)},
                                           {"kd factor:", BuildFactor("KD", reg::PidKdFactor)}});
    Watch(reg::PidDataType, [=, this](const TRegClass& item) {
        (item.AsBoolean() ? rdoUAF : rdoConstant)->setChecked(true);
    }).EditedBy(rdoConstant, [](TRegClass& item) {
          item.SetInteger(0);
      }).EditedBy(rdoUAF, [](TRegClass& item) { item.SetInteger(1); });
    return group;
}

QWidget* TfrmTelvoPID::BuildFactor(const QString& name, reg::Family factor)
{
    // The same four bytes are a number or a data point's code, and only the edit that applies is shown.
    auto* constant = Named<QLineEdit>("txt" + name);
    TBinding& number = BindFloat(*this, constant, factor);
    auto* point = new TPointField(*this, name + "UAF", factor, {});
    auto* both = new QWidget;
    auto* cell = new QGridLayout(both);
    cell->setContentsMargins({});
    for (QWidget* edit : QWidgetList{constant, point}) {
        cell->addWidget(edit, 0, 0);
        KeepRoom(edit);
    }
    const auto choose = [=, &number](bool isPoint) {
        constant->setVisible(!isPoint);
        point->setVisible(isPoint);
        (isPoint ? point->Binding() : number).Show();
    };
    connect(rdoUAF, &QRadioButton::toggled, this, choose);
    point->hide();
    return both;
}

QWidget* TfrmTelvoPID::BuildLimits()
{
    QCheckBox* chkMaxMin = CheckBox("chkMaxMin");
    auto* txtMax = Named<QLineEdit>("txtMax");
    auto* txtMin = Named<QLineEdit>("txtMin");
    BindLimits(*this, {txtMin, reg::PidMinOutput}, {txtMax, reg::PidMaxOutput});
    Bind(chkMaxMin, reg::PidMaxMinEnable).Then([=, this] {
        for (QLineEdit* limit : {txtMax, txtMin})
            limit->setEnabled(chkMaxMin->isChecked() && Allows(Access::Programming));
    });
    return FormGroup("Output", {{"Use Output Limits:", chkMaxMin}, {"Max:", txtMax}, {"Min:", txtMin}});
}

} // namespace telvo::manager

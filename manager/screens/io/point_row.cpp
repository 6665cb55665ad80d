#include "manager/screens/io/point_row.h"

#include "common/uaf/uaf_code.h"
#include "manager/base/core/message_box.h"
#include "manager/base/core/pumping.h"
#include "manager/base/core/status_log.h"
#include "manager/base/windows/controls.h"
#include "manager/link/registers/point_texts.h"
#include "manager/screens/frame/fields.h"
#include "manager/screens/frame/module_kinds.h"
#include "manager/screens/io/custom_units.h"
#include "manager/screens/io/point_types.h"
#include "platform/core/number_text.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <bit>

namespace telvo::manager {
namespace {

constexpr std::chrono::milliseconds ValuePeriod{500};
constexpr std::chrono::milliseconds ExtremesPeriod{4000};
/// What the unit needs to obey a command.
constexpr std::chrono::milliseconds CommandTime{500};
constexpr int ForcingLogLevel = 3;

// Commands for a point's "Forced Status".
constexpr int TypeChanged = 3;
constexpr int TableChanged = 4;
constexpr int ResetMinAndMax = 5;

/// The items of the force list.
enum ForceChoice { NotForced, ForcedOff, ForcedOn };

float LatestFloat(const TRegClass& item)
{
    return std::bit_cast<float>(LatestInteger(item));
}

} // namespace

TPointRow::TPointRow(TUnitScreen& screen, int row, QGridLayout& grid)
    : FScreen(screen),
      FRow(row),
      lblUAF(ValueLabel(NameOf("lblUAF"))),
      txtName(EditBox(NameOf("txtName"), Field(reg::PointName).Length())),
      lblValue(ValueLabel(NameOf("lblValue"))),
      lblMin(ValueLabel(NameOf("lblMin"))),
      lblMax(ValueLabel(NameOf("lblMax"))),
      btnReset(screen.Command(NameOf("btnReset"), "Reset", Access::Operator, [this] { ResetExtremes(); })),
      cboType(ComboBox(NameOf("cboType"), {})),
      cboUnits(ComboBox(NameOf("cboUnits"), PointLabelTexts())),
      cboForce(ComboBox(NameOf("cboForce"), {"Not Forced", "Off", "On"})),
      txtForce(Named<QLineEdit>(NameOf("txtForce"))),
      txtTableLow(Named<QLineEdit>(NameOf("txtTableLow"))),
      txtTableHigh(Named<QLineEdit>(NameOf("txtTableHigh"))),
      txtCalibration(Named<QLineEdit>(NameOf("txtCalibration")))
{
    // The controls of a column share its cell, and `ShowControls` leaves one of them at most.
    const QList<QWidgetList> columns{{lblUAF},
                                     {txtName},
                                     {lblValue, cboType, txtTableLow},
                                     {lblMin, cboUnits, txtTableHigh},
                                     {lblMax, cboForce, txtForce, txtCalibration},
                                     {btnReset}};
    for (int column = 0; column < columns.size(); ++column) {
        for (QWidget* control : columns[column]) {
            grid.addWidget(control, row + 1, column);
            KeepRoom(control);
        }
    }
    for (QLabel* label : {lblValue, lblMin, lblMax})
        label->setAlignment(Qt::AlignCenter);
    btnReset->setToolTip("Reset the minimum and maximum");

    screen.Bind(txtName, {reg::PointName, row});
    screen.Show(lblUAF, {reg::PointLocation, row},
                [](const TRegClass& item) { return UafCodeToUaf(item.AsInteger()).UafText; });
    BindSetup();
    BindStatus();
    BindForcing();
    BindTable();
}

void TPointRow::Prepare(int moduleType, IOView view, bool shown)
{
    FView = view;
    FShown = shown;
    if (std::exchange(FModuleType, moduleType) == moduleType)
        return;
    const TUnitScreen::TFilling filling(FScreen);
    cboType->clear();
    for (const PointType type : TypeChoices(moduleType, FRow))
        cboType->addItem(TypeChoiceText(type), static_cast<int>(type));
}

PointType TPointRow::Type() const
{
    return static_cast<PointType>(LatestInteger(Field(reg::PointType)));
}

PointType TPointRow::ChosenType() const
{
    return static_cast<PointType>(cboType->currentData().toInt());
}

void TPointRow::BindStatus()
{
    FScreen.Watch({reg::PointType, FRow}, [this](const TRegClass&) {
        if (Type() < PointType::Closure || Type() > PointType::ThermocoupleT)
            lblValue->setText("Unused");
    });
    const auto value = [this](const TRegClass&) { return IOPointValueText(FScreen.Map(), Point()); };
    const auto maximum = [this](const TRegClass& item) {
        return Type() == PointType::RunTime ? item.SecondsText() : item.AsString();
    };
    FScreen.Show(lblValue, {reg::PointRealValue, FRow}, value).PolledEvery(ValuePeriod);
    FScreen.Show(lblMin, {reg::PointMinimumValue, FRow}).PolledEvery(ExtremesPeriod);
    FScreen.Show(lblMax, {reg::PointMaximumValue, FRow}, maximum).PolledEvery(ExtremesPeriod);
}

void TPointRow::BindSetup()
{
    FScreen.Bind(cboUnits, {reg::PointLabel, FRow});
    QObject::connect(cboUnits, &QComboBox::activated, cboUnits, [this](int label) {
        if (label == CustomPointLabel)
            (new TfrmTelvoCustomUnits(FScreen, Point()))->show();
    });

    const auto show = [this](const TRegClass& item) {
        cboType->setCurrentIndex(cboType->findData(LatestInteger(item)));
    };
    const auto write = [this](TRegClass& item) {
        FScreen.Unit().SetIOPointForce(Point(), TypeChanged);
        item.SetInteger(static_cast<int>(ChosenType()));
    };
    FScreen.Watch({reg::PointType, FRow}, show).EditedBy(cboType, write).Then([this] {
        ApplyLabelRule();
        ShowControls();
    });
}

void TPointRow::ApplyLabelRule()
{
    const std::optional<int> fixed = FixedLabelOf(ChosenType());
    if (!fixed || FView != IOView::Setup)
        return;
    const TUnitScreen::TFilling filling(FScreen);
    cboUnits->setCurrentIndex(*fixed);
    // A type that only the cache has given is no ground for changing the unit.
    const TRegClass& type = Field(reg::PointType);
    const bool known = type.WritePending() || !type.LastRead().IsZero();
    if (known && FScreen.Allows(Access::Programming) && LatestInteger(Field(reg::PointLabel)) != *fixed)
        Field(reg::PointLabel).SetInteger(*fixed);
}

void TPointRow::BindForcing()
{
    const auto show = [this](const TRegClass& status) {
        const bool forced = LatestInteger(status) >= PointForced;
        const float value = LatestFloat(Field(reg::PointRealValue));
        cboForce->setCurrentIndex(!forced ? NotForced : value != 0 ? ForcedOn : ForcedOff);
        SetControlText(txtForce, forced ? FormatFixed(value, 2) : QString());
    };
    const auto choose = [this](TRegClass&) {
        const int choice = cboForce->currentIndex();
        Force(choice == NotForced ? std::nullopt : std::optional(choice == ForcedOn ? 1.0F : 0.0F));
    };
    const auto enter = [this](TRegClass&, const QString& text) {
        const std::optional<float> value = ParseSingle(text);
        Force(value);
        return value.has_value();
    };
    FScreen.Watch({reg::PointForcedStatus, FRow}, show)
        .EditedBy(cboForce, choose)
        .CommittedBy(txtForce, enter)
        .Needs(Access::Operator);
}

void TPointRow::Force(std::optional<float> value)
{
    const QString point =
        QString("'%1', '%2'").arg(FScreen.Map()[reg::UnitName].AsString(), Field(reg::PointName).AsString());
    AddStatusMessage(ForcingLogLevel, point + (value ? " being forced to " + FormatFixed(*value, 2) : " not forced."));
    if (value)
        FScreen.Unit().ForceIOPoint(Point(), *value);
    else
        FScreen.Unit().SetIOPointForce(Point(), UnforcePoint);
}

void TPointRow::BindTable()
{
    const auto watch = [this](QLineEdit* edit, reg::Family family) -> TBinding& {
        return FScreen.Watch({family, FRow}, [edit](const TRegClass& item) { SetControlText(edit, item.AsString()); });
    };
    TBinding& low = watch(txtTableLow, reg::PointTableLow);
    TBinding& high = watch(txtTableHigh, reg::PointTableHigh);
    BindTableEnd(low, txtTableLow, high, txtTableHigh, std::greater());
    BindTableEnd(high, txtTableHigh, low, txtTableLow, std::less());

    const auto show = [this](const TRegClass& item) { SetControlText(txtCalibration, PreciseText(item)); };
    FScreen.Watch({reg::PointCalibration, FRow}, show)
        .CommittedBy(txtCalibration, [](TRegClass& item, const QString& text) {
            const std::optional<float> value = ParseSingle(text);
            if (value)
                item.SetFloat(*value);
            else
                PostMessageBox("'" + text + "' is not a valid floating point value", NoTimeout, BoxButton::Ok,
                               BoxType::Error);
            return value.has_value();
        });
}

void TPointRow::BindTableEnd(TBinding& end, QLineEdit* edit, TBinding& other, QLineEdit* otherEdit,
                             std::function<bool(float, float)> passes)
{
    end.CommittedBy(edit, [=, this, &other](TRegClass& item, const QString& text) {
        const std::optional<float> value = ParseSingle(text);
        if (!value)
            return false;
        FScreen.Unit().SetIOPointForce(Point(), TableChanged);
        if (passes(*value, LatestFloat(other.Register()))) {
            otherEdit->setText(text);
            other.Write([&](TRegClass& partner) { partner.SetFloat(*value); });
        }
        item.SetFloat(*value);
        return true;
    });
}

void TPointRow::ShowControls()
{
    const bool status = FView == IOView::Status;
    const bool extremes = status && HasExtremes(Type());
    const bool setup = FView == IOView::Setup && cboType->count() > 0;
    const bool table = FView == IOView::Table;
    const std::pair<QWidget*, bool> controls[] = {
        {lblUAF, true},
        {txtName, true},
        {lblValue, status},
        {lblMin, extremes},
        {lblMax, extremes},
        {btnReset, extremes && FScreen.Allows(Access::Operator)},
        {cboType, setup},
        {cboUnits, setup && !FixedLabelOf(ChosenType())},
        {cboForce, setup && (FModuleType == RelayOutputs || FModuleType == Annunciator)},
        {txtForce, setup && FModuleType == AnalogOutputs},
        {txtTableLow, table && HasScalingTable(Type())},
        {txtTableHigh, table && HasScalingTable(Type())},
        {txtCalibration, table && HasCalibration(Type(), FRow)},
    };
    for (const auto& [control, wanted] : controls)
        control->setVisible(wanted && FShown);
}

void TPointRow::ResetExtremes()
{
    // The page may be turned during the wait.
    TRegClass& status = Field(reg::PointForcedStatus);
    FScreen.Unit().SetIOPointForce(Point(), ResetMinAndMax);
    Field(reg::PointMinimumValue).QueueRead();
    Field(reg::PointMaximumValue).QueueRead();
    status.QueueRead();
    WaitPumping(CommandTime);
    status.QueueRead();
}

} // namespace telvo::manager

#include "manager/screens/points/point_field.h"

#include "common/uaf/uaf_code.h"
#include "manager/base/windows/controls.h"
#include "manager/screens/frame/fields.h"
#include "manager/screens/points/single_picker.h"
#include "platform/ui/icons.h"

#include <QLineEdit>
#include <QPushButton>

namespace telvo::manager {

namespace {
constexpr std::chrono::milliseconds LiveValuePeriod{500};
}

TPointWatch::TPointWatch(TUnitScreen& screen, std::function<void(std::optional<std::int32_t>)> show)
    : FScreen(screen),
      FShow(std::move(show)),
      FBinding(screen.Watch(RegisterRef([this] { return FRegister; }), [this](const TRegClass&) { FShow(FCode); }))
{
    FBinding.OnReadsOnly().PolledEvery(LiveValuePeriod);
}

void TPointWatch::Follow(const TUAF* point, std::int32_t code)
{
    const std::optional<std::int32_t> watched = point ? std::optional(code) : std::nullopt;
    const int index = point ? point->ValueRegister : reg::None;
    if (point && watched == FCode && index == FRegister)
        return;
    FCode = watched;
    FRegister = index;
    FBinding.Retarget();
    FShow(std::nullopt);
}

TPointField::TPointField(TUnitScreen& screen, const QString& name, RegisterRef target, const Options& options)
    : FScreen(screen),
      FUnknownText(options.unknownText),
      FEdit(Named<QLineEdit>("txt" + name)),
      FButton(screen.Command("btn" + name, {}, Access::Programming, [this] { Pick(); })),
      FInvalid(WarningLabel("lblInvalid" + name, options.invalidText)),
      FBinding(screen.Watch(std::move(target), [this](const TRegClass& item) { ShowCode(item.AsInteger()); }))
{
    FBinding.EditedBy(FEdit, [this](TRegClass& item) { WriteText(item); });
    FButton->setIcon(IconOf(Icon::Find));
    FButton->setToolTip("Select UAF");
    KeepRoom(FButton);
    setFocusProxy(FEdit);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins({});
    row->addWidget(FEdit);
    row->addWidget(FButton);
    row->addWidget(FInvalid);
    SetEditable(true);
}

void TPointField::SetEditable(bool editable)
{
    FEdit->setEnabled(editable && FBinding.IsEditable());
    FButton->setVisible(editable && FBinding.IsEditable());
}

void TPointField::ShowCode(std::int32_t code)
{
    const TUAF* point = FScreen.Map().FindUaf(code);
    const bool unknown = !point && !FUnknownText.isNull();
    SetControlText(FEdit, unknown ? FUnknownText : UafCodeToUaf(code).UafText);
    FInvalid->setVisible(unknown);
    emit PointChanged(point, code);
}

void TPointField::WriteText(TRegClass& item)
{
    const std::int32_t code = StrToUafCode(FEdit->text());
    FInvalid->setVisible(code == InvalidUafCode);
    if (code == InvalidUafCode) {
        emit Abandoned();
        return;
    }
    item.SetInt32(code);
    emit PointChanged(FScreen.Map().FindUaf(code), code);
}

void TPointField::Pick()
{
    const TUAF* point = TfrmSingleUAF::SelectUaf(&FScreen, FScreen.Unit().Entry(), CVariables::Offered);
    if (!point) {
        emit Abandoned();
        return;
    }
    FEdit->setText(point->UafText);
    emit PointChanged(point, point->UafCode);
}

} // namespace telvo::manager

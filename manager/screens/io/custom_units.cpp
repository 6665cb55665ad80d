#include "manager/screens/io/custom_units.h"
#include "platform/ui/desktop.h"

#include "common/uaf/uaf_code.h"
#include "manager/base/windows/controls.h"
#include "manager/screens/frame/fields.h"

#include <QDialogButtonBox>
#include <QLineEdit>

namespace telvo::manager {

TfrmTelvoCustomUnits::TfrmTelvoCustomUnits(TUnitScreen& screen, int point) : QDialog(&screen)
{
    StayAboveOwnWindows(*this);
    setObjectName("frmTelvoCustomUnits");
    setWindowTitle("Telvo Custom Units");
    setAttribute(Qt::WA_DeleteOnClose);

    TTelvoMap& map = screen.Map();
    TRegClass& units = map[reg::PointUnits(point)];
    QLineEdit* txtLabel = EditBox("txtLabel", units.Length());
    txtLabel->setText(units.AsString());
    setLayout(FormOf({{"UAF:", ValueLabel("lblUAF", UafCodeToUaf(map[reg::PointLocation(point)].AsInteger()).UafText)},
                      {"I/O Name:", ValueLabel("lblName", map[reg::PointName(point)].AsString())},
                      {"New &Label:", txtLabel},
                      {{}, OkCancelButtons(*this)}}));
    connect(this, &QDialog::accepted, this, [&units, txtLabel] { units.SetString(txtLabel->text()); });
}

} // namespace telvo::manager

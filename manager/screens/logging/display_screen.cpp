#include "manager/screens/logging/display_screen.h"

#include <QVBoxLayout>

namespace telvo::manager {

TfrmTelvoDisplay::TfrmTelvoDisplay(const ScreenContext& context)
    : TUnitScreen(context, "frmTelvoDisplay", "LCD"),
      FSelector(new TfrmUAFSelector(*this, reg::LcdUaf.count, Diagnostics::Offered, "Send the new LCD list",
                                    [this] { FSelector->Store(reg::LcdUaf); }))
{
    FSelector->setTitle("Select Data Points that will appear on the LCD:");
    FSelector->Load(reg::LcdUaf);
    auto* column = new QVBoxLayout(this);
    column->addWidget(FSelector);
    column->addLayout(ButtonRow());
}

bool TfrmTelvoDisplay::CloseQuery(int result)
{
    return result != Accepted ||
           FSelector->ConfirmClose("The UAF List has changed and not been sent to the unit. Would like to do so now?");
}

} // namespace telvo::manager

#include "manager/base/core/status_log.h"
#include "manager/shell/app/manager.h"
#include "manager/shell/app/wiring/wiring.h"
#include "manager/shell/windows/options_dialog.h"
#include "platform/dialup/phone_book.h"
#include "platform/ui/modal.h"

namespace telvo::manager {

void WireOptions(TManager& manager)
{
    const Result<> dialUp = CheckDialupAvailable();
    if (!dialUp)
        AddStatusMessage(7, "Error: RAS Not installed, " + dialUp.Message() + ".");
    auto& options = manager.Add<TfrmOptions>(dialUp ? PhoneBookEntries : nullptr, &manager.MainWindow());

    QObject::connect(&options, &TfrmOptions::RingsChanged, &manager,
                     [&manager] { manager.Lines().EnableAutoAnswerServices(true); });
    manager.OnCommand(MainCommand::Options, [&manager, &options] {
        if (RunModal(options))
            emit manager.OptionsChanged();
    });
}

} // namespace telvo::manager

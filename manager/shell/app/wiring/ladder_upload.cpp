#include "manager/services/transfer/windows/ladder_upload.h"

#include "datalib/telvo_lib.h"
#include "manager/shell/app/manager.h"
#include "manager/shell/app/wiring/wiring.h"

namespace telvo::manager {

void WireLadderUpload(TManager& manager)
{
    const auto upload = [&manager](const Message& request) {
        TfrmLadderUpload window(manager.Units());
        const bool prepared = window.Prepare(static_cast<int>(request.wParam), static_cast<int>(request.lParam),
                                             request.number == GetLadderUploadSourceMessageID());
        DoneLadderUpload(prepared ? window.Run() : LadderUploadResult::Failed);
    };
    manager.OnMessage(GetLadderMessageID(), upload);
    manager.OnMessage(GetLadderUploadSourceMessageID(), upload);
}

} // namespace telvo::manager

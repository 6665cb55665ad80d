#pragma once

#include "datalib/protocol.h"
#include "manager/services/transfer/windows/transfer_dialog.h"

#include <memory>

namespace telvo::manager {

/// Brings a unit online, stops its ladder program, and sends it what the ladder editor has left in the library.
class TfrmLadderUpload : public TTransferDialog {
    Q_OBJECT

public:
    explicit TfrmLadderUpload(TOpenUnits& units);

    /// False when the unit is not in the unit table.
    bool Prepare(int unitNumber, int size, bool isSource);
    /// Shows the window modally, and releases the unit once it has closed. A successful upload closes it.
    LadderUploadResult Run();

private:
    void FormShow();
    bool BringUnitOnline();
    void Completed();
    void Failed(std::optional<int> differingByte);
    void Aborted() override;
    void Log(const QString& event) const;
    bool IsWanted() const { return isVisible() && !FOutcome; }

    TOpenUnits& FUnits;
    /// "Program " or "Source "
    QString FKind;
    bool FIsSource = false;
    int FUnitNumber = 0;
    int FSize = 0;
    std::shared_ptr<TOnlineUnit> FSession;
    std::optional<LadderUploadResult> FOutcome;
    TMessageWindow FWindow;
};

} // namespace telvo::manager

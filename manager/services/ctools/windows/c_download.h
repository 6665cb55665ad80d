#pragma once

#include "manager/services/transfer/windows/transfer_dialog.h"

#include <memory>

namespace telvo::manager {

/// Reads the source of its C program back from a unit.
class TfrmCDownload : public TTransferDialog {
    Q_OBJECT

public:
    TfrmCDownload(std::shared_ptr<TOnlineUnit> unit, QWidget* parent);

    /// Shows the window, and returns once the requests are queued; it rejects itself when there is nothing to be had.
    /// Pumps while the size is read.
    void Download();
    /// Nothing unless every record has arrived.
    const std::optional<QString>& Source() const { return FSource; }

private:
    bool HasFirmware() const;
    void Aborted() override;
    void End(const QString& status);

    const std::shared_ptr<TOnlineUnit> FUnit;
    std::optional<QString> FSource;
};

} // namespace telvo::manager

#pragma once

#include "manager/services/ctools/core/c_program.h"
#include "manager/services/transfer/windows/transfer_dialog.h"

namespace telvo::manager {

/// Stops a unit's C program, sends it a new source, and shows what its compiler makes of that.
class TfrmCProgress : public TTransferDialog {
    Q_OBJECT

public:
    TfrmCProgress(std::shared_ptr<TOnlineUnit> unit, QWidget* parent);

    /// Shows the window, and returns once the records are queued. Pumps while the program is stopped.
    void Upload(const QByteArray& source);
    void done(int result) override;

    QString ResultText() const { return FResultText; }
    bool HasCompiled() const { return FCompiled; }

private:
    void Completed();
    void Compiled(const CResult& result);
    void Failed(std::optional<int> differingByte);
    void Aborted() override;
    void Log(const QString& event) const;

    const std::shared_ptr<TOnlineUnit> FUnit;
    TCompileWatch FWatch;
    QString FResultText;
    bool FCompiling = false;
    bool FCompiled = false;
    QLabel* lblResult;
    QLabel* lblLine;
};

} // namespace telvo::manager

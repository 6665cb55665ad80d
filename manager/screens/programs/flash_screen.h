#pragma once

#include "manager/screens/frame/screen.h"
#include "manager/services/transfer/windows/transfer_dialog.h"

#include <array>
#include <optional>

class QButtonGroup;
class QGroupBox;

namespace telvo::manager {

/// Sends a firmware file, as it is, to one of the unit's two processors.
class TfrmTelvoFlash : public TUnitScreen {
    Q_OBJECT

public:
    explicit TfrmTelvoFlash(const ScreenContext& context);

protected:
    void AttachUnit() override;
    bool CloseQuery(int result) override;
    void FormClose() override;

private:
    enum Step { SelectFile, SelectProcessor, BeginUpload, Finish, StepCount };

    QWidget* ProcessorRow(const QString& name, const QString& caption, UploadFile processor, int versionRegister);
    /// Disables the others.
    void EnableSteps(std::initializer_list<Step> steps);
    std::optional<UploadFile> Processor() const;

    void Select();
    void Upload();
    bool ConfirmUpload(UploadFile processor);
    void SendHexFile(UploadFile processor);
    void Completed();
    void Failed(std::optional<int> differingByte);
    void Abort();
    void Logout();
    void Log(const QString& event) const;

    QString FPath;
    std::int32_t FFileDate = 0;
    /// Rises when an upload begins or is given up, so that one still preparing can tell that it is no longer wanted.
    int FAttempt = 0;
    TFileTransfer FTransfer;
    std::array<QGroupBox*, StepCount> FSteps{};
    QButtonGroup* FProcessors;
    TTransferBar* FBar;
    QLabel* lblFile;
    QLabel* lblStatus;
    QPushButton* btnSelect;
    QPushButton* btnUpload;
    QPushButton* btnAbort;
    QPushButton* btnLogout;
    QPushButton* btnCancel;
};

} // namespace telvo::manager

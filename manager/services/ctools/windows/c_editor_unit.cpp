#include "manager/base/core/pumping.h"
#include "manager/base/core/settings.h"
#include "manager/base/windows/controls.h"
#include "manager/services/ctools/core/c_source.h"
#include "manager/services/ctools/windows/c_download.h"
#include "manager/services/ctools/windows/c_editor.h"
#include "manager/services/ctools/windows/c_progress.h"
#include "manager/services/ctools/windows/c_start.h"
#include "platform/core/text.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/modal.h"

namespace telvo::manager {

void TfrmCEditor::SelectUnit()
{
    const int shown = HasUnit() ? FChoice.unitNumber : Settings().database.lastUnit;
    TModal<TfrmCSelect> dialog(FUnits, CUnitChoice{shown, FChoice.logInNow}, this);
    if (!dialog.Run())
        return;
    const CUnitChoice before = std::exchange(FChoice, dialog->Choice());
    if (FChoice.unitNumber != before.unitNumber || !FChoice.logInNow)
        ReleaseUnit();
    if (FChoice.logInNow)
        OpenUnit();
}

bool TfrmCEditor::HasUnit() const
{
    return FUnits.Database().FindUnit(FChoice.unitNumber).has_value();
}

std::shared_ptr<TOnlineUnit> TfrmCEditor::UnitForTransfer()
{
    if (!HasUnit())
        SelectUnit();
    PumpMessages(false);
    OpenUnit();
    return SessionOf(FHeld);
}

void TfrmCEditor::OpenUnit()
{
    if (FClosed || SessionOf(FHeld) || !HasUnit())
        return ShowUnit();
    FConnecting = true;
    FHeld = FUnits.OpenUnit(FChoice.unitNumber, OpenReason::CTools);
    FConnecting = false;
    if (FClosed)
        ReleaseUnit();
    ShowUnit();
}

void TfrmCEditor::ReleaseUnit()
{
    const POnlineUnit held = std::exchange(FHeld, nullptr);
    if (FControl)
        FControl->reject();
    FUnits.CloseUnit(held, OpenReason::CTools);
    ShowUnit();
}

void TfrmCEditor::TransferEnded()
{
    if (!FChoice.logInNow && FHeld)
        ReleaseUnit();
}

KeptAlive TfrmCEditor::Follow(QDialog& dialog, std::function<void()> ended)
{
    const auto lifetime = std::make_shared<TLifetime>(dialog, FLifetime.Keep());
    // Queued, for what follows may pump, and the dialog is still on the stack.
    connect(
        &dialog, &QDialog::finished, &dialog,
        [this, lifetime, ended = std::move(ended)] {
            const KeptAlive alive = lifetime->Keep();
            lifetime->End();
            if (!FClosed)
                ended();
        },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    return lifetime->Keep();
}

void TfrmCEditor::Upload()
{
    const QString source = FMemo->FileText();
    if (source.size() > MaxCSourceSize) {
        const QString text = "C program exceeds maximum size. Size=%1 bytes, MAX=%2 bytes";
        ShowMessageBox(this, {text.arg(source.size()).arg(MaxCSourceSize), QMessageBox::Critical, QMessageBox::Abort});
        return;
    }
    const std::shared_ptr<TOnlineUnit> unit = UnitForTransfer();
    if (FClosed || !HasUnit() || source.isEmpty())
        return TransferEnded();
    if (!unit)
        return ShowNotice(this, "Not Connected to unit.");
    const std::optional<QStringList> variables = ParseVariables(source);
    if (!variables) {
        ShowNotice(this, "Error parsing variable names. Check comment syntax.");
        return TransferEnded();
    }
    if (const Result<> kept = KeepCSource(unit->Directory(), source, *variables); !kept)
        ShowError(this, kept.Message());
    if (FClosed)
        return;

    auto* progress = new TfrmCProgress(unit, this);
    const KeptAlive alive = Follow(*progress, [this, progress] {
        lblSize->setText(progress->ResultText());
        if (progress->HasCompiled())
            RunControl();
        else
            TransferEnded();
    });
    progress->Upload(ToWindows1252(source));
}

std::optional<QStringList> TfrmCEditor::ParseVariables(const QString& source)
{
    constexpr int CharactersPerDot = 27;
    constexpr int MostDots = 11;
    const TWaitCursor waiting;
    QWidget notice(this, Qt::SplashScreen);
    QLabel* lblWorking = ValueLabel("lblWorking", "Working");
    auto* layout = new QVBoxLayout(&notice);
    layout->addWidget(new QLabel("Parsing variable information... Please wait."));
    layout->addWidget(lblWorking);
    notice.show();
    return manager::ParseVariables(source, [lblWorking](qsizetype position) {
        if (position % CharactersPerDot == 0) {
            lblWorking->setText("Working" + QString(position / CharactersPerDot % (MostDots + 1), '.'));
            PumpMessages(false);
        }
    });
}

void TfrmCEditor::Download()
{
    const std::shared_ptr<TOnlineUnit> unit = UnitForTransfer();
    if (!unit)
        return;
    auto* download = new TfrmCDownload(unit, this);
    const KeptAlive alive = Follow(*download, [this, download] {
        if (const std::optional<QString>& source = download->Source()) {
            // As an edit, so that what it replaces can be had back.
            FMemo->selectAll();
            FMemo->insertPlainText(*source);
            FMemo->GoTo(1, 1);
        }
        TransferEnded();
    });
    download->Download();
}

void TfrmCEditor::RunControl()
{
    const std::shared_ptr<TOnlineUnit> unit = UnitForTransfer();
    if (!unit)
        return;
    if (FControl && FControl->isVisible())
        return BringToFront(*FControl);
    FControl = new TfrmCStart(unit, this, FLifetime.Keep());
    connect(FControl, &QDialog::finished, this, [this] {
        FControl.clear();
        QMetaObject::invokeMethod(
            this, [this, alive = FLifetime.Keep()] { TransferEnded(); }, Qt::QueuedConnection);
    });
    FControl->AttachUnit();
}

void TfrmCEditor::InsertUaf()
{
    if (!SessionOf(FHeld))
        return ShowNotice(this, "Not Connected to a Unit");
    if (const QString point = FChoosePoint(this, POnlineUnit(FHeld)); !point.isEmpty())
        FMemo->insertPlainText(CNameOfPoint(point));
}

} // namespace telvo::manager

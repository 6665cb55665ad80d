#include "ladder/editor/state/uploader.h"

#include "platform/messages/find_window.h"
#include "platform/messages/message_window.h"
#include "platform/messages/pump.h"

#include <QScopedValueRollback>

namespace telvo::ladder {
namespace {
constexpr std::chrono::seconds StepTime(1);
constexpr MessageParam CompletePercent = 100;
} // namespace

QString UploadResultText(UploadResult result)
{
    static const QStringList texts = {"Ok", "Had an Error", "Timed out", "Aborted by user"};
    return texts.value(static_cast<int>(result));
}

UploadResult TUploader::UploadCode(const QByteArray& image, const WaitStep& step)
{
    return Transfer([&] { return UploadLadder(FLink.Client(), FLink.SelectedUnit(), image); }, step);
}

UploadResult TUploader::UploadSource(const QString& path, const WaitStep& step)
{
    const auto offer = [&] {
        UploadLadderSource(FLink.Client(), FLink.SelectedUnit(), path);
        return true;
    };
    return Transfer(offer, step);
}

void TUploader::OnProgress(const Message& message)
{
    if (message.lParam >= CompletePercent)
        FAnswer = static_cast<UploadResult>(message.wParam);
}

UploadResult TUploader::Transfer(const std::function<bool()>& offer, const WaitStep& step)
{
    const QScopedValueRollback uploading(FUploading, true);
    // By its handle, for a manager that is started anew knows nothing of this upload.
    const WindowHandle manager = FindPublishedWindow(ServerWindowClass, ServerWindowCaption);
    FAnswer.reset();
    if (manager == NoWindow || !offer())
        return UploadResult::Error;
    for (int stepsLeft = WaitSteps; stepsLeft > 0; stepsLeft -= !WindowExists(manager)) {
        if (PumpUntil([this] { return FAnswer.has_value(); }, StepTime))
            return *FAnswer;
        if (!step())
            return UploadResult::Aborted;
    }
    return UploadResult::TimedOut;
}

} // namespace telvo::ladder

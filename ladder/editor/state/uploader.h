#pragma once

#include "ladder/editor/state/unit_link.h"

#include <QByteArray>

#include <functional>
#include <optional>

namespace telvo::ladder {

/// The first three are the manager's answers. It also says `TimedOut` when its operator aborts.
enum class UploadResult { Ok, Error, TimedOut, Aborted };

QString UploadResultText(UploadResult result);

/// Hands a program to the manager, and serves events until that has sent it to the unit.
class TUploader {
public:
    /// The seconds for which a manager that has gone is still waited for. One that runs may take any time.
    static constexpr int WaitSteps = 30;

    /// Called once a second during a wait, which ends when it returns false.
    using WaitStep = std::function<bool()>;

    explicit TUploader(const TUnitLink& link) : FLink(link) {}

    UploadResult UploadCode(const QByteArray& image, const WaitStep& step);
    UploadResult UploadSource(const QString& path, const WaitStep& step);
    bool IsUploading() const { return FUploading; }

    /// Takes the manager's progress message.
    void OnProgress(const Message& message);

private:
    UploadResult Transfer(const std::function<bool()>& offer, const WaitStep& step);

    const TUnitLink& FLink;
    bool FUploading = false;
    std::optional<UploadResult> FAnswer;
};

} // namespace telvo::ladder

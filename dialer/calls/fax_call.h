#pragma once

#include "dialer/calls/call.h"
#include "dialer/fax/fax_sender.h"

#include <map>
#include <memory>

namespace telvo::dialer {

/// Faxes the alarm's text as one page.
class TFaxCall final : public TCall {
public:
    TFaxCall(TCallContext& context, QString folder) : TCall(context), FFolder(std::move(folder)) {}

    PortMode Mode() const override { return PortMode::Fax; }
    bool Start() override;
    void Step(std::chrono::seconds elapsed) override;
    void Abort() override { AbortFaxPort(); }

private:
    enum class State { Connecting, Connected, Sent, Failed };

    void PrepareFax(const TQueEntry& entry);
    bool FaxFile(const QString& number);
    void AbortFaxPort();
    void TakeStatus(FaxStatus status, qsizetype bytesSent);
    void Finish(AlarmStatus outcome);
    QString TextFile() const;

    const QString FFolder;
    QString FImageFile;
    /// By alarm id, when the entry was queued that an image was made for. Ids come round, and restart with the program.
    std::map<int, DateTime> FImageOwners;

    State FState = State::Failed;
    FaxError FError = FaxError::None;
    std::unique_ptr<TFaxSender> FSender;
};

} // namespace telvo::dialer

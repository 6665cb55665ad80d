#pragma once

// Messages and questions for the operator, from code that knows no widget.

#include "platform/messages/message_window.h"

#include <QFlags>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>

namespace telvo::manager {

enum class BoxType { Warning, Error, Information, Confirmation, Custom };

enum class BoxButton : std::uint16_t {
    Yes = 1 << 0,
    No = 1 << 1,
    Ok = 1 << 2,
    Cancel = 1 << 3,
    Abort = 1 << 4,
    Retry = 1 << 5,
    Ignore = 1 << 6,
    All = 1 << 7,
    NoToAll = 1 << 8,
    YesToAll = 1 << 9,
    Help = 1 << 10,
};
using BoxButtons = QFlags<BoxButton>;
Q_DECLARE_OPERATORS_FOR_FLAGS(BoxButtons)

/// A box that times out gives `Ok`, whatever its buttons; `None` means that no box was shown.
enum class BoxResult { None, Ok, Cancel, Abort, Retry, Ignore, Yes, No, All, Help, NoToAll, YesToAll };

inline constexpr std::chrono::seconds NoTimeout{0};

struct MessageBoxRequest {
    QString text;
    std::chrono::seconds timeout = NoTimeout;
    BoxButtons buttons = BoxButton::Ok;
    BoxType type = BoxType::Information;

    bool operator==(const MessageBoxRequest&) const = default;
};

/// Logs the text, shows it above all windows and waits for the answer, pumping every message. Nothing is shown
/// during shutdown. For the main thread.
BoxResult TimedMessageBox(const QString& text, std::chrono::seconds timeout, BoxButtons buttons, BoxType type);

/// Has the main thread show a `TimedMessageBox` with the first 1024 characters. Any thread; does not wait.
void PostMessageBox(const QString& text, std::chrono::seconds timeout, BoxButtons buttons, BoxType type);

void ReportLowResources();
void ShowUnderDevelopment();

/// Puts the boxes above before the operator, for as long as it lives; without one they are not shown. The main
/// thread makes one, with `PresentMessageBox` of manager/base/windows as its presenter.
class TMessageBoxHost {
public:
    using Presenter = std::function<BoxResult(const MessageBoxRequest&)>;

    explicit TMessageBoxHost(Presenter presenter);
    ~TMessageBoxHost();

private:
    friend BoxResult TimedMessageBox(const QString&, std::chrono::seconds, BoxButtons, BoxType);

    Presenter FPresenter;
    TMessageWindow FWindow;
    TMessageBoxHost* FOuter;
};

} // namespace telvo::manager

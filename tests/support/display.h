#pragma once

#include "tests/support/process.h"

#include <QImage>

#include <optional>

namespace telvo::test {

/// An X server with a window manager, for what needs the real thing: stacking, minimising, grabs, the pointer.
/// Programs that start while it lives appear on it; the test's own windows stay off screen.
class TDisplay {
public:
    TDisplay();
    ~TDisplay();

    /// Runs xdotool and returns what it prints: `Xdotool({"key", "ctrl+s"})`. Throws when it fails.
    QString Xdotool(const QStringList& arguments) const;
    /// Waits for a visible window whose title fits a regular expression, activates it, and returns its id.
    QString Activate(const QString& title) const;
    /// The whole screen.
    QImage Capture() const;

private:
    QString FFolder;
    TProcess FServer;
    QByteArray FPlatformBefore;
    std::optional<TProcess> FWindowManager;
};

} // namespace telvo::test

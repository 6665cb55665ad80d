#pragma once

#include "tests/support/process.h"

#include <QImage>
#include <QMargins>
#include <QRect>

#include <optional>

namespace telvo::test {

/// An X server with a window manager, for what needs the real thing: stacking, minimising, grabs, the pointer.
/// Programs that start while it lives appear on it, and only they can reach it; the test's own windows stay off screen.
class TDisplay {
public:
    /// A screen of `size`, where the window manager keeps `panels` free along the edges, as a desktop's panels would.
    explicit TDisplay(QSize size = {1600, 1000}, QMargins panels = {});
    ~TDisplay();

    /// Runs xdotool and returns what it prints: `Xdotool({"key", "ctrl+s"})`. Throws when it fails.
    QString Xdotool(const QStringList& arguments) const;
    /// Waits for a visible window whose title fits a regular expression, activates it, and returns its id.
    QString Activate(const QString& title) const;
    /// The whole screen.
    QImage Capture() const;
    /// The screen less the panels: where windows belong.
    QRect AvailableArea() const { return FAvailableArea; }

private:
    QString FFolder;
    QRect FAvailableArea;
    QString FAuthority;
    TProcess FServer;
    QByteArray FPlatformBefore;
    std::optional<TProcess> FWindowManager;
};

} // namespace telvo::test

#pragma once

#include "tests/support/process.h"

#include <QFont>
#include <QImage>
#include <QMargins>
#include <QRect>
#include <QStringList>

#include <optional>
#include <vector>

namespace telvo::test {

/// An X server with a window manager, for what needs the real thing: stacking, minimising, grabs, the pointer.
/// Programs that start while it lives appear on it, and only they can reach it; the test's own windows stay off screen.
class TDisplay {
public:
    /// A screen of `size`, where the window manager keeps `panels` free along the edges, as a desktop's panels would.
    explicit TDisplay(QSize size = {1600, 1000}, QMargins panels = {});
    /// Monitors side by side, from left to right with their tops in line, the first the main one: one X screen that
    /// holds them all, and one screen each for the programs. With more than one, Openbox keeps no margins and tells the
    /// whole X screen as its work area, so each monitor's available area is all of it.
    explicit TDisplay(const std::vector<QSize>& monitors);
    ~TDisplay();

    /// Runs xdotool and returns what it prints: `Xdotool({"key", "ctrl+s"})`. Throws when it fails. The window manager
    /// restores the active window from maximised on Alt+F5, as desktops do.
    QString Xdotool(const QStringList& arguments) const;
    /// Waits for a visible window whose title fits a regular expression, activates it, and returns its id.
    QString Activate(const QString& title) const;
    /// The font in which the window manager writes the titles of windows, in their title bars.
    static QFont TitleFont();
    /// The whole screen.
    QImage Capture() const;
    /// The screen less the panels: where windows belong. With monitors, the main one's.
    QRect AvailableArea() const { return FAvailableAreas.front(); }
    /// Where windows belong on each monitor, in their order.
    const std::vector<QRect>& AvailableAreas() const { return FAvailableAreas; }
    /// Takes the last monitor away, as when it is unplugged; the X screen keeps its size.
    void RemoveLastMonitor();

private:
    TDisplay(QSize size, QMargins panels, std::vector<QRect> areas);

    QString FFolder;
    std::vector<QRect> FAvailableAreas;
    QString FAuthority;
    TProcess FServer;
    QByteArray FPlatformBefore;
    std::optional<TProcess> FWindowManager;
};

/// The windows of the display from the lowest to the highest, as the window manager stacks them.
QStringList Stacking();

} // namespace telvo::test

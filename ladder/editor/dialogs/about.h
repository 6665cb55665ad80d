#pragma once

class QWidget;

namespace telvo::ladder {

struct Settings;

/// The About window, not yet shown. It deletes itself when it is closed.
QWidget* CreateAboutWindow(const Settings& settings, QWidget* parent);

} // namespace telvo::ladder

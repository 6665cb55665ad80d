#pragma once

#include <QIcon>

namespace telvo {

enum class Icon {
    New,
    Open,
    Save,
    Print,
    Export,
    Report,
    Exit,
    Cut,
    Copy,
    Paste,
    Delete,
    Undo,
    Redo,
    Edit,
    Find,
    ZoomIn,
    ZoomOut,
    Add,
    Remove,
    Ok,
    Cancel,
    Up,
    Down,
    First,
    Previous,
    Next,
    Last,
    Refresh,
    Run,
    Pause,
    Stop,
    Record,
    Upload,
    Download,
    Connect,
    Disconnect,
    Phone,
    Mail,
    Settings,
    Lock,
    Clock,
    Alarm,
    Sound,
    Unit,
    Table,
    Chart,
    Screen,
    Ladder,
    Code,
    Information,
    Warning,
    Help,
};

/// One of the icons that all programs share.
QIcon IconOf(Icon icon);

/// An icon in the same manner, for what only one program needs. `shapes` are SVG elements on a grid of 24 by 24, which
/// get a dark outline and no fill unless they say otherwise. The set's colours are blue #2f7fd1, green #2e9e4f,
/// red #d6453d, amber #f2b632 and grey #b8c2cc.
QIcon DrawIcon(const QByteArray& shapes);

} // namespace telvo

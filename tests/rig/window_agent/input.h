#pragma once

#include <QModelIndex>
#include <QPoint>
#include <QStringList>

class QAbstractItemView;
class QWidget;

/// Key and mouse events that enter at the window, as the window system's do, so that modality, focus, shortcuts and
/// whatever lies on top all have their say. Any event may close the window; the rest is then dropped.
namespace telvo::agent {

struct Stroke {
    Qt::MouseButton button = Qt::LeftButton;
    Qt::KeyboardModifiers modifiers;
    bool twice = false;
};

/// Turns to a control's tab page and scrolls to it. Throws `NotReady` while an operator could not use it.
void Reach(QWidget* control);

/// Where an operator would click a control.
QPoint ClickPoint(const QWidget* control);
void Click(QWidget* control, QPoint point, Stroke stroke = {});
void ClickItem(QAbstractItemView* view, const QModelIndex& item, Stroke stroke = {});
void Drag(QWidget* control, QPoint from, QPoint to, Stroke stroke = {});

/// Presses keys written as Qt writes shortcuts, with spaces between them: "Ctrl+A Del". Unless `last` is false, the
/// last of them is the last of what the test asked for.
void PressKeys(QWidget* control, const QString& keys, bool last = true);
void TypeText(QWidget* control, const QString& text);
/// Whether the last of the keys being pressed or typed has gone, so that only what it does is still running.
bool LastKeySent();

/// Picks from a combo box, a view or a row of tabs.
void Pick(QWidget* control, const QString& text);
/// Picks through the menu bar of a window, or through a menu that is open.
void PickFromMenu(QWidget* owner, const QStringList& path);
/// A window's menu bar; a menu itself.
QWidget* MenuOf(QWidget* owner);

} // namespace telvo::agent

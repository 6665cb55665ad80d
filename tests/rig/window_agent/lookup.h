#pragma once

#include <QModelIndex>
#include <QStringList>
#include <QVariant>

#include <stdexcept>

class QAbstractItemView;
class QAction;
class QWidget;

/// Finding windows, controls and items by what a test calls them, and reading what they show.
namespace telvo::agent {

/// The property of a window that counts up each time that one is shown.
inline constexpr char ShowingProperty[] = "driverShowing";

/// What a test asked for cannot be done yet, and nothing has been touched: the driver tries again.
struct NotReady : std::runtime_error {
    explicit NotReady(const QString& why) : std::runtime_error(why.toStdString()) {}
};

/// A caption without its accelerator or shortcut.
QString Plain(const QString& caption);
/// Whether a caption is `wanted`, leaving aside accelerators. A `*` in `wanted` stands for any text.
bool CaptionIs(const QString& caption, const QString& wanted);
/// Whether `text` holds `wanted` anywhere, as it stands or with each `*` in `wanted` standing for any text.
bool TextHolds(const QString& text, const QString& wanted);

/// The widget at a path: a visible window, then names of what lies ever deeper within it.
QWidget* FindWidget(const QStringList& path);
/// The newest visible dialog, message box or other modal window called `name`, as the first step of a path is.
QWidget* FindDialog(const QString& name);
/// A name that finds this very window, and no other, for as long as it is shown.
QString IdentityOf(QWidget* window);
/// The visible windows, oldest first.
QList<QWidget*> VisibleWindows();
/// Makes `window` the newest.
void NoteShown(QWidget* window);

/// The entry of a menu or menu bar with this object name or caption.
QAction* FindAction(const QWidget* menu, const QString& name);
QModelIndex FindItem(const QAbstractItemView* view, const QString& text);

QString TextOf(const QWidget* widget);
/// The value that a control's accessible interface gives, as a screen reader reads it: what a gauge or a lamp paints.
QString AccessibleValueOf(QWidget* widget);
/// The parts that a control paints without widgets of their own, such as the instructions of a ladder, each a
/// `QVariantMap` of the `name` and `value` that its accessible interface gives.
QVariantList AccessiblePartsOf(QWidget* widget);
/// The entries of a combo box, tab bar or menu, or the first column of a view.
QStringList ItemsOf(const QWidget* widget);
/// A `QStringList` for each row that a view shows.
QVariantList RowsOf(const QAbstractItemView* view);
QString Describe(const QWidget* widget);

} // namespace telvo::agent

#pragma once

#include <QImage>
#include <QRect>
#include <QStringList>
#include <QVariant>

#include <iosfwd>
#include <optional>

namespace telvo::test {

class TDisplay;

class TDriver;

/// How a click or drag is made.
struct Mouse {
    Qt::MouseButton button = Qt::LeftButton;
    Qt::KeyboardModifiers modifiers;
    bool twice = false;
};

/// An entry of a menu, or a button, as it is at the moment it is asked for.
struct Entry {
    QString text;
    QString name;
    bool enabled = false;
    bool checkable = false;
    bool checked = false;
    bool submenu = false;
};

/// Where a window's default button lies on the screen, and how much of it shows there.
struct ButtonPlace {
    QString name;
    QRect place;
    QRect shown;
    /// Return presses it; else it is the OK button.
    bool isDefault = false;
    bool enabled = true;
};

/// A part that a control paints without a widget of its own, such as an instruction of a ladder, as a screen reader
/// reads it.
struct PaintedPart {
    QString name;
    QString value;

    bool operator==(const PaintedPart&) const = default;
};

/// For the messages of failed expectations.
void PrintTo(const PaintedPart& part, std::ostream* stream);

/// A window or a control, sought anew at each use, so it may be named before it exists.
///
/// Every call waits until it is there, and every action until an operator could do it: visible, enabled and not behind
/// a modal dialog. Tab pages are turned and scrolled as needed. When `Patience` runs out it throws, saying why.
class TControl {
public:
    TControl(TDriver& driver, QStringList path) : FDriver(&driver), FPath(std::move(path)) {}

    /// A control within this one, by object name; else by caption or tool tip (`*` is any text, `&` is left out, and a
    /// label stands for its buddy); else by class. Visible ones come first, and two equal ones are an error.
    TControl operator[](const QString& name) const { return {*FDriver, FPath + QStringList{name}}; }

    void Click(Mouse mouse = {}) const;
    void DoubleClick() const { Click({.twice = true}); }
    void ClickAt(QPoint point, Mouse mouse = {}) const;
    void ClickItem(const QString& text, Mouse mouse = {}) const;
    void ClickCell(int row, int column, Mouse mouse = {}) const;
    void Drag(QPoint from, QPoint to, Mouse mouse = {}) const;
    /// Clicks unless it is so already.
    void SetChecked(bool checked = true) const;
    /// Picks from a combo box, list, table, tree or row of tabs.
    void Pick(const QString& text) const;

    /// Types at the cursor, where "\n" is Return and "\t" is Tab. A window passes keys to its focused control.
    void Type(const QString& text) const;
    /// Selects all and types over it. End with "\t" or "\n" for a control that acts when editing ends.
    void SetText(const QString& text) const;
    /// Presses keys one after another: "Ctrl+S", "Down Down Return".
    void Press(const QString& keys) const;

    /// Picks from a window's menu bar, by captions or object names: `Menu({"File", "Save As..."})`.
    void Menu(const QStringList& path) const;
    /// Clicks, and picks from the menu that pops up.
    void PopupMenu(const QStringList& path, std::optional<QPoint> point = {},
                   Mouse mouse = {.button = Qt::RightButton}) const;
    void Resize(QSize size) const;
    /// As by the button in the title bar.
    void Close() const;
    /// Gives its window the keyboard, as a click on its title bar would.
    void Activate() const;

    /// Whether it exists and is visible now. Does not wait.
    bool IsShown() const;
    bool IsEnabled() const { return Property("enabled").toBool(); }
    bool IsChecked() const { return Property("checked").toBool(); }
    /// A caption, content, current item, message or window title.
    QString Text() const;
    /// The value that it paints, as its accessible interface gives it to a screen reader: a tank's level and
    /// percentage, a lamp's state. Empty where it paints none.
    QString Value() const;
    /// The parts that it paints, in their order, as its accessible interface gives them.
    QList<PaintedPart> PaintedParts() const;
    QStringList Items() const;
    QList<QStringList> Rows() const;
    QVariant Property(const QString& name) const;
    /// Where it lies on the screen; of a scrolling control, where its viewport does, whose points the mouse calls take.
    QRect Place() const;
    /// A property of a menu entry, such as "enabled" or "checked".
    QVariant MenuProperty(const QStringList& path, const QString& name) const;
    /// The visible entries of a window's menu bar, or of the menu at `path` in it.
    QList<Entry> MenuEntries(const QStringList& path = {}) const;
    /// The visible buttons of a window, those of its tool bars too.
    QList<Entry> Buttons() const;
    /// Of a window, the button that Return presses, else the one captioned "OK"; nothing when it has neither.
    std::optional<ButtonPlace> DefaultButton() const;
    QImage Picture() const;
    /// Saves `<name>.png` in the folder `TELVO_SCREENSHOTS`, when that is set.
    void Screenshot(const QString& name) const;

    TControl WaitUntilShown() const;
    void WaitUntilGone() const;
    /// Waits until `Text` is `text`, in which `*` is any text.
    void WaitForText(const QString& text) const;

private:
    QVariant Do(const QString& operation, const QVariantList& arguments = {}) const;
    void UseMouse(const QString& operation, Mouse mouse, const QVariantList& places) const;

    TDriver* FDriver;
    QStringList FPath;
};

/// Saves `<name>.png` in the folder `TELVO_SCREENSHOTS`, when that is set.
void SaveScreenshot(const QImage& picture, const QString& name);
/// The same with the whole screen of a display, once what has just been shown there has been drawn: when the screen
/// stays as it is for a moment, or after a few seconds where something on it keeps changing, such as a blinking light.
void SaveScreenshot(const TDisplay& display, const QString& name);

} // namespace telvo::test

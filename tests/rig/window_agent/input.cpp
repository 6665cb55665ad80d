#include "tests/rig/window_agent/input.h"

#include "tests/rig/window_agent/lookup.h"

#include <QTest>
#include <QtWidgets>

namespace telvo::agent {
namespace {

constexpr int DragSteps = 8;

bool lastKeySent = false;

/// Notes, while keys are sent one by one, whether the last has gone.
class TKeyCount {
public:
    explicit TKeyCount(qsizetype keys) : FLeft(keys), FOuter(std::exchange(lastKeySent, false)) {}
    ~TKeyCount() { lastKeySent = FOuter; }
    TKeyCount(const TKeyCount&) = delete;
    TKeyCount& operator=(const TKeyCount&) = delete;

    void Next() { lastKeySent = --FLeft == 0; }

private:
    qsizetype FLeft;
    bool FOuter;
};

void SendMouse(QTest::MouseAction action, const QPointer<QWindow>& window, QPoint point, Stroke stroke)
{
    // Two clicks in a row are never a double click, not even while the first is still being handled.
    QTest::lastMouseTimestamp += action == QTest::MouseMove ? 0 : 2 * QApplication::doubleClickInterval();
    if (window) {
        // Qt Test takes a null point for the centre.
        QTest::mouseEvent(action, window, action == QTest::MouseMove ? Qt::NoButton : stroke.button, stroke.modifiers,
                          point.isNull() ? QPoint(1, 0) : point);
    }
}

void SendKey(const QPointer<QWindow>& window, Qt::Key key, const QString& text = {},
             Qt::KeyboardModifiers modifiers = {})
{
    if (window)
        QTest::sendKeyEvent(QTest::Click, window, key, text, modifiers);
}

QPointer<QWindow> WindowOf(const QWidget* control)
{
    return control->window()->windowHandle();
}

/// Gives a control the keyboard, and returns the window that keys are to be sent to.
QPointer<QWindow> Focus(QWidget* control)
{
    const QPointer<QWindow> window = WindowOf(control);
    if (!control->isWindow() && !control->isAncestorOf(control->window()->focusWidget()))
        control->setFocus(Qt::MouseFocusReason);
    return window;
}

void Activate(QWidget* window)
{
    if (window->windowType() == Qt::Popup || QApplication::activeWindow() == window)
        return;
    window->activateWindow();
    throw NotReady("its window does not become active");
}

void CheckNotBlocked(const QWidget* window)
{
    const QWidget* modal = QApplication::activeModalWidget();
    for (const QWidget* owner = window; modal; owner = owner->parentWidget()) {
        if (!owner)
            throw NotReady("it is behind " + Describe(modal));
        if (owner == modal)
            return;
    }
}

void PickTab(QTabBar* bar, int tab)
{
    if (!bar->isTabEnabled(tab) || !bar->isTabVisible(tab))
        throw NotReady("the tab is disabled or hidden");
    const QPoint centre = bar->tabRect(tab).center();
    if (bar->isVisible() && bar->rect().contains(centre) && !bar->childAt(centre))
        Click(bar, centre);
    else
        bar->setCurrentIndex(tab);
}

/// Turns the outermost tab widget that hides `control` to its page. False when there is none.
bool TurnPageTo(QWidget* control)
{
    if (control->isWindow() || control->isVisible())
        return false;
    QWidget* parent = control->parentWidget();
    if (!parent->isVisible())
        return TurnPageTo(parent);
    const auto* tabs = qobject_cast<QTabWidget*>(parent->parentWidget());
    if (!tabs || tabs->indexOf(control) < 0 || !tabs->tabBar()->isVisible())
        return false;
    PickTab(tabs->tabBar(), tabs->indexOf(control));
    return true;
}

void PickFromCombo(QComboBox* combo, const QString& text)
{
    const QPersistentModelIndex item = FindItem(combo->view(), text);
    const QPointer<QAbstractItemView> view = combo->view();
    SendKey(Focus(combo), Qt::Key_F4);
    if (!view || !view->isVisible())
        throw std::runtime_error("the list did not open");
    ClickItem(view, item);
}

void PickFromOpenMenu(const QPointer<QMenu>& menu, const QStringList& path)
{
    if (!menu || !menu->isVisible())
        throw std::runtime_error("the menu did not open");
    const QAction* entry = FindAction(menu, path.first());
    if (!entry->isEnabled())
        throw NotReady(QString("\"%1\" is disabled").arg(path.first()));

    for (qsizetype tries = menu->actions().size(); tries >= 0 && menu && menu->activeAction() != entry; --tries)
        SendKey(WindowOf(menu), Qt::Key_Down);
    if (!menu || menu->activeAction() != entry)
        throw NotReady("the menu closed");
    const QPointer<QMenu> submenu = entry->menu();
    SendKey(WindowOf(menu), Qt::Key_Return);
    if (path.size() > 1)
        PickFromOpenMenu(submenu, path.mid(1));
}

} // namespace

void Reach(QWidget* control)
{
    CheckNotBlocked(control->window());
    Activate(control->window());
    // What a page does when it is shown may replace the control, so it is sought anew.
    if (TurnPageTo(control))
        throw NotReady("its page does not stay in front");
    if (!control->isVisible())
        throw NotReady("it is hidden");
    if (!control->isEnabled())
        throw NotReady("it is disabled");
    for (QWidget* outer = control; !outer->isWindow(); outer = outer->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(outer->parentWidget());
        if (area && area->widget() != control && !control->visibleRegion().contains(ClickPoint(control)))
            area->ensureWidgetVisible(control);
        if (auto* child = qobject_cast<QMdiSubWindow*>(outer); child && child->mdiArea())
            child->mdiArea()->setActiveSubWindow(child);
    }
}

QPoint ClickPoint(const QWidget* control)
{
    // A layout may stretch these far beyond their caption, where a click does nothing.
    constexpr int IndicatorMiddle = 7;
    const bool hasIndicator = qobject_cast<const QCheckBox*>(control) || qobject_cast<const QRadioButton*>(control);
    if (!hasIndicator)
        return control->rect().center();
    return {control->isRightToLeft() ? control->width() - IndicatorMiddle : IndicatorMiddle, control->height() / 2};
}

void Click(QWidget* control, QPoint point, Stroke stroke)
{
    const QPointer<QWindow> window = WindowOf(control);
    // The press that opened a menu or dialog has had no release yet.
    QTestPrivate::qtestMouseButtons = Qt::NoButton;
    const QPoint inWindow = control->mapTo(control->window(), point);
    SendMouse(QTest::MouseMove, window, inWindow, stroke);
    SendMouse(stroke.twice ? QTest::MouseDClick : QTest::MouseClick, window, inWindow, stroke);
}

void ClickItem(QAbstractItemView* view, const QModelIndex& item, Stroke stroke)
{
    if (!item.isValid())
        throw NotReady("there is no such cell");
    view->scrollTo(item);
    Click(view->viewport(), (view->visualRect(item) & view->viewport()->rect()).center(), stroke);
}

void Drag(QWidget* control, QPoint from, QPoint to, Stroke stroke)
{
    const QPointer<QWindow> window = WindowOf(control);
    const QPoint start = control->mapTo(control->window(), from);
    SendMouse(QTest::MouseMove, window, start, stroke);
    SendMouse(QTest::MousePress, window, start, stroke);
    for (int step = 1; step <= DragSteps; ++step)
        SendMouse(QTest::MouseMove, window, start + (to - from) * step / DragSteps, stroke);
    SendMouse(QTest::MouseRelease, window, start + to - from, stroke);
}

void PressKeys(QWidget* control, const QString& keys, bool last)
{
    const QPointer<QWindow> window = Focus(control);
    const QStringList names = keys.split(' ', Qt::SkipEmptyParts);
    // Keys that more keys follow are never the last.
    TKeyCount count(last ? names.size() : -1);
    for (const QString& name : names) {
        const QKeyCombination key = QKeySequence(name)[0];
        if (key.key() == Qt::Key_unknown)
            throw std::runtime_error("there is no key " + name.toStdString());
        const bool printable = key.key() <= Qt::Key_AsciiTilde && !(key.keyboardModifiers() & Qt::ControlModifier);
        QString text = printable ? QString(QChar(key.key())) : QString();
        if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
            text = "\r";
        count.Next();
        SendKey(window, key.key(), key.keyboardModifiers() & Qt::ShiftModifier ? text : text.toLower(),
                key.keyboardModifiers());
    }
}

void TypeText(QWidget* control, const QString& text)
{
    const QPointer<QWindow> window = Focus(control);
    TKeyCount count(text.size());
    for (const QChar character : text) {
        count.Next();
        if (character == '\n')
            SendKey(window, Qt::Key_Return, "\r");
        else
            SendKey(window, character == '\t' ? Qt::Key_Tab : Qt::Key(character.toUpper().unicode()), character);
    }
}

bool LastKeySent()
{
    return lastKeySent;
}

void Pick(QWidget* control, const QString& text)
{
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return PickFromCombo(combo, text);
    if (auto* view = qobject_cast<QAbstractItemView*>(control))
        return ClickItem(view, FindItem(view, text));
    auto* bar = qobject_cast<QTabBar*>(control);
    if (const auto* tabs = qobject_cast<QTabWidget*>(control))
        bar = tabs->tabBar();
    for (int tab = 0; bar && tab < bar->count(); ++tab) {
        if (CaptionIs(bar->tabText(tab), text))
            return PickTab(bar, tab);
    }
    throw NotReady("it is not among: " + ItemsOf(control).join(", "));
}

QWidget* MenuOf(QWidget* owner)
{
    QWidget* menu = qobject_cast<QMenu*>(owner) ? owner : owner->findChild<QMenuBar*>({}, Qt::FindDirectChildrenOnly);
    if (!menu)
        throw NotReady("it has no menu bar");
    return menu;
}

void PickFromMenu(QWidget* owner, const QStringList& path)
{
    auto* bar = qobject_cast<QMenuBar*>(MenuOf(owner));
    if (!bar)
        return PickFromOpenMenu(qobject_cast<QMenu*>(owner), path);

    QAction* title = FindAction(bar, path.value(0));
    if (!title->isEnabled())
        throw NotReady("the menu is disabled");
    const QPointer<QMenu> menu = title->menu();
    Click(bar, bar->actionGeometry(title).center());
    try {
        if (path.size() > 1)
            PickFromOpenMenu(menu, path.mid(1));
    } catch (const NotReady&) {
        // Entries may be enabled as their menu opens, so the next try begins from a closed one.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        throw;
    }
}

} // namespace telvo::agent

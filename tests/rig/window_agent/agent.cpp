#include "tests/rig/window_agent/agent.h"

#include "tests/rig/window_agent/input.h"
#include "tests/rig/window_agent/lookup.h"

#include <QtWidgets>

#include <atomic>
#include <map>

namespace telvo::agent {
namespace {

using Arguments = const QVariantList&;

std::atomic<int> beeps = 0;
QtMessageHandler nextHandler = nullptr;

void CountBeeps(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (qstrcmp(context.category, "telvo.beep") == 0)
        ++beeps;
    else if (!text.startsWith("This plugin does not support"))
        nextHandler(type, context, text);
}

QAbstractItemView* AsView(QWidget* widget)
{
    auto* view = qobject_cast<QAbstractItemView*>(widget);
    if (!view || !view->model())
        throw NotReady("it is no list, table or tree");
    return view;
}

/// Points of a scrolling control are those of its viewport.
QWidget* Surface(QWidget* widget)
{
    const auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    return area ? area->viewport() : widget;
}

/// On the screen, as the mouse calls count: a scrolling control's viewport.
QVariant PlaceOf(QWidget* widget)
{
    const QWidget* surface = Surface(widget);
    return QRect(surface->mapToGlobal(QPoint(0, 0)), surface->size());
}

/// Mouse operations begin with the button, the modifiers and whether to click twice.
Stroke StrokeIn(Arguments arguments)
{
    return {Qt::MouseButton(arguments[0].toInt()), Qt::KeyboardModifiers(arguments[1].toInt()), arguments[2].toBool()};
}

void ClickAsAsked(QWidget* widget, Arguments arguments)
{
    const QVariant& where = arguments[3];
    if (where.typeId() == QMetaType::QString)
        ClickItem(AsView(widget), FindItem(AsView(widget), where.toString()), StrokeIn(arguments));
    else if (where.typeId() == QMetaType::QVariantList)
        ClickItem(AsView(widget), AsView(widget)->model()->index(where.toList()[0].toInt(), where.toList()[1].toInt()),
                  StrokeIn(arguments));
    else
        Click(Surface(widget), where.isValid() ? where.toPoint() : ClickPoint(Surface(widget)), StrokeIn(arguments));
}

void ReplaceText(QWidget* widget, Arguments arguments)
{
    const QPointer<QWidget> guard(widget);
    const QString text = arguments[0].toString();
    PressKeys(widget, text.isEmpty() ? "Ctrl+A Del" : "Ctrl+A", text.isEmpty());
    if (guard)
        TypeText(widget, text);
}

void CloseWindow(QWidget* widget, Arguments)
{
    if (widget->isWindow())
        widget->windowHandle()->close();
    else
        widget->close();
}

/// Only values that can be sent to another process.
QVariant PropertyOf(const QObject* object, const QVariant& name)
{
    const QVariant value = object->property(qPrintable(name.toString()));
    if (!value.isValid())
        throw std::runtime_error("it has no such property");
    return value.typeId() >= QMetaType::User ? QVariant(value.toInt()) : value;
}

QVariant MenuProperty(QWidget* widget, Arguments arguments)
{
    const QAction* entry = nullptr;
    QWidget* menu = MenuOf(widget);
    for (const QString& name : arguments[0].toStringList()) {
        if (!menu)
            throw NotReady("there is no such menu");
        if (auto* popup = qobject_cast<QMenu*>(menu); popup && !popup->isVisible())
            emit popup->aboutToShow();
        entry = FindAction(menu, name);
        menu = entry->menu();
    }
    if (!entry)
        throw std::runtime_error("the path is empty");
    return PropertyOf(entry, arguments[1]);
}

/// What a test needs to work an entry of a menu, or a button.
QVariantMap EntryOf(const QString& text, const QString& name, bool enabled, bool checkable, bool checked)
{
    return {{"text", text}, {"name", name}, {"enabled", enabled}, {"checkable", checkable}, {"checked", checked}};
}

/// The visible entries of a window's menu bar, or of one of its menus by path. A window without a menu bar has none.
QVariant MenuEntries(QWidget* widget, Arguments arguments)
{
    if (!widget->findChild<QMenuBar*>({}, Qt::FindDirectChildrenOnly) && arguments[0].toStringList().isEmpty())
        return QVariantList();
    QWidget* menu = MenuOf(widget);
    for (const QString& name : arguments[0].toStringList()) {
        menu = FindAction(menu, name)->menu();
        if (!menu)
            throw std::runtime_error(QString("\"%1\" opens no menu").arg(name).toStdString());
    }
    if (auto* popup = qobject_cast<QMenu*>(menu); popup && !popup->isVisible())
        emit popup->aboutToShow();
    QVariantList entries;
    for (const QAction* action : menu->actions()) {
        if (!action->isVisible() || action->isSeparator() || (action->text().isEmpty() && !action->menu()))
            continue;
        QVariantMap entry = EntryOf(Plain(action->text()), action->objectName(), action->isEnabled(),
                                    action->isCheckable(), action->isChecked());
        entry["submenu"] = action->menu() != nullptr;
        entries << entry;
    }
    return entries;
}

/// The visible buttons of a window, those of its tool bars too, by the names that find them.
QVariant Buttons(QWidget* widget, Arguments)
{
    QVariantList buttons;
    for (const QAbstractButton* button : widget->findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || button->window() != widget->window())
            continue;
        const auto* tool = qobject_cast<const QToolButton*>(button);
        const QString name = tool && tool->defaultAction() ? tool->defaultAction()->objectName() : button->objectName();
        const QString text = TextOf(button).isEmpty() ? button->toolTip() : TextOf(button);
        buttons << EntryOf(text, name, button->isEnabled(), button->isCheckable(), button->isChecked());
    }
    return buttons;
}

/// The button that Return presses in a window, else the one captioned "OK": where it lies on the screen, and how much
/// of that its window shows, which is less where the window is too small for it, and whether it is the default one and
/// enabled. Nothing where there is neither.
QVariant DefaultButton(QWidget* widget, Arguments)
{
    QWidget* window = widget->window();
    const QPushButton* chosen = nullptr;
    for (const QPushButton* button : window->findChildren<QPushButton*>()) {
        if (!button->isVisible() || button->window() != window)
            continue;
        if (button->isDefault()) {
            chosen = button;
            break;
        }
        if (!chosen && Plain(button->text()) == "OK")
            chosen = button;
    }
    if (!chosen)
        return QVariantMap();
    QRect shown = chosen->rect();
    for (const QWidget* inner = chosen; inner != window; inner = inner->parentWidget())
        shown = shown.translated(inner->pos()) & inner->parentWidget()->rect();
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    return QVariantMap{{"name", chosen->objectName().isEmpty() ? Plain(chosen->text()) : chosen->objectName()},
                       {"place", QRect(chosen->mapToGlobal(QPoint(0, 0)), chosen->size())},
                       {"shown", shown.translated(origin)},
                       {"default", chosen->isDefault()},
                       {"enabled", chosen->isEnabled()}};
}

const std::map<QString, void (*)(QWidget*, Arguments)> Actions = {
    {"click", ClickAsAsked},
    {"drag", [](QWidget* w, Arguments a) { Drag(Surface(w), a[3].toPoint(), a[4].toPoint(), StrokeIn(a)); }},
    {"press", [](QWidget* w, Arguments a) { PressKeys(w, a[0].toString()); }},
    {"type", [](QWidget* w, Arguments a) { TypeText(w, a[0].toString()); }},
    {"replace", ReplaceText},
    {"pick", [](QWidget* w, Arguments a) { Pick(w, a[0].toString()); }},
    {"menu", [](QWidget* w, Arguments a) { PickFromMenu(w, a[0].toStringList()); }},
    {"resize", [](QWidget* w, Arguments a) { w->resize(a[0].toSize()); }},
    {"activate", [](QWidget* w, Arguments) { w->window()->activateWindow(); }},
    {"close", CloseWindow},
};

const std::map<QString, QVariant (*)(QWidget*, Arguments)> Queries = {
    {"identity", [](QWidget* w, Arguments) { return QVariant(IdentityOf(w->window())); }},
    {"text", [](QWidget* w, Arguments) { return QVariant(TextOf(w)); }},
    {"value", [](QWidget* w, Arguments) { return QVariant(AccessibleValueOf(w)); }},
    {"parts", [](QWidget* w, Arguments) { return QVariant(AccessiblePartsOf(w)); }},
    {"items", [](QWidget* w, Arguments) { return QVariant(ItemsOf(w)); }},
    {"rows", [](QWidget* w, Arguments) { return QVariant(RowsOf(AsView(w))); }},
    {"property", [](QWidget* w, Arguments a) { return PropertyOf(w, a[0]); }},
    {"place", [](QWidget* w, Arguments) { return PlaceOf(w); }},
    {"menu property", MenuProperty},
    {"menu entries", MenuEntries},
    {"buttons", Buttons},
    {"default button", DefaultButton},
    {"picture", [](QWidget* w, Arguments) { return QVariant(w->grab().toImage()); }},
};

} // namespace

void WriteFrame(QIODevice& device, const QVariantMap& message)
{
    QByteArray bytes;
    QDataStream frame(&bytes, QIODevice::WriteOnly);
    frame << message;
    QDataStream stream(&device);
    stream << bytes;
}

std::optional<QVariantMap> ReadFrame(QIODevice& device)
{
    QDataStream stream(&device);
    QByteArray bytes;
    stream.startTransaction();
    stream >> bytes;
    if (!stream.commitTransaction())
        return std::nullopt;
    QVariantMap message;
    QDataStream frame(bytes);
    frame >> message;
    return message;
}

bool IsAction(const QString& operation)
{
    return Actions.contains(operation);
}

TAgent::TAgent(QObject* parent) : QObject(parent)
{
    qApp->installEventFilter(this);
    // A blinking caret would make a window look changed where nothing happened.
    QApplication::setCursorFlashTime(0);
    beeps = 0;
    QLoggingCategory::setFilterRules("telvo.beep.debug=true");
    if (!nextHandler)
        nextHandler = qInstallMessageHandler(CountBeeps);
}

TAgent::~TAgent()
{
    QLoggingCategory::setFilterRules({});
}

QVariantMap TAgent::Serve(const QVariantMap& request)
{
    try {
        return {{"value", Perform(request["operation"].toString(), request["path"].toStringList(),
                                  request["arguments"].toList())}};
    } catch (const NotReady& reason) {
        return {{"notReady", reason.what()}};
    } catch (const std::exception& failure) {
        return {{"error", failure.what()}};
    }
}

QVariant TAgent::Perform(const QString& operation, const QStringList& path, const QVariantList& arguments)
{
    if (operation == "messages")
        return FMessages;
    if (operation == "beeps")
        return beeps.load();
    if (operation == "clipboard")
        return QGuiApplication::clipboard()->text();
    if (operation == "identities") {
        // Of the newest window called by each name, or nothing: what the scripts wait for, in one exchange. A name
        // that only a dialog may answer to comes as {name, dialog}.
        QStringList identities;
        for (const QVariant& name : arguments) {
            try {
                const QVariantMap dialog = name.toMap();
                identities << IdentityOf(dialog.isEmpty() ? FindWidget({name.toString()})->window()
                                                          : FindDialog(dialog["name"].toString()));
            } catch (const NotReady&) {
                identities << QString();
            }
        }
        return identities;
    }
    if (operation == "windows") {
        QStringList titles;
        for (const QWidget* window : VisibleWindows())
            titles << window->windowTitle();
        return titles;
    }

    // Controls must be where their layouts are about to put them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QWidget* widget = FindWidget(path);
    if (Queries.contains(operation))
        return Queries.at(operation)(widget, arguments);
    Reach(widget);
    Actions.at(operation)(widget, arguments);
    return {};
}

bool TAgent::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show || event->spontaneous())
        return false;
    if (auto* window = qobject_cast<QWidget*>(watched); window && window->isWindow()) {
        NoteShown(window);
        if (qobject_cast<QMessageBox*>(window))
            FMessages << TextOf(window);
    }
    return false;
}

} // namespace telvo::agent

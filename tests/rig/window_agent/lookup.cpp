#include "tests/rig/window_agent/lookup.h"

#include <QtWidgets>

#include <algorithm>

namespace telvo::agent {
namespace {

bool IsOfClass(const QWidget* widget, const QString& name)
{
    for (const QMetaObject* type = widget->metaObject(); type; type = type->superClass()) {
        if (QString(type->className()).section("::", -1) == name)
            return true;
    }
    return false;
}

bool IsWindowCalled(QWidget* window, const QString& name)
{
    const bool isPrompt = qobject_cast<QMessageBox*>(window) || qobject_cast<QInputDialog*>(window);
    return name == IdentityOf(window) || name == window->objectName() || CaptionIs(window->windowTitle(), name) ||
           IsOfClass(window, name) || (isPrompt && TextHolds(TextOf(window), name));
}

bool IsDialog(const QWidget* window)
{
    return qobject_cast<const QDialog*>(window) || window->isModal();
}

QWidget* FindWindow(const QString& name, bool dialogsOnly = false)
{
    const QList<QWidget*> windows = VisibleWindows();
    QStringList open;
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        if ((!dialogsOnly || IsDialog(*window)) && IsWindowCalled(*window, name))
            return *window;
        open << Describe(*window);
    }
    throw NotReady(QString("there is no such window among: %1").arg(open.join("; ")));
}

/// How well a control answers to a name; 0 for not at all.
int Rank(const QWidget* control, const QString& name)
{
    const auto* tool = qobject_cast<const QToolButton*>(control);
    if (control->objectName() == name || (tool && tool->defaultAction() && tool->defaultAction()->objectName() == name))
        return 4;
    if (qobject_cast<const QAbstractButton*>(control) &&
        (CaptionIs(TextOf(control), name) || CaptionIs(control->toolTip(), name)))
        return 3;
    const bool hasCaption = qobject_cast<const QLabel*>(control) || qobject_cast<const QGroupBox*>(control) ||
                            qobject_cast<const QMdiSubWindow*>(control);
    if (hasCaption && CaptionIs(TextOf(control), name))
        return 2;
    return IsOfClass(control, name) ? 1 : 0;
}

QWidget* FindControl(const QWidget* parent, const QString& name)
{
    QList<QWidget*> best;
    int bestScore = 1;
    for (QWidget* control : parent->findChildren<QWidget*>()) {
        const int rank = control->window() == parent->window() ? Rank(control, name) : 0;
        const int score = rank == 0 ? 0 : 2 * rank + control->isVisible();
        if (score > bestScore)
            best.clear();
        if (score >= bestScore) {
            bestScore = score;
            best << control;
        }
    }
    if (best.size() != 1)
        throw NotReady(QString("%1 has %2 controls called \"%3\"").arg(Describe(parent)).arg(best.size()).arg(name));
    const auto* label = qobject_cast<QLabel*>(best[0]);
    return label && label->buddy() && label->objectName() != name ? label->buddy() : best[0];
}

/// The first cell of each row under `parent` that is not hidden.
QModelIndexList ChildRows(const QAbstractItemView* view, const QModelIndex& parent)
{
    const auto* table = qobject_cast<const QTableView*>(view);
    const auto* list = qobject_cast<const QListView*>(view);
    const auto* tree = qobject_cast<const QTreeView*>(view);
    QModelIndexList rows;
    for (int row = 0; view->model() && row < view->model()->rowCount(parent); ++row) {
        if ((table && table->isRowHidden(row)) || (list && list->isRowHidden(row)) ||
            (tree && tree->isRowHidden(row, parent)))
            continue;
        rows << view->model()->index(row, list ? list->modelColumn() : 0, parent);
    }
    return rows;
}

/// The first cell of every row that is not hidden, children after their parent.
QModelIndexList ShownRows(const QAbstractItemView* view, const QModelIndex& parent)
{
    QModelIndexList rows;
    for (const QModelIndex& row : ChildRows(view, parent)) {
        rows << row;
        if (qobject_cast<const QTreeView*>(view))
            rows << ShownRows(view, row);
    }
    return rows;
}

/// The same, a level at a time: the rows at the top first, then those one level in, and so on.
QModelIndexList RowsByLevel(const QAbstractItemView* view)
{
    QModelIndexList rows = ChildRows(view, view->rootIndex());
    for (qsizetype first = 0, end = rows.size(); first < end && qobject_cast<const QTreeView*>(view);
         first = std::exchange(end, rows.size())) {
        for (qsizetype row = first; row < end; ++row)
            rows << ChildRows(view, rows[row]);
    }
    return rows;
}

QModelIndexList CellsOf(const QModelIndex& first)
{
    QModelIndexList cells;
    for (QModelIndex cell = first; cell.isValid(); cell = cell.siblingAtColumn(cell.column() + 1))
        cells << cell;
    return cells;
}

} // namespace

QString Plain(const QString& caption)
{
    static const QRegularExpression accelerator("&(.)");
    return caption.section('\t', 0, 0).replace(accelerator, "\\1").trimmed();
}

namespace {

/// `wanted` as a pattern in which only `*` is special: it stands for any text, line breaks too.
QRegularExpression WildcardPattern(const QString& wanted, bool anchored)
{
    const QString pattern = QRegularExpression::escape(wanted).replace("\\*", ".*");
    return QRegularExpression(anchored ? QRegularExpression::anchoredPattern(pattern) : pattern,
                              QRegularExpression::DotMatchesEverythingOption);
}

} // namespace

bool CaptionIs(const QString& caption, const QString& wanted)
{
    const QRegularExpression expression = WildcardPattern(wanted, true);
    return !caption.isEmpty() && (expression.match(caption).hasMatch() || expression.match(Plain(caption)).hasMatch());
}

bool TextHolds(const QString& text, const QString& wanted)
{
    return text.contains(wanted) || (wanted.contains('*') && WildcardPattern(wanted, false).match(text).hasMatch());
}

QWidget* FindWidget(const QStringList& path)
{
    QWidget* widget = FindWindow(path.value(0));
    for (const QString& name : path.mid(1))
        widget = FindControl(widget, name);
    return widget;
}

QWidget* FindDialog(const QString& name)
{
    return FindWindow(name, true);
}

QString IdentityOf(QWidget* window)
{
    if (!window->property(ShowingProperty).isValid())
        NoteShown(window);
    return '#' + window->property(ShowingProperty).toString();
}

QList<QWidget*> VisibleWindows()
{
    QList<QWidget*> windows = QApplication::topLevelWidgets();
    windows.removeIf([](const QWidget* window) { return !window->isVisible() || window->windowType() == Qt::ToolTip; });
    std::ranges::sort(windows, {}, [](const QWidget* window) { return window->property(ShowingProperty).toInt(); });
    return windows;
}

void NoteShown(QWidget* window)
{
    static int showings = 0;
    window->setProperty(ShowingProperty, ++showings);
}

QAction* FindAction(const QWidget* menu, const QString& name)
{
    for (QAction* action : menu->actions()) {
        if (action->isVisible() && (action->objectName() == name || CaptionIs(action->text(), name) ||
                                    (action->menu() && action->menu()->objectName() == name)))
            return action;
    }
    throw NotReady(QString("there is no entry \"%1\" among: %2").arg(name, ItemsOf(menu).join(", ")));
}

QModelIndex FindItem(const QAbstractItemView* view, const QString& text)
{
    // A row of the tree's top level before a nested one of the same caption, such as a font's "Height" under it.
    for (const QModelIndex& row : RowsByLevel(view)) {
        for (const QModelIndex& cell : CellsOf(row)) {
            if (cell.data().toString() == text || CaptionIs(cell.data().toString(), text))
                return cell;
        }
    }
    throw NotReady(QString("there is no item \"%1\" among: %2").arg(text, ItemsOf(view).join(", ")));
}

QString TextOf(const QWidget* widget)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return Plain(button->text());
    if (const auto* view = qobject_cast<const QAbstractItemView*>(widget))
        return view->currentIndex().data().toString();
    if (const auto* tabs = qobject_cast<const QTabWidget*>(widget))
        return Plain(tabs->tabText(tabs->currentIndex()));
    if (const auto* prompt = qobject_cast<const QInputDialog*>(widget))
        return prompt->labelText();
    if (const auto* bar = qobject_cast<const QStatusBar*>(widget)) {
        QStringList panels{bar->currentMessage()};
        for (const QLabel* label : bar->findChildren<QLabel*>())
            panels << label->text();
        return panels.join('\n').trimmed();
    }
    for (const char* name : {"plainText", "text", "currentText", "labelText", "title"}) {
        if (const QVariant value = widget->property(name); value.isValid())
            return value.toString();
    }
    // A control that paints its own text names it for assistive tools.
    if (!widget->isWindow() && !widget->accessibleName().isEmpty())
        return widget->accessibleName();
    return widget->windowTitle();
}

QString AccessibleValueOf(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    if (!accessible)
        throw std::runtime_error("it tells assistive tools nothing");
    return accessible->text(QAccessible::Value);
}

QVariantList AccessiblePartsOf(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    if (!accessible)
        throw std::runtime_error("it tells assistive tools nothing");
    QVariantList parts;
    for (int index = 0; index < accessible->childCount(); ++index) {
        const QAccessibleInterface* part = accessible->child(index);
        if (part && part->isValid() && !part->object())
            parts << QVariantMap{{"name", part->text(QAccessible::Name)}, {"value", part->text(QAccessible::Value)}};
    }
    return parts;
}

QStringList ItemsOf(const QWidget* widget)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return ItemsOf(combo->view());
    if (const auto* tabs = qobject_cast<const QTabWidget*>(widget))
        return ItemsOf(tabs->tabBar());

    QStringList items;
    if (const auto* view = qobject_cast<const QAbstractItemView*>(widget)) {
        for (const QModelIndex& row : ShownRows(view, view->rootIndex()))
            items << row.data().toString();
    } else if (const auto* bar = qobject_cast<const QTabBar*>(widget)) {
        for (int tab = 0; tab < bar->count(); ++tab) {
            if (bar->isTabVisible(tab))
                items << Plain(bar->tabText(tab));
        }
    } else {
        for (const QAction* action : widget->actions()) {
            if (action->isVisible() && !action->isSeparator())
                items << Plain(action->text());
        }
    }
    return items;
}

QVariantList RowsOf(const QAbstractItemView* view)
{
    QVariantList rows;
    for (const QModelIndex& row : ShownRows(view, view->rootIndex())) {
        QStringList texts;
        for (const QModelIndex& cell : CellsOf(row))
            texts << cell.data().toString();
        rows << QVariant(texts);
    }
    return rows;
}

QString Describe(const QWidget* widget)
{
    return QString("%1 %2 \"%3\"").arg(widget->metaObject()->className(), widget->objectName(), TextOf(widget));
}

} // namespace telvo::agent

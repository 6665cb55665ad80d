#include "mimic/inspector/inspector_window.h"

#include "platform/ui/desktop.h"

#include "mimic/inspector/value_editor.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace telvo::mimic {

namespace {

enum Column { NameColumn, ValueColumn, ColumnCount };

constexpr QSize InitialSize(330, 480);
constexpr int NameWidth = 170;
constexpr int RowPadding = 6;
constexpr int HelpLines = 4;
/// Leaves room for the desktop's window frame.
constexpr QPoint CornerGap(-8, 30);

class TGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& /*index*/) const override
    {
        return {0, option.fontMetrics.height() + RowPadding};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const QRect cell = option.rect;
        const QColor line = option.palette.color(QPalette::Window);
        painter->fillRect(cell.left(), cell.bottom(), cell.width(), 1, line);
        painter->fillRect(cell.right(), cell.top(), 1, cell.height(), line);
    }
};

} // namespace

TfrmPI::TfrmPI(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      CompList(new QComboBox),
      oi(new QTreeWidget),
      ph(new QLabel)
{
    setObjectName("frmPI");
    setWindowTitle("Property editor");
    setAttribute(Qt::WA_ShowWithoutActivating);

    CompList->setObjectName("CompList");
    CompList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(CompList, &QComboBox::activated, this, &TfrmPI::CompListChange);
    CreateGrid();
    ph->setObjectName("ph");
    ph->setFrameStyle(int(QFrame::StyledPanel) | QFrame::Sunken);
    ph->setTextFormat(Qt::RichText);
    ph->setAlignment(Qt::AlignTop);
    ph->setWordWrap(true);
    ph->setMargin(2);
    ph->setFixedHeight(HelpLines * fontMetrics().lineSpacing());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(CompList);
    layout->addWidget(oi, 1);
    layout->addWidget(ph);
    resize(InitialSize);
    // Above the screens that it edits, and not above other programs' windows.
    StayAboveOwnWindows(*this);
    const QMargins frame = FrameMarginsOf(*this);
    MoveFrameTo(*this, screen()->availableGeometry().topRight() -
                           QPoint(width() + frame.left() + frame.right() - 1, 0) + CornerGap);
}

TfrmPI::~TfrmPI()
{
    // The controls lose their focus and their items after this object's members have gone.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

void TfrmPI::CreateGrid()
{
    oi->setObjectName("oi");
    oi->setColumnCount(ColumnCount);
    oi->setHeaderHidden(true);
    oi->setColumnWidth(NameColumn, NameWidth);
    oi->setIndentation(fontMetrics().height());
    oi->setUniformRowHeights(true);
    oi->setItemDelegate(new TGridDelegate(oi));
    connect(oi, &QTreeWidget::currentItemChanged, this, &TfrmPI::OpenEditor);
    connect(oi, &QTreeWidget::itemClicked, this, [this] {
        if (FEditor)
            FEditor->setFocus();
    });
    connect(oi, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { FExpandedKeys.insert(FRows[FItems.indexOf(item)].key); });
    connect(oi, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { FExpandedKeys.remove(FRows[FItems.indexOf(item)].key); });
}

void TfrmPI::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    emit Closed();
}

void TfrmPI::Inspect(TComponent* screen, Selection selection)
{
    if (selection.empty() && screen)
        selection = {screen};
    if (selection != FSelection)
        CloseEditor();
    FScreen = screen;
    FSelection = std::move(selection);
    Refresh();
}

void TfrmPI::Refresh()
{
    FillComponentList();
    std::vector<PropertyRow> rows = RowsOf(FSelection);
    const bool sameRows = std::ranges::equal(rows, FRows, {}, &PropertyRow::key, &PropertyRow::key);
    FRows = std::move(rows);
    if (!sameRows)
        CreateItems();
    for (qsizetype index = 0; index < FItems.size(); ++index)
        FItems[index]->setText(ValueColumn, FRows[index].text);
    if (FEditor)
        FEditor->ShowValue(FRows[FItems.indexOf(oi->currentItem())]);
    else
        OpenEditor(oi->currentItem());
}

void TfrmPI::FillComponentList()
{
    CompList->clear();
    if (!FScreen)
        return;
    std::vector<TComponent*> components = FScreen->Components();
    components.insert(components.begin(), FScreen);
    CompList->setPlaceholderText(QString("%1 components").arg(FSelection.size()));
    for (TComponent* component : components) {
        CompList->addItem(component->Name() + ": " + component->Class().Name(), component->Name());
        if (FSelection.size() == 1 && FSelection.front() == component)
            CompList->setCurrentIndex(CompList->count() - 1);
    }
}

void TfrmPI::CompListChange(int index)
{
    if (!FScreen)
        return;
    if (TComponent* chosen = index == 0 ? FScreen.data() : FScreen->FindComponent(CompList->itemData(index).toString()))
        emit ComponentChosen(chosen);
}

void TfrmPI::CreateItems()
{
    CloseEditor();
    const int scrolled = oi->verticalScrollBar()->value();
    const QSignalBlocker quiet(oi);
    oi->clear();
    FItems.clear();
    QFont bold = font();
    bold.setBold(true);
    QHash<QString, QTreeWidgetItem*> byKey{{QString(), oi->invisibleRootItem()}};
    for (const PropertyRow& row : FRows) {
        auto* item = new QTreeWidgetItem(byKey.value(row.parentKey), {row.caption});
        item->setFont(NameColumn, bold);
        item->setToolTip(NameColumn, row.caption);
        item->setExpanded(FExpandedKeys.contains(row.key));
        byKey.insert(row.key, item);
        FItems += item;
    }
    oi->verticalScrollBar()->setValue(scrolled);
    if (!FCurrentKey.isEmpty())
        oi->setCurrentItem(byKey.value(FCurrentKey));
}

void TfrmPI::OpenEditor(QTreeWidgetItem* item)
{
    const bool hadFocus = oi->isAncestorOf(focusWidget());
    CloseEditor();
    ph->clear();
    if (!item)
        return;
    const PropertyRow row = FRows[FItems.indexOf(item)];
    FCurrentKey = row.key;
    ph->setText("<b>" + row.caption + "</b><br>" + row.help.toHtmlEscaped());

    FEditor = new TValueEditor(row);
    connect(FEditor, &TValueEditor::Entered, this, [this, row, selection = FSelection](const QString& text) {
        Edit([=] { return AcceptText(selection, row, text); });
    });
    connect(FEditor, &TValueEditor::DialogRequested, this, [this, row, selection = FSelection] {
        if (row.editor.dialog)
            Edit([=, this] { return RunEditorDialog(selection, row, this); });
    });
    connect(FEditor, &TValueEditor::StepRequested, this, &TfrmPI::Step);
    oi->setItemWidget(item, ValueColumn, FEditor);
    if (hadFocus)
        FEditor->setFocus();
}

void TfrmPI::CloseEditor()
{
    TValueEditor* editor = std::exchange(FEditor, nullptr);
    if (!editor)
        return;
    editor->Commit();
    // Qt would pass the focus on to whatever comes next.
    if (editor->isAncestorOf(focusWidget())) {
        const QSignalBlocker quiet(oi);
        oi->setFocus();
    }
    for (QTreeWidgetItem* item : std::as_const(FItems))
        oi->removeItemWidget(item, ValueColumn);
}

void TfrmPI::Step(int rows)
{
    QTreeWidgetItem* current = oi->currentItem();
    if (QTreeWidgetItem* next = rows < 0 ? oi->itemAbove(current) : oi->itemBelow(current))
        oi->setCurrentItem(next);
}

void TfrmPI::Edit(std::function<bool()> change)
{
    const auto run = [self = QPointer(this), screen = FScreen, change = std::move(change)] {
        const bool changed = change();
        if (self && screen && changed)
            emit self->PropertyChanged(screen);
        if (self)
            self->Refresh();
    };
    QMetaObject::invokeMethod(this, run, Qt::QueuedConnection);
}

} // namespace telvo::mimic

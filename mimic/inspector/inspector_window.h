#pragma once

#include "mimic/inspector/property_rows.h"

#include <QSet>
#include <QWidget>

class QComboBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace telvo::mimic {

class TValueEditor;

/// The property inspector.
class TfrmPI : public QWidget {
    Q_OBJECT

public:
    explicit TfrmPI(QWidget* parent);
    ~TfrmPI() override;

    /// Shows the selected components of a screen; with none, the screen itself. Nothing for a null screen.
    void Inspect(TComponent* screen, Selection selection);
    /// Reads the components, and which properties they list, anew.
    void Refresh();

signals:
    /// The operator picked the screen or one of its components from the list.
    void ComponentChosen(telvo::mimic::TComponent* component);
    void PropertyChanged(telvo::mimic::TComponent* screen);
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateGrid();
    void FillComponentList();
    void CompListChange(int index);
    void CreateItems();
    void OpenEditor(QTreeWidgetItem* item);
    void CloseEditor();
    void Step(int rows);
    /// Runs a change once the editor's own event is over, because a change may wait and replace the editor.
    void Edit(std::function<bool()> change);

    QComboBox* CompList;
    QTreeWidget* oi;
    QLabel* ph;

    QPointer<TComponent> FScreen;
    Selection FSelection;
    std::vector<PropertyRow> FRows;
    /// The item of each row.
    QList<QTreeWidgetItem*> FItems;
    QPointer<TValueEditor> FEditor;
    /// The keys outlast the selection, so that the same property is at hand on the next component.
    QSet<QString> FExpandedKeys;
    QString FCurrentKey;
};

} // namespace telvo::mimic

#pragma once

#include "viewers/chart/chart_view.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QRadioButton;
class QScrollBar;
class QSpinBox;

namespace telvo::histview {

/// The chart of a query's result, with its zoom, scroll and 3D controls.
class TfrmDlgGraph : public QDialog {
    Q_OBJECT

public:
    explicit TfrmDlgGraph(chart::ChartScene scene);

private:
    QWidget* CreateButtons();
    QLayout* CreateChartArea();
    QWidget* CreateOptions();
    void ApplyOptions();
    void UpdateScrollBars();
    void ShowValue(double value, QPoint place);
    void Print();

    chart::TChart* chtGraph;
    QScrollBar* sbHorizontal = nullptr;
    QScrollBar* sbVertical = nullptr;
    QLabel* pnlValue = nullptr;
    QRadioButton* rb3D = nullptr;
    QSpinBox* udRotation = nullptr;
    QSpinBox* udTilt = nullptr;
    QSpinBox* udElevation = nullptr;
    QCheckBox* cbOrthogonal = nullptr;
    QCheckBox* cbView3DWalls = nullptr;
};

} // namespace telvo::histview

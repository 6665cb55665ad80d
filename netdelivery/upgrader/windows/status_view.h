#pragma once

#include "netdelivery/upgrader/model/settings.h"

#include <QWidget>

class QLabel;
class QTableWidget;

namespace telvo::upgrader {

/// The grid of modules, with its totals.
class TStatusView : public QWidget {
public:
    TStatusView();

    void ShowStatus(const std::vector<TGridData>& rows, const UpgradeSettings& settings);

private:
    QTableWidget* FGrid;
    QLabel* FFiles;
    QLabel* FNeeded;
    QLabel* FSize;
    QLabel* FLast;
};

} // namespace telvo::upgrader

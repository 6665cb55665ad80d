#pragma once

#include "platform/core/hand_over.h"
#include "platform/core/timer.h"
#include "viewers/core/result_set.h"

#include <QTableView>

#include <thread>

namespace telvo::viewers {

class TResultModel;

/// The read-only grid of a result. It reads the rows it shows page by page, and places itself within its parent,
/// because the operator sizes it from the keyboard.
class TResultGrid : public QTableView {
public:
    /// Runs the result's query again, on another thread.
    using Requery = std::function<TableResult<TFolderQuery>(std::stop_token)>;

    TResultGrid(bool ctrlSizesColumns, QWidget& area);

    /// Throws when the result has no time field. One that is read from live tables comes with `requery`, and is
    /// renewed whenever the operator has moved to another record.
    void ShowResult(ResultSet result, Requery requery = {});
    /// Hides the grid and drops the result.
    void Clear();
    const std::optional<ResultSet>& Shown() const;

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void updateGeometries() override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* area, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Fit();
    bool SizeByKey(int key);
    bool SizeColumnsByKey(int key);
    void MoveByKey(int key);
    void RenewAfterMove();
    void Renew(const TFolderQuery& rows);

    bool FCtrlSizesColumns;
    TResultModel* FModel;
    /// Lies over the first column, and stays when the others scroll.
    QTableView* FFixedColumn;
    Timer tmrResults;
    int FSeenRow = -1;
    Requery FRequery;
    /// Brings the renewed rows back; outlives the thread.
    THandOver FHandOver{this};
    std::jthread FRenewal;
};

} // namespace telvo::viewers

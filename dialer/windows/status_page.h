#pragma once

#include "dialer/engine/alarms.h"
#include "dialer/windows/diagnostic_page.h"

class QTableWidget;

namespace telvo::dialer {

/// A row for each queued alarm, in which a click sets a flag.
class TStatusPage final : public TDiagnosticPage {
public:
    explicit TStatusPage(TAlarms& engine);

    void Update() override { UpdateStatusColumn(); }
    bool CanRefresh() const override { return true; }
    void Refresh() override { FillStatusGrid(); }

private:
    void FillStatusGrid();
    void FillRow(int row, const TQueEntry* entry);
    void UpdateStatusColumn();
    void TakeClick(int row, int column);
    void SetCell(int row, int column, const QString& text);
    const TQueEntry* EntryOfRow(int row);

    TAlarms& FEngine;
    QTableWidget* const grdStatus;
};

} // namespace telvo::dialer

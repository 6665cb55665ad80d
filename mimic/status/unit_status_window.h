#pragma once

#include "mimic/live/live_engine.h"
#include "mimic/screen/screen_form.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QPushButton;
class QTableWidget;

namespace telvo::mimic {

/// Lists the units of the current screen with their status, counters and countdowns. Closing destroys it.
class TfrmTelvoStatus : public QWidget {
    Q_OBJECT

public:
    TfrmTelvoStatus(const TWorkbench& workbench, TLiveEngine& engine, QWidget* parent);

    /// Has the mode button follow the program's designing flag.
    void ShowMode();
    /// Closes the window if it shows this screen.
    void CheckClose(const TfrmRTForm& screen);

signals:
    /// The operator wants the current screen switched between design and run.
    void SwitchRequested();

private:
    QWidget* CreatePanel();
    void CreateGrid();
    std::vector<TTelvo*> Units() const;
    void TmrTimer();
    void sgTelvosSelectCell(int row, int column);
    void btnMimicrunClick();
    void btnClearClick();

    void Export(const QString& statusText, void (TfrmTelvoStatus::*work)());
    QString ExportedText(QChar separator) const;
    void CopyToClipboard();
    void SaveToFile();
    void Print();

    const TWorkbench& FWorkbench;
    TLiveEngine& FEngine;
    QPointer<TfrmRTForm> FScreen;
    QTableWidget* sgTelvos = nullptr;
    QPushButton* btnMimicrun = nullptr;
    QCheckBox* cbUsePrinterFonts = nullptr;
    QCheckBox* cbExportFieldNames = nullptr;
    QList<QWidget*> FExportButtons;
    /// Of no use without a unit.
    QList<QWidget*> FUnitControls;
    bool FExporting = false;
    Timer Tmr;
};

} // namespace telvo::mimic

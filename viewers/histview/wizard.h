#pragma once

#include "viewers/readings/catalogue.h"
#include "viewers/shell/activation.h"
#include "viewers/shell/controls.h"

#include <QDialog>

namespace telvo::viewers {
class TViewerWindow;
}

namespace telvo::histview {

enum class WizardMode { Query, Archive, Restore };

/// The selection wizard: units, data points and a time frame, each step opening the next.
class TfrmSelectUafs : public QDialog {
    Q_OBJECT

public:
    explicit TfrmSelectUafs(viewers::TViewerWindow& viewer);

    /// Shows the first step. For restoring that is the time frame, which starts as `days`.
    void Begin(WizardMode mode, const TimeFrame& days = {});
    Selection Chosen() const;

signals:
    /// The wizard closes when the receiver has returned; meanwhile its button aborts the viewer's job.
    void RunWanted(telvo::histview::WizardMode mode);
    /// A result shown no longer matches what is chosen.
    void SelectionChanged();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct ListStep {
        QWidget* panel = nullptr;
        viewers::TChoiceList* list = nullptr;
        QLabel* available = nullptr;
        QLabel* selected = nullptr;
        QPushButton* next = nullptr;

        void ShowCounts() const;
    };
    ListStep CreateStep(const QString& name, const QString& prompt, const QString& counted, int limit,
                        const char* limitText, void (TfrmSelectUafs::*changed)(), void (TfrmSelectUafs::*next)());
    void CreateTimePanel();

    void Activated();
    bool Reload();
    void ClearUnitSelection();
    void UnitsChanged();
    void FillDataPointList();
    void UnitsNext();
    void PointsChanged();
    void PointsNext();
    void AskTimeFrame(const QString& purpose, const TimeFrame& frame);
    void RunClicked();

    viewers::TViewerWindow& FViewer;
    WizardMode FMode = WizardMode::Query;
    bool FRunning = false;
    std::vector<TUnitRec> FUnits;
    std::vector<TUafRec> FPoints;
    ListStep FUnitStep;
    ListStep FPointStep;
    QWidget* pnlTimeFrame = nullptr;
    QLabel* lblPrompt = nullptr;
    viewers::TTimeFrameGroup* gbDateTime = nullptr;
    QPushButton* btnRun = nullptr;
    viewers::TActivationWatch FActivation;
};

} // namespace telvo::histview

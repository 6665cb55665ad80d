#pragma once

#include "platform/core/date_time.h"

#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class QLabel;
class QListWidget;
class QToolButton;

namespace telvo::manager {

struct OpenUnitSummary {
    int id = 0; ///< Of its entry.
    QString name;
    DateTime onlineSince;
    int portIndex = 0;
    int sessions = 0;
    QString state;
};

/// The main window's list of open units, with the details of the selected one.
class TOpenUnitsPanel : public QWidget {
    Q_OBJECT

public:
    TOpenUnitsPanel();

    /// The selected unit stays selected while it is among them.
    void SetUnits(std::vector<OpenUnitSummary> units);

signals:
    /// The operator has confirmed it. The unit may have closed meanwhile.
    void DisconnectRequested(int id);

private:
    std::optional<OpenUnitSummary> Selected() const;
    void ShowDetails();
    void AskToDisconnect();

    std::vector<OpenUnitSummary> FUnits;
    QListWidget* FList;
    std::array<QLabel*, 4> FDetails{};
    QToolButton* FDisconnect;
};

} // namespace telvo::manager

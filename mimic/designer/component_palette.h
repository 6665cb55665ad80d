#pragma once

#include "mimic/model/persistent.h"

#include <QTabWidget>

class QToolButton;

namespace telvo::mimic {

/// Pages of buttons, one for each registered class that can be dropped on a screen. At most one is down.
class TComponentPalette : public QTabWidget {
    Q_OBJECT

public:
    TComponentPalette();

    /// What the next click on a screen inserts; null for nothing.
    const TClass* SelectedClass() const { return FSelected; }
    void Select(const TClass* type);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QToolButton* CreateButton(const TClass& type);

    std::vector<std::pair<const TClass*, QToolButton*>> FButtons;
    const TClass* FSelected = nullptr;
};

} // namespace telvo::mimic

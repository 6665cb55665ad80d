#pragma once

#include "manager/screens/frame/screen.h"
#include "manager/screens/io/point_row.h"

#include <deque>

class QTabBar;

namespace telvo::manager {

/// The I/O points, eight to a page: their values, set-up and forcing, and scaling. The current record is the first
/// point of the page. With `ScreenContext::page` it stays on that page.
class TfrmTelvoIO : public TUnitScreen {
    Q_OBJECT

public:
    explicit TfrmTelvoIO(const ScreenContext& context);

    void ShowPage(int page);

protected:
    void ShowAll() override;
    void ShowRegister(int index) override;

private:
    QLayout* BuildRows();
    int Page() const;
    int PageModuleType() const;
    QString Heading() const;
    void OfferViews();

    /// As they were when the screen opened.
    const ModuleTypes FModules;
    bool FHalfPage = false;
    QLabel* lblHeading;
    QTabBar* tabView;
    QList<QLabel*> FCaptions;
    std::deque<TPointRow> FRows;
};

} // namespace telvo::manager

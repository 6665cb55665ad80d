#include "mimic/points/timed_page_control.h"

#include "mimic/model/host.h"
#include "mimic/model/published.h"

namespace telvo::mimic {

const TClass& TTimedPageControl::StaticClass()
{
    using P = Published<TTimedPageControl>;
    static const TClass type =
        P::Class("TTimedPageControl", &TPageControl::StaticClass(),
                 {
                     P::Access("TabInterval", &TTimedPageControl::FTabInterval, &TTimedPageControl::SetTabInterval),
                 });
    return type;
}

TTimedPageControl::TTimedPageControl() : FTimer(AddTimer(std::chrono::seconds(1), [this] { Tick(); }))
{
    FTimer.Start();
}

void TTimedPageControl::SetTabInterval(int seconds)
{
    FTabInterval = seconds;
    FCycling = false;
    if (seconds > 0)
        FTimer.Start(std::chrono::seconds(seconds));
    else
        FTimer.Stop();
}

void TTimedPageControl::Tick()
{
    if (Host().Options.designing || IsDesigning()) {
        FCycling = false;
        return;
    }
    if (FCycling) {
        SelectNextPage();
    } else if (Host().IsAnyUnitOnline() && !Pages().empty()) {
        SetActivePage(Pages().front());
        FCycling = true;
    }
    FTimer.SetActive(FTabInterval > 0);
}

} // namespace telvo::mimic

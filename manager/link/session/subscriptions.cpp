#include "manager/link/session/subscriptions.h"

#include "datalib/telvo_lib.h"
#include "manager/base/core/status_log.h"
#include "manager/link/registers/point_texts.h"
#include "manager/link/registers/value_texts.h"
#include "platform/core/number_text.h"
#include "platform/messages/message_window.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace telvo::manager {
namespace {

constexpr std::chrono::milliseconds PollInterval{500};

std::optional<float> ValueOf(const TTelvoMap& map, const TUAF& point)
{
    switch (point.Category) {
    case UafSource::Unassigned:
        return std::nullopt;
    case UafSource::Timer:
    case UafSource::Counter:
    case UafSource::Bit: {
        const std::optional<int> part = LadderPartValue(map, point);
        return part ? std::optional(static_cast<float>(*part)) : std::nullopt;
    }
    default:
        const TRegClass& item = map[point.ValueRegister];
        if (item.RegType() == RegisterType::Float)
            return item.AsFloat();
        return static_cast<float>(static_cast<std::uint32_t>(item.AsInteger()));
    }
}

std::uint8_t StatusOf(const TTelvoMap& map, const TUAF& point)
{
    const std::optional<int> number = reg::PointRealValue.ElementOf(point.ValueRegister);
    const bool forced = point.Category == UafSource::Output && number &&
                        map[reg::PointForcedStatus(*number)].AsInteger() >= PointForced;
    return forced ? ForcedStatusBit : 0;
}

QString TraceText(float value)
{
    return std::isfinite(value) ? FormatFixed(value, 2) : "-error-";
}

} // namespace

TSubscriptions::TSubscriptions(POnlineUnit unit, TPollingControl& polling) : FUnit(std::move(unit)), FPolling(polling)
{
}

bool TSubscriptions::SubscribeUaf(int index, WindowHandle window)
{
    const std::vector<TUAF>& points = FUnit->Map().UafList();
    if (index < 0 || index >= std::ssize(points) || !TTelvoMap::HasRegister(points[index].ValueRegister))
        return false;
    const int registerIndex = points[index].ValueRegister;
    const TUAFWatcher watcher{window, points[index].Category};
    if (const auto found = std::ranges::find(FList, index, &TUAFSubscription::index); found != FList.end()) {
        found->windows.push_back(watcher);
    } else {
        FList.push_back({index, registerIndex, {watcher}});
        FPolling.RequestAddPoll(FUnit, registerIndex, PollInterval);
    }
    ++FCount;
    RegisterRead(registerIndex, true);
    return true;
}

bool TSubscriptions::UnsubscribeUaf(int index, WindowHandle window)
{
    const auto subscription = std::ranges::find(FList, index, &TUAFSubscription::index);
    if (subscription == FList.end())
        return false;
    std::vector<TUAFWatcher>& windows = subscription->windows;
    const auto last = std::ranges::find(windows.rbegin(), windows.rend(), window, &TUAFWatcher::window);
    if (last == windows.rend())
        return false;
    windows.erase(std::next(last).base());
    --FCount;
    if (windows.empty()) {
        FPolling.RequestRemovePoll(FUnit, subscription->registerIndex);
        FList.erase(subscription);
    }
    return true;
}

void TSubscriptions::UnsubscribeAllUafs()
{
    while (!FList.empty())
        UnsubscribeUaf(FList.back().index, FList.back().windows.back().window);
}

const TUAFSubscription* TSubscriptions::FindSubscription(int index) const
{
    const auto found = std::ranges::find(FList, index, &TUAFSubscription::index);
    return found == FList.end() ? nullptr : &*found;
}

std::vector<int> TSubscriptions::PointsOf(WindowHandle window) const
{
    std::vector<int> points;
    for (const TUAFSubscription& subscription : FList)
        points.insert(points.end(), std::ranges::count(subscription.windows, window, &TUAFWatcher::window),
                      subscription.index);
    return points;
}

std::vector<WindowHandle> TSubscriptions::Windows() const
{
    std::vector<WindowHandle> windows;
    for (const TUAFSubscription& subscription : FList)
        for (const TUAFWatcher& watcher : subscription.windows)
            windows.push_back(watcher.window);
    std::ranges::sort(windows);
    const auto [first, last] = std::ranges::unique(windows);
    windows.erase(first, last);
    return windows;
}

void TSubscriptions::RenewPolls()
{
    for (const TUAFSubscription& subscription : FList)
        FPolling.RequestAddPoll(FUnit, subscription.registerIndex, PollInterval);
}

void TSubscriptions::RegisterRead(int registerIndex, bool force)
{
    const TTelvoMap& map = FUnit->Map();
    for (TUAFSubscription& subscription : FList) {
        if (subscription.registerIndex != registerIndex)
            continue;
        const TUAF& point = map.UafList()[subscription.index];
        std::vector<WindowHandle> windows;
        for (TUAFWatcher& watcher : subscription.windows) {
            if (watcher.category == UafSource::Unassigned)
                watcher.category = point.Category;
            if (watcher.category == point.Category)
                windows.push_back(watcher.window);
        }
        if (windows.empty())
            continue;
        if (const std::optional<float> value = ValueOf(map, point))
            PushUafValue(subscription.index, windows, force, StatusOf(map, point), *value);
    }
}

void TSubscriptions::PushUafValue(int point, const std::vector<WindowHandle>& windows, bool force, std::uint8_t status,
                                  float value)
{
    const int unitNumber = FUnit->Map().UnitNumber();
    int index = point;
    QString name;
    std::uint8_t storedStatus = 0;
    const float stored = ReadUAFValue(unitNumber, index, name, storedStatus);
    const bool same = value == stored || (std::isnan(value) && std::isnan(stored));
    const QString update =
        IsLogged(9) ? QString("UAF Update for '%1','%2'").arg(FUnit->Name(), FUnit->Map().UafDescription(point))
                    : QString();

    if (!force && same && status == storedStatus) {
        if (IsLogged(9)) {
            AddStatusMessage(9, "Skipped " + update);
            AddStatusMessage(10, "Value for " + name + " still: " + TraceText(stored));
        }
        return;
    }

    StoreUAFValue(unitNumber, point, value, status);
    for (const WindowHandle window : windows) {
        // Not at once: the list is being walked, and releasing the unit would pump messages.
        if (!PostTo(window, {GetNewUAFValueID(), unitNumber, point}) && onWindowGone)
            QTimer::singleShot(0, [gone = onWindowGone, window] { gone(window); });
        if (IsLogged(8))
            AddStatusMessage(8, (force ? "Forced " : "Sent ") + update + " to hwnd:" + QString::number(window));
    }
    if (IsLogged(9))
        AddStatusMessage(9, "New Value for " + name + ": " + TraceText(value));
}

} // namespace telvo::manager

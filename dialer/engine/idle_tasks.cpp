#include "dialer/engine/idle_tasks.h"

#include <algorithm>

namespace telvo::dialer {

void TIdleTaskHandler::Add(IdleTaskKind kind, const QString& name, std::function<void()> work)
{
    FTasks.push_back({kind, name, std::move(work)});
    FLog.LogMessage("Added " + name);
}

void TIdleTaskHandler::Run()
{
    while (!FTasks.empty()) {
        const Task task = std::move(FTasks.front());
        FTasks.pop_front();
        FLog.LogMessage("Removed " + task.name);
        task.work();
    }
}

int TIdleTaskHandler::TaskCount(IdleTaskKind kind) const
{
    return static_cast<int>(std::ranges::count(FTasks, kind, &Task::kind));
}

} // namespace telvo::dialer

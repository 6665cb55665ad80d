#pragma once

#include "dialer/base/dialer_log.h"

#include <QString>

#include <deque>
#include <functional>

namespace telvo::dialer {

enum class IdleTaskKind { IniUnit, DeleteOldAlarms, IniGlobalWavDir };

/// Work that must not change things under a call, kept until the port is idle.
class TIdleTaskHandler {
public:
    explicit TIdleTaskHandler(TDialerLog& log) : FLog(log) {}

    /// `name` is for the log.
    void Add(IdleTaskKind kind, const QString& name, std::function<void()> work);
    /// Oldest first, so that the newest data win.
    void Run();

    int TaskCount(IdleTaskKind kind) const;

private:
    struct Task {
        IdleTaskKind kind;
        QString name;
        std::function<void()> work;
    };

    TDialerLog& FLog;
    std::deque<Task> FTasks;
};

} // namespace telvo::dialer

#pragma once

#include "manager/base/core/message_box.h"

#include <QObject>
#include <QStringList>

#include <vector>

namespace telvo::test {

/// Stands in for the operator of a manager without windows: keeps what the screen log and the message boxes say.
/// The log's options, the settings and the shutting-down flag start as those of a new process.
class TOperatorRecorder {
public:
    TOperatorRecorder();

    /// Without their time stamps. Those of other threads arrive when events are served.
    QStringList lines;
    std::vector<manager::MessageBoxRequest> boxes;
    manager::BoxResult answer = manager::BoxResult::Ok;

private:
    QObject FContext;
    manager::TMessageBoxHost FHost;
};

} // namespace telvo::test

#include "tests/manager/base/recorder/recorder.h"

#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"

namespace telvo::test {

using namespace manager;

TOperatorRecorder::TOperatorRecorder()
    : FHost([this](const MessageBoxRequest& box) {
          boxes.push_back(box);
          return answer;
      })
{
    SetLogOptions({});
    Settings() = {};
    SetShuttingDown(false);
    QObject::connect(&ScreenLog(), &TScreenLog::LineAdded, &FContext,
                     [this](const QString& line) { lines.append(line.section(": ", 1)); });
}

} // namespace telvo::test

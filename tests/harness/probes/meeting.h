#pragma once

// Two probes that pass only when they run at the same time: each leaves its name in the folder that
// TELVO_PROBE_MEETING names, and waits there for the other's.

#include "tests/support/files.h"
#include "tests/support/wait.h"

#include <QFile>

#include <gtest/gtest.h>

namespace telvo::test {

/// Long enough for the other probe to be built after this one, on a loaded machine.
inline constexpr std::chrono::minutes MeetingPatience{4};

inline void MeetTheOther(const QString& self, const QString& other)
{
    const QString folder = qEnvironmentVariable("TELVO_PROBE_MEETING");
    ASSERT_FALSE(folder.isEmpty()) << "TELVO_PROBE_MEETING names no folder";
    WriteFile(folder + '/' + self, {});
    EXPECT_TRUE(WaitFor([&] { return QFile::exists(folder + '/' + other); }, MeetingPatience))
        << "The " << other.toStdString() << " probe never ran beside this one";
}

} // namespace telvo::test

#include "tests/support/fake_time.h"

#include "platform/core/date_text.h"
#include "platform/core/folders.h"
#include "platform/core/number_text.h"
#include "tests/support/process.h"

namespace telvo::test {

QMap<QString, QString> FakeTimeEnvironment(DateTime start, double speed)
{
    // The loader itself fills in $LIB. The MT build is the one that is safe for threads.
    return {{"LD_PRELOAD", TestFile("libclock_shim.so") + ":/usr/$LIB/faketime/libfaketimeMT.so.1"},
            {"FAKETIME", FormatText("@%s x%g", FormatDateTime(u"yyyy-mm-dd hh:nn:ss", start), speed)},
            {"ASAN_OPTIONS", qEnvironmentVariable("ASAN_OPTIONS") + ":verify_asan_link_order=0"}};
}

} // namespace telvo::test

#include "manager/services/email/email_call.h"
#include "tests/fuzz/targets/fuzz_line.h"
#include "tests/fuzz/targets/targets.h"

namespace telvo::fuzz {

/// The first byte chooses a whole call, from the logon on, or only the messages after the check.
void FuzzEmailCall(QByteArrayView input)
{
    if (input.isEmpty())
        return;
    const TLeapingClock clock;
    TFuzzLine line(input.sliced(1));
    manager::TEmailCall call(line, "Fuzz: ", [] { return false; });
    const bool whole = (input[0] & 1) != 0;
    if (!whole || (call.Logon() && call.Challenge())) {
        call.ReceiveMessages([&](const manager::RelayedMail& mail) {
            FuzzCheck(!mail.header.isEmpty() && !mail.body.isEmpty(), "only whole mails are passed on");
            FuzzCheck(mail.header.size() + mail.body.size() <= input.size() * 2 + 256,
                      "a mail is no bigger than the call");
        });
    }
}

} // namespace telvo::fuzz

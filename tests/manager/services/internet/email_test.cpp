#include "manager/services/email/email_calls.h"

#include <gtest/gtest.h>

namespace telvo::manager {
namespace {

TEST(EmailHeader, GivesItsRecipientsOnOneLine)
{
    const std::pair<QString, QString> cases[] = {{"TO: ann bob\r", "ann,bob"},
                                                 {"to: ann bob \r", "ann,bob "},
                                                 {"TO: ann\rSMTP: evil\r", "ann"},
                                                 {"TO: ", ""},
                                                 {"CC: ann\r", ""},
                                                 {"", ""}};
    for (const auto& [header, recipients] : cases)
        EXPECT_EQ(RecipientsOf(header), recipients);
}

} // namespace
} // namespace telvo::manager

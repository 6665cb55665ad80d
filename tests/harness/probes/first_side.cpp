#include "tests/harness/probes/meeting.h"

TEST(Probe, MeetsTheSecond)
{
    telvo::test::MeetTheOther("first", "second");
}

#include "tests/harness/probes/meeting.h"

TEST(Probe, MeetsTheFirst)
{
    telvo::test::MeetTheOther("second", "first");
}

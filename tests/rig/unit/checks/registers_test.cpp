#include "manager/link/registers/register_layout.h"
#include "tests/rig/unit/checks/master.h"
#include "tests/rig/unit/model/memory.h"

namespace telvo::rig {
namespace {

using UnitRegisters = WithMaster;

QByteArray Padded(const QByteArray& text)
{
    return text.leftJustified(16, '\0');
}

// The two tables were written apart, so each checks the other.
TEST(SimulatedUnit, HasExactlyTheManagersRegisters)
{
    std::vector<bool> known(TUnitMemory::Size);
    for (const manager::RegisterSpec& spec : manager::RegisterLayout())
        std::fill_n(known.begin() + spec.address, spec.length + spec.length % 2, true);
    for (int address = 0; address < TUnitMemory::Size; ++address)
        ASSERT_EQ(TUnitMemory::IsMapped(address, 1), known[address]) << std::hex << address;
}

TEST_F(UnitRegisters, AnswersAndRefusesByTheBook)
{
    const std::pair<const char*, const char*> cases[] = {
        {"01 11", "01 11 03 6F 00 02"},          {"00 11", "01 11 03 6F 00 02"},
        {"00 03 0800 0001", "00 03 02 0100"},    {"01 10 0110 0002 04 41424344", "01 10 0110 0002"},
        {"01 03 0112 0001", "01 03 02 4344"},    {"01 03 FFFC 0002", "01 03 04 00000000"},
        {"01 03 FFFC 0003", "01 83 02"},         {"01 03 0108 0002", "01 83 02"},
        {"01 06 0208 0001", "01 86 02"},         {"01 03 F000 0079", "01 83 03"},
        {"01 10 0110 0002 02 4142", "01 90 03"}, {"01 14 07 06 0063 0000 0001", "01 94 02"},
        {"01 06 083A 0100", "01 06 083A 0100"},  {"01 03 083A 0001", "01 03 02 0000"},
        {"01 03 0542 0001", "01 03 02 0001"}};
    for (const auto& [request, reply] : cases)
        EXPECT_EQ(Exchange(Hex(request)), Hex(reply)) << request;
}

TEST_F(UnitRegisters, ANewUnitAnswersOnlyAt255UntilItHasAnAddress)
{
    ASSERT_TRUE(Write(at::Command, Hex("0300")));
    Send(WithCrc(Hex("01 11")) + WithCrc(Hex("00 11")));

    EXPECT_EQ(Exchange(Hex("FF 06 0800 0900")), Hex("FF 06 0800 0900"));
    slave = 9;
    ASSERT_TRUE(Write(at::RealTimeClock, AsLong(365 * 86400 + 3661)));
    EXPECT_EQ(Read(at::Calendar, 12), Hex("0001 0001 07CF 0001 0001 0001"));
}

TEST_F(UnitRegisters, WithPasswordsOnOnlyALogonOpensTheMemory)
{
    unit.AddUser(5, "ann", "secret", 3);
    const auto logOn = [&](const char* name, const char* password) {
        EXPECT_TRUE(Write(at::UserName, Padded(name)) && Write(at::Password, Padded(password)));
        const int level = ByteAt(Read(at::AccessLevel, 2), 0);
        EXPECT_EQ(Read(at::UnitName, 24).isEmpty(), level == 0);
        return level;
    };

    EXPECT_EQ(Read(at::PasswordsEnabled, 2), Hex("0100"));
    EXPECT_FALSE(Write(at::AccessLevel, Hex("0400")));
    EXPECT_EQ(logOn("ann", "wrong"), 0);
    EXPECT_EQ(logOn("", ""), 0);
    EXPECT_EQ(logOn("@Report", "@FetchLogs"), 2);
    EXPECT_EQ(logOn("ann", "secret"), 3);
    EXPECT_EQ(Read(at::UserNumber, 2), Hex("0500"));

    unit.DropLogon();
    EXPECT_EQ(Read(at::UnitName, 24), "");
    EXPECT_TRUE(Write(at::Password, Padded("secret")) && Write(at::UserName, Padded("ann")));
    EXPECT_TRUE(Write(at::Command, Hex("AA00")));
    EXPECT_EQ(unit.AccessLevel(), 0);

    unit.AcceptBlankUser(1);
    EXPECT_EQ(logOn("", ""), 1);
}

TEST_F(UnitRegisters, AForceHoldsItsValueInEitherOrder)
{
    const at::Point point(17);
    const auto force = [&] { Write(point.forcedStatus, AsWord(256)); };
    const auto value = [&] { Write(point.value, AsFloat(7)); };
    for (const bool valueFirst : {true, false}) {
        valueFirst ? value() : force();
        unit.Measure(17, 2);
        valueFirst ? force() : value();
        unit.Measure(17, 3);
        Write(point.forcedStatus, AsWord(260));
        EXPECT_EQ(unit.Word(point.forcedStatus), 256);
        EXPECT_EQ(unit.Float(point.value), 7);

        Write(point.forcedStatus, AsWord(0));
        EXPECT_EQ(unit.Float(point.value), 3);
    }
    unit.Measure(17, 9);
    unit.Measure(17, 4);
    EXPECT_EQ(Read(point.minimum, 8), AsFloat(0) + AsFloat(9));
    Write(point.forcedStatus, AsWord(5));
    EXPECT_EQ(Read(point.minimum, 8), AsFloat(4) + AsFloat(4));
}

TEST_F(UnitRegisters, AnAlarmLastsUntilItHasEndedAndBeenAcknowledged)
{
    unit.SetLong(at::RealTimeClock, 0x100);
    unit.RaiseAlarm(0);
    unit.RaiseAlarm(31, AlarmStatus::High);
    EXPECT_EQ(Read(at::AlarmBitmap, 8), Hex("0001 8000 0000 0000"));
    EXPECT_EQ(Read(0x6000 + 64 * 31 + 54, 4), Hex("0700 0300"));

    unit.EndAlarm(0);
    Write(at::Command, AsBytes({192 + 31, 0}));
    EXPECT_EQ(unit.StateOfAlarm(0), AlarmState::Outstanding);
    EXPECT_EQ(unit.StateOfAlarm(31), AlarmState::Cleared);
    Write(at::Command, AsBytes({192, 0}));
    EXPECT_EQ(unit.Byte(at::AlarmsExist), 1);
    unit.EndAlarm(31);
    EXPECT_EQ(unit.Byte(at::AlarmsExist), 0);

    EXPECT_EQ(ReadRecord(13, 0, 42), Hex("00000101 0700  00000102 231F  00000103 2000  00000104 0C1F"
                                         "00000105 0C00  00000106 201F  00000000 0000"));
}

} // namespace
} // namespace telvo::rig

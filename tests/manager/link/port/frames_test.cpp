#include "manager/link/port/frames.h"

#include <gtest/gtest.h>

namespace telvo::manager::modbus {
namespace {

QByteArray Frame(const char* hex)
{
    return WithCrc(QByteArray::fromHex(hex));
}

TEST(Frames, RequestsHaveTheBytesThatUnitsExpect)
{
    EXPECT_EQ(ReadRequest(1, 0, 1), QByteArray::fromHex("01 03 0000 0001 840A"));
    EXPECT_EQ(ReadRequest(255, 0x9000, 240), Frame("FF 03 9000 0078"));
    EXPECT_EQ(WriteRequest(1, 0x083A, "\xAA"), Frame("01 06 083A AA00"));
    EXPECT_EQ(WriteRequest(1, 0x0200, "abcd"), Frame("01 10 0200 0002 04 61626364"));
    EXPECT_EQ(SlaveIdRequest(7), Frame("07 11"));
    EXPECT_EQ(FileReadRequest(1, 4, 0x0102, 243), Frame("01 14 07 06 0004 0102 007A"));
    EXPECT_EQ(FileWriteRequest(1, 2, 0x0102, "abc"), Frame("01 15 0B 06 0002 0102 0002 61626300"));
}

TEST(Frames, AReplyMatchesOnlyTheRequestThatItCanAnswer)
{
    const struct {
        QByteArray request;
        const char* reply;
        bool matches;
    } cases[] = {
        {ReadRequest(1, 0, 2), "01 03 02 1234", true},
        {ReadRequest(1, 0, 2), "01 83 02", true},
        {ReadRequest(0, 0, 2), "09 03 02 1234", true},
        {ReadRequest(255, 0, 2), "09 03 02 1234", true},
        {ReadRequest(1, 0, 2), "09 03 02 1234", false},
        {ReadRequest(1, 0, 2), "01 04 02 1234", false},
        {ReadRequest(1, 0, 2), "01 03 04 12345678", false},
        {ReadRequest(1, 0, 4), "01 03 04 1234", false},
        {WriteRequest(1, 0x0B00, "abcd"), "01 10 0B00 0002", true},
        {WriteRequest(1, 0x0B00, "abcd"), "01 10 0C00 0002", false},
        {WriteRequest(1, 0x0B00, "a"), "01 06 0B00 6200", false},
        {FileReadRequest(1, 4, 0, 2), "01 14 04 03 06 1234", true},
        {FileReadRequest(1, 4, 0, 244), "01 14 04 F5 06 1234", false},
        {FileWriteRequest(1, 2, 5, "ab"), "01 15 09 06 0002 0004 0001 6162", false},
        {FileWriteRequest(1, 2, 5, "ab"), "01 15 01 06", false},
    };
    for (const auto& [request, reply, matches] : cases)
        EXPECT_EQ(Matches(Frame(reply), request), matches) << reply;
}

TEST(Frames, OnlyAWholeSlaveIdReplyIdentifiesAUnit)
{
    EXPECT_EQ(ParseSlaveId(Frame("05 11 03 6F 00 02")), (SlaveId{5, 111, 2}));
    for (const QByteArray& reply : {QByteArray(), Frame("05 91 01"), Frame("05 11 01 6F"),
                                    Frame("05 03 04 6F 00 02 00"), Frame("05 11 03 6F 00 02") + 'x'})
        EXPECT_EQ(ParseSlaveId(reply), SlaveId{.slave = SlaveId::Failed}) << reply.toHex().constData();
}

} // namespace
} // namespace telvo::manager::modbus

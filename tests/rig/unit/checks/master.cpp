#include "tests/rig/unit/checks/master.h"

#include "tests/support/wait.h"

namespace telvo::rig {
namespace {

bool IsRefusal(const QByteArray& reply)
{
    return ByteAt(reply, 1) >= 0x80;
}

} // namespace

WithMaster::WithMaster(const UnitOptions& options) : unit(options)
{
    line.Open(options.com, {}).OrThrow();
}

void WithMaster::Send(const QByteArray& bytes)
{
    ASSERT_EQ(line.WriteSome(bytes).Value(), bytes.size());
}

QByteArray WithMaster::Receive(qsizetype count)
{
    if (!test::WaitFor([&] { return (FInput += line.ReadAvailable().Value()).size() >= count; }))
        throw Exception("The unit sent only " + FInput.toHex(' '));
    const QByteArray taken = FInput.left(count);
    FInput.remove(0, count);
    return taken;
}

QByteArray WithMaster::Exchange(const QByteArray& request)
{
    Send(WithCrc(request));
    QByteArray reply = Receive(3);
    const bool fixed = reply[1] == WriteRegister || reply[1] == WriteRegisters;
    reply += Receive(IsRefusal(reply) ? 2 : fixed ? 5 : ByteAt(reply, 2) + 2);
    EXPECT_EQ(reply, WithCrc(reply.chopped(2)));
    return reply.chopped(2);
}

QByteArray WithMaster::Read(int address, int size)
{
    return Exchange(AsBytes({slave, ReadRegisters}) + AsWord(address) + AsWord(size / 2)).mid(3);
}

bool WithMaster::Write(int address, const QByteArray& bytes)
{
    const bool single = bytes.size() == 2;
    const QByteArray counts = single ? QByteArray() : AsBytes({0, bytes.size() / 2, bytes.size()});
    return !IsRefusal(
        Exchange(AsBytes({slave, single ? WriteRegister : WriteRegisters}) + AsWord(address) + counts + bytes));
}

QByteArray WithMaster::ReadRecord(int file, int record, int size)
{
    return Exchange(AsBytes({slave, ReadFileRecord, 7, 6, 0, file}) + AsWord(record) + AsWord((size + 1) / 2)).mid(5);
}

bool WithMaster::WriteRecord(int file, int record, QByteArray bytes)
{
    bytes.append(bytes.size() % 2, '\0');
    const QByteArray request = AsBytes({slave, WriteFileRecord, 7 + bytes.size(), 6, 0, file}) + AsWord(record) +
                               AsBytes({0, bytes.size() / 2}) + bytes;
    return Exchange(request) == request;
}

QByteArray WithMaster::Download(int firstFile, int laterFile, int size)
{
    QByteArray content;
    for (int record = 0; record * PacketSize < size; ++record) {
        const int left = size - record * PacketSize;
        content += ReadRecord(record == 0 ? firstFile : laterFile, record, std::min(left, PacketSize));
    }
    return content;
}

bool WithMaster::UploadFile(Upload kind, const QByteArray& content)
{
    for (int record = 0; record * PacketSize < content.size(); ++record) {
        const bool last = (record + 1) * PacketSize >= content.size();
        if (!WriteRecord(static_cast<int>(kind) + last, record, content.mid(record * PacketSize, PacketSize)))
            return false;
    }
    return true;
}

} // namespace telvo::rig

#include "datalib/library_state.h"
#include "datalib/telvo_lib.h"
#include "platform/core/file_names.h"
#include "platform/core/files.h"
#include "platform/messages/message_window.h"

#include <cstring>

namespace telvo {

using namespace datalib;

namespace {

constexpr auto LadderMapName = "7kLADDERFILE";
constexpr MessageParam CompletePercent = 100;

void BeginTransfer(WindowHandle client)
{
    Library().control.SetLadderWindow(client);
    Library().ladderMap.reset();
}

bool Offer(MessageNumber number, int unit, QByteArrayView bytes)
{
    // A mapping of its own, because the server may still hold the last one, whatever its size.
    const auto fill = [bytes](std::span<std::byte> memory) { std::memcpy(memory.data(), bytes.data(), bytes.size()); };
    Library().ladderMap.emplace(TNamedMapping::Replace(LadderMapName, bytes.size(), fill));
    return PostTo(Library().serverWindow, {number, unit, bytes.size()});
}

} // namespace

bool UploadLadder(WindowHandle client, int unit, QByteArrayView image)
{
    BeginTransfer(client);
    return Offer(GetLadderMessageID(), unit, image);
}

void UploadLadderSource(WindowHandle client, int unit, const QString& fileName)
{
    BeginTransfer(client);
    if (FileExists(fileName))
        Offer(GetLadderUploadSourceMessageID(), unit, ReadFile(fileName).Value());
}

QByteArray GetLadder(int size)
{
    TShareMap map(TNamedMapping::Open(LadderMapName));
    const std::span<const std::byte> offered = map.View();
    if (size < 0 || size > std::ssize(offered))
        throw Exception(QString("The ladder program has %1 bytes, not %2").arg(offered.size()).arg(size));
    Library().ladderMap = std::move(map);
    return {reinterpret_cast<const char*>(offered.data()), size};
}

void DoneLadderUpload(LadderUploadResult result)
{
    LibraryState& library = Library();
    PostTo(library.control.LadderWindow(), {GetLadderProgressID(), static_cast<MessageParam>(result), CompletePercent});
    library.ladderMap.reset();
}

WindowHandle LadderUploadClient()
{
    return Library().control.LadderWindow();
}

} // namespace telvo

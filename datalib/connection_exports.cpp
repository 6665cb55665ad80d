// The exports by which server and clients find and address each other.

#include "datalib/library_state.h"
#include "datalib/telvo_lib.h"
#include "platform/messages/find_window.h"
#include "platform/messages/message_window.h"

namespace telvo {

using namespace datalib;

namespace {

bool FindServer(bool serverMode)
{
    LibraryState& library = Library();
    library.serverMode = serverMode;
    library.serverWindow = FindPublishedWindow(ServerWindowClass, ServerWindowCaption);
    return library.serverWindow != NoWindow;
}

/// False when no server answered.
bool RequestUnitMap(UnitMapRequest request, int unit)
{
    const Message message{GetDLLConnectUnitID(), static_cast<MessageParam>(request), unit};
    return SendTo(Library().serverWindow, message).has_value();
}

bool PostForPoint(MessageNumber number, MessageParam wParam, PointReference point)
{
    const std::optional<MessageParam> packed = point.Packed();
    return packed && PostTo(Library().serverWindow, {number, wParam, *packed});
}

void PostForNames(MessageNumber number, WindowHandle client, int unit, const QStringList& names)
{
    for (auto name = names.crbegin(); name != names.crend(); ++name)
        PostForPoint(number, client, {unit, GetUAFIndex(unit, *name)});
}

PointReference PointOf(int unit, int index, const QString& name)
{
    return {unit, name.isEmpty() ? index : GetUAFIndex(unit, name)};
}

} // namespace

bool InitializeDLL_Server()
{
    return FindServer(true);
}

bool InitializeDLL(WindowHandle client)
{
    const bool found = FindServer(false);
    return Library().control.RegisterClient(client) && found;
}

void CloseClients()
{
    if (!Library().serverMode)
        return;
    for (const WindowHandle client : Library().control.Clients())
        PostTo(client, {msg::Close});
}

bool OpenUAFMap(int unit)
try {
    if (!RequestUnitMap(UnitMapRequest::Open, unit))
        return false;
    Library().maps.Ensure(unit);
    return true;
} catch (const Exception&) {
    return false;
}

bool CloseUAFMap(int unit)
try {
    RequestUnitMap(UnitMapRequest::Close, unit);
    Library().maps.Delete(unit);
    return true;
} catch (const Exception&) {
    return false;
}

bool AddUAFs(WindowHandle client, int unit, const QStringList& names)
{
    PostForNames(GetAddUAFsID(), client, unit, names);
    return true;
}

bool RemoveUAFs(WindowHandle client, int unit, const QStringList& names)
{
    PostForNames(GetRemoveUAFsID(), client, unit, names);
    return true;
}

bool ForceUAFValue(int unit, int index, const QString& name, float value)
{
    return PostForPoint(GetSetValueID(), PackForcedValue(value), PointOf(unit, index, name));
}

bool UnforceUAF(int unit, int index, const QString& name)
{
    return PostForPoint(GetUnforceID(), 0, PointOf(unit, index, name));
}

bool SendCommand(int command, int param, int& result)
{
    result = Library().control.SendCommand(command, param);
    return true;
}

bool CheckForCommand(int& command, int& param)
{
    return Library().control.CheckForCommand(command, param);
}

void SendResult(int result)
{
    Library().control.SendResult(result);
}

} // namespace telvo

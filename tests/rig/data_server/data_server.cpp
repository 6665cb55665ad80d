#include "tests/rig/data_server/data_server.h"

#include "platform/core/bytes.h"

#include <bit>
#include <cstring>

namespace telvo::rig {
namespace {

constexpr int RecordSize = 164;
constexpr int NameOffset = 128;
constexpr int CategoryOffset = 150;
constexpr int SubtypeOffset = 152;
constexpr int ValueOffset = 156;
constexpr int StatusOffset = 160;

constexpr int LadderWindowOffset = 24;
constexpr int ClientWindowsOffset = 28;

enum UnitStatus { Disconnected, Connected, Aborted };

void WriteText(std::span<std::byte> field, const QString& text)
{
    const QByteArray bytes = text.toLatin1().left(std::ssize(field) - 1);
    std::memcpy(&field[1], bytes.constData(), bytes.size());
    field[0] = static_cast<std::byte>(bytes.size());
}

void TellValue(WindowHandle window, int unit, int index)
{
    PostTo(window, {RegisteredMessage("7kNewUAFValue"), unit, index});
}

void TellStatus(WindowHandle window, int unit, UnitStatus status)
{
    PostTo(window, {RegisteredMessage("t7kUnitConnectionStatus"), unit, status});
}

} // namespace

TDataServer::TDataServer(std::initializer_list<int> units)
    : FWindow([this](const Message& message) { Handle(message); })
{
    for (const int unit : units)
        AddUnit(unit);
    FWindow.Publish("TfrmHCCMain", "Halvern Control Center");
}

void TDataServer::AddUnit(int unit, bool reachable)
{
    const std::vector<DataPoint>& points = UnitPoints();
    FUnits[unit] = {*TNamedMapping::OpenOrCreate(QString("7kUAFMAPPING%1").arg(unit), points.size() * RecordSize + 1),
                    reachable};
    for (int index = 0; index < std::ssize(points); ++index) {
        const std::span<std::byte> record = Record(unit, index);
        WriteText(record.first(NameOffset), points[index].description);
        WriteText(record.subspan(NameOffset, 21), points[index].name);
        WriteLittleEndian<std::uint16_t>(record, CategoryOffset, points[index].category);
        WriteLittleEndian<std::uint16_t>(record, SubtypeOffset, points[index].subtype);
    }
}

std::span<std::byte> TDataServer::Record(int unit, int index)
{
    return FUnits.at(unit).table->Bytes().subspan(index * RecordSize, RecordSize);
}

void TDataServer::SetOnline(int unit, bool online)
{
    FUnits.at(unit).table->Bytes().back() = std::byte{online};
    std::set<WindowHandle> windows;
    for (const auto& [index, window] : FUnits.at(unit).subscriptions) {
        if (windows.insert(window).second)
            TellStatus(window, unit, online ? Connected : Disconnected);
    }
}

void TDataServer::Describe(int unit, const QString& name, const QString& description)
{
    WriteText(Record(unit, IndexOfPoint(name)).first(NameOffset), description);
}

void TDataServer::Store(int unit, const QString& name, float value, std::uint8_t status)
{
    const int index = IndexOfPoint(name);
    WriteLittleEndian<float>(Record(unit, index), ValueOffset, value);
    WriteLittleEndian<std::uint8_t>(Record(unit, index), StatusOffset, status);
    FUnits.at(unit).stored.insert(index);
    for (const auto& [subscribed, window] : FUnits.at(unit).subscriptions) {
        if (subscribed == index)
            TellValue(window, unit, index);
    }
}

void TDataServer::CloseClients()
{
    const auto control = *TNamedMapping::Open("7kControl");
    for (std::size_t offset = ClientWindowsOffset; offset < control->Size(); offset += sizeof(WindowHandle)) {
        if (const auto window = ReadLittleEndian<WindowHandle>(control->Bytes(), offset); window > 0)
            PostTo(window, {msg::Close});
    }
}

QStringList TDataServer::Subscribed(int unit) const
{
    QStringList names;
    for (const auto& [index, window] : FUnits.at(unit).subscriptions)
        names << UnitPoints().at(index).name;
    names.removeDuplicates();
    return names;
}

void TDataServer::FinishUpload(int result)
{
    const auto control = *TNamedMapping::Open("7kControl");
    PostTo(ReadLittleEndian<WindowHandle>(control->Bytes(), LadderWindowOffset),
           {RegisteredMessage("7kUploadLadderProgress"), result, 100});
}

void TDataServer::Handle(const Message& message)
{
    const auto is = [&](const char* name) { return message.number == RegisteredMessage(name); };
    const auto wParam = static_cast<std::int32_t>(message.wParam);
    if (is("7kConnectUnit")) {
        FRequests << QString("%1 %2").arg(wParam == 0 ? "open" : "close").arg(message.lParam);
    } else if (is("7kAddUAF")) {
        const auto [unit, index] = NotePointRequest("add", message.lParam);
        Subscribe(unit, index, wParam);
    } else if (is("7kRemoveUAF")) {
        const auto [unit, index] = NotePointRequest("remove", message.lParam);
        auto& subscriptions = FUnits.at(unit).subscriptions;
        if (subscriptions.erase({index, wParam}) > 0 && subscriptions.empty() && FHangsUp) {
            SetOnline(unit, false);
            TellStatus(wParam, unit, Disconnected);
        }
    } else if (is("ForceUAFValue")) {
        NotePointRequest("force", message.lParam, ' ' + QString::number(std::bit_cast<float>(wParam)));
    } else if (is("UnforceUAF")) {
        NotePointRequest("unforce", message.lParam);
    } else if (is("7kUploadLadder") || is("7kUploadLadderSource")) {
        TakeUpload(message, is("7kUploadLadderSource"));
    }
}

std::pair<int, int> TDataServer::NotePointRequest(const QString& verb, MessageParam packed, const QString& suffix)
{
    const auto unit = static_cast<int>(packed / 0x10000);
    const auto index = static_cast<int>(packed % 0x10000);
    const bool known = index >= 0 && index < std::ssize(UnitPoints());
    const QString point = known ? UnitPoints()[index].name : QString::number(index);
    FRequests << QString("%1 %2 %3%4").arg(verb).arg(unit).arg(point, suffix);
    return {unit, index};
}

void TDataServer::Subscribe(int number, int index, WindowHandle window)
{
    Unit& unit = FUnits.at(number);
    if (unit.subscriptions.empty()) {
        unit.table->Bytes().back() = std::byte{unit.reachable};
        TellStatus(window, number, unit.reachable ? Connected : Aborted);
    }
    unit.subscriptions.emplace(index, window);
    if (unit.stored.contains(index))
        TellValue(window, number, index);
}

void TDataServer::TakeUpload(const Message& message, bool source)
{
    FRequests << QString("%1 %2 %3").arg(source ? "source" : "ladder").arg(message.wParam).arg(message.lParam);
    const auto offered = *TNamedMapping::Open("7kLADDERFILE");
    const QByteArrayView bytes(offered->Bytes().data(), std::min<qsizetype>(message.lParam, offered->Size()));
    FUploads.push_back({static_cast<int>(message.wParam), source, bytes.toByteArray()});
    if (FUploadResult)
        FinishUpload(*FUploadResult);
}

} // namespace telvo::rig

// A client of TelvoLib that a test steers: each line of standard input is answered by one line.
//
//   init                        open <unit>                   close <unit>                online <unit>
//   add <unit> <name>...        remove <unit> <name>...       force <unit> <name> <value> unforce <unit> <name>
//   upload <unit> <file>        source <unit> <file>          (these answer "1" or "0")
//   read <unit> <name>          "<value> <status>"
//   index <unit> <name>         the point's index, or the library's number for no such point or no open table
//   at <unit> <index>           "<name> <value> <status>" of the point at that index
//   check <unit> <name>         "1" when the unit's table is open here and holds the name, else "0"
//   describe <unit> <name>      unitname <unit>               command <command> <param>   (the mailbox's result)
//   choose <unit> <filter>      point <unit>                  unit <position>
//                               (the choosers: the chosen name; "<index> <name>"; the chosen unit's number)
//   next [<start>]              waits for the oldest event that begins so, and takes it
//   events                      takes all events so far, joined by "; "
//   stamps                      takes the steady clock's nanoseconds at which each new value had been read
//
// Events are "value <unit> <name> <value> <status>", "status <unit> <status>", "progress <result> <percent>" and
// "close". A failure answers "error: <text>". The program ends with its input. With "--windows" it can show the
// choosers, and a test can drive them.

#include "datalib/telvo_lib.h"
#include "platform/core/files.h"
#include "platform/messages/message_window.h"
#include "platform/messages/pump.h"

#include <QApplication>
#include <QSocketNotifier>

#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string_view>
#include <unistd.h>

using namespace telvo;

namespace {

template <typename... Parts>
QString Words(const Parts&... parts)
{
    return QStringList{QString("%1").arg(parts)...}.join(' ');
}

class TClient {
public:
    QString Run(const QStringList& words)
    {
        const WindowHandle window = FWindow.Handle();
        const int unit = words.value(1).toInt();
        const QString name = words.value(2);
        const QString path = words.mid(2).join(' ');
        const std::map<QString, std::function<QString()>> commands{
            {"init", [&] { return Words(InitializeDLL(window)); }},
            {"open", [&] { return Words(OpenUAFMap(unit)); }},
            {"close", [&] { return Words(CloseUAFMap(unit)); }},
            {"online", [&] { return Words(int{IsUnitOnline(unit)}); }},
            {"add", [&] { return Words(AddUAFs(window, unit, words.mid(2))); }},
            {"remove", [&] { return Words(RemoveUAFs(window, unit, words.mid(2))); }},
            {"force", [&] { return Words(ForceUAFValue(unit, 0, name, words.value(3).toFloat())); }},
            {"unforce", [&] { return Words(UnforceUAF(unit, 0, name)); }},
            {"upload", [&] { return Words(UploadLadder(window, unit, ReadFile(path).Value())); }},
            {"source", [&] { return UploadLadderSource(window, unit, path), Words(true); }},
            {"read", [&] { return Read(unit, NoSuchUAF, name).second; }},
            {"index", [&] { return Words(GetUAFIndex(unit, name)); }},
            {"at", [&] { return ReadAt(unit, name.toInt()); }},
            {"check", [&] { return Words(int{CheckUAF(unit, name)}); }},
            {"describe", [&] { return GetUAFDescription(unit, name); }},
            {"unitname", [&] { return GetUnitName(unit); }},
            {"command", [&] { return Command(words.value(1).toInt(), words.value(2).toInt()); }},
            {"choose", [&] { return SelectUAF_Filter(unit, words.value(2).toUInt(nullptr, 0)); }},
            {"point", [&] { return ChoosePoint(unit); }},
            {"unit", [&] { return Words(SelectUnit(unit)); }},
            {"next", [&] { return Next(words.mid(1).join(' ')); }},
            {"events", [&] { return PumpPending(), std::exchange(FEvents, {}).join("; "); }},
            {"stamps", [&] { return std::exchange(FStamps, {}).join(' '); }},
        };
        const auto command = commands.find(words.value(0));
        if (command == commands.end())
            throw Exception("unknown command");
        return command->second();
    }

private:
    /// The point's name, and its value and status.
    static std::pair<QString, QString> Read(int unit, int index, QString name)
    {
        std::uint8_t status = 0;
        const float value = ReadUAFValue(unit, index, name, status);
        return {name, Words(value, int{status})};
    }

    static QString ReadAt(int unit, int index)
    {
        const auto [name, reading] = Read(unit, index, {});
        return Words(name, reading);
    }

    static QString ChoosePoint(int unit)
    {
        QString name;
        const int index = SelectUAF_Index(unit, name);
        return Words(index, name);
    }

    static QString Command(int command, int param)
    {
        int result = 0;
        SendCommand(command, param, result);
        return Words(result);
    }

    QString Next(const QString& start)
    {
        const auto find = [&] {
            return std::ranges::find_if(FEvents, [&](const QString& event) { return event.startsWith(start); });
        };
        PumpUntil([&] { return find() != FEvents.end(); }, Forever);
        return FEvents.takeAt(find() - FEvents.begin());
    }

    void Handle(const Message& message)
    {
        if (message.number == GetNewUAFValueID()) {
            const auto [name, reading] = Read(static_cast<int>(message.wParam), static_cast<int>(message.lParam), {});
            FStamps << Words(std::chrono::steady_clock::now().time_since_epoch() / std::chrono::nanoseconds(1));
            FEvents << Words("value", message.wParam, name, reading);
        } else if (message.number == GetUnitStatusID()) {
            FEvents << Words("status", message.wParam, message.lParam);
        } else if (message.number == GetLadderProgressID()) {
            FEvents << Words("progress", message.wParam, message.lParam);
        } else if (message.number == msg::Close) {
            FEvents << "close";
        }
    }

    QStringList FEvents;
    QStringList FStamps;
    TMessageWindow FWindow{[this](const Message& message) { Handle(message); }};
};

/// Serves messages until a line has come; nothing at the end of the input.
std::optional<QString> AwaitLine()
{
    bool readable = false;
    QSocketNotifier notifier(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] { readable = true; });
    PumpUntil([&] { return readable; }, Forever);

    // Byte by byte, since a buffer would hide the next line from the notifier.
    QByteArray line;
    for (char byte = 0; ::read(STDIN_FILENO, &byte, 1) == 1; line += byte) {
        if (byte == '\n')
            return QString::fromUtf8(line);
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    // Before the application object, which the library must not need.
    CheckUAF(0, {});
    const std::unique_ptr<QCoreApplication> application(argc > 1 && argv[1] == std::string_view("--windows")
                                                            ? new QApplication(argc, argv)
                                                            : new QCoreApplication(argc, argv));
    TClient client;
    while (const std::optional<QString> line = AwaitLine()) {
        try {
            std::cout << client.Run(line->split(' ', Qt::SkipEmptyParts)).toStdString() << std::endl;
        } catch (const Exception& exception) {
            std::cout << "error: " << exception.what() << std::endl;
        }
    }
}

#pragma once

#include "platform/mappings/named_mapping.h"
#include "platform/messages/message_window.h"
#include "tests/rig/data_server/unit_points.h"

#include <QStringList>

#include <map>
#include <set>
#include <tuple>

namespace telvo::rig {

/// Stands in for the manager towards the clients of TelvoLib, in the test's own process or in others.
///
/// It writes the shared memory itself and does not use the library, so a client in the same process has only the
/// tables it opened. It answers while the test serves events. Destroying it is the manager's end.
class TDataServer {
public:
    struct Upload {
        int unit = 0;
        bool source = false;
        QByteArray bytes;
    };

    /// Publishes the manager's window, and `UnitPoints` for each unit. Other units cannot be opened.
    explicit TDataServer(std::initializer_list<int> units = {});

    /// The first subscription brings a unit online and is answered with "connected"; for one that is not
    /// `reachable` it is answered with "aborted".
    void AddUnit(int unit, bool reachable = true);
    /// Sets the unit's state byte, and tells its subscribers "connected" or "disconnected".
    void SetOnline(int unit, bool online);
    /// From now on the end of a unit's last subscription takes it offline, and is answered with "disconnected".
    void HangUpUnusedUnits() { FHangsUp = true; }
    void Describe(int unit, const QString& name, const QString& description);
    /// Stores a value, and tells the point's subscribers. A later subscriber is told when it subscribes.
    void Store(int unit, const QString& name, float value, std::uint8_t status = 0);
    /// Asks every registered client window to close.
    void CloseClients();

    /// The names that some window subscribes to now, in the table's order.
    QStringList Subscribed(int unit) const;
    bool IsSubscribed(int unit, const QString& name) const { return Subscribed(unit).contains(name); }
    /// What clients have asked, oldest first: "open 12", "close 12", "add 12 I,0,3", "remove 12 I,0,3",
    /// "force 12 O,0,1 12.5", "unforce 12 O,0,1", "ladder 12 5000", "source 12 9000".
    const QStringList& Requests() const { return FRequests; }
    const std::vector<Upload>& Uploads() const { return FUploads; }

    /// How uploads are answered: 0 done (the default), 1 failed, 2 aborted. Nothing leaves them to `FinishUpload`.
    void AnswerUploadsWith(std::optional<int> result) { FUploadResult = result; }
    void FinishUpload(int result);

private:
    struct Unit {
        std::unique_ptr<TNamedMapping> table;
        bool reachable = true;
        std::set<int> stored;
        std::set<std::pair<int, WindowHandle>> subscriptions; ///< Index and window.
    };

    void Handle(const Message& message);
    /// Returns the unit and the index.
    std::pair<int, int> NotePointRequest(const QString& verb, MessageParam packed, const QString& suffix = {});
    void Subscribe(int number, int index, WindowHandle window);
    void TakeUpload(const Message& message, bool source);
    std::span<std::byte> Record(int unit, int index);

    std::map<int, Unit> FUnits;
    QStringList FRequests;
    std::vector<Upload> FUploads;
    std::optional<int> FUploadResult = 0;
    bool FHangsUp = false;
    TMessageWindow FWindow;
};

} // namespace telvo::rig

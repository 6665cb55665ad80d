#pragma once

// TelvoLib: carries live data points and ladder programs between the manager (the server) and the companion
// programs (the clients). See docs/datalib.md.
//
// A process uses the library from one thread. Only the choosers and `TestIt` need an application object.
// Data point names are compared exactly, letter case included.

#include "datalib/protocol.h"
#include "datalib/uaf_filter.h"
#include "platform/messages/message.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace telvo {

struct NamedUnit {
    int number = 0;
    QString name;

    bool operator==(const NamedUnit&) const = default;
};

/// What describing a point does to its value and status.
enum class PointValue { Reset, Keep };

/// What stands in place of an index.
inline constexpr int NoSuchUAF = -1;
inline constexpr int UAFMapNotOpen = -2;

// C linkage only keeps the exported names plain: the callers are C++.
#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif
extern "C" {

// ---- The server

/// Declares this process the server. True when its main window is published (see `ServerWindowClass`).
bool InitializeDLL_Server();
/// Opens or creates the unit's table with room for `count` points. Each call needs its `RemoveUAFMap`.
bool AddUAFMap(int unit, int count);
bool RemoveUAFMap(int unit);
/// Describes a point. The texts are cut to 127 and 20 characters.
void SetUAF(int unit, int index, const QString& description, const QString& name, std::uint16_t category,
            std::uint16_t subtype, PointValue value = PointValue::Reset);
/// Positive, or -1 when this process has no such table or the table no such point. It tells no client.
int StoreUAFValue(int unit, int index, float value, std::uint8_t status);
/// 1 while the unit is online, else 0.
void SetUnitState(int unit, std::uint8_t state);
/// Posts `msg::Close` to every client window. Does nothing outside the server.
void CloseClients();

// ---- Clients

/// Looks for the server anew and registers the window, once however often it is called.
/// True when the server runs and the window is registered.
bool InitializeDLL(WindowHandle client);
/// Has the server publish the unit's table, waits for that, and opens the table here, once however often it is
/// called. False when the server is gone or did not publish it.
bool OpenUAFMap(int unit);
/// Tells the server, waits for it, and drops this process's table of the unit.
bool CloseUAFMap(int unit);
/// Subscribes the window to the named points, last first. Unknown names are skipped. Always true.
bool AddUAFs(WindowHandle client, int unit, const QStringList& names);
bool RemoveUAFs(WindowHandle client, int unit, const QStringList& names);
/// The latest value. A `name` sets `index`; an empty one is filled from `index`.
/// An unknown point gives 0, with index -1, an empty name and status 0.
float ReadUAFValue(int unit, int& index, QString& name, std::uint8_t& status);
/// Asks the server to force the point of that `name`, or of `index` when the name is empty.
/// True when the request is on its way.
bool ForceUAFValue(int unit, int index, const QString& name, float value);
bool UnforceUAF(int unit, int index, const QString& name);
/// The unit's state byte; 0 when its table is not open here.
std::uint8_t IsUnitOnline(int unit);
/// Whether the unit's table is open here and holds the name.
bool CheckUAF(int unit, const QString& name);
/// "I,0,3: Tank Level"; the name alone for an unknown point.
QString GetUAFDescription(int unit, const QString& name);
/// The index of a name, `NoSuchUAF` or `UAFMapNotOpen`.
int GetUAFIndex(int unit, const QString& name);
/// Writes a point's status byte alone. The result is as for `StoreUAFValue`.
int SetForced(int unit, int index, std::uint8_t status);
/// The status byte of a point, found as `ReadUAFValue` finds it.
std::uint8_t CheckForced(int unit, int index, const QString& name);

// ---- Message numbers, the same in every process. The comments give wParam, then lParam.

MessageNumber GetLadderMessageID();               ///< To the server: unit, size of the load image.
MessageNumber GetLadderUploadSourceMessageID();   ///< To the server: unit, size of the source.
MessageNumber GetLadderProgressID();              ///< To the uploading client: `LadderUploadResult`, 100.
MessageNumber GetDLLConnectUnitID();              ///< Sent to the server: `UnitMapRequest`, unit.
MessageNumber GetAddUAFsID();                     ///< To the server: client window, `PointReference`.
MessageNumber GetRemoveUAFsID();                  ///< To the server: client window, `PointReference`.
MessageNumber GetNewUAFValueID();                 ///< To a subscriber: unit, index.
MessageNumber GetSetValueID();                    ///< To the server: `PackForcedValue`, `PointReference`.
MessageNumber GetUnforceID();                     ///< To the server: 0, `PointReference`.
MessageNumber GetUnitStatusID();                  ///< To a subscriber: unit, `TUnitStatus`.
MessageNumber GetLadderDownloadSourceMessageID(); ///< 0: there is no such message.

// ---- Ladder transfer, one at a time. A failure of the shared memory or the file throws an `Exception`.

/// Offers a load image to the server, which answers `client` when the upload has ended. False without a server.
bool UploadLadder(WindowHandle client, int unit, QByteArrayView image);
/// The same for the contents of a file. For a missing file nothing is offered, and no answer follows.
void UploadLadderSource(WindowHandle client, int unit, const QString& fileName);
/// For the server: the `size` bytes that were offered. Throws when they are no longer there.
QByteArray GetLadder(int size);
/// For the server: answers the client, and lets go of the bytes.
void DoneLadderUpload(LadderUploadResult result);
/// For the server: the window of the client that offered the last upload, which the answer goes to.
WindowHandle LadderUploadClient();

// ---- The unit table

/// Every unit, by number. Throws an `Exception` when the table is closed or cannot be read.
std::vector<NamedUnit> GetUnitNames();
/// "Unit Not Found" when there is no such unit or the table cannot be read.
QString GetUnitName(int unit);
/// Ends a `CloseDB`. The table is never created.
void OpenDB();
/// Lets go of the table until `OpenDB`, so that it can be packed or replaced.
void CloseDB();

// ---- Modal choosers

/// The chosen unit's number, or -1. `position` preselects an entry of the list, which is sorted by name.
/// Throws as `GetUnitNames` does.
int SelectUnit(int position);
/// The name of the chosen point; empty after Cancel, or after telling the operator that the table is not open.
QString SelectUAF_Filter(int unit, UafSelectFilter filter);
/// `SelectUAF_Filter` with every category.
QString SelectUAF(int unit);
/// Sets `name` as `SelectUAF` would, but to "I,0,0" when the table is not open. Returns the index of the point
/// that was selected when the window closed, even by Cancel; 0 for none.
int SelectUAF_Index(int unit, QString& name);

// ---- Diagnostics

/// Shows a message box.
void TestIt();
/// Leaves a command in the mailbox that all processes share, and pumps messages until one has answered.
bool SendCommand(int command, int param, int& result);
/// Whether a command waits in the mailbox.
bool CheckForCommand(int& command, int& param);
/// Answers the waiting command.
void SendResult(int result);

} // extern "C"
#ifdef __clang__
#pragma clang diagnostic pop
#endif

} // namespace telvo

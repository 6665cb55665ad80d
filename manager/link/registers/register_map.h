#pragma once

#include "manager/link/registers/data_points.h"
#include "manager/link/registers/listener_list.h"
#include "manager/link/registers/register.h"
#include "manager/link/registers/register_names.h"
#include "platform/core/result.h"

#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace telvo::manager {

/// The cache's name in a unit's directory.
inline constexpr auto RegisterCacheName = "7000.dat";

/// The type codes of expansion modules 1..15.
using ModuleTypes = std::array<int, reg::Modules.count>;

/// The manager's model of one unit: its registers, its data points, and who listens to its traffic.
///
/// Registers, listeners and the seed count are safe from any thread; the rest belongs to the main thread.
class TTelvoMap {
public:
    /// Creates the unit's table in the data exchange library too.
    TTelvoMap(TUnitEntry& owner, int unitNumber);
    ~TTelvoMap();

    TUnitEntry& Owner() const { return FOwner; }
    /// The number that the unit was opened under. A caller keeps -100 here after it has been identified.
    int UnitNumber() const { return FUnitNumber; }

    /// Throws an `Exception` for an index outside the map.
    TRegClass& operator[](int index);
    const TRegClass& operator[](int index) const;
    static bool HasRegister(int index) { return index >= 0 && index < reg::Count; }
    auto begin() { return FRegisters.begin(); }
    auto end() { return FRegisters.end(); }
    auto begin() const { return FRegisters.begin(); }
    auto end() const { return FRegisters.end(); }
    /// The register that starts at this address, or `reg::None`.
    static int FindRegister(std::uint16_t address);
    /// The lengths of all registers together, and of those in the configuration.
    static int TotalBytes();
    static int ConfigBytes();

    // Every notice is posted, with the unit's id in wParam and the register's index in lParam.

    /// For WM_REG_READ, WM_LOGON_REFUSED, WM_LOGON_RENEWED and WM_CALL_ENDED.
    void AddReadListener(WindowHandle window) { FReadListeners.Add(window); }
    void RemoveReadListener(WindowHandle window) { FReadListeners.Remove(window); }
    /// For WM_REG_WRITE_QUEUED and WM_REG_WRITE_DONE.
    void AddWriteListener(WindowHandle window) { FWriteListeners.Add(window); }
    void RemoveWriteListener(WindowHandle window) { FWriteListeners.Remove(window); }
    /// For WM_REG_READ_QUEUED.
    void AddQueueListener(WindowHandle window) { FQueueListeners.Add(window); }
    void RemoveQueueListener(WindowHandle window) { FQueueListeners.Remove(window); }

    /// Queues a background read of every register that has yet to be read once.
    void SeedQueue();
    /// At the start of a session: what the cache or an earlier session holds stays, but none of it counts as heard.
    void ForgetAnswers();
    bool Seeded() const { return FSeeded; }
    /// How many of those are still unread.
    int SeedCount() const { return FSeedCount; }
    /// Whether the port gave up reading one of those: the count then stays above 0 until something reads it.
    bool SeedGivenUp() const { return FSeedGivenUp; }

    /// Tells the read listeners that the unit wants a logon.
    void NotifyLogonRefused() const;
    /// Tells the read listeners that the unit's telephone call has ended.
    void NotifyCallEnded() const;
    void NotifyLogonRenewed() const;

    int PendingWriteCount() const;
    /// Sends every pending write that is not held: those that the unit refused while it wanted a logon.
    void SendPendingWrites();
    /// Stops holding writes. What is pending stays so, unsent.
    void ReleaseHeldWrites();
    /// Stops holding writes, and asks the operator whether to send the pending ones or discard them. False when
    /// some were not sent. Pumps messages.
    bool PromptPendingUpdates();

    /// Values and pending writes, without the logon password.
    Result<> SaveRegisterCache(const QString& path) const;
    /// A file that is unreadable or of another size changes nothing.
    Result<> LoadRegisterCache(const QString& path);
    Result<> SaveConfiguration(const QString& path) const;
    /// Makes a pending write of each register that the file would change, and returns their number. Asks the operator
    /// before it takes a file of an unknown size, pumping messages, and fails unless the answer is Yes.
    Result<int> LoadConfiguration(const QString& path);

    /// A point's place in the table never changes, but the unit's first module change moves the table: what outlives
    /// that holds the index, not the point.
    const std::vector<TUAF>& UafList() const { return FOwnUafs ? *FOwnUafs : *FSharedUafs; }
    /// Null when no point has the code. An input's or output's code also finds an unassigned module point.
    const TUAF* FindUaf(std::int32_t code) const;
    /// The index of the first point with this value register, or -1.
    int IndexOfValueRegister(int valueRegister) const;
    /// The point's name as the operator gave it, else its default name.
    QString UafDescription(int index) const;
    QString UafRecordDescription(const TUAF* point) const;
    /// Writes the code of a UAF text to a register. False, and nothing written, when the text has none.
    bool SetUafCode(const QString& text, int index);

    /// Describes every point in the library's table, which zeroes their values there.
    void PublishDataPoints() const;
    /// What the modules' type registers hold.
    ModuleTypes CurrentModuleTypes() const;
    /// Makes the module points inputs, outputs or unassigned, and publishes them again. A point that stays what it
    /// was keeps its value and status in the library's table.
    void ApplyModuleTypes(const ModuleTypes& types);

private:
    friend class TRegClass;
    friend class TUnitEntry;

    void NotifyReadQueued(int index) const;
    void NotifyRead(int index) const;
    void NotifyWriteQueued(int index) const;
    void NotifyWriteDone(int index) const;
    void RemoveSharedTable();

    TUnitEntry& FOwner;
    const int FUnitNumber;
    /// The value and pending bytes of every register.
    std::vector<std::uint8_t> FRegisterBytes;
    std::deque<TRegClass> FRegisters;
    /// The table that all maps share until the modules of this unit change it; then this unit's own copy.
    std::shared_ptr<const std::vector<TUAF>> FSharedUafs;
    std::optional<std::vector<TUAF>> FOwnUafs;
    TListenerList FReadListeners;
    TListenerList FWriteListeners;
    TListenerList FQueueListeners;
    std::atomic<int> FSeedCount = 0;
    std::atomic<bool> FSeedGivenUp = false;
    /// How many reads and writes the unit has answered, refusals included.
    std::atomic<std::uint64_t> FAnswers = 0;
    bool FSeeded = false;
    bool FHasSharedTable = false;
};

} // namespace telvo::manager

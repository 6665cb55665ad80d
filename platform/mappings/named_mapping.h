#pragma once

#include "platform/core/file_descriptor.h"
#include "platform/core/result.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace telvo {

/// A hold on memory that the processes of one installation share by name.
///
/// The memory lasts while any process holds it: once the last holder has let go or died, the name is free.
/// It never shrinks. Only the lock may be used by several threads at once.
class TNamedMapping {
public:
    using Opened = Result<std::unique_ptr<TNamedMapping>>;
    /// Fills new, zeroed memory before any other process can open it.
    using Initializer = std::function<void(std::span<std::byte>)>;

    /// Opens the mapping and grows it to at least `size`, or creates it. A size of 0 only opens.
    static Opened OpenOrCreate(const QString& name, std::size_t size, const Initializer& initialize = {});
    /// Opens a mapping that somebody holds, at its real size.
    static Opened Open(const QString& name);
    /// Creates a new mapping that takes the name over. Holders of the last one keep theirs, unchanged.
    static Opened Replace(const QString& name, std::size_t size, const Initializer& initialize = {});

    ~TNamedMapping();

    /// Whether this hold made the memory, rather than found it.
    bool WasCreated() const { return FCreated; }

    /// All of the memory, as large as it was at opening or at the last `Grow` or `Refresh`.
    /// The span stays valid until this object is destroyed.
    std::span<std::byte> Bytes() const { return FViews.back(); }
    std::size_t Size() const { return Bytes().size(); }

    /// Adds zeroed bytes until there are at least `size`.
    Result<> Grow(std::size_t size);
    /// Takes in what other holders have added.
    Result<> Refresh() { return Grow(0); }

    /// For `std::scoped_lock`: excludes every other thread and process that locks this memory.
    /// Not recursive. A process that dies releases it.
    void lock();
    void unlock();

private:
    enum class Mode { Open, OpenOrCreate, Replace };

    TNamedMapping(QByteArray objectName, TFileDescriptor file, bool created);
    static Opened Attach(const QString& name, Mode mode, std::size_t size, const Initializer& initialize);
    Result<> MapAtLeast(std::size_t size);

    QByteArray FObjectName;
    TFileDescriptor FFile;
    bool FCreated;
    std::vector<std::span<std::byte>> FViews;
    std::mutex FThreadLock;
};

/// Frees the memory that this user's crashed programs left behind. Each process does so by itself
/// when it first opens a mapping.
void RemoveAbandonedMappings();

} // namespace telvo

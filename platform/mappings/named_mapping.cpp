#include "platform/mappings/named_mapping.h"

#include "platform/core/folders.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/mman.h>
#include <sys/stat.h>

namespace telvo {
namespace {

/// Each is a lock on one byte of the object. The kernel drops them when their process dies.
enum class Latch {
    Gate,   ///< Exclusive while the object is created, joined, grown or removed.
    Holder, ///< Shared by all holders.
    Content ///< The lock that holders take among themselves.
};

struct flock RangeOf(Latch latch, short type)
{
    return {.l_type = type, .l_whence = SEEK_SET, .l_start = static_cast<off_t>(latch), .l_len = 1};
}

bool SetLatch(const TFileDescriptor& file, Latch latch, short type, int command = F_OFD_SETLKW)
{
    struct flock range = RangeOf(latch, type);
    return TEMP_FAILURE_RETRY(::fcntl(file.Get(), command, &range)) == 0;
}

bool HasOtherHolders(const TFileDescriptor& file)
{
    struct flock range = RangeOf(Latch::Holder, F_WRLCK);
    return ::fcntl(file.Get(), F_OFD_GETLK, &range) != 0 || range.l_type != F_UNLCK;
}

/// Closing alone would leave the latches with a child that is forked but not yet started.
void ReleaseLatches(const TFileDescriptor& file)
{
    struct flock everything = {.l_type = F_UNLCK, .l_whence = SEEK_SET};
    ::fcntl(file.Get(), F_OFD_SETLK, &everything);
}

struct stat StatusOf(const TFileDescriptor& file)
{
    struct stat status {};
    ::fstat(file.Get(), &status);
    return status;
}

/// A name is only removed under its object's gate, so the answer holds while the gate is held.
bool StillHasName(const TFileDescriptor& file)
{
    return StatusOf(file).st_nlink > 0;
}

/// The caller holds the gate.
void RemoveIfLastAndRelease(const TFileDescriptor& file, const QByteArray& objectName)
{
    if (StillHasName(file) && !HasOtherHolders(file))
        ::shm_unlink(objectName.constData());
    ReleaseLatches(file);
}

QByteArray ObjectNameOf(const QString& name)
{
    return '/' + QFileInfo(RuntimeFolder()).fileName().toLatin1() + '.' + name.toUtf8().toPercentEncoding();
}

Error SystemError(int number = errno)
{
    return {qt_error_string(number)};
}

/// Opens the object that has the name now, and takes its gate.
Result<TFileDescriptor> EnterGate(const QByteArray& objectName, bool mayCreate)
{
    for (;;) {
        TFileDescriptor file(::shm_open(objectName.constData(), O_RDWR | (mayCreate ? O_CREAT : 0), S_IRUSR | S_IWUSR));
        if (!file)
            return errno == ENOENT ? Error{"no program holds it"} : SystemError();
        if (StatusOf(file).st_uid != ::geteuid())
            return Error{"it belongs to another user"};
        if (!SetLatch(file, Latch::Gate, F_WRLCK))
            return SystemError();
        if (StillHasName(file))
            return file;
        ReleaseLatches(file);
    }
}

} // namespace

TNamedMapping::Opened TNamedMapping::OpenOrCreate(const QString& name, std::size_t size, const Initializer& initialize)
{
    return Attach(name, size == 0 ? Mode::Open : Mode::OpenOrCreate, size, initialize);
}

TNamedMapping::Opened TNamedMapping::Open(const QString& name)
{
    return Attach(name, Mode::Open, 0, {});
}

TNamedMapping::Opened TNamedMapping::Replace(const QString& name, std::size_t size, const Initializer& initialize)
{
    return Attach(name, Mode::Replace, size, initialize);
}

TNamedMapping::Opened TNamedMapping::Attach(const QString& name, Mode mode, std::size_t size,
                                            const Initializer& initialize)
{
    static std::once_flag swept;
    std::call_once(swept, RemoveAbandonedMappings);

    const auto failure = [&](const QString& reason) {
        return Error{QString("Cannot open the shared memory %1: %2").arg(name, reason)};
    };
    if (mode != Mode::Open && size == 0)
        return failure("its size would be 0");

    const QByteArray objectName = ObjectNameOf(name);
    for (;;) {
        Result<TFileDescriptor> file = EnterGate(objectName, mode != Mode::Open);
        if (!file)
            return failure(file.Message());

        const bool held = HasOtherHolders(*file);
        const bool abandoned = !held && (mode == Mode::Open || StatusOf(*file).st_size > 0);
        if (abandoned || (held && mode == Mode::Replace)) {
            if (::shm_unlink(objectName.constData()) != 0)
                return failure(SystemError().message);
            ReleaseLatches(*file);
            continue;
        }

        std::unique_ptr<TNamedMapping> mapping(new TNamedMapping(objectName, std::move(*file), !held));
        if (!SetLatch(mapping->FFile, Latch::Holder, F_RDLCK))
            return failure(SystemError().message);
        if (const Result<> mapped = mapping->MapAtLeast(size); !mapped)
            return failure(mapped.Message());
        if (mapping->WasCreated() && initialize)
            initialize(mapping->Bytes());
        SetLatch(mapping->FFile, Latch::Gate, F_UNLCK);
        return mapping;
    }
}

TNamedMapping::TNamedMapping(QByteArray objectName, TFileDescriptor file, bool created)
    : FObjectName(std::move(objectName)), FFile(std::move(file)), FCreated(created)
{
}

TNamedMapping::~TNamedMapping()
{
    for (const std::span<std::byte> view : FViews)
        ::munmap(view.data(), view.size());
    if (SetLatch(FFile, Latch::Gate, F_WRLCK))
        RemoveIfLastAndRelease(FFile, FObjectName);
}

Result<> TNamedMapping::Grow(std::size_t size)
{
    const Result<> mapped = SetLatch(FFile, Latch::Gate, F_WRLCK) ? MapAtLeast(size) : SystemError();
    SetLatch(FFile, Latch::Gate, F_UNLCK);
    if (!mapped)
        return Error{"Cannot grow shared memory: " + mapped.Message()};
    return {};
}

Result<> TNamedMapping::MapAtLeast(std::size_t size)
{
    if (size > static_cast<std::size_t>(std::numeric_limits<off_t>::max()))
        return SystemError(EFBIG);

    // Reserving the pages makes a shortage of memory an error here, not a bus error at the first write.
    const auto realSize = static_cast<std::size_t>(StatusOf(FFile).st_size);
    if (size > realSize && TEMP_FAILURE_RETRY(::fallocate(FFile.Get(), 0, 0, static_cast<off_t>(size))) != 0)
        return SystemError();

    size = std::max(size, realSize);
    if (!FViews.empty() && size <= Size())
        return {};
    void* const view = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, FFile.Get(), 0);
    if (view == MAP_FAILED)
        return Error{"Unable to map view of buffer: " + SystemError().message};
    // Earlier views stay mapped, since callers may still point into them.
    FViews.emplace_back(static_cast<std::byte*>(view), size);
    return {};
}

void TNamedMapping::lock()
{
    std::unique_lock threadLock(FThreadLock);
    if (!SetLatch(FFile, Latch::Content, F_WRLCK))
        throw Exception("Cannot lock shared memory: " + SystemError().message);
    threadLock.release();
}

void TNamedMapping::unlock()
{
    SetLatch(FFile, Latch::Content, F_UNLCK);
    FThreadLock.unlock();
}

void RemoveAbandonedMappings()
{
    const QString pattern = QString("telvo-%1-*.*").arg(::geteuid());
    for (const QString& entry : QDir("/dev/shm").entryList({pattern}, QDir::Files | QDir::NoSymLinks)) {
        const QByteArray objectName = '/' + entry.toLatin1();
        const TFileDescriptor file(::shm_open(objectName.constData(), O_RDWR, 0));
        if (file && StatusOf(file).st_uid == ::geteuid() && SetLatch(file, Latch::Gate, F_WRLCK, F_OFD_SETLK))
            RemoveIfLastAndRelease(file, objectName);
    }
}

} // namespace telvo

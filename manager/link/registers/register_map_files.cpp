// The map's two files. Both hold the passwords of the unit's users, so they are for their owner alone.

#include "manager/base/core/message_box.h"
#include "manager/link/registers/register_map.h"
#include "manager/link/registers/unit_entry.h"
#include "platform/core/files.h"

namespace telvo::manager {

namespace {

/// Configurations of earlier versions lack the last registers.
constexpr int EarlierConfigBytes = 24159;

void Append(QByteArray& file, const Bytes& bytes)
{
    file.append(QByteArrayView(bytes));
}

ByteSpan SpanOf(const QByteArray& file)
{
    return {reinterpret_cast<const std::uint8_t*>(file.constData()), static_cast<std::size_t>(file.size())};
}

ByteSpan Take(ByteSpan& rest, int count)
{
    const ByteSpan taken = rest.first(count);
    rest = rest.subspan(count);
    return taken;
}

bool IsTakenFromCache(const TRegClass& item)
{
    // A caller's cache is loaded after its logon. Logging on again needs the name that goes with the password.
    if (item.Index() == reg::CurrentUsername)
        return item.LastRead().IsZero();
    return item.Index() != reg::CurrentPassword;
}

bool ConfirmUnknownSize(const QString& path)
{
    const QString question =
        path + " does not appear to be the correct size. Click 'Yes' to proceed anyway. (You can attempt to import a "
               "file from a previous version by clicking 'Yes', but if this is not a Telvo 7000 file, the results "
               "will be unpredictable. Be sure to save a new version of this file after verifying it is working "
               "properly.)";
    return TimedMessageBox(question, NoTimeout, BoxButton::Yes | BoxButton::Abort, BoxType::Warning) == BoxResult::Yes;
}

} // namespace

Result<> TTelvoMap::SaveRegisterCache(const QString& path) const
{
    QByteArray file;
    for (const TRegClass& item : FRegisters)
        Append(file, item.Index() == reg::CurrentPassword ? Bytes(item.StateSize()) : item.PackState());
    return SaveFile(path, file, FileMode::Secret);
}

Result<> TTelvoMap::LoadRegisterCache(const QString& path)
{
    const Result<QByteArray> file = ReadFile(path);
    if (!file)
        return file.Failure();
    if (file->size() != 2 * TotalBytes() + reg::Count)
        return Error{QString("'%1' incorrect size.").arg(path)};

    ByteSpan rest = SpanOf(*file);
    for (TRegClass& item : FRegisters) {
        const ByteSpan record = Take(rest, item.StateSize());
        if (IsTakenFromCache(item))
            item.UnpackState(record);
    }
    return {};
}

Result<> TTelvoMap::SaveConfiguration(const QString& path) const
{
    QByteArray file;
    for (const TRegClass& item : FRegisters) {
        if (item.InConfiguration())
            Append(file, item.ConfigBytes());
    }
    return SaveFile(path, file, FileMode::Secret);
}

Result<int> TTelvoMap::LoadConfiguration(const QString& path)
{
    const Result<QByteArray> file = ReadFile(path);
    if (!file)
        return file.Failure();
    const POnlineUnit keptAlive = FOwner.shared_from_this();
    if (file->size() != ConfigBytes() && file->size() != EarlierConfigBytes && !ConfirmUnknownSize(path))
        return Error{"The configuration was not loaded, as the file is not of the correct size."};

    int changed = 0;
    ByteSpan rest = SpanOf(*file);
    for (TRegClass& item : FRegisters) {
        if (!item.InConfiguration())
            continue;
        if (std::ssize(rest) < item.Length())
            break;
        if (item.ImportBytes(Take(rest, item.Length())))
            ++changed;
    }
    return changed;
}

} // namespace telvo::manager

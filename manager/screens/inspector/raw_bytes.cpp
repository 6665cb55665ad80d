#include "manager/screens/inspector/raw_bytes.h"

#include "manager/link/registers/register_names.h"
#include "platform/core/number_text.h"

namespace telvo::manager {

bool IsSecretRegister(int index)
{
    return index == reg::EmailPassword || index == reg::CurrentPassword || index == reg::AcknowledgmentCode ||
           index == reg::VoicePassword || reg::UserPassword.ElementOf(index);
}

QString RawBytesText(const TRegClass& item, const Bytes& bytes)
{
    QString text;
    for (const std::uint8_t byte : bytes)
        text += (IsSecretRegister(item.Index()) ? "**" : FormatHex(byte, 2)) + ' ';
    return text;
}

std::optional<Bytes> ParseRawBytes(const QString& text, int length)
{
    Bytes bytes;
    for (const QString& group : text.split(' ')) {
        const std::optional<std::int32_t> byte = ParseInteger(QString('$' + group));
        if (!byte || group.size() != 2)
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(*byte));
    }
    return std::ssize(bytes) == length ? std::optional(bytes) : std::nullopt;
}

} // namespace telvo::manager

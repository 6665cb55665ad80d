#include "tests/rig/unit/model/uploads.h"

#include "tests/rig/unit/model/frame.h"

namespace telvo::rig {

QByteArray PacketOf(const QByteArray& content, int record, int size)
{
    return content.mid(qsizetype{record} * PacketSize, size).leftJustified(size, '\0');
}

std::optional<TUploads::Complete> TUploads::Take(int file, int record, const QByteArray& data)
{
    for (const Upload kind : UploadKinds) {
        const bool closing = file == static_cast<int>(kind) + 1;
        if (!closing && file != static_cast<int>(kind))
            continue;
        QByteArray& received = FReceived[kind];
        const qsizetype offset = qsizetype{record} * PacketSize;
        if (offset > received.size() || (!closing && data.size() != PacketSize))
            throw Refusal{IllegalValue};
        received.truncate(offset);
        received += data;
        return closing ? std::optional(Complete{kind, received}) : std::nullopt;
    }
    throw Refusal{IllegalAddress};
}

} // namespace telvo::rig

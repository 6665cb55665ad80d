#pragma once

#include "tests/rig/unit/model/addresses.h"

#include <QByteArray>

#include <map>
#include <optional>

namespace telvo::rig {

inline constexpr Upload UploadKinds[] = {Upload::ControlFirmware, Upload::CommFirmware, Upload::CSource,
                                         Upload::LadderImage, Upload::LadderSource};

/// `size` bytes from the start of packet `record`, with zeros beyond the end of `content`.
QByteArray PacketOf(const QByteArray& content, int record, int size);

/// Puts file records together again.
class TUploads {
public:
    struct Complete {
        Upload kind;
        QByteArray content;
    };

    /// Returns the upload that this record completes. A record may come again; one that leaves a gap is refused.
    std::optional<Complete> Take(int file, int record, const QByteArray& data);

private:
    std::map<Upload, QByteArray> FReceived;
};

} // namespace telvo::rig

#pragma once

#include "mimic/model/stored_value.h"
#include "platform/core/result.h"

// The bytes of a screen file, to a tree and back. docs/mimic.md has the format.

namespace telvo::mimic {

struct DecodedStream {
    /// After a failure: all that came before the damage.
    StoredObject root;
    Result<> status;
};

/// Takes a component stream, with its resource header or without.
DecodedStream DecodeStream(const QByteArray& bytes);

QByteArray EncodeStream(const StoredObject& root);

/// The stream behind a resource header that carries `name`.
QByteArray EncodeResource(const StoredObject& root, const QString& name);

} // namespace telvo::mimic

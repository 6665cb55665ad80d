#pragma once

#include "platform/core/file_descriptor.h"
#include "platform/messages/message.h"

namespace telvo {

enum class CaptionMatch { Whole, Prefix };

/// A window of any process that was published under these names, in any letter case; else `NoWindow`.
/// Throws an `Exception` when the runtime folder cannot be used.
WindowHandle FindPublishedWindow(const QString& className, const QString& caption,
                                 CaptionMatch match = CaptionMatch::Whole);

/// Keeps a program from running twice in one installation. It needs no application object:
///
///     const TSingleInstance instance("TfrmMain", "Telvo 7000 Ladder");
///     if (!instance.IsFirst())
///         return 0;
///
/// Of copies that start together exactly one is the first, until this object or its process ends.
class TSingleInstance {
public:
    /// In a later copy, posts `msg::ComeToFront` to the window of that class whose caption begins so.
    /// Throws an `Exception` when the runtime folder cannot be used.
    TSingleInstance(const QString& className, const QString& caption);

    bool IsFirst() const { return static_cast<bool>(FLock); }

private:
    TFileDescriptor FLock;
};

} // namespace telvo

#pragma once

#include "platform/core/file_descriptor.h"
#include "platform/messages/message.h"

#include <vector>

namespace telvo::messages {

struct ListedWindow {
    WindowHandle handle = NoWindow;
    QString className;
    QString caption;
};

/// A window's names, in a file of the runtime folder. The file counts only while it is locked, and the
/// lock ends with the process, however that ends.
class TWindowListing {
public:
    explicit TWindowListing(WindowHandle handle);
    ~TWindowListing();

    /// Throws an `Exception` on failure, and the earlier names stay.
    void Write(const QString& className, const QString& caption);

    /// The listed windows of all living processes.
    static std::vector<ListedWindow> ReadAll();

private:
    QByteArray FPath;
    TFileDescriptor FLockedFile;
};

} // namespace telvo::messages

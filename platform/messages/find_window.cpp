#include "platform/messages/find_window.h"

#include "platform/core/folders.h"
#include "platform/core/result.h"
#include "platform/messages/detail/window_listing.h"
#include "platform/messages/message_window.h"

#include <QFile>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

namespace telvo {

WindowHandle FindPublishedWindow(const QString& className, const QString& caption, CaptionMatch match)
{
    for (const messages::ListedWindow& window : messages::TWindowListing::ReadAll()) {
        const QString compared = match == CaptionMatch::Prefix ? window.caption.left(caption.size()) : window.caption;
        if (window.className.compare(className, Qt::CaseInsensitive) == 0 &&
            compared.compare(caption, Qt::CaseInsensitive) == 0)
            return window.handle;
    }
    return NoWindow;
}

TSingleInstance::TSingleInstance(const QString& className, const QString& caption)
{
    // The file is never removed: two copies could then lock different files of one name.
    const QByteArray name = QUrl::toPercentEncoding((className + ' ' + caption).toLower());
    const QByteArray path = QFile::encodeName(RuntimeFolder()) + '/' + name + ".instance";
    TFileDescriptor file(::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (file && ::flock(file.Get(), LOCK_EX | LOCK_NB) == 0) {
        FLock = std::move(file);
    } else if (errno == EWOULDBLOCK) {
        // A first copy that has no window yet is about to show one anyway.
        PostTo(FindPublishedWindow(className, caption, CaptionMatch::Prefix), {msg::ComeToFront});
    } else {
        const QString reason = qt_error_string(errno);
        throw Exception(QString("Cannot lock %1: %2").arg(QFile::decodeName(path), reason));
    }
}

} // namespace telvo

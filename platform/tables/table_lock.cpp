#include "platform/tables/table_lock.h"

#include "platform/core/folders.h"
#include "platform/tables/sql_connection.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>

#include <thread>

namespace telvo::sql {

using namespace std::chrono_literals;

TTableLock TTableLock::OnTable(const QString& path, bool exclusive, std::chrono::milliseconds patience)
{
    const QFileInfo file(path);
    const QByteArray digest = QCryptographicHash::hash(file.canonicalFilePath().toUtf8(), QCryptographicHash::Sha1);
    TTableLock lock("table-" + digest.toHex());
    if (!lock.Acquire(exclusive, patience))
        throw TFailure(TableError::Busy, file.fileName() + ": the table is in use");
    return lock;
}

TTableLock TTableLock::OnNames(std::chrono::milliseconds patience)
{
    TTableLock lock("table-names");
    if (!lock.Acquire(true, patience))
        throw TFailure(TableError::Busy, "Another program is creating a table");
    return lock;
}

TTableLock::TTableLock(const QString& name)
{
    QString path;
    try {
        path = RuntimeFolder() + '/' + name + ".lock";
    } catch (const Exception& exception) {
        throw TFailure(TableError::Failure, MessageOf(exception));
    }
    FFile.Reset(::open(QFile::encodeName(path), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!FFile)
        throw TFailure(TableError::Failure, path + ": " + qt_error_string(errno));
}

TTableLock::~TTableLock()
{
    // A child that is being started shares the descriptor for a moment, so closing alone may not release.
    if (FFile)
        ::flock(FFile.Get(), LOCK_UN);
}

bool TTableLock::Acquire(bool exclusive, std::chrono::milliseconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (::flock(FFile.Get(), (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

} // namespace telvo::sql

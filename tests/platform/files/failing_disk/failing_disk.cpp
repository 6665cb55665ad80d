// Preloaded into a program, this counts the calls that change a file. The one numbered FAIL_AT and
// all later ones fail as on a full disk; with ONCE set, that one alone; with DIE set, the program is killed there
// instead.

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool Fails()
{
    static int calls = 0;
    const int failAt = std::atoi(std::getenv("FAIL_AT"));
    if (++calls < failAt || (calls > failAt && std::getenv("ONCE")))
        return false;
    if (std::getenv("DIE"))
        std::raise(SIGKILL);
    errno = ENOSPC;
    return true;
}

} // namespace

extern "C" ssize_t write(int file, const void* bytes, size_t size)
{
    constexpr size_t LongestWrite = 16 * 1024;
    struct stat status {};
    if (file <= STDERR_FILENO || ::fstat(file, &status) != 0 || !S_ISREG(status.st_mode))
        return ::syscall(SYS_write, file, bytes, size);
    return Fails() ? -1 : ::syscall(SYS_write, file, bytes, size < LongestWrite ? size : LongestWrite);
}

extern "C" int fsync(int file)
{
    return Fails() ? -1 : static_cast<int>(::syscall(SYS_fsync, file));
}

extern "C" int rename(const char* from, const char* to)
{
    return Fails() ? -1 : static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0));
}

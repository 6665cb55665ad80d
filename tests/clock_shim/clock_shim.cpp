// libfaketime knows nothing of the call behind the timed waits of std::condition_variable, so the
// kernel would be handed a faked deadline, perhaps years ahead. This one waits in short real steps,
// which callers take for spurious wake-ups, until the faked clock reaches the deadline.

#include <cerrno>
#include <ctime>
#include <dlfcn.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr long StepNanoseconds = 2'000'000;
constexpr long NanosecondsPerSecond = 1'000'000'000;

timespec RealStepEnd()
{
    timespec time{};
    ::syscall(SYS_clock_gettime, CLOCK_MONOTONIC, &time);
    const long nanoseconds = time.tv_nsec + StepNanoseconds;
    return {time.tv_sec + nanoseconds / NanosecondsPerSecond, nanoseconds % NanosecondsPerSecond};
}

bool HasPassed(clockid_t clock, const timespec& deadline)
{
    timespec now{};
    ::clock_gettime(clock, &now);
    return std::pair(now.tv_sec, now.tv_nsec) >= std::pair(deadline.tv_sec, deadline.tv_nsec);
}

} // namespace

extern "C" int pthread_cond_clockwait(pthread_cond_t* condition, pthread_mutex_t* mutex, clockid_t clock,
                                      const timespec* deadline)
{
    static const auto realWait =
        reinterpret_cast<decltype(&pthread_cond_clockwait)>(::dlsym(RTLD_NEXT, "pthread_cond_clockwait"));
    const timespec stepEnd = RealStepEnd();
    const int result = realWait(condition, mutex, CLOCK_MONOTONIC, &stepEnd);
    return result == ETIMEDOUT && !HasPassed(clock, *deadline) ? 0 : result;
}

// Linked into every program of a thread-sanitizer build, and only there.
//
// Qt starts a child process in its parent's memory (clone with CLONE_VM, as vfork does), and the child runs the
// sanitizer's interceptors on the state of the parent's thread until it execs. The sanitizer then stops following that
// thread's locks and reports races that are none. It turns vfork into fork for this reason, but Qt calls clone. So
// the child gets memory of its own. This has to be in the program itself: the sanitizer's library comes before ours.

#include <cstdarg>
#include <sched.h>

extern "C" int __interceptor_clone(int (*)(void*), void*, int, void*, ...);

extern "C" int clone(int (*run)(void*), void* stack, int flags, void* argument, ...) noexcept
{
    va_list rest;
    va_start(rest, argument);
    int* const pidDescriptor = va_arg(rest, int*);
    va_end(rest);
    return __interceptor_clone(run, stack, flags & ~CLONE_VM, argument, pidDescriptor, nullptr, nullptr);
}

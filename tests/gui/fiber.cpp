#include "tests/gui/fiber.h"

#include "platform/core/result.h"

#include <QThread>

#include <sys/mman.h>
#include <ucontext.h>

#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif
#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace telvo::test {
namespace {

/// Room for a script that works widgets, opens dialogs and paints; only what is used is ever taken.
constexpr std::size_t StackSize = 8 * 1024 * 1024;

/// The fiber that runs now on this thread, if any.
thread_local TFiber* current = nullptr;

#if defined(__SANITIZE_ADDRESS__)
/// The C library's own. The address sanitizer's stand-in writes a warning that its support is partial, which a run
/// that collects its reports takes for a fault; it is told of each switch below instead, as it asks to be.
int SwapContext(ucontext_t* from, const ucontext_t* to)
{
    using Swap = int (*)(ucontext_t*, const ucontext_t*);
    static const Swap real = [] {
        void* library = ::dlopen("libc.so.6", RTLD_LAZY | RTLD_NOLOAD);
        void* found = library ? ::dlsym(library, "swapcontext") : nullptr;
        return found ? reinterpret_cast<Swap>(found) : &::swapcontext;
    }();
    return real(from, to);
}
#else
int SwapContext(ucontext_t* from, const ucontext_t* to)
{
    return ::swapcontext(from, to);
}
#endif

} // namespace

/// The fiber's own stack and place, and the resumer's, with what the sanitizers must be told of each switch.
struct TFiber::Context {
    ucontext_t own{};
    ucontext_t resumer{};
    void* stack = nullptr;
    TFiber* outer = nullptr;
    // The resumer's stack, as the address sanitizer learns it when the fiber is entered.
    const void* resumerBottom = nullptr;
    std::size_t resumerSize = 0;
    void* fakeStack = nullptr;
    void* threadFiber = nullptr;
    void* resumerThreadFiber = nullptr;
};

TFiber::TFiber(std::function<void()> work) : FWork(std::move(work)), FContext(std::make_unique<Context>())
{
    FContext->stack =
        ::mmap(nullptr, StackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (FContext->stack == MAP_FAILED || ::getcontext(&FContext->own) != 0)
        throw Exception("A script has no stack of its own");
#if defined(__SANITIZE_ADDRESS__)
    // The place may have been a stack before, whose frames left their marks.
    __asan_unpoison_memory_region(FContext->stack, StackSize);
#endif
    FContext->own.uc_stack.ss_sp = FContext->stack;
    FContext->own.uc_stack.ss_size = StackSize;
    FContext->own.uc_link = nullptr;
    const auto address = reinterpret_cast<std::uintptr_t>(this);
    makecontext(&FContext->own, reinterpret_cast<void (*)()>(&TFiber::Start), 2, static_cast<unsigned>(address >> 32),
                static_cast<unsigned>(address & 0xffffffffU));
#if defined(__SANITIZE_THREAD__)
    FContext->threadFiber = __tsan_create_fiber(0);
#endif
}

TFiber::~TFiber()
{
    if (!FEnded)
        return;
#if defined(__SANITIZE_THREAD__)
    __tsan_destroy_fiber(FContext->threadFiber);
#endif
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer keeps the marks of the frames that were here after the pages go; whatever is mapped here
    // next, such as a unit's shared data points, would read as a stack's red zone.
    __asan_unpoison_memory_region(FContext->stack, StackSize);
#endif
    ::munmap(FContext->stack, StackSize);
}

bool TFiber::Resume()
{
    if (FRunning || FEnded)
        return FEnded;
    FRunning = true;
    FLoopLevel = QThread::currentThread()->loopLevel();
    FContext->outer = std::exchange(current, this);
#if defined(__SANITIZE_THREAD__)
    FContext->resumerThreadFiber = __tsan_get_current_fiber();
    __tsan_switch_to_fiber(FContext->threadFiber, 0);
#endif
#if defined(__SANITIZE_ADDRESS__)
    void* fakeStack = nullptr;
    __sanitizer_start_switch_fiber(&fakeStack, FContext->stack, StackSize);
#endif
    SwapContext(&FContext->resumer, &FContext->own);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_finish_switch_fiber(fakeStack, nullptr, nullptr);
#endif
    current = FContext->outer;
    FRunning = false;
    return FEnded;
}

void TFiber::Start(unsigned high, unsigned low)
{
    auto* fiber = reinterpret_cast<TFiber*>((static_cast<std::uintptr_t>(high) << 32) | low);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_finish_switch_fiber(nullptr, &fiber->FContext->resumerBottom, &fiber->FContext->resumerSize);
#endif
    try {
        fiber->FWork();
    } catch (...) {
        fiber->FFailure = std::current_exception();
    }
    fiber->FEnded = true;
#if defined(__SANITIZE_ADDRESS__)
    // A stack that ends keeps no fake frames.
    __sanitizer_start_switch_fiber(nullptr, fiber->FContext->resumerBottom, fiber->FContext->resumerSize);
#endif
#if defined(__SANITIZE_THREAD__)
    __tsan_switch_to_fiber(fiber->FContext->resumerThreadFiber, 0);
#endif
    ::setcontext(&fiber->FContext->resumer);
}

void TFiber::SwitchOut()
{
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_start_switch_fiber(&FContext->fakeStack, FContext->resumerBottom, FContext->resumerSize);
#endif
#if defined(__SANITIZE_THREAD__)
    __tsan_switch_to_fiber(FContext->resumerThreadFiber, 0);
#endif
    SwapContext(&FContext->own, &FContext->resumer);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_finish_switch_fiber(FContext->fakeStack, &FContext->resumerBottom, &FContext->resumerSize);
#endif
}

bool TFiber::GiveWay()
{
    // An event loop that the fiber started lies on its stack: Qt counts it as running, so the fiber stays.
    if (!current || QThread::currentThread()->loopLevel() != current->FLoopLevel)
        return false;
    current->SwitchOut();
    return true;
}

} // namespace telvo::test

// Linked into every program of an address-sanitizer build, and only there.
//
// Leaks that a system library makes on its own, whichever program loads it, are not ours to mend, and are named here
// by their library so that the leak checker goes on reporting every other. Being in the program, they hold also for a
// program that a test starts, and beside the suppressions that a test may give in LSAN_OPTIONS.

extern "C" const char* __lsan_default_suppressions()
{
    // Qt's accessibility bridge and desktop services reach for a session bus, and when there is none (a window manager
    // on a display without one), libdbus keeps the memory of its failed connection to the end.
    return "leak:libdbus-1.so\n";
}

// The tally of what the suppressions matched would land among the reports, where it would fail the run.
extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}

// The sanitizer runtime of this compiler misreads the dynamic thread-local blocks that the C library gives a library
// loaded after start (a plugin, and what it pulls in): it notes a block at a nonsense address, and the leak check at
// the end then crashes in its tracer ("Tracer caught signal 11") and fails the program, or leaves it hanging. Without
// that interception the blocks are plain heap chunks, reachable through the thread's vector of them, so a leak is still
// found in and through them.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

// Voluntary context switches of the calling host thread (POSIX): a thread
// that sleeps makes them, one that spins does not. The wait tests count
// them around a wait to tell the two apart.
#pragma once
#include <sys/resource.h>

inline long voluntary_switches() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_nvcsw;
}

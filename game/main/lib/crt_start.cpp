// _start: the C run-time start-up at the executable's entry. It sets up
// thread 1 and the heap with the kernel, clears the executable's
// uninitialised data, runs `main` and ends the program when it returns.
//
// The entry's address is whatever the loaded executable names, so the
// start-up is bound there once the executable is loaded.
#include <cstdio>

#include "game/guest.h"
#include "game/own_addresses.h"
#include "game/main/lib/crt_start.h"
#include "game/main/lib/sce.h"

// _start(): no arguments; never returns.
void _start(EeCtx* c) {
    const u32 at = entry;
    enter(c, at);
    // Thread 1 keeps the stack the kernel gave it; sp comes from the answer.
    c->r[R_A0].d[0] = sext32(CRT_GP);
    c->r[R_A1].d[0] = sext32(0xFFFFFFFFu);
    c->r[R_A2].d[0] = sext32(CRT_STACK_SIZE);
    c->r[R_A3].d[0] = 0;
    c->r[R_T0].d[0] = 0;
    guest_syscall(c, at, 60);
    c->r[R_SP].d[0] = sext32(c->r[R_V0].w[0]);
    c->r[R_GP].d[0] = sext32(CRT_GP);

    call(c, at, libc::memset, CRT_BSS_START, 0u, CRT_BSS_END - CRT_BSS_START);

    c->r[R_A0].d[0] = sext32(CRT_BSS_END);
    c->r[R_A1].d[0] = sext32(0xFFFFFFFFu);
    guest_syscall(c, at, 61);
    call(c, at, FlushCache, 0u);

    call(c, at, OWN_GAME_MAIN, 0u, 0u);

    c->r[R_A0].d[0] = 0;
    guest_syscall(c, at, 4);
}

// Binds _start at the loaded executable's entry. An entry that already is
// a known function (a test's executable may name `main`) runs as it is, and
// so does one outside the executable's code and data, which lie below the
// range the start-up clears: a call there stops as a call to no function.
bool bind_crt_start(char* err, size_t n) {
    (void)err;
    (void)n;
    if (entry < 0x100000 || entry >= CRT_BSS_START || rt_find(entry)) return true;
    rt_functab_bind(entry, _start, "_start");
    return true;
}
RT_LOAD_BINDER(bind_crt_start);

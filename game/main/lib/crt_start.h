// The C run-time start-up at the executable's entry.
#pragma once
#include "game/guest.h"

constexpr u32 CRT_GP = 0x3D0870;          // the executable's small-data base
constexpr u32 CRT_STACK_SIZE = 0x10000;   // thread 1's stack, at the top of RAM
constexpr u32 CRT_BSS_START = 0x3C9680;   // the range the start-up clears,
constexpr u32 CRT_BSS_END = 0x115D000;    // which is also where the heap starts

// _start(): SetupThread, the cleared range, SetupHeap(CRT_BSS_END, -1),
// FlushCache(0), main(0, 0), Exit(0).
void _start(EeCtx* c);
bool bind_crt_start(char* err, size_t n);

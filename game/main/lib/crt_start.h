// The C run-time start-up at the executable's entry.
#pragma once
#include "game/guest.h"

constexpr u32 CRT_IMAGE_START = 0x100000; // where the executable's image begins: its code
constexpr u32 CRT_GP = 0x3D0870;          // the executable's small-data base
constexpr u32 CRT_BSS_START = 0x3C9680;   // the range the start-up clears, after the code and data,
constexpr u32 CRT_BSS_END = 0x115D000;    // which is also where the heap starts
// Thread 1's stack: right below the global work area, which fills the top
// of RAM up to its last byte (the global game data ends at 0x1FFFD40 and
// the work area goes on past it). The heap ends where the stack begins.
constexpr u32 CRT_STACK_SIZE = 0x10000;
constexpr u32 CRT_STACK = 0x1FD0000 - CRT_STACK_SIZE;

// The regions of guest memory the game keeps at fixed addresses, which no
// stack and no heap may overlap: {start, end, name}. The executable's image,
// CRT_IMAGE_START up to CRT_BSS_END, is kept whole but for the game threads'
// stacks (SYS_ThreadStack), which lie in its cleared range.
struct CrtKeptRegion {
    u32 start, end;
    const char* name;
};
extern const CrtKeptRegion CRT_KEPT_REGIONS[];
extern const u32 CRT_KEPT_REGION_COUNT;

// _start(): SetupThread(CRT_GP, CRT_STACK, CRT_STACK_SIZE), the cleared
// range, SetupHeap(CRT_BSS_END, -1), FlushCache(0), main(0, 0), Exit(0).
void _start(EeCtx* c);
// Registers the kept regions with the kernel and binds _start.
bool bind_crt_start(char* err, size_t n);

// Overlay modules: the known images, the ranges where they lie and their
// recognition.
#pragma once
#include "runtime/ee/cpu.h"

struct DllModule {
    const char* name;
    u32 image_size;
    u32 crc;
    FuncRegistry* registry;       // where its translated functions register
    const FuncTabEntry* functab;  // built from the registry
    u32 count;
    u32* base;                    // load-base cell
};

struct DllRange {
    u32 start, end;  // end exclusive
    const DllModule* module;
};

constexpr int DLL_MAX_RANGES = 16;

extern DllRange dll_ranges[DLL_MAX_RANGES];
extern std::atomic<int> dll_nranges;

// The modules the runtime knows: each one the game translated (and a test's
// synthetic overlay) adds itself to this list at static initialisation.
// Their tables are built with the main executable's, and recognition tries
// each of them.
struct DllModuleLink {
    explicit DllModuleLink(DllModule* module);
    DllModule* module;
    DllModuleLink* next;
};
extern DllModuleLink* rt_dll_module_list;

u32* rt_dll_register(u32 base, const DllModule* module);
// Drops the range that starts at `base`; false when none does.
bool rt_dll_unregister(u32 base);
// The range that starts at `base`, or null.
const DllRange* rt_dll_at(u32 base);
void hle_snDllLoaded(EeCtx* c);
// Forgets every loaded overlay range (tests and a fresh start).
void rt_dll_reset();

// The standard reflected CRC-32 (0xEDB88320) of host bytes.
u32 rt_crc32(const u8* data, size_t len);

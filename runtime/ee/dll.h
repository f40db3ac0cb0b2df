// Overlay modules: the known images, their load bases and recognition.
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

constexpr int DLL_MODULE_COUNT = 11;
constexpr int DLL_MAX_RANGES = 16;

extern DllModule dll_modules[DLL_MODULE_COUNT];
extern DllRange dll_ranges[DLL_MAX_RANGES];
extern std::atomic<int> dll_nranges;

extern u32 dll_bmap_base, dll_emov_base, dll_fmap_base, dll_haichi_base, dll_sento_base,
    dll_sound_base, dll_staff_base, dll_stest_base, dll_sub_base, dll_title_base, dll_tmap_base;

extern FuncRegistry bmap_registry, emov_registry, fmap_registry, haichi_registry, sento_registry,
    sound_registry, staff_registry, stest_registry, sub_registry, title_registry, tmap_registry;

// Modules beyond the eleven known ones (a test's synthetic overlay), added at
// static initialisation: their tables are built with the others and
// recognition tries them after the known ones.
struct DllExtraModule {
    explicit DllExtraModule(DllModule* module);
    DllModule* module;
    DllExtraModule* next;
};
extern DllExtraModule* dll_extra_modules;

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

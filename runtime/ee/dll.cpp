// Overlay recognition: the known overlay images and the ranges where loaded
// overlays lie.
#include "runtime/ee/dll.h"

#include "runtime/host/game_state.h"

DllRange dll_ranges[DLL_MAX_RANGES];
std::atomic<int> dll_nranges{0};

void rt_dll_reset() {
    dll_nranges.store(0, std::memory_order_release);
    rt_functab_changed();
}

DllModuleLink* rt_dll_module_list = nullptr;
DllModuleLink::DllModuleLink(DllModule* m) : module(m), next(rt_dll_module_list) { rt_dll_module_list = this; }

const DllRange* rt_dll_at(u32 base) {
    int n = dll_nranges.load(std::memory_order_acquire);
    for (int i = 0; i < n; i++)
        if (dll_ranges[i].start == base) return &dll_ranges[i];
    return nullptr;
}

bool rt_dll_unregister(u32 base) {
    int n = dll_nranges.load(std::memory_order_relaxed), kept = 0;
    for (int i = 0; i < n; i++)
        if (dll_ranges[i].start != base) dll_ranges[kept++] = dll_ranges[i];
    if (kept == n) return false;
    // As for registration, lookups run on the thread that holds the CPU.
    dll_nranges.store(kept, std::memory_order_release);
    // Calls remembered into the dropped range must look again.
    rt_functab_changed();
    return true;
}

u32* rt_dll_register(u32 base, const DllModule* module) {
    u32 end = base + module->image_size;
    int n = dll_nranges.load(std::memory_order_relaxed), kept = 0;
    for (int i = 0; i < n; i++)
        if (base >= dll_ranges[i].end || dll_ranges[i].start >= end) dll_ranges[kept++] = dll_ranges[i];
    if (kept == DLL_MAX_RANGES) rt_fatal(nullptr, "more than %d DLLs loaded", DLL_MAX_RANGES);
    dll_ranges[kept] = DllRange{base, end, module};
    // The count is published after the range it covers is complete.
    dll_nranges.store(kept + 1, std::memory_order_release);
    *module->base = base;
    // Ranges that were dropped or replaced take their callees with them.
    rt_functab_changed();
    return module->base;
}

namespace {
struct Crc32Table {
    u32 v[256];
    Crc32Table() {
        for (u32 i = 0; i < 256; i++) {
            u32 x = i;
            for (int k = 0; k < 8; k++) x = (x & 1) ? (x >> 1) ^ 0xEDB88320u : x >> 1;
            v[i] = x;
        }
    }
};
}  // namespace

u32 rt_crc32(const u8* data, size_t len) {
    static const Crc32Table table;  // built on first use, safely from any thread
    u32 crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < len; i++) crc = table.v[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void hle_snDllLoaded(EeCtx* c) {
    u32 a0 = c->r[R_A0].w[0];
    u8 head[36];
    if (!rt_copy_from_guest(head, a0, sizeof head) || rt_load_<u32>(head) != 0x31524E53u) {
        rt_log("dll", "snDllLoaded(%08X): not an SNR1 image", a0);
        return;
    }
    u32 size = rt_load_<u32>(head + 32);
    // The checksum covers the claimed size, cut at the end of the memory the
    // image lies in, so the log names any image the game hands over. Only a
    // whole image can be a known module.
    u32 room = rt_is_ram(a0) ? RT_RAM_SIZE - (a0 & (RT_RAM_SIZE - 1)) : RT_SPR_SIZE - (a0 & (RT_SPR_SIZE - 1));
    u32 whole = size <= room;
    const u8* p = rt_guest_range(a0, whole ? size : room);
    u32 crc = rt_crc32(p, whole ? size : room);
    if (whole) {
        DllModule* found = nullptr;
        for (DllModuleLink* x = rt_dll_module_list; x && !found; x = x->next)
            if (x->module->image_size == size && x->module->crc == crc) found = x->module;
        if (found) {
            rt_dll_register(a0, found);
            discord_note_dll(found->name);
            rt_log("dll", "%s loaded at %08X (%u functions)", found->name, a0, found->count);
            return;
        }
    }
    rt_log("dll", "snDllLoaded(%08X): an unknown DLL (size %X, crc %08X): its code was not translated",
           a0, size, crc);
}

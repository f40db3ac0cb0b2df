// IRX modules: module memory, placing a module image in IOP memory with its
// relocations, binding its imports to natives or to libraries exported by
// earlier modules, and starting it. Every part of an image is checked
// against the image and the allocation before anything is written, so a
// damaged module is refused whole and the game keeps its fallback.
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "runtime/ee/cpu.h"
#include "runtime/iop/cdvd.h"
#include "runtime/iop/iop.h"
#include "runtime/iop/iop_lib.h"
#include "runtime/iop/sif.h"

namespace {

// ---- Libraries and imports ----
struct Lib {
    // Eight characters and a terminator: irx_export cuts longer names to this size, and lookups
    // compare at most eight characters.
    char name[9];
    // IOP RAM offset of the first function pointer; the RAM mask is already applied.
    u32 table;
};
Lib libs[8];
int nlibs = 0;

// An import that nothing answers. iop_import records it when a module is bound, and n_unknown
// finds it again by stub address when the module calls it.
struct Unknown {
    char lib[9];
    u32 fn, stub;
    // Counts calls so that n_unknown logs the first one and stays quiet afterwards.
    u32 calls;
};
Unknown unknown[64];
int nunknown = 0;

struct Import {
    const char* lib;
    u32 fn;
    IopNative native;
};
// The resident libraries' functions the runtime answers. Pairs missing here
// reach n_unknown.
const Import imports[] = {
    {"sysmem", 4, n_AllocSysMemory},
    {"sysmem", 5, n_FreeSysMemory},
    {"sysmem", 7, n_QueryMaxFreeMemSize},
    {"loadcore", 6, n_RegisterLibraryEntries},
    {"loadcore", 7, n_zero},
    {"intrman", 17, n_CpuSuspendIntr},
    {"intrman", 18, n_CpuResumeIntr},
    {"thbase", 4, n_CreateThread},
    {"thbase", 5, n_DeleteThread},
    {"thbase", 6, n_StartThread},
    {"thbase", 10, n_TerminateThread},
    {"thbase", 14, n_ChangeThreadPriority},
    {"thbase", 20, n_GetThreadId},
    {"thbase", 22, n_ReferThreadStatus},
    {"thbase", 24, n_SleepThread},
    {"thbase", 25, n_WakeupThread},
    {"thbase", 26, n_iWakeupThread},
    {"thbase", 27, n_CancelWakeupThread},
    {"thbase", 28, n_CancelWakeupThread},
    {"thbase", 33, n_DelayThread},
    {"thbase", 34, n_GetSystemTime},
    {"thbase", 39, n_USec2SysClock},
    {"thbase", 40, n_SysClock2USec},
    {"thsemap", 4, n_CreateSema},
    {"thsemap", 5, n_DeleteSema},
    {"thsemap", 6, n_SignalSema},
    {"thsemap", 7, n_iSignalSema},
    {"thsemap", 8, n_WaitSema},
    {"thsemap", 9, n_PollSema},
    {"timrman", 4, n_AllocHardTimer},
    {"timrman", 6, n_FreeHardTimer},
    {"timrman", 10, n_GetTimerCounter},
    {"timrman", 20, n_SetTimerHandler},
    {"timrman", 22, n_SetupHardTimer},
    {"timrman", 23, n_StartHardTimer},
    {"timrman", 24, n_StopHardTimer},
    {"vblank", 5, n_WaitVblankEnd},
    {"sysmem", 14, n_printf},
    {"stdio", 4, n_printf},
    {"sifman", 5, n_SifInit},
    {"sifman", 29, n_SifCheckInit},
    {"sifcmd", 14, n_SifInitRpc},
    {"sifcmd", 15, n_SifBindRpc},
    {"sifcmd", 16, n_SifCallRpc},
    {"sifcmd", 17, n_SifRegisterRpc},
    {"sifcmd", 18, n_SifCheckStatRpc},
    {"sifcmd", 19, n_SifSetRpcQueue},
    {"sifcmd", 22, n_SifRpcLoop},
    {"sifcmd", 24, n_SifRemoveRpc},
    {"sifcmd", 25, n_SifRemoveRpcQueue},
    {"ioman", 4, n_open},
    {"ioman", 5, n_close},
    {"ioman", 6, n_read},
    {"ioman", 8, n_lseek},
    {"cdvdman", 6, n_sceCdRead},
    {"cdvdman", 8, n_sceCdGetError},
    {"cdvdman", 11, n_sceCdSync},
    {"libsd", 4, n_sceSdInit},
    {"libsd", 5, n_SetParam},
    {"libsd", 6, n_GetParam},
    {"libsd", 7, n_SetSwitch},
    {"libsd", 8, n_GetSwitch},
    {"libsd", 9, n_SetAddr},
    {"libsd", 10, n_GetAddr},
    {"libsd", 11, n_SetCoreAttr},
    {"libsd", 12, n_GetCoreAttr},
    {"libsd", 13, n_Note2Pitch},
    {"libsd", 14, n_Pitch2Note},
    {"libsd", 15, n_ProcBatch},
    {"libsd", 16, n_ProcBatchEx},
    {"libsd", 17, n_VoiceTrans},
    {"libsd", 18, n_BlockTrans},
    {"libsd", 19, n_VoiceTransStatus},
    {"libsd", 20, n_BlockTransStatus},
    {"libsd", 23, n_SetEffectAttr},
    {"libsd", 24, n_GetEffectAttr},
    {"libsd", 25, n_ClearEffectWorkArea},
    {"libsd", 26, n_SetTransIntrHandler},
    {"libsd", 27, n_SetSpu2IntrHandler},
    {"libsd", 30, n_zero},
    {"libsd", 31, n_ClearEffectWorkArea},
    {"libsd", 32, n_SetEffectAttr},
    {"libsd", 33, n_SetEffectAttr},
    {"sysclib", 8, n_look_ctype_table},
    {"sysclib", 29, n_strncmp},
    {"sysclib", 36, n_strtol},
};

// The code words natives were installed at by module loads, so a reset can
// clear them.
std::vector<u32> bound_stubs;

// Initial stack pointers, near the top of their blocks; zero means not allocated yet.
u32 boot_stack = 0, irq_stack = 0;
// Set once a load has succeeded; until then each load makes sure the stacks exist, and the first
// success starts the clock.
int loaded_once = 0;


// An 8-byte library name from IOP memory, zero-terminated.
void read_name(u32 addr, char out[9]) {
    // Each byte's address is masked by itself, so a name running over the end of IOP RAM wraps to
    // its start instead of reading past the array.
    for (int i = 0; i < 8; i++) out[i] = (char)iop_ram[(addr + (u32)i) & IOP_RAM_MASK];
    out[8] = 0;
}

// The ELF section header fields the loader uses, in the order irx_load fills them from header
// offsets 4 to 20.
struct Section {
    u32 type, flags, addr, off, size;
};

}  // namespace

// Zero until irx_stacks has run.
u32 iop_irq_stack() { return irq_stack; }
void irx_stacks();

// ---- Module memory (the allocator is the IOP libraries') ----
void n_AllocSysMemory(IopCpu* c) { c->r[2] = iop_alloc(iop_arg(c, 1)); }
void n_FreeSysMemory(IopCpu* c) {
    iop_free(iop_arg(c, 0));
    c->r[2] = 0;
}
void n_QueryMaxFreeMemSize(IopCpu* c) { c->r[2] = iop_max_free(); }
void n_zero(IopCpu* c) { c->r[2] = 0; }

// ---- Libraries ----
void irx_export(const char* name, u32 table) {
    // With all eight entries taken the library is not recorded, and its importers fall through to
    // the natives or n_unknown.
    if (nlibs >= 8) return;
    std::snprintf(libs[nlibs].name, sizeof libs[nlibs].name, "%s", name);
    libs[nlibs].table = table & IOP_RAM_MASK;
    nlibs++;
    rt_log("iop", "library %s registered (functions at %08X)", libs[nlibs - 1].name, table);
}

// Function n of the named library. The table ends at its first zero word;
// a number past that end finds nothing.
u32 irx_find_export(const char* name, u32 n) {
    // Searched in registration order, so when two libraries share a name the earlier one answers.
    for (int i = 0; i < nlibs; i++) {
        if (std::strncmp(libs[i].name, name, 8) != 0) continue;
        // Keeps 4 * k below the size of IOP RAM in the walk that follows.
        if (n >= IOP_RAM_SIZE / 4) return 0;
        // The walk passes each entry instead of indexing straight to n, because a zero before n
        // ends the table. With the words A, B, 0, C, number 1 gives B and number 3 gives 0.
        for (u32 k = 0; k <= n; k++) {
            u32 f = iop_rd32(libs[i].table + 4 * k);
            if (f == 0) return 0;
            if (k == n) return f;
        }
    }
    return 0;
}

// The module passes its export table: the library name lies 12 bytes in and the function pointers
// start at byte 20.
void n_RegisterLibraryEntries(IopCpu* c) {
    u32 t = iop_arg(c, 0);
    char name[9];
    read_name(t + 12, name);
    irx_export(name, t + 20);
    c->r[2] = 0;
}

// Reached only for functions no loaded module exports. When the record array is full the stub
// still gets n_unknown; its calls then return zero without a log line.
IopNative iop_import(const char* lib, u32 fn, u32 stub) {
    for (const Import& im : imports)
        if (im.fn == fn && std::strncmp(im.lib, lib, 8) == 0) return im.native;
    if (nunknown < 64) {
        Unknown& u = unknown[nunknown++];
        std::snprintf(u.lib, sizeof u.lib, "%s", lib);
        u.fn = fn;
        // Masked because n_unknown compares it with a masked pc.
        u.stub = stub & IOP_RAM_MASK;
        u.calls = 0;
    }
    return n_unknown;
}

void n_unknown(IopCpu* c) {
    // Relies on pc still holding the address of the stub that was called.
    u32 at = c->pc & IOP_RAM_MASK;
    for (int i = 0; i < nunknown; i++) {
        if (unknown[i].stub != at) continue;
        if (unknown[i].calls++ == 0)
            rt_log("iop", "%s %d (%08X %08X %08X) not implemented", unknown[i].lib, (int)unknown[i].fn,
                   iop_arg(c, 0), iop_arg(c, 1), iop_arg(c, 2));
        break;
    }
    c->r[2] = 0;
}

// ---- Placing and starting ----
u32 iop_lle_start_module(u32 entry) {
    // r29 is the MIPS stack pointer. Each start begins again at the top of the boot stack, so
    // irx_stacks must have run before.
    iop_boot_cpu.r[29] = boot_stack;
    return iop_call(&iop_boot_cpu, entry);
}

// Works in passes: measure and check the sections, check the relocations, allocate, copy,
// relocate, bind the imports, then start. The order matters because each later pass writes without
// checking bounds again.
int irx_load(const u8* image, u32 size, const char* path) {
    if (!image || size < 52 || std::memcmp(image, "\x7F" "ELF", 4) != 0 || rt_le16(image + 16) != 0xFF80) {
        rt_log("iop", "%s: not an IRX", path);
        return -1;
    }
    auto refuse = [&](const char* why) {
        rt_log("iop", "%s: refused, %s", path, why);
        return -1;
    };
    const u32 entry = rt_le32(image + 24), shoff = rt_le32(image + 32);
    const u32 shentsize = rt_le16(image + 46), shnum = rt_le16(image + 48);
    // The sum is made in 64 bits so that large header values cannot wrap to a small number and
    // pass. 40 is the size of a 32-bit ELF section header.
    if (shentsize < 40 || (u64)shoff + (u64)shentsize * shnum > size) return refuse("section headers outside the image");
    std::vector<Section> secs(shnum);
    u64 total = 0, text_end = 0;
    for (u32 i = 0; i < shnum; i++) {
        const u8* h = image + shoff + (u64)i * shentsize;
        Section& s = secs[i];
        s = {rt_le32(h + 4), rt_le32(h + 8), rt_le32(h + 12), rt_le32(h + 16), rt_le32(h + 20)};
        u64 end = (u64)s.addr + s.size;
        // Flag 2 marks sections that occupy memory; type 1 has bytes in the image, type 8 is
        // zero-filled and has none, so only type 1 is checked against the image size.
        if ((s.flags & 2) && (s.type == 1 || s.type == 8)) {
            if (s.type == 1 && (u64)s.off + s.size > size) return refuse("a section lies outside the image");
            if (end > total) total = end;
            // Flag 4 marks executable code; text_end limits the later search for import tables.
            if (s.type == 1 && (s.flags & 4) && end > text_end) text_end = end;
        }
        if (s.type == 9 && (u64)s.off + s.size > size) return refuse("relocations lie outside the image");
    }
    if (total == 0 || total > IOP_MODULE_MEMORY_SIZE) return refuse("no room for its sections");
    if (entry >= total) return refuse("its entry lies outside the module");
    // Every relocated word lies inside the allocation.
    for (const Section& s : secs) {
        if (s.type != 9) continue;
        // A trailing piece shorter than one 8-byte record is ignored, here and when relocating.
        for (u32 k = 0; k + 8 <= s.size; k += 8) {
            // A record is an offset and an info word whose low byte is the type. The symbol index
            // is not used: the addend already stands in the word being patched.
            u32 off = rt_le32(image + s.off + k), type = image[s.off + k + 4];
            if (type != 0 && (u64)off + 4 > total) return refuse("a relocation lies outside the module");
        }
    }
    const u32 base = iop_alloc((u32)total);
    if (!base) {
        char why[96];
        std::snprintf(why, sizeof why, "its %u bytes do not fit the IOP's free module memory", (u32)total);
        return refuse(why);
    }
    u8* mem = iop_ram + base;
    for (const Section& s : secs) {
        if (!(s.flags & 2)) continue;
        if (s.type == 1) std::memcpy(mem + s.addr, image + s.off, s.size);
        // These sections have no bytes in the image, so the module's zeroed variables depend on
        // this fill.
        if (s.type == 8) std::memset(mem + s.addr, 0, s.size);
    }
    for (const Section& s : secs) {
        if (s.type != 9 || s.size < 8) continue;
        // Offsets of high-half instructions waiting for their low half; the carry between the two
        // is unknown until the low half is read.
        u32 his[64];
        int nhi = 0;
        for (u32 k = 0; k + 8 <= s.size; k += 8) {
            u32 off = rt_le32(image + s.off + k), type = image[s.off + k + 4];
            if (type == 0) continue;
            u8* p = mem + off;
            u32 w = rt_le32(p), out = w;
            switch (type) {
            case 2: out = w + base; break;
            // The jump field counts words, so it is scaled to bytes, moved by the base and scaled
            // back. With base 0x10000, 0x0C000040 becomes 0x0C004040.
            case 4: out = (w & 0xFC000000u) | ((((w & 0x03FFFFFFu) * 4 + base) / 4) & 0x03FFFFFFu); break;
            case 5:
                if (nhi < 64) his[nhi++] = off;
                break;
            case 6: {
                // The processor sign-extends the low half when adding it, so it is extended here
                // too.
                u32 lo = (u32)(s32)(s16)(u16)w;
                for (int h = 0; h < nhi; h++) {
                    u8* hp = mem + his[h];
                    u32 hw = rt_le32(hp);
                    // Adding 0x8000 makes up for a low half that will be subtracted. High 1, low
                    // 0x9000 and base 0x10000 mean address 0x19000: the high half becomes 2, the
                    // low stays 0x9000, and 0x20000 - 0x7000 gives 0x19000.
                    u32 hi = (((hw << 16) + base + lo + 0x8000u) >> 16) & 0xFFFF;
                    hw = (hw & 0xFFFF0000u) | hi;
                    std::memcpy(hp, &hw, 4);
                }
                nhi = 0;
                out = (w & 0xFFFF0000u) | ((lo + base) & 0xFFFF);
                break;
            }
            default: rt_log("iop", "%s: relocation type %u at %X", path, type, off); break;
            }
            std::memcpy(p, &out, 4);
        }
    }
    // Imports: tables inside the text, stubs up to two zero words.
    for (u64 at = 0; at + 20 <= text_end; at += 4) {
        // This word marks an import table; the library name follows at byte 12 and the stubs at
        // byte 20.
        if (rt_le32(mem + at) != 0x41E00000u) continue;
        char lib[9];
        read_name(base + (u32)at + 12, lib);
        u64 st = at + 20;
        for (; st + 8 <= text_end; st += 8) {
            u32 w0 = rt_le32(mem + st), w1 = rt_le32(mem + st + 4);
            if (w0 == 0 && w1 == 0) break;
            // An unbound stub is "jr ra" followed by a word whose low 16 bits are the function
            // number; 0x24000011 asks for function 17.
            if (w0 != 0x03E00008u) continue;
            u32 n = w1 & 0xFFFF, stub = base + (u32)st;
            // Exports of loaded modules are tried first, so a module's own library takes
            // precedence over a native of the same name and number.
            u32 f = irx_find_export(lib, n);
            if (f) {
                // The stub becomes a direct jump with a nop in its delay slot: a function at
                // 0x12340 gives 0x080048D0.
                u32 j = 0x08000000u | ((f / 4) & 0x03FFFFFFu), z = 0;
                std::memcpy(mem + st, &j, 4);
                std::memcpy(mem + st + 4, &z, 4);
            } else {
                iop_set_native(stub, iop_import(lib, n, stub));
                bound_stubs.push_back(stub);
            }
        }
        // Continues behind the stubs just bound, so they are not scanned again for a table mark.
        at = st;
    }
    rt_log("iop", "%s at %08X (%X bytes), starting at %08X", path, base, (u32)total, base + entry);
    u32 result = iop_lle_start_module(base + entry);
    rt_log("iop", "%s started: %u", path, result);
    // Only the low two bits of the start result decide: 1 or 5 counts as a failed load, 0 or 2 as
    // success.
    return (result & 3) == 1 ? -1 : 0;
}

int iop_lle_load(const char* path) {
    if (!loaded_once) irx_stacks();
    const char* colon = std::strchr(path, ':');
    // Drops a device prefix up to the first colon; a path without one is used as it is.
    const char* disc_path = colon ? colon + 1 : path;
    u32 lsn = 0, fsize = 0;
    if (!cdvd_find(disc_path, &lsn, &fsize)) {
        rt_log("iop", "%s: not on the disc", path);
        return -1;
    }
    // Rounded up to whole 2048-byte sectors, as the disc is read by sector: 2049 bytes take a
    // 4096-byte buffer and two sectors. The true size is still what gets passed on for placing.
    std::vector<u8> buf(((u64)fsize + 2047) / 2048 * 2048);
    if (cdvd_read(lsn, (u32)(buf.size() / 2048), buf.data()) != 0) {
        rt_log("iop", "%s: the disc read failed", path);
        return -1;
    }
    int rc = iop_lle_place(buf.data(), fsize, path);
    // A failed first load leaves the flag clear, so the clock starts with the first module that
    // does succeed.
    if (rc == 0 && !loaded_once) {
        loaded_once = 1;
        iop_lle_clock_start();
    }
    return rc;
}

// Called by the kernel's reset.
void irx_reset() {
    // Must come before the list is cleared, or natives would stay installed at addresses a later
    // module may fill with its own code.
    for (u32 stub : bound_stubs) iop_set_native(stub, nullptr);
    bound_stubs.clear();
    iop_lib_reset();
    iop_rpc_reset();
    nlibs = 0;
    nunknown = 0;
    // Zero makes irx_stacks allocate both stacks anew after the reset.
    boot_stack = irq_stack = 0;
    loaded_once = 0;
}

// The two handler stacks, taken on the first use when no load took them.
void irx_stacks() {
    // Stacks grow downwards, so the pointer starts near the block's end; the 16 bytes above it are
    // where a called MIPS function may store its four register arguments. A block at 0x20000 gives
    // 0x23FF0.
    if (!boot_stack) boot_stack = iop_alloc(0x4000) + 0x3FF0;
    if (!irq_stack) irq_stack = iop_alloc(0x4000) + 0x3FF0;
}

// The initial-data file and its load: the task that reads game file 14
// into block memory is registered and polled here, and the eleven copy
// routines move the file's sections of records into the tables of the
// global game data, field by field, leaving out the bytes a new game does
// not take from the file (the pilots' flags, the reserved bytes), which
// keep what they held.
//
// The file is game data: every section offset is checked against the
// loaded file before a record is copied, so that a damaged file stops
// the game naming it rather than copying whatever lies behind it; a name
// is copied up to its terminator but never past its field.
#include "game/common/window_kit/win_common.h"
#include "game/dll_main_calls.h"
#include "game/main/core/glb_data.h"
#include "game/title/init_data.h"
#include "game/title/title_funcs.h"

using ::SYS_TaskRec;

namespace {
// The main executable's block-memory look-ups of a loaded file.
}  // namespace

// The bytes of the loaded file from `file` to the end of its block: the
// file is held in block memory under its key while it is copied and, once
// released, until the end of the frame that released it.
u64 glb_init_file_bytes(EeCtx* c, u32 self, u32 file) {
    s32 key = call<s32>(c, self, addr_of::DISC_GetFifoId, (u32)GLB_INIT_DATA_FILE);
    u64 size = key == -1 ? 0 : call<u32>(c, self, dll_main_calls.FIFO_GetSize, (u32)key);
    if (size == 0)
        rt_fatal(c, "initial-data file %u is not in block memory while its sections are copied", GLB_INIT_DATA_FILE);
    u32 block = call<u32>(c, self, addr_of::FIFO_GetHandle, (u32)key);
    u64 start = call<u32>(c, self, addr_of::FIFO_GetAddress, block);
    if (file < start || file >= start + size)
        rt_fatal(c, "initial-data file %u: 0x%08X is not in its block (0x%08llX, %llu bytes)", GLB_INIT_DATA_FILE, file,
                 (unsigned long long)start, (unsigned long long)size);
    return start + size - file;
}

namespace {

constexpr u16 LOAD_TASK_PRIORITY = 255;

// One section of the file and the table it fills: record i of the section
// goes to record i of the table, the name (when the record has one) by a
// string copy held to its field, then every other byte in offset order but
// the skipped spans.
struct Span {
    u32 from, bytes;
};
struct InitSection {
    u8 n;
    u32 table, len, count;
    u32 name;  // the name field's bytes from +0; 0 = no name copied apart
    Span skip[3];
};

template <class T>
constexpr InitSection section(u8 n, u32 name, Span a = {}, Span b = {}, Span c = {}) {
    return InitSection{n, T::BASE, T::SIZE, T::COUNT, name, {a, b, c}};
}

constexpr InitSection PILOTS = section<GlbPilotRec>(0, 14, {GlbPilotRec::flags.off, 2});
constexpr InitSection VREKS = section<GlbVrekRec>(1, 18, {113, 3});
constexpr InitSection ITEMS = section<GlbItemRec>(2, 30, {34, 2});
constexpr InitSection USE_ITEMS = section<GlbUseItemRec>(3, 0);
constexpr InitSection EQUIPS = section<GlbEquipRec>(4, 0, {1, 1}, {21, 1}, {29, 3});
constexpr InitSection PARTS = section<GlbPartsRec>(5, 0, {5, 1});
constexpr InitSection TECHS = section<GlbTechRec>(6, 0);
constexpr InitSection CHARGES = section<GlbChargeRec>(7, 0);
constexpr InitSection ENEMY_KINDS = section<GlbEnemyKindRec>(8, 0);
constexpr InitSection ENEMY_PILOTS = section<GlbEnemyPilotRec>(9, 14, {15, 1});
constexpr InitSection ENEMY_VREKS = section<GlbEnemyVrekRec>(10, 18, {89, 3});

// The file's records are the tables' records byte for byte.
static_assert(PILOTS.len == 120 && VREKS.len == 124 && ITEMS.len == 40 && USE_ITEMS.len == 6 && EQUIPS.len == 32 &&
              PARTS.len == 20 && TECHS.len == 34 && CHARGES.len == 35 && ENEMY_KINDS.len == 20 &&
              ENEMY_PILOTS.len == 112 && ENEMY_VREKS.len == 100);
static_assert(PILOTS.count == 11 && VREKS.count == 11 && ITEMS.count == 983 && USE_ITEMS.count == 131 &&
              EQUIPS.count == 440 && PARTS.count == 412 && TECHS.count == 70 && CHARGES.count == 111 &&
              ENEMY_KINDS.count == 270 && ENEMY_PILOTS.count == 270 && ENEMY_VREKS.count == 270);

bool skipped(const InitSection& s, u32 b) {
    for (const Span& k : s.skip)
        if (b >= k.from && b < k.from + k.bytes) return true;
    return false;
}

// The first record of a section, found through the header as the game
// finds it, once the header word and the whole section lie in the file.
u32 section_records(EeCtx* c, const TitleLayout& L, u32 self, u32 file, const InitSection& s) {
    u64 bytes = glb_init_file_bytes(c, self, file);
    if (GlbInitDataHeader::section.off + 4 * (u64)(s.n + 1) > bytes)
        rt_fatal(c, "initial-data file %u: its header runs past the loaded file's %llu bytes", GLB_INIT_DATA_FILE,
                 (unsigned long long)bytes);
    u32 p = title_call<u32>(c, self, L, L.GLB_GetInitDataSection, file, (u32)s.n);
    u64 off = (u32)(p - file);
    u64 end = off + (u64)s.count * s.len;
    if (end > bytes)
        rt_fatal(c,
                 "initial-data file %u: section %u (%u records of %u bytes from 0x%llX) runs past the loaded "
                 "file's %llu bytes",
                 GLB_INIT_DATA_FILE, s.n, s.count, s.len, (unsigned long long)off, (unsigned long long)bytes);
    return p;
}

// The name of a record: the source bytes up to and including the first
// zero, the destination bytes behind it keeping theirs; a name that fills
// its field without a zero is cut to end with one at the field's last byte.
void copy_name(EeCtx* c, u32 dst, u32 src, u32 field) {
    for (u32 j = 0; j < field; j++) {
        u8 b = j + 1 == field ? 0 : ld<u8>(c, src + j);
        st<u8>(c, dst + j, b);
        if (b == 0) return;
    }
}

void copy_section(EeCtx* c, const TitleLayout& L, const Off& own, const InitSection& s) {
    u32 file = arg(c, 0);
    u32 self = L.at(c, own);
    u32 p = section_records(c, L, self, file, s);
    for (u32 i = 0; i < s.count; i++) {
        u32 src = p + s.len * i, dst = s.table + s.len * i;
        if (s.name) copy_name(c, dst, src, s.name);
        for (u32 b = s.name; b < s.len; b++)
            if (!skipped(s, b)) st<u8>(c, dst + b, ld<u8>(c, src + b));
        preempt(c);
    }
}

}  // namespace

// GLB_LoadGlbData(): registers the initial-data load task with its two
// bytes of work cleared (state 0, not done).
void GLB_LoadGlbData_body(EeCtx* c, const TitleLayout& L) {
    u32 self = L.at(c, L.GLB_LoadGlbData);
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.GLB_LoadGlbDataTask), GlbLoadWork::SIZE,
                         LOAD_TASK_PRIORITY);
    st<u32>(c, L.at(c, L.GlbLoadTaskHandle), task);
    u32 w = SYS_TaskRec::work.get(c, task);
    GlbLoadWork::done.set(c, w, 0);
    GlbLoadWork::state.set(c, w, 0);
}

// GLB_CheckEndLoadGlbData() -> 1 once the load task has copied the file,
// the task then deleted; 0 before. Called once a frame until it answers 1.
void GLB_CheckEndLoadGlbData_body(EeCtx* c, const TitleLayout& L) {
    u32 self = L.at(c, L.GLB_CheckEndLoadGlbData);
    u32 task = ld<u32>(c, L.at(c, L.GlbLoadTaskHandle));
    if (GlbLoadWork::done.get(c, SYS_TaskRec::work.get(c, task)) != 1) return ret(c, 0);
    call(c, self, addr_of::SYS_DelTask, task);
    ret(c, 1);
}

// GLB_CopyInitXData(file): section n of the loaded file into its table.
void GLB_CopyInitPilotData_body(EeCtx* c, const TitleLayout& L) { copy_section(c, L, L.GLB_CopyInitPilotData, PILOTS); }
void GLB_CopyInitVrekData_body(EeCtx* c, const TitleLayout& L) { copy_section(c, L, L.GLB_CopyInitVrekData, VREKS); }
void GLB_CopyInitItemData_body(EeCtx* c, const TitleLayout& L) { copy_section(c, L, L.GLB_CopyInitItemData, ITEMS); }
void GLB_CopyInitUseItemData_body(EeCtx* c, const TitleLayout& L) {
    copy_section(c, L, L.GLB_CopyInitUseItemData, USE_ITEMS);
}
void GLB_CopyInitEquipData_body(EeCtx* c, const TitleLayout& L) { copy_section(c, L, L.GLB_CopyInitEquipData, EQUIPS); }
void GLB_CopyInitPartsData_body(EeCtx* c, const TitleLayout& L) { copy_section(c, L, L.GLB_CopyInitPartsData, PARTS); }
void GLB_CopyInitTechData_body(EeCtx* c, const TitleLayout& L) { copy_section(c, L, L.GLB_CopyInitTechData, TECHS); }
void GLB_CopyInitChargeData_body(EeCtx* c, const TitleLayout& L) {
    copy_section(c, L, L.GLB_CopyInitChargeData, CHARGES);
}
void GLB_CopyInitEnemyData_body(EeCtx* c, const TitleLayout& L) {
    copy_section(c, L, L.GLB_CopyInitEnemyData, ENEMY_KINDS);
}
void GLB_CopyInitEnemyPilotData_body(EeCtx* c, const TitleLayout& L) {
    copy_section(c, L, L.GLB_CopyInitEnemyPilotData, ENEMY_PILOTS);
}
void GLB_CopyInitEnemyVrekData_body(EeCtx* c, const TitleLayout& L) {
    copy_section(c, L, L.GLB_CopyInitEnemyVrekData, ENEMY_VREKS);
}

// GLB_GetInitDataSection(file, n) -> the address of section n: the file's
// address plus its header word with the two lowest bits cleared.
void GLB_GetInitDataSection_body(EeCtx* c, const TitleLayout& L) {
    (void)L;
    u32 file = arg(c, 0);
    u8 n = arg<u8>(c, 1);
    ret(c, file + (GlbInitDataHeader::section.get(c, file, n) & ~3u));
}

TITLE_REGISTER(init_data, "the initial-data file and its load", init_data_funcs);

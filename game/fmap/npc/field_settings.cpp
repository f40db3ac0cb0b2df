// Switches the map events and menus give the field: the sleep bit of the
// field flags, the pending event filed in the event-area slots, the world
// map's movement limit (a circle around an entrance) and time limit, and
// the list of the characters placed in the current area.
#include "game/fmap/npc/npc_area.h"

namespace {
using W = FMAP_TaskWork;
using AD = FMAP_AreaDir;
using E = FMAP_IriguchiRec;
using NC = FMAP_NpcChunk;
using N = FMAP_NpcRec;

constexpr u8 SLEEP = 0x02;
constexpr u16 ENTRANCE_NO_POSITION = 0x0002;
constexpr s32 KIND_CHARACTER = 0, KIND_TARGET_RANGE = 13;
constexpr s16 LIST_A_END = 60;  // list A holds the characters below this id
constexpr float NO_HEADING = -4.0f;
constexpr s32 FRAMES_PER_SECOND = 60;

void FMAP_TaskSleepOn_body(EeCtx* c, const NpcLayout& L) {
    u32 f = L.at(c, L.FMAP_TaskSleepFlags);
    st<u8>(c, f, (u8)(ld<u8>(c, f) | SLEEP));
}

void FMAP_TaskSleepOff_body(EeCtx* c, const NpcLayout& L) {
    u32 f = L.at(c, L.FMAP_TaskSleepFlags);
    st<u8>(c, f, (u8)(ld<u8>(c, f) & ~SLEEP));
}

// Files the pending event's number in the three event-area slots (the
// heading kept with slot 2 none), and its target id in the target slot, or
// in slot 3 for an id of the 1250 range.
void FMAP_DisebleKorijyon_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_DisebleKorijyon);
    u32 w = fmap_task_work(c, L);
    s16 e = W::iventNo.get(c, w, 0);
    W::doorUnder.set(c, w, e);
    W::gimmickUnder.set(c, w, e);
    W::areaEventUnder.set(c, w, e);
    W::gimmickHeading.set(c, w, NO_HEADING);
    s16 target = W::contactNpc.get(c, w, 0);
    if (call<s32>(c, self, L.at(c, L.FMAP_ChkID), (s32)target) == KIND_TARGET_RANGE) W::areaEventUnder.set(c, w, target);
    else W::contactsReported.set(c, w, 0, target);
}

// Arms the movement limit around the entrance the work names (+246): the
// first entrance with that id sets the centre, unless it gives no position,
// when the centre stays as it was. No such entrance leaves the limit off.
void FMAP_worldMoveLimitSetup_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_worldMoveLimitSetup);
    u32 w = fmap_task_work(c, L);
    u32 area = npc_area_chunk(c, L, self, w);
    s16 id = W::moveLimitNo.get(c, w);
    s32 n = area ? AD::iriguchiCount.get(c, area) : 0;
    // The entrances follow the halfword grid on a word boundary; only those
    // that lie inside the area chunk are read.
    s64 cells = area ? (s64)AD::cellsX.get(c, area) * AD::cellsZ.get(c, area) : -1;
    if (id >= 0 && n > 0 && cells >= 0) {
        u64 first = ((u64)area + AD::GRID + 2 * (u64)cells + 3) & ~3ull;
        u64 end = npc_chunk_end(c, L, w, area);
        for (s32 i = 0; i < n; i++) {
            u64 r = first + (u64)i * E::SIZE;
            if (r + E::SIZE > end) break;
            if (E::no.get(c, (u32)r) != id) continue;
            if (!(E::flags.get(c, (u32)r) & ENTRANCE_NO_POSITION)) {
                W::moveLimitX.set(c, w, E::x.get(c, (u32)r));
                W::moveLimitZ.set(c, w, E::z.get(c, (u32)r));
            }
            W::moveLimitOn.set(c, w, 1);
            return;
        }
    }
    W::moveLimitOn.set(c, w, 0);
}

// (entrance id, f12 radius): the movement limit around that entrance.
void FMAP_worldMoveLimit_body(EeCtx* c, const NpcLayout& L) {
    s16 id = arg<s16>(c, 0);
    float radius = farg(c, 0);
    u32 w = fmap_task_work(c, L);
    W::moveLimitDist.set(c, w, radius);
    W::moveLimitNo.set(c, w, id);
    call(c, L.at(c, L.FMAP_worldMoveLimit), L.at(c, L.FMAP_worldMoveLimitSetup));
}

void FMAP_worldMoveLimitCancel_body(EeCtx* c, const NpcLayout& L) {
    u32 w = fmap_task_work(c, L);
    W::moveLimitNo.set(c, w, -1);
    W::moveLimitOn.set(c, w, 0);
}

// (seconds): the time limit in game frames, at 60 vertical blanks a second;
// the count is kept in 16 bits.
void FMAP_worldTimeLimit_body(EeCtx* c, const NpcLayout& L) {
    s16 seconds = arg<s16>(c, 0);
    u32 self = L.at(c, L.FMAP_worldTimeLimit);
    s32 vsync = call<s32>(c, self, addr_of::SYS_GetVsyncVal);
    s32 frames = div_q(c, mul32(seconds, FRAMES_PER_SECOND), vsync);
    W::timeLimit.set(c, fmap_task_work(c, L), (s16)frames);
}

void FMAP_worldTimeLimitCancel_body(EeCtx* c, const NpcLayout& L) {
    W::timeLimit.set(c, fmap_task_work(c, L), -1);
}

// (list A or 0, list B or 0): the model ids of the area's character
// records in chain order, once per placement, each list ended by -1: list
// A the ids below 60, list B all. A record of an unknown type ends its
// chunk's records; the records are read only as far as their chunk goes.
void FMAP_getCharaIdList_body(EeCtx* c, const NpcLayout& L) {
    u32 a = arg(c, 0), b = arg(c, 1);
    u32 self = L.at(c, L.FMAP_getCharaIdList);
    u32 w = fmap_task_work(c, L);
    u32 area = npc_area_chunk(c, L, self, w);
    u32 link = area ? AD::npcList.get(c, area) : 0;
    for (; call<s32>(c, self, L.at(c, L.FMAP_chkNullAddress), link) == 0;
         link = call<u32>(c, self, L.at(c, L.FMAP_maddressNext), link)) {
        u32 chunk = call<u32>(c, self, L.at(c, L.FMAP_maddressChk), link);
        if (chunk == 0xFFFFFFFFu) break;  // a chunk number the map data no longer holds
        u64 end = npc_chunk_end(c, L, w, chunk);
        u64 r = (u64)chunk + NC::records;
        for (s32 i = 0, n = NC::count.get(c, chunk); i < n && r + 2 <= end; i++) {
            u16 type = N::kind.get(c, (u32)r);
            if (type > 3) break;
            u32 size = type == 3 ? N::SHORT_SIZE : N::SIZE;
            if (r + size > end) break;
            s16 id = type < 3 ? N::id.get(c, (u32)r) : 0;
            if (type < 3 && call<s32>(c, self, L.at(c, L.FMAP_ChkID), (s32)id) == KIND_CHARACTER) {
                if (a && id < LIST_A_END) {
                    st<s16>(c, a, id);
                    a += 2;
                }
                if (b) {
                    st<s16>(c, b, id);
                    b += 2;
                }
            }
            r += size;
        }
    }
    if (a) st<s16>(c, a, -1);
    if (b) st<s16>(c, b, -1);
}

template <const NpcLayout& L>
constexpr LayoutFunc field_setting_funcs[] = {
    {&L.FMAP_TaskSleepOn, 20, layout_entry<L, FMAP_TaskSleepOn_body>},
    {&L.FMAP_TaskSleepOff, 20, layout_entry<L, FMAP_TaskSleepOff_body>},
    {&L.FMAP_DisebleKorijyon, 144, layout_entry<L, FMAP_DisebleKorijyon_body>},
    {&L.FMAP_worldMoveLimitSetup, 208, layout_entry<L, FMAP_worldMoveLimitSetup_body>},
    {&L.FMAP_worldMoveLimit, 44, layout_entry<L, FMAP_worldMoveLimit_body>},
    {&L.FMAP_worldMoveLimitCancel, 28, layout_entry<L, FMAP_worldMoveLimitCancel_body>},
    {&L.FMAP_worldTimeLimit, 88, layout_entry<L, FMAP_worldTimeLimit_body>},
    {&L.FMAP_worldTimeLimitCancel, 24, layout_entry<L, FMAP_worldTimeLimitCancel_body>},
    {&L.FMAP_getCharaIdList, 368, layout_entry<L, FMAP_getCharaIdList_body>},
};
}  // namespace

MAP_IMAGES_REGISTER(field_setting, "the field settings and limits", field_setting_funcs, npc);

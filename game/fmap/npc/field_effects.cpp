// The field effects of a map: which effects a map has is fixed here by its
// map number, not by the map data. Five entries serve the field task: start
// with the area, run a frame, close, hide and show. Each reads the current
// map number and runs its group's routines. This file also holds the two
// area effects built on map-effect instances (kinds 1 and 2), whose state
// lives in the field task's work.
#include "game/fmap/npc/effect_walk.h"

namespace {

using TW = FMAP_TaskWork;
using Row = Off NpcRows::*;

// The effect groups of the dispatch, by map number.
enum Group : u8 { WORLD, KIND2, KIND1_SCROLL, KIND1, UV_SCROLL, CYCLE, BLINK, OTHER };
struct MapRange {
    s16 lo, hi;
    Group group;
};
constexpr MapRange MAP_GROUPS[] = {
    {0, 0, WORLD},          {161, 166, KIND2},      {218, 218, KIND2}, {280, 287, KIND2}, {289, 293, KIND2},
    {355, 357, KIND2},      {271, 278, KIND1_SCROLL}, {352, 354, KIND1}, {206, 211, UV_SCROLL}, {227, 227, CYCLE},
    {249, 251, BLINK},      {253, 253, BLINK},      {256, 257, BLINK},
};

// What each entry runs for a group, in order (a null row ends a list).
struct GroupRoutines {
    Row init[2], task[3], close, disp_off, disp_on;
};
constexpr GroupRoutines ROUTINES[] = {
    /* WORLD */ {{&WorldMapEffectRows::FMAP_effect_woldGradInit, &WorldMapEffectRows::FMAP_effect_woldUVInit},
                 {&WorldEffectRows::FMAP_effect_woldExec, &WorldMapEffectRows::FMAP_effect_woldVREKalpha,
                  &WorldMapEffectRows::FMAP_effect_woldTikeiModel},
                 &WorldMapEffectRows::FMAP_effect_woldGradClose,
                 &WorldMapEffectRows::FMAP_effect_woldGradDispOff,
                 &WorldMapEffectRows::FMAP_effect_woldGradDispOn},
    /* KIND2 */ {{&EffectRows::FMAP_effect_meffect2Exec},
                 {&EffectRows::FMAP_effect_meffect2Exec},
                 &EffectRows::FMAP_effect_meffect2Close,
                 &EffectRows::FMAP_effect_meffect2DispOff,
                 &EffectRows::FMAP_effect_meffect2DispOn},
    /* KIND1_SCROLL */ {{&EffectRows::FMAP_effect_meffect1Exec},
                        {&TexScrollRows::FMAP_effect_scrollAlphaExec, &EffectRows::FMAP_effect_meffect1Exec},
                        &EffectRows::FMAP_effect_meffect1Close,
                        &EffectRows::FMAP_effect_meffect1DispOff,
                        &EffectRows::FMAP_effect_meffect1DispOn},
    /* KIND1 */ {{&EffectRows::FMAP_effect_meffect1Exec},
                 {&EffectRows::FMAP_effect_meffect1Exec},
                 &EffectRows::FMAP_effect_meffect1Close,
                 &EffectRows::FMAP_effect_meffect1DispOff,
                 &EffectRows::FMAP_effect_meffect1DispOn},
    /* UV_SCROLL */ {{}, {&MapEffectRows::FMAP_effect_uvScrollExec}, {}, {}, {}},
    /* CYCLE */ {{}, {&MapEffectRows::FMAP_effect_cycleSpeedExec}, {}, {}, {}},
    /* BLINK */ {{}, {&BlinkEffectRows::FMAP_effect_emitterBlinkExec}, {}, {}, {}},
    /* OTHER */ {{},
                 {&TexScrollRows::FMAP_effect_scrollColorExec, &TexScrollRows::FMAP_effect_scrollAlphaExec,
                  &CameraDriftRows::FMAP_effect_cameraExec},
                 {}, {}, {}},
};

Group map_group(s16 m) {
    for (const MapRange& r : MAP_GROUPS)
        if (m >= r.lo && m <= r.hi) return r.group;
    return OTHER;
}
const GroupRoutines& routines(EeCtx* c, const NpcLayout& L) { return ROUTINES[map_group(effect_map_no(c, L))]; }

template <size_t N>
void run_all(EeCtx* c, const NpcLayout& L, u32 self, const Row (&rows)[N]) {
    for (Row r : rows)
        if (r) call(c, self, L.at(c, L.*r));
}
void run_one(EeCtx* c, const NpcLayout& L, u32 self, Row r) {
    if (r) call(c, self, L.at(c, L.*r));
}

void FMAP_effect_init_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_effect_init);
    TW::fieldEffNo.set(c, fmap_task_work(c, L), -1);
    s16 m = effect_map_no(c, L);
    run_all(c, L, self, ROUTINES[map_group(m)].init);
    if (map_group(m) == CYCLE) st<s32>(c, L.at(c, L.FMAP_effect_EyeLightDone), 0);
    call(c, self, L.at(c, L.FMAP_effect_cameraInit));
}
void FMAP_effect_task_body(EeCtx* c, const NpcLayout& L) {
    run_all(c, L, L.at(c, L.FMAP_effect_task), routines(c, L).task);
}
void FMAP_effect_close_body(EeCtx* c, const NpcLayout& L) {
    run_one(c, L, L.at(c, L.FMAP_effect_close), routines(c, L).close);
}
void FMAP_effect_DispOff_body(EeCtx* c, const NpcLayout& L) {
    run_one(c, L, L.at(c, L.FMAP_effect_DispOff), routines(c, L).disp_off);
}
void FMAP_effect_DispOn_body(EeCtx* c, const NpcLayout& L) {
    run_one(c, L, L.at(c, L.FMAP_effect_DispOn), routines(c, L).disp_on);
}

// ---- The area effects of map-effect kinds 1 and 2 ----

constexpr s16 MAT_NONE = 0, MAT_REQUESTED = 1, MAT_STARTED = 2;
constexpr s16 NO_SLOT = -1, END_FREE = -2;
constexpr u8 STATE_STOP = 254;  // asks the instance to end; 255 is its own "finished"
constexpr u8 DISP_HIDE = 255, DISP_KIND1 = 3, DISP_KIND2 = 0;
constexpr u32 WORK_DISP = 1, WORK_X = 8, WORK_Y = 12, WORK_Z = 16, WORK_W = 20;
constexpr float FOLLOW_RISE = 3.5f;

u32 effect_work(EeCtx* c, const NpcLayout& L, u32 self, s16 slot) {
    return call<u32>(c, self, L.at(c, L.get_work), (s32)slot);
}

// Requests the kind's materials once, and starts its instance as soon as
// they are loaded. An instance that could not be started (every instance in
// use) is not counted: the count is what the end-list pass waits to see
// fall back to 0 before it releases the materials, and no instance would
// ever lower it.
void area_effect_start(EeCtx* c, const NpcLayout& L, u32 self, u32 kind, u8 shown) {
    u32 tw = fmap_task_work(c, L);
    s16 s = TW::effState.get(c, tw, kind);
    if (s == MAT_NONE) {
        call(c, self, L.at(c, L.regist), kind);
        TW::effState.set(c, tw, kind, MAT_REQUESTED);
        s = MAT_REQUESTED;
    }
    if (s != MAT_REQUESTED) return;
    if (call<s32>(c, self, L.at(c, L.sozai_get_stat), kind) == 0) return;
    s16 slot = (s16)call<s32>(c, self, L.at(c, L.effect_start), kind);
    TW::effState.set(c, tw, kind, MAT_STARTED);
    if (slot != NO_SLOT) TW::effRefCnt.set(c, tw, kind, (s16)(TW::effRefCnt.get(c, tw, kind) + 1));
    TW::fieldEffNo.set(c, tw, slot);
    if (slot != NO_SLOT) st<u8>(c, effect_work(c, L, self, slot) + WORK_DISP, shown);
}

void FMAP_effect_meffect1Exec_body(EeCtx* c, const NpcLayout& L) {
    area_effect_start(c, L, L.at(c, L.FMAP_effect_meffect1Exec), 1, DISP_KIND1);
}

// Kind 2 also follows the player, a little above the feet, every frame.
void FMAP_effect_meffect2Exec_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_effect_meffect2Exec);
    area_effect_start(c, L, self, 2, DISP_KIND2);
    u32 tw = fmap_task_work(c, L);
    s16 slot = TW::fieldEffNo.get(c, tw);
    if (TW::effState.get(c, tw, 2) != MAT_STARTED || slot == NO_SLOT) return;
    u32 w = effect_work(c, L, self, slot);
    u32 pw = fmap_player_work(c, L);
    st<float>(c, w + WORK_X, FMAP_PlayerWork::pos.get(c, pw, 0));
    st<float>(c, w + WORK_Y, fpu_add(FMAP_PlayerWork::pos.get(c, pw, 1), FOLLOW_RISE));
    st<float>(c, w + WORK_Z, FMAP_PlayerWork::pos.get(c, pw, 2));
    st<float>(c, w + WORK_W, 1.0f);
}

// Asks the running instance to end and hands it to the end list, whose pass
// deletes it once it has finished. With every end-list entry taken the
// slot is not handed over (the pass frees entries within a few frames; a
// search past the ten entries would overwrite the kinds beside them).
void area_effect_close(EeCtx* c, const NpcLayout& L, u32 self, s16 kind) {
    u32 tw = fmap_task_work(c, L);
    s16 slot = TW::fieldEffNo.get(c, tw);
    if (slot != NO_SLOT) {
        u32 w = effect_work(c, L, self, slot);
        if (ld<u8>(c, w) < STATE_STOP) st<u8>(c, w, STATE_STOP);
    }
    u32 i = 0;
    while (i < TW::EFF_SLOTS && TW::effSlotNo.get(c, tw, i) != END_FREE) i++;
    if (i < TW::EFF_SLOTS) {
        TW::effSlotNo.set(c, tw, i, slot);
        TW::effSlotKind.set(c, tw, i, kind);
    } else {
        rt_log("fmap", "the effect end list is full: instance %d of kind %d is not handed over", slot, kind);
    }
    TW::fieldEffNo.set(c, tw, NO_SLOT);
}
void FMAP_effect_meffect1Close_body(EeCtx* c, const NpcLayout& L) {
    area_effect_close(c, L, L.at(c, L.FMAP_effect_meffect1Close), 1);
}
void FMAP_effect_meffect2Close_body(EeCtx* c, const NpcLayout& L) {
    area_effect_close(c, L, L.at(c, L.FMAP_effect_meffect2Close), 2);
}

void area_effect_show(EeCtx* c, const NpcLayout& L, u32 self, u8 disp) {
    s16 slot = TW::fieldEffNo.get(c, fmap_task_work(c, L));
    if (slot != NO_SLOT) st<u8>(c, effect_work(c, L, self, slot) + WORK_DISP, disp);
}
void FMAP_effect_meffect1DispOff_body(EeCtx* c, const NpcLayout& L) {
    area_effect_show(c, L, L.at(c, L.FMAP_effect_meffect1DispOff), DISP_HIDE);
}
void FMAP_effect_meffect1DispOn_body(EeCtx* c, const NpcLayout& L) {
    area_effect_show(c, L, L.at(c, L.FMAP_effect_meffect1DispOn), DISP_KIND1);
}
void FMAP_effect_meffect2DispOff_body(EeCtx* c, const NpcLayout& L) {
    area_effect_show(c, L, L.at(c, L.FMAP_effect_meffect2DispOff), DISP_HIDE);
}
void FMAP_effect_meffect2DispOn_body(EeCtx* c, const NpcLayout& L) {
    area_effect_show(c, L, L.at(c, L.FMAP_effect_meffect2DispOn), DISP_KIND2);
}

template <const NpcLayout& L>
constexpr LayoutFunc field_effect_funcs[] = {
    {&L.FMAP_effect_init, 300, layout_entry<L, FMAP_effect_init_body>},
    {&L.FMAP_effect_task, 436, layout_entry<L, FMAP_effect_task_body>},
    {&L.FMAP_effect_close, 232, layout_entry<L, FMAP_effect_close_body>},
    {&L.FMAP_effect_DispOff, 224, layout_entry<L, FMAP_effect_DispOff_body>},
    {&L.FMAP_effect_DispOn, 232, layout_entry<L, FMAP_effect_DispOn_body>},
    {&L.FMAP_effect_meffect1Exec, 160, layout_entry<L, FMAP_effect_meffect1Exec_body>},
    {&L.FMAP_effect_meffect1Close, 192, layout_entry<L, FMAP_effect_meffect1Close_body>},
    {&L.FMAP_effect_meffect1DispOff, 68, layout_entry<L, FMAP_effect_meffect1DispOff_body>},
    {&L.FMAP_effect_meffect1DispOn, 64, layout_entry<L, FMAP_effect_meffect1DispOn_body>},
    {&L.FMAP_effect_meffect2Exec, 240, layout_entry<L, FMAP_effect_meffect2Exec_body>},
    {&L.FMAP_effect_meffect2Close, 192, layout_entry<L, FMAP_effect_meffect2Close_body>},
    {&L.FMAP_effect_meffect2DispOff, 64, layout_entry<L, FMAP_effect_meffect2DispOff_body>},
    {&L.FMAP_effect_meffect2DispOn, 60, layout_entry<L, FMAP_effect_meffect2DispOn_body>},
};

}  // namespace

MAP_IMAGES_REGISTER(field_effect, "the field effects", field_effect_funcs, npc);

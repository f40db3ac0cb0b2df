// The placement editor task: its entry registers the one task, which runs
// the step of its mode once a frame and then draws the editor's markers;
// and the start-up step (mode 1), which starts the prefetch, the game data,
// the unit-model loader and the map effects, and once no field task is left
// asks for the first map and moves on to its load (mode 2).
#include "game/fmap/field/field_ext.h"
#include "game/fmap/map_states/map_state_ext.h"
#include "game/haichi/editor/haichi_funcs.h"
#include "game/haichi/editor/haichi_modes.h"
#include "game/haichi/editor/haichi_records.h"

namespace {

constexpr u32 LDVREK_Init = 0x129C18;  // the unit-model loader's slot reset
constexpr u32 WORK_PRIO = 25;          // one above the field task's 24: the editor steps first
constexpr u16 START_PRIM = 550;        // the panel toolkit's first 2-D prim
constexpr u8 MODES = 55;
constexpr s16 FIRST_MAP = 2;           // the map-list index the editor starts on
constexpr u32 CHANGE_REQUEST = 32;     // FMAP_ChengSet's request record

// The step of each mode 1 to 55, by mode - 1.
constexpr HaichiModeFn haichi_modes[MODES] = {
    haichi_mode_1, haichi_mode_2, haichi_mode_3, haichi_mode_4, haichi_mode_5, haichi_mode_6,
    haichi_mode_7, haichi_mode_8, haichi_mode_9, haichi_mode_10, haichi_mode_11, haichi_mode_12,
    haichi_mode_13, haichi_mode_14, haichi_mode_15, haichi_mode_16, haichi_mode_17, haichi_mode_18,
    haichi_mode_19, haichi_mode_20, haichi_mode_21, haichi_mode_22, haichi_mode_23, haichi_mode_24,
    haichi_mode_25, haichi_mode_26, haichi_mode_27, haichi_mode_28, haichi_mode_29, haichi_mode_30,
    haichi_mode_31, haichi_mode_32, haichi_mode_33, haichi_mode_34, haichi_mode_35, haichi_mode_36,
    haichi_mode_37, haichi_mode_38, haichi_mode_39, haichi_mode_40, haichi_mode_41, haichi_mode_42,
    haichi_mode_43, haichi_mode_44, haichi_mode_45, haichi_mode_46, haichi_mode_47, haichi_mode_48,
    haichi_mode_49, haichi_mode_50, haichi_mode_51, haichi_mode_52, haichi_mode_53, haichi_mode_54,
    haichi_mode_55,
};

}  // namespace

// (): registers haichitask and prepares its work and the editor's prims.
void FMAP_haichi_body(EeCtx* c, const HaichiLayout& L) {
    u32 self = L.at(c, L.FMAP_haichi);
    u32 rec = call<u32>(c, self, field_ext::SYS_RgstTask, L.at(c, L.haichitask), HaichiWork::SIZE, WORK_PRIO);
    u32 work = ld<u32>(c, rec + 4);
    st<u32>(c, L.at(c, L.haichiwork), work);
    HaichiWork::mode.set(c, work, 1);
    HaichiWork::started.set(c, work, 0);
    st<u16>(c, L.at(c, L.panelprimnext), START_PRIM);
    call(c, self, L.at(c, L.setupmarkerprims));
    st<u32>(c, L.at(c, L.haichistartword), 0u);
}

// (task record): one frame of the editor. A mode outside 1 to 55 runs no
// step; a step that returns at once ends the frame without the markers.
void haichitask_body(EeCtx* c, const HaichiLayout& L) {
    u32 self = L.at(c, L.haichitask);
    u32 rec = arg(c, 0);
    u32 work = ld<u32>(c, rec + 4);
    st<u32>(c, L.at(c, L.haichiwork), work);
    for (;;) {
        u8 m = (u8)(HaichiWork::mode.get(c, work) - 1);
        if (m >= MODES) break;
        HaichiStep s = haichi_modes[m](c, L, self, work);
        if (s == HaichiStep::return_now) return;
        if (s == HaichiStep::finish) break;
        preempt(c);
    }
    call(c, self, L.at(c, L.dispmarkers));
}

// Mode 1, the start-up. Its tasks are started in the first frame only; the
// step then waits until no field task is left and asks for the first map.
HaichiStep haichi_mode_1(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    if (HaichiWork::started.get(c, work) == 0) {
        call(c, self, L.at(c, L.FMAP_sakiyomi_open));
        call(c, self, L.call_target(c, L.jal_GLB_InitGlbData));
        call(c, self, L.call_target(c, L.jal_GLB_LoadGlbData));
        call(c, self, LDVREK_Init);
        call(c, self, map_state_ext::LDVREK_TaskStart, 255u);
        call(c, self, L.call_target(c, L.jal_MEFFECT_Init));
        call(c, self, L.at(c, L.clrhaichitbl), L.at(c, L.haichitbl));
        HaichiWork::started.set(c, work, 1);
    }
    if (call<s32>(c, self, L.at(c, L.FMAP_TaskClose)) != 0) return HaichiStep::finish;
    call(c, self, L.at(c, L.readmaptbltxt));
    {
        GuestFrame f(c, CHANGE_REQUEST);
        for (u32 k = 0; k < CHANGE_REQUEST; k += 4) st<u32>(c, f.addr(k), 0u);
        st<s16>(c, f.addr(2), FIRST_MAP);
        st<s16>(c, f.addr(4), -2);
        call(c, self, L.at(c, L.FMAP_ChengSet), f.addr(0));
    }
    call(c, self, L.at(c, L.FMAP_PlayerMode), 1);
    call(c, self, L.at(c, L.FMAP_TaskInit));
    HaichiWork::curmapno.set(c, work, FIRST_MAP);
    HaichiWork::mode.set(c, work, 2);
    return HaichiStep::finish;
}

HAICHI_REGISTER(editor_task, "the placement editor task", editor_task_funcs);

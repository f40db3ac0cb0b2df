// The front-line window's records and the drawing routines its panel and
// the incoming panel of a swap share (front_line.cpp), and the per-frame
// steps of the rolling counts and the swap (front_line_counts.cpp).
#pragma once
#include "game/sento/windows/window_layout.h"

// The task's work area.
struct SntZeneiWork {
    static constexpr Field<u8> phase{0};  // 0 new, 1 open, 2 closing
    static constexpr Field<s8> activeSlot{1};
    static constexpr Field<u32> suspended{4};
    static constexpr Field<s16> swapSlot{8}, slotCount{10}, swapFrame{12}, pulse{14}, lightLevel{16};
    static constexpr u32 slots = 20, incoming = 272;
    static constexpr Field<u32> camera{320};
    static constexpr u32 SIZE = 324;
};
// One front-line panel.
struct SntZeneiSlot {
    static constexpr Field<u8> slotState{0};  // 0 opened, 1 shown, 2 swapping out, 3 closing, 4 closed
    static constexpr u32 name = 1;            // char[14]
    static constexpr Field<u8> selectMark{15}, slot{16};
    static constexpr Field<s16> firstPrim{18}, openStep{20}, charge{22}, maxCharge{24}, hp{26}, maxHp{28}, tp{30},
        maxTp{32};
    static constexpr u32 hpCount = 34, tpCount = 46;
    static constexpr Field<s16> hpTarget{58}, tpTarget{60};
    static constexpr u32 charaStatus = 62, vrekStatus = 66;  // s8[4], s8[6]
    static constexpr Field<s8> chargeDelta{72};
    static constexpr Field<float> x{76}, y{80};
    static constexpr u32 SIZE = 84;
};
// A rolling count.
struct SntZeneiCounter {
    static constexpr Field<s16> countFrames{0}, remainder{2}, step{4}, accumulator{6}, framesLeft{8}, direction{10};
};
// The unit coming in by a swap.
struct SntZeneiIncoming {
    static constexpr u32 name = 0;  // char[14]
    static constexpr Field<u8> unit{14};
    static constexpr Field<s16> firstPrim{16}, hp{18}, maxHp{20}, tp{22}, maxTp{24}, charge{26}, maxCharge{28};
    static constexpr u32 charaStatus = 30, vrekStatus = 34;  // s8[4], s8[6]
    static constexpr Field<float> x{40}, y{44};
};

namespace zenei {
constexpr s32 FIRST_PRIM = 1047, GROUP_PRIMS = 53, GROUPS = 4, PANEL_W = 166, PANEL_H = 82;
constexpr u32 WORK_BYTES = SntZeneiWork::SIZE, PRIORITY = 253, CAMERA = 3;
constexpr s32 SLOT_PRI = 138, TEXT_PRI = 139, IN_SLOT_PRI = 148, IN_TEXT_PRI = 149;
constexpr float SHOWN_Y = 336.0f, BELOW_Y = 418.0f;
constexpr s16 SWAP_FRAMES = 20;
// Parts of a panel.
constexpr s32 P_PORTRAIT = 12, P_CELLS = 14, P_MARKER = 24, P_STATUS = 27, P_CONDITION = 31, P_VREK_MARK = 32,
              P_HP_TINT = 33, P_HP = 34, P_TP = 39, P_CHARGE = 42, P_SELECT = 45, P_SELECT_END = 53;
constexpr s8 NONE = -1;

inline u32 slot_at(u32 work, s32 s) { return work + SntZeneiWork::slots + SntZeneiSlot::SIZE * (u32)s; }
inline u32 incoming_at(u32 work) { return work + SntZeneiWork::incoming; }
// The work through the handle, 0 when the window does not exist.
inline u32 work_of(EeCtx* c, const BattleWinLayout& L) {
    u32 task = ld<u32>(c, L.at(c, L.SNTZENEIW_TaskHandle));
    return task ? bwin::task_work(c, task) : 0;
}
// The slot's record when the window exists and the slot is one it shows,
// else 0. The work holds three slot records with the incoming unit's right
// after them, so an operation on a slot past those shown is ignored rather
// than written into the incoming record or past the work.
inline u32 slot_of(EeCtx* c, const BattleWinLayout& L, s32 s) {
    u32 work = work_of(c, L);
    if (work == 0 || s < 0 || s >= SntZeneiWork::slotCount.get(c, work)) return 0;
    return slot_at(work, s);
}
bool has_code(EeCtx* c, u32 codes, u32 n, s8 code);  // among the codes before the first -1

// The drawing steps the slot panels and the incoming panel share.
u32 prim_at(EeCtx* c, u32 self, s32 n);
void draw_panel(EeCtx* c, u32 self, const BattleWinLayout& L, s32 first, float x, float y, s32 light, s32 alpha,
                s32 pri);
void hide_select_mark(EeCtx* c, u32 self, s32 first);
void status_icons(EeCtx* c, u32 self, const BattleWinLayout& L, s32 first, u32 codes);
void hide_cells(EeCtx* c, u32 self, s32 first, s32 charge);
void vrek_mark(EeCtx* c, u32 self, s32 first, u32 codes);
void charge_pivot(EeCtx* c, u32 self, s32 first, s32 charge);
void name_and_condition(EeCtx* c, u32 self, const BattleWinLayout& L, u32 work, s32 first, float x, float y,
                        s32 light, s32 alpha, s32 pri, u32 chara_status, u32 name);
s16 portrait_texture(EeCtx* c, const BattleWinLayout& L, u32 member, bool down);

// The value steps of a drawn slot and the end of a swap (front_line_counts.cpp).
void count_step(EeCtx* c, u32 slot, u32 counter, const Field<s16>& value, const Field<s16>& target);
void charge_step(EeCtx* c, u32 slot);
void charge_marker(EeCtx* c, u32 self, const BattleWinLayout& L, u32 slot);
void swap_frame_step(EeCtx* c, u32 work);
void draw_incoming(EeCtx* c, u32 self, const BattleWinLayout& L, u32 work, s32 dim);
}  // namespace zenei

// The placement editor task: its entry registers the one task; the task's
// body runs the state of its work's mode byte once a frame and then draws
// the editor's markers; and the start-up step (mode 1), which starts the
// prefetch, the game data, the unit-model loader and the map effects, and
// once no field task is left asks for the first map and moves on to its
// load (mode 2). Also the overlay's assertion report, localAssert.
//
// The body is one guest routine entered at its start or at any of its 117
// labels. The start opens its 240-byte frame and jumps through the state
// table to the label of the mode; a label runs the step of its state (or
// one choice of a step's inner table, which the step reaches by the same
// comparison of its table's word with the label rows) and all of them end
// in the one epilogue: the markers, unless the step ended the frame at
// once, and the frame closed. Nothing of the body lives in host locals
// across a label: the task record stays in s0 and the frame, the work in
// the editor's work pointer global, which every step reads.
#include <array>

#include "game/fmap/fmap.h"
#include "game/haichi/editor/haichi_funcs.h"
#include "game/haichi/editor/haichi_modes.h"
#include "game/haichi/editor/haichi_records.h"

namespace {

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
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.haichitask), HaichiWork::SIZE, WORK_PRIO);
    u32 work = ld<u32>(c, rec + 4);
    st<u32>(c, L.at(c, L.haichiwork), work);
    HaichiWork::mode.set(c, work, 1);
    HaichiWork::started.set(c, work, 0);
    st<u16>(c, L.at(c, L.panelprimnext), START_PRIM);
    call(c, self, L.at(c, L.setupmarkerprims));
    st<u32>(c, L.at(c, L.haichistartword), 0u);
}

namespace {

constexpr u32 FRAME = 240;                   // the body's stack frame
constexpr u32 SAVE_S0 = 0xE0, SAVE_RA = 0xE8;  // its saved registers
constexpr u32 START = 0;                     // the entry at the routine's first instruction

// The labels 1 to 117 at which a state begins: the state's number, 0 for
// a choice label.
constexpr auto label_states = [] {
    std::array<u8, HAICHI_LABELS + 1> a{};
    for (u8 m = MODES; m-- > 0;) a[haichi_state_labels[m]] = (u8)(m + 1);
    return a;
}();
static_assert([] {
    u32 seen = 0;
    for (u8 k = 1; k <= HAICHI_LABELS; k++) seen += label_states[k] != 0;
    return seen == MODES - 1;
}(), "each state begins at a label of its own, but 51 and 52 share theirs");

// The code of the choice labels, the targets of the steps' inner tables,
// by label; false for a label that is none.
HaichiStep env_choice(EeCtx* c, u32 work, u8 next) {
    HaichiWork::mode.set(c, work, next);
    return HaichiStep::return_now;
}
bool choice(EeCtx* c, const HaichiLayout& L, u32 self, u32 work, u32 label, HaichiStep& s) {
    switch (label) {
    // Mode 12's rows: the camera, the list choice, the value entry; and Cross.
    case 15: s = haichi_page_choice(c, L, self, work, 8); return true;
    case 16: s = haichi_page_choice(c, L, self, work, 13); return true;
    case 17: s = haichi_page_choice(c, L, self, work, 15); return true;
    case 18: s = haichi_page_cross(c, L, self, work); return true;
    // Mode 16's write-backs, the character's kind defaults among them.
    case 23: s = haichi_entry_write(c, L, self, work, 1); return true;
    case 24: case 27: s = haichi_entry_kind_default(c, L, self, work, 0); return true;
    case 25: s = haichi_entry_kind_default(c, L, self, work, 1); return true;
    case 26: s = haichi_entry_kind_default(c, L, self, work, 2); return true;
    case 28: case 29: case 30: case 31: case 32: case 33: case 34: case 35: case 36: case 37: case 38: case 39:
        s = haichi_entry_write(c, L, self, work, (u8)(label - 26));
        return true;
    // Mode 18's commands view, copy, cut, replace, paste, remove, insert.
    case 42: case 43: case 44: case 45: case 46: case 47: case 48:
        s = haichi_entry_command(c, L, self, work, (s32)(label - 41));
        return true;
    // Mode 25's lines: the value entries, the store and the delete with the
    // table's rewrite, the light filters and the colour entry of every other
    // line.
    case 54: s = env_choice(c, work, 34); return true;
    case 55: s = env_choice(c, work, 32); return true;
    case 56: s = env_choice(c, work, 30); return true;
    case 57: s = env_choice(c, work, 28); return true;
    case 58: s = haichi_env_store(c, L, self, work); return true;
    case 59: s = haichi_env_delete(c, L, self, work); return true;
    case 60:
        call(c, self, L.at(c, L.deactivatepanel), L.at(c, L.envpanel));
        s = env_choice(c, work, 44);
        return true;
    case 61: s = env_choice(c, work, 26); return true;
    // Mode 50's bytes, by the placed page's rows 6 to 15.
    case 87: case 88: case 89: case 90: case 91: case 92: case 93: case 94: case 95: case 96:
        s = haichi_lfilter_placed_entry(c, L, self, work, (s16)(label - 81));
        return true;
    // Mode 55's bytes, by the screen page's rows 0 to 15; label 110 applies
    // the block without a byte.
    case 101: case 102: case 103: case 104: case 105: case 106: case 107: case 108: case 109:
        s = haichi_lfilter_screen_entry(c, L, self, work, (s16)(label - 101));
        return true;
    case 110: s = haichi_lfilter_screen_entry(c, L, self, work, -1); return true;
    case 111: case 112: case 113: case 114: case 115: case 116: case 117:
        s = haichi_lfilter_screen_entry(c, L, self, work, (s16)(label - 102));
        return true;
    default: return false;
    }
}

// The label whose address a table word holds, 0 for none. A label row the
// image does not know stops, naming the layout and the row.
u32 label_at(EeCtx* c, const HaichiLayout& L, u32 word) {
    for (u32 k = 0; k < HAICHI_LABELS; k++)
        if (L.label(c, L.*haichitask_labels[k]) == word) return k + 1;
    return 0;
}

// The code at label `entry`: its state's step, or its choice.
HaichiStep run_label(EeCtx* c, const HaichiLayout& L, u32 self, u32 work, u32 entry) {
    if (u8 state = label_states[entry]) return haichi_modes[state - 1](c, L, self, work);
    HaichiStep s = HaichiStep::finish;
    if (!choice(c, L, self, work, entry, s)) rt_fatal(c, "haichitask label %u has no code", entry);
    return s;
}

// The body from `entry`: START, or a label 1 to 117.
void haichitask_run(EeCtx* c, const HaichiLayout& L, u32 entry) {
    u32 self = L.at(c, L.haichitask);
    HaichiStep s = HaichiStep::finish;
    u32 sp;
    if (entry != START) goto label;
    // The frame, with the caller's s0 and ra; the task record stays in s0.
    sp = sp_lower(c, FRAME);
    st<u64>(c, sp + SAVE_S0, c->r[R_S0].d[0]);
    st<u64>(c, sp + SAVE_RA, c->r[R_RA].d[0]);
    c->r[R_S0].d[0] = sext32(arg(c, 0));
    st<u32>(c, L.at(c, L.haichiwork), ld<u32>(c, c->r[R_S0].w[0] + 4));
dispatch: {
    // A mode outside 1 to 55 runs no state.
    u32 work = ld<u32>(c, L.at(c, L.haichiwork));
    u8 m = (u8)(HaichiWork::mode.get(c, work) - 1);
    if (m >= MODES) goto end;
    s = haichi_jump(c, L, self, work, jump_word(c, L.at(c, L.haichistates), m));
    goto step;
}
label:
    s = run_label(c, L, self, ld<u32>(c, L.at(c, L.haichiwork)), entry);
step:
    if (s == HaichiStep::left) return;  // the jump went on elsewhere: no epilogue here
    if (s == HaichiStep::return_now) goto out;
    if (s == HaichiStep::go_on) {
        preempt(c);
        goto dispatch;
    }
end:
    call(c, self, L.at(c, L.dispmarkers));
out:
    sp = c->r[R_SP].w[0];
    c->r[R_S0].d[0] = ld<u64>(c, sp + SAVE_S0);
    c->r[R_RA].d[0] = ld<u64>(c, sp + SAVE_RA);
    c->r[R_SP].d[0] = sext32(sp + FRAME);
}

}  // namespace

// A table word is compared with the label rows' addresses; a label row the
// image does not know stops, naming the layout and the row.
HaichiStep haichi_jump(EeCtx* c, const HaichiLayout& L, u32 self, u32 work, u32 word) {
    u32 k = label_at(c, L, word);
    if (k == 0) {
        jump(c, word);
        return HaichiStep::left;
    }
    return run_label(c, L, self, work, k);
}

// (task record): one frame of the editor, from the routine's start.
void haichitask_body(EeCtx* c, const HaichiLayout& L) { haichitask_run(c, L, START); }

void haichitask_enter(EeCtx* c, const HaichiLayout& L, u32 label) {
    if (label < 1 || label > HAICHI_LABELS) rt_fatal(c, "haichitask has no label %u", label);
    haichitask_run(c, L, label);
}

// (condition, text): the face-animation routines' check of their
// arguments. A failed check prints the report and stops the program: the
// routine on the console loops for good there, which would hang the one
// task pass of the game.
void localAssert_body(EeCtx* c, const HaichiLayout& L) {
    s32 cond = arg<s32>(c, 0);
    u32 text = arg(c, 1);
    if (cond != 0) return;
    u32 self = L.at(c, L.localAssert);
    vcall(c, self, libc::printf, L.at(c, L.assertformat), text, L.at(c, L.assertfile), 780);
    rt_fatal(c, "localAssert: the check failed (%s)", guest_text(text).c_str());
}

// Mode 1, the start-up. Its tasks are started in the first frame only; the
// step then waits until no field task is left and asks for the first map.
HaichiStep haichi_mode_1(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    if (HaichiWork::started.get(c, work) == 0) {
        call(c, self, L.at(c, L.FMAP_sakiyomi_open));
        call(c, self, L.call_target(c, L.jal_GLB_InitGlbData));
        call(c, self, L.call_target(c, L.jal_GLB_LoadGlbData));
        call(c, self, addr_of::LDVREK_Init);
        call(c, self, addr_of::LDVREK_TaskStart, 255u);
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

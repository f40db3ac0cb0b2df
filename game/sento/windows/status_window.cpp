// The status window: the Vrek status marks of the front-line units, up to
// six small textured marks per slot, packed from the slot's first prim. It
// has no frame and no text. Marks that stay keep their places when a slot's
// codes change; new ones follow them. Operations on the window do nothing
// while there is none, and slots above 2 (escorts) are ignored.
#include "game/sento/windows/status_window.h"

#include "game/sento/windows/window_funcs.h"

using namespace bwin;
using PR = ::B3D2DPrim;
using SW = sntstw::Work;
using sntstw::CODES, sntstw::FIRST_PRIM, sntstw::SLOTS;

namespace {

// NONE fills the unused entries of a slot's list. DOWN is kept and merged like any other code, but
// ShowStatus gives it no mark.
constexpr u8 NONE = 0xFF, DOWN = 6;

// Gives the address of the word that holds the task, not the task itself, so callers still have to
// load it.
u32 handle_row(EeCtx* c, const BattleWinLayout& L) { return L.at(c, L.SNTSTW_TaskHandle); }

// The open window's work, 0 when there is none.
u32 open_work(EeCtx* c, const BattleWinLayout& L) {
    u32 task = ld<u32>(c, handle_row(c, L));
    return task ? task_work(c, task) : 0;
}

// Slot 2's list covers bytes 18 to 23 of the work area and ends right before `suspended` at 24, so
// an index past five writes outside the lists.
u32 slot_codes(u32 work, u32 slot) { return work + SW::codes + CODES * slot; }

u32 prim_at(EeCtx* c, u32 self, s32 n) { return call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, n); }

// The texture slot the window texture table gives a UV entry.
s16 uv_texture(EeCtx* c, const BattleWinLayout& L, u32 uv) {
    return (s16)ld<u32>(c, L.at(c, L.tex_table) + 4 * (u32)(s32)WINUVRect::tex.get(c, uv));
}
// Changes only the picture: texture, source position and size. Place, blend and priority stay as
// DrawInit left them, so a mark can change its code without being set up again.
void set_uv(EeCtx* c, const BattleWinLayout& L, u32 prim, u32 uv) {
    PR::texture.set(c, prim, uv_texture(c, L, uv));
    PR::u.set(c, prim, WINUVRect::u.get(c, uv));
    PR::v.set(c, prim, WINUVRect::v.get(c, uv));
    PR::w.set(c, prim, WINUVRect::w.get(c, uv));
    PR::h.set(c, prim, WINUVRect::h.get(c, uv));
}

// The unit's codes as WINCMN_GetVREKStatus gathers them: up to six ailments
// and then the abilities 1, 3 and 5 the unit has, nine codes at most. They
// are gathered in a 16-byte buffer and the first six kept in `out`: written
// straight into a slot's six-byte list, the extra codes would run into the
// next slot's list or, for slot 2, into the `suspended` field.
void read_codes(EeCtx* c, const BattleWinLayout& L, u32 self, u32 slot, u8 (&out)[CODES]) {
    GuestFrame f(c, 16);
    u32 buf = f.addr();
    // Any byte the call leaves unwritten must read as an empty entry, since all of the first six
    // are copied out whatever the number of codes gathered.
    for (u32 i = 0; i < 16; i++) st<u8>(c, buf + i, NONE);
    bwin_call(c, self, L, L.get_vrek_status, slot, buf);
    for (u32 i = 0; i < CODES; i++) out[i] = ld<u8>(c, buf + i);
}

// The slot number of an operation's first argument; false for a slot
// outside the window's three entries.
bool slot_arg(EeCtx* c, u32& slot) {
    slot = arg<u8>(c, 0);
    return slot < SLOTS;
}

}  // namespace

// Clears the handle and nothing else: no prim is unlinked and no task deleted. The other
// operations take a nonzero handle for a live task, so this has to come before them.
void SNTSTW_Init_body(EeCtx* c, const BattleWinLayout& L) { st<u32>(c, handle_row(c, L), 0); }

void SNTSTW_Open_body(EeCtx* c, const BattleWinLayout& L) {
    u32 self = L.at(c, L.SNTSTW_Open), handle = handle_row(c, L);
    // A window that is already open keeps its task and its codes. Setting the state back to shown
    // also takes back a close the task has not acted on yet.
    if (u32 work = open_work(c, L)) {
        SW::state.set(c, work, sntstw::ST_SHOWN);
        return;
    }
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.SNTSTW_Task), SW::SIZE, sntstw::PRIORITY);
    st<u32>(c, handle, task);
    u32 work = task_work(c, task);
    SW::state.set(c, work, sntstw::ST_NEW);
    s32 count = bwin_call<s32>(c, self, L, L.zenei_num);
    SW::count.set(c, work, (s8)count);
    // Step 4 is full brightness, so a new window does not fade in.
    SW::brightStep.set(c, work, 4);
    SW::camera.set(c, work, (s32)WINDOW_CAMERA);
    SW::suspended.set(c, work, 0);
    SW::openLevel.set(c, work, 0);
    // The codes are only stored here. The task's first run links the prims and then has
    // UpdateStatus show the marks. The second bound is needed because the work area has room for
    // three lists, whatever the unit count.
    for (s32 s = 0; s < count && s < (s32)SLOTS; s++) {
        u8 codes[CODES];
        read_codes(c, L, self, (u32)s, codes);
        for (u32 k = 0; k < CODES; k++) st<u8>(c, slot_codes(work, (u32)s) + k, codes[k]);
    }
}

// Unlinks prims 1019 to 1036 and drops the handle, after which IsEnd reports 1. The task itself is
// not deleted here; SNTSTW_Task does that right after calling this.
void SNTSTW_Reset_body(EeCtx* c, const BattleWinLayout& L) {
    u32 self = L.at(c, L.SNTSTW_Reset);
    for (s32 n = FIRST_PRIM; n < FIRST_PRIM + (s32)(SLOTS * CODES); n++)
        call(c, self, addr_of::B3D_UnLink2DDrawPrim, n);
    st<u32>(c, handle_row(c, L), 0);
}

// Suspending does not stop the task or hide the marks: it makes the task dim them by one step a
// run, and SuspendOFF brings them back the same way.
void SNTSTW_SuspendON_body(EeCtx* c, const BattleWinLayout& L) {
    if (u32 work = open_work(c, L)) SW::suspended.set(c, work, 1);
}

void SNTSTW_SuspendOFF_body(EeCtx* c, const BattleWinLayout& L) {
    if (u32 work = open_work(c, L)) SW::suspended.set(c, work, 0);
}

// Only requests the end. The task's next run does the teardown, so a caller has to wait for IsEnd
// before it can take the window as gone.
void SNTSTW_Close_body(EeCtx* c, const BattleWinLayout& L) {
    if (u32 work = open_work(c, L)) SW::state.set(c, work, sntstw::ST_CLOSING);
}

void SNTSTW_IsEnd_body(EeCtx* c, const BattleWinLayout& L) { ret(c, ld<u32>(c, handle_row(c, L)) == 0 ? 1 : 0); }

void SNTSTW_HideStatus_body(EeCtx* c, const BattleWinLayout& L) {
    u32 slot, self = L.at(c, L.SNTSTW_HideStatus);
    if (!slot_arg(c, slot)) return;
    // All six positions are hidden, whatever the list holds, because ShowStatus only turns marks
    // on and would leave old ones standing after a shorter list.
    for (u32 k = 0; k < CODES; k++) {
        u32 prim = prim_at(c, self, FIRST_PRIM + (s32)(CODES * slot + k));
        prim_show(c, prim, false);
    }
}

void SNTSTW_ShowStatus_body(EeCtx* c, const BattleWinLayout& L) {
    u32 slot, self = L.at(c, L.SNTSTW_ShowStatus);
    if (!slot_arg(c, slot)) return;
    u32 work = open_work(c, L);
    if (work == 0) return;
    // The prim number advances only for codes that are drawn, which keeps the marks packed. In
    // slot 1, the codes 6, 2, 0xFF, 4 put code 2 on prim 1025 and code 4 on prim 1026.
    s32 p = FIRST_PRIM + (s32)(CODES * slot);
    u32 marks = L.at(c, L.SNTSTW_MarkUVTbl);
    for (u32 k = 0; k < CODES; k++) {
        u8 code = ld<u8>(c, slot_codes(work, slot) + k);
        if (code == NONE || code == DOWN) continue;
        u32 prim = prim_at(c, self, p++);
        prim_show(c, prim, true);
        set_uv(c, L, prim, marks + WINUVRect::SIZE * code);
    }
}

// Hands the slot's own list in the work area and the caller's second argument to the shared
// routine, between a hide and a show so that the marks are rebuilt from the list as it then
// stands.
void SNTSTW_SetVREKStatus_body(EeCtx* c, const BattleWinLayout& L) {
    u32 slot, fresh = arg(c, 1), self = L.at(c, L.SNTSTW_SetVREKStatus);
    if (!slot_arg(c, slot)) return;
    u32 work = open_work(c, L);
    if (work == 0) return;
    bwin_call(c, self, L, L.SNTSTW_HideStatus, slot);
    bwin_call(c, self, L, L.set_vrek_status, slot_codes(work, slot), fresh);
    bwin_call(c, self, L, L.SNTSTW_ShowStatus, slot);
}

void SNTSTW_UpdateStatus_body(EeCtx* c, const BattleWinLayout& L) {
    u32 slot, self = L.at(c, L.SNTSTW_UpdateStatus);
    if (!slot_arg(c, slot)) return;
    u32 work = open_work(c, L);
    if (work == 0) return;
    bwin_call(c, self, L, L.SNTSTW_HideStatus, slot);
    // Example: with 2, 4, 1 shown and 1, 3, 2 gathered, the first pass keeps 2 and 1 and drops 4,
    // and the second adds 3, giving 2, 1, 3.
    u8 fresh[CODES], merged[CODES];
    read_codes(c, L, self, slot, fresh);
    u32 n = 0;
    for (u32 k = 0; k < CODES; k++) merged[k] = NONE;
    // Codes still present keep their order in front, new ones follow.
    for (u32 k = 0; k < CODES; k++) {
        u8 shown = ld<u8>(c, slot_codes(work, slot) + k);
        if (shown == NONE) continue;
        for (u32 j = 0; j < CODES; j++)
            if (fresh[j] != NONE && fresh[j] == shown) {
                merged[n++] = shown;
                // A matched code is used up, so the second pass does not add it again. Each
                // gathered code is thus placed once at most, and n cannot pass the six entries of
                // `merged`.
                fresh[j] = NONE;
                break;
            }
    }
    for (u32 j = 0; j < CODES; j++)
        if (fresh[j] != NONE) merged[n++] = fresh[j];
    for (u32 k = 0; k < CODES; k++) st<u8>(c, slot_codes(work, slot) + k, merged[k]);
    bwin_call(c, self, L, L.SNTSTW_ShowStatus, slot);
}

// Unlike UpdateStatus, takes the gathered order as it is, so marks that stay may change places.
void SNTSTW_UpdateStatus2_body(EeCtx* c, const BattleWinLayout& L) {
    u32 slot, self = L.at(c, L.SNTSTW_UpdateStatus2);
    if (!slot_arg(c, slot)) return;
    u32 work = open_work(c, L);
    if (work == 0) return;
    bwin_call(c, self, L, L.SNTSTW_HideStatus, slot);
    u8 codes[CODES];
    read_codes(c, L, self, slot, codes);
    for (u32 k = 0; k < CODES; k++) st<u8>(c, slot_codes(work, slot) + k, codes[k]);
    bwin_call(c, self, L, L.SNTSTW_ShowStatus, slot);
}

void SNTSTW_Task_body(EeCtx* c, const BattleWinLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.SNTSTW_Task);
    u32 work = task_work(c, task);
    if (SW::state.get(c, work) == sntstw::ST_NEW) {
        // DrawInit has to come before the updates: it overwrites every prim's flags and picture
        // from the part tables, which would undo what ShowStatus set.
        bwin_call(c, self, L, L.SNTSTW_DrawInit);
        s32 count = SW::count.get(c, work);
        for (s32 s = 0; s < count && s < (s32)SLOTS; s++) bwin_call(c, self, L, L.SNTSTW_UpdateStatus, (u32)s);
        SW::state.set(c, work, sntstw::ST_SHOWN);
    }
    // The step stays within 0 to 4 and moves by one a run, so a full dimming or brightening takes
    // four runs.
    s16 step = SW::brightStep.get(c, work);
    if (SW::suspended.get(c, work) == 1) {
        if (step > 0) SW::brightStep.set(c, work, (s16)(step - 1));
    } else if (step < 4) {
        SW::brightStep.set(c, work, (s16)(step + 1));
    }
    u8 state = SW::state.get(c, work);
    // Closing has no fade: the level drops from 8 to 0 and the state moves on to ended, which the
    // test below sees in the same run.
    if (state == sntstw::ST_CLOSING) {
        SW::openLevel.set(c, work, 0);
        SW::state.set(c, work, sntstw::ST_ENDED);
    } else if (state == sntstw::ST_NEW || state == sntstw::ST_SHOWN) {
        SW::openLevel.set(c, work, 8);
    }
    if (SW::state.get(c, work) == sntstw::ST_ENDED) {
        // Reset comes before the deletion, so the handle no longer names the task when it goes.
        // The work area is not touched after that.
        bwin_call(c, self, L, L.SNTSTW_Reset);
        call(c, self, addr_of::SYS_DelTask, task);
    } else {
        bwin_call(c, self, L, L.SNTSTW_Draw, work);
    }
}

// All three entries are set up, whatever the number of slots in use; the
// window camera word holds the window's camera meanwhile.
void SNTSTW_DrawInit_body(EeCtx* c, const BattleWinLayout& L) {
    u32 self = L.at(c, L.SNTSTW_DrawInit);
    u32 work = open_work(c, L);
    if (work == 0) return;
    s32 camera = SW::camera.get(c, work);
    u32 layer_word = L.at(c, L.draw_layer);
    u32 saved = ld<u32>(c, layer_word);
    st<u32>(c, layer_word, (u32)camera);
    u32 parts = L.at(c, L.SNTSTW_PartTbl), uvs = L.at(c, L.SNTSTW_PartUVTbl);
    using P = WINFT4Part;
    for (u32 i = 0; i < SLOTS; i++)
        for (u32 k = 0; k < CODES; k++) {
            // The three slots share the same six parts; only the entry's x sets them apart.
            u32 part = parts + P::SIZE * k;
            u32 uv = uvs + WINUVRect::SIZE * (u32)(s32)P::uv.get(c, part);
            s32 n = FIRST_PRIM + (s32)(CODES * i + k);
            u32 prim = prim_at(c, self, n);
            PR::flags.set(c, prim, P::flags.get(c, part));
            PR::camera.set(c, prim, (u8)camera);
            PR::blend.set(c, prim, P::blend.get(c, part));
            PR::priority.set(c, prim, (u8)(128 - P::pri.get(c, part)));
            PR::layer.set(c, prim, P::pass.get(c, part));
            for (u32 b = 0; b < 4; b++) st<u8>(c, prim + PR::rgba + b, 255);
            set_uv(c, L, prim, uv);
            // All six marks of an entry get the same x and y, and only their pivots spread them
            // out: a part x of 0 gives pivot 78, a part x of 20 gives 58.
            PR::pivotX.set(c, prim, (s16)(78 - (s32)ld<s16>(c, part + P::x.off)));
            PR::pivotY.set(c, prim, (s16)(12 - (s32)ld<s16>(c, part + P::y.off)));
            PR::scale.set(c, prim, 1.0f);
            PR::angle.set(c, prim, 0.0f);
            // The entries stand at x 86, 253 and 420.
            PR::x.set(c, prim, (float)(sntstw::ENTRY_X + sntstw::ENTRY_STEP * (s32)i));
            PR::y.set(c, prim, (float)sntstw::ENTRY_Y);
            PR::z.set(c, prim, 65535.0f);
            call(c, self, addr_of::B3D_Link2DDrawPrim, n);
            preempt(c);
        }
    st<u32>(c, layer_word, saved);
}

void SNTSTW_Draw_body(EeCtx* c, const BattleWinLayout& L) {
    u32 work = arg(c, 0), self = L.at(c, L.SNTSTW_Draw);
    // Maps steps 0 to 4 onto 128 to 255: step 4 gives 127 + 128 = 255, step 2 gives 63 + 128 =
    // 191, and step 0 gives 128, about half brightness.
    u8 b = (u8)add32(div_q(c, mul32(SW::brightStep.get(c, work), 127), 4), 128);
    // Level 8 gives alpha 255 and level 0 gives 0; the task sets no level in between.
    u8 a = (u8)div_q(c, mul32(SW::openLevel.get(c, work), 255), 8);
    s32 count = SW::count.get(c, work);
    for (s32 s = 0; s < count && s < (s32)SLOTS; s++)
        for (u32 k = 0; k < CODES; k++) {
            u32 prim = prim_at(c, self, FIRST_PRIM + (s32)(CODES * (u32)s + k));
            // Bit 0 of the flags decides whether a mark is updated. Skipped marks keep their old
            // colour and get the current one in the first draw after the bit is set.
            if ((PR::flags.get(c, prim) & 1) == 0) continue;
            st<u8>(c, prim + PR::rgba + 3, a);
            PR::scale.set(c, prim, 1.0f);
            for (u32 i = 0; i < 3; i++) st<u8>(c, prim + PR::rgba + i, b);
        }
}

BWIN_REGISTER(status_window, "the status window", status_window_funcs);

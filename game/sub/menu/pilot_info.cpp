// The pilot information window: the left-hand panel of the status screen's
// pilot page, with the character's picture read from the disc in three
// pieces, its battle slot number, and the pilot's name, TP, level,
// experience and parameters drawn every frame from the global game data.
#include "game/common/window_kit/window_records.h"
#include "game/sub/menu/menu_funcs.h"

using W = PilotInfoWinWork;
using PR = ::B3D2DPrim;

namespace {

// Open starts in ST_BUILD and the task steps on to ST_SHOWN. ChangeChara goes back to ST_READ for
// another picture, and Close sets ST_CLOSE from whatever state the window is in.
enum : u8 { ST_BUILD = 0, ST_READ = 1, ST_WAIT = 2, ST_SHOWN = 3, ST_CLOSE = 4 };
// A character's picture file is PICTURE_FILE plus its number, so character 7 reads file 509.
// WORK_SIZE must cover the whole of PilotInfoWinWork.
constexpr u32 WORK_SIZE = 24, PRIORITY = 254, CAMERA = 3, PICTURE_FILE = 502, READ_KIND = 4;
// The content parts fill prims 706 to 728 (706 + 23 - 1), so the picture's three prims 725-727 and
// the slot number's prim 728 are the last four of them. Changing PARTS or PARTS_PRIM moves these
// as well.
constexpr s32 FRAME_PRIM = 701, PARTS_PRIM = 706, LAST_PRIM = 728, PICTURE_PRIM = 725, SLOT_PRIM = 728;
constexpr s32 WIN_X = 5, WIN_Y = 56, WIN_W = 249, WIN_H = 367, PARTS = 23, WIN_PRI = 148, TEXT_PRI = 153;
constexpr u32 PICTURE_SLOT = 79, PRINT_REGION = 0x4000, FLAG_NUMBER = 0x8000, MAX_LEVEL = 50;

// Gives the address of the module word that holds the task, not the task itself; Open and Reset
// write through it.
u32 task_word(EeCtx* c, const SubMenuLayout& L) { return L.at(c, L.pilot_task); }
// Answers 0 while no window is open, which callers must test before touching a field.
u32 window_work(EeCtx* c, const SubMenuLayout& L) {
    u32 task = ld<u32>(c, task_word(c, L));
    return task ? bwin::task_work(c, task) : 0;
}

void hide_picture(EeCtx* c, u32 self) {
    for (s32 i = 0; i < 3; i++) bwin::show_prim(c, self, PICTURE_PRIM + i, false);
}
// Each slot goes back to -1 after its texture is deleted, so a second call, such as Reset after
// ChangeChara, deletes nothing twice.
void free_textures(EeCtx* c, u32 self, u32 w) {
    for (u32 i = 0; i < 3; i++) {
        s32 t = W::tex.get(c, w, i);
        if (t != -1) call(c, self, addr_of::B3D_DelTexture, t);
        W::tex.set(c, w, i, -1);
    }
}
// The request number is passed on as a sign-extended low byte. The field ends at -1 whether or not
// a read was pending.
void cancel_read(EeCtx* c, u32 self, u32 w) {
    s32 req = W::request.get(c, w);
    if (req != -1) call(c, self, addr_of::DISC_ReadCancel, (u32)(s32)(s8)req);
    W::request.set(c, w, -1);
}

// The picture file is read: its three entries become the textures of the
// three picture prims.
void make_picture(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w) {
    u32 file = PICTURE_FILE + W::chara.get(c, w);
    u32 key = call<u32>(c, self, addr_of::DISC_GetFifoId, file);
    u32 block = call<u32>(c, self, addr_of::FIFO_GetHandle, key);
    // The block stays locked for as long as the entries, which are found from its data address,
    // are being turned into textures.
    call(c, self, dll_main_calls.FIFO_LockMemory, block);
    u32 data = call<u32>(c, self, addr_of::FIFO_GetAddress, block);
    u32 base = ld<u32>(c, L.at(c, L.SubMenuTexBase));
    for (u32 i = 0; i < 3; i++) {
        u32 entry = sub_call<u32>(c, self, L, L.merge_adr, data, i);
        // The pictures take three consecutive slots, 79 to 81 past the sub-menu's base slot.
        s32 slot = call<s32>(c, self, addr_of::B3D_SetImageTexture, entry, 1u, 0u, (u32)-1, base + PICTURE_SLOT + i);
        W::tex.set(c, w, i, slot);
        PR::texture.set(c, call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, PICTURE_PRIM + (s32)i), (s16)slot);
    }
    call(c, self, dll_main_calls.FIFO_UnLockMemory, block);
    call(c, self, addr_of::FIFO_OpenMemory, block);
    // The read is over, so the request is forgotten; otherwise a later cancel_read would cancel a
    // number that is no longer this window's.
    W::request.set(c, w, -1);
    W::state.set(c, w, ST_SHOWN);
}

// The first battle slot whose member is the character, -1 when none.
s32 battle_slot(EeCtx* c, u32 chara) {
    for (u32 s = 0; s < GLB_SLOTS; s++) {
        // 0xFF marks an empty battle slot and has to be ruled out before the value is used as a
        // party member index.
        u8 m = GlbBattleSlot.get(c, s);
        if (m != 0xFF && GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(m)) == chara) return (s32)s;
    }
    return -1;
}

void font(EeCtx* c, u32 self, u32 n, u32 r, u32 g, u32 b) {
    call(c, self, addr_of::FSF_SetFont, n);
    call(c, self, addr_of::FSF_SetFontColor, r, g, b, 255u);
}
void focus(EeCtx* c, u32 self, float x, float y) { call(c, self, addr_of::FSF_MoveFocus, 1u, x, y); }
// The region starts at x cut to a whole number. It is set back to zeros afterwards so that it does
// not carry over to the next text.
void number(EeCtx* c, u32 self, float x, float y, u32 region_w, u32 mode, s32 value) {
    focus(c, self, x, y);
    call(c, self, addr_of::FSF_SetRegion, (u32)(s32)x, region_w, mode);
    call(c, self, addr_of::FSF_PrintNum, value, PRINT_REGION);
    call(c, self, addr_of::FSF_SetRegion, 0u, 0u, 0u);
}
void caption(EeCtx* c, u32 self, const SubMenuLayout& L, const Off& text, float x, float y) {
    focus(c, self, x, y);
    call(c, self, addr_of::FSF_Print, L.at(c, text));
}

void draw_texts(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w, s32 slot) {
    using namespace bwin;
    u32 chara = W::chara.get(c, w), pilot = GlbPilotRec::at(chara);
    call(c, self, addr_of::FSF_SetDispArea, WIN_X, WIN_Y, WIN_W, WIN_H, 0u);
    call(c, self, addr_of::FSF_SetFont, 0u);
    call(c, self, addr_of::FSF_SetCanning, (u32)-1);
    call(c, self, addr_of::FSF_SetPriority, TEXT_PRI);
    call(c, self, addr_of::FSF_SetFontColor, 255u, 255u, 255u, 255u);
    // The camera in use before is kept and put back at the end, as the text settings are shared
    // with other drawing.
    u32 previous = call<u32>(c, self, addr_of::FSF_ChangeCamera, W::camera.get(c, w));

    font(c, self, 0, 255, 255, 255);
    focus(c, self, 36.0f, 8.0f);
    call(c, self, addr_of::FSF_Print, L.at(c, L.pilot_name_fmt), GlbPilotRec::name.at(pilot));
    font(c, self, 1, 120, 173, 201);
    caption(c, self, L, L.pilot_tp_caption, 12.0f, 39.0f);
    s32 max_tp = (u16)GlbPilotRec::maxTp.get(c, pilot);
    // Current TP exists per party member, so it is read through the battle slot. A character in no
    // slot shows the maximum on both sides of the separator.
    s32 tp = slot < 0 ? max_tp : GlbPartyMemberRec::tp.get(c, GlbPartyMemberRec::at(GlbBattleSlot.get(c, (u32)slot)));
    font(c, self, 1, 255, 255, 255);
    call(c, self, addr_of::FSF_FlagOn, FLAG_NUMBER);
    number(c, self, 43.0f, 35.0f, 45, 1, tp);
    caption(c, self, L, L.pilot_separator, 89.0f, 35.0f);
    number(c, self, 105.0f, 35.0f, 45, 0, max_tp);
    call(c, self, addr_of::FSF_FlagOff, FLAG_NUMBER);

    u32 level = GlbPilotRec::level.get(c, pilot), exp = GlbPilotRec::exp.get(c, pilot);
    // The table is indexed by level: at level 12 the word at byte 52 (entry 13) less the present
    // experience is what is still missing. At level 50 the answer is 0 and no entry past 50 is
    // read.
    u32 next = level < MAX_LEVEL ? ld<u32>(c, L.at(c, L.pilot_exp) + 4 * (level + 1)) - exp : 0;
    font(c, self, 0, 255, 255, 255);
    caption(c, self, L, L.pilot_level_caption, 18.0f, 72.0f);
    number(c, self, 51.0f, 72.0f, 20, 1, (s32)level);
    caption(c, self, L, L.pilot_exp_caption, 18.0f, 103.0f);
    number(c, self, 81.0f, 103.0f, 56, 1, (s32)exp);
    caption(c, self, L, L.pilot_next_caption, 18.0f, 133.0f);
    number(c, self, 89.0f, 128.0f, 48, 1, (s32)next);

    GuestFrame pf(c, 32);
    u32 params = pf.addr();
    // The callee writes the parameters to guest memory, hence the guest frame; five 32-bit words
    // of it are read below.
    sub_call(c, self, L, L.ComonNaibu_GetCharaParam, chara, params);
    // The order must match the order of the parameter words, since one index k picks both the
    // caption and the value.
    const Off* captions[5] = {&L.pilot_melee_caption, &L.pilot_shooting_caption, &L.pilot_reaction_caption,
                              &L.pilot_intelligence_caption, &L.pilot_spirit_caption};
    for (u32 k = 0; k < 5; k++) {
        // Rows are 34 apart: captions sit at y 177, 211, 245, 279 and 313, and each number 6
        // lower, from 183 to 319.
        s32 dy = 34 * (s32)k;
        call(c, self, addr_of::FSF_SetFont, 0u);
        focus(c, self, 15.0f, fpu_cvt_s(177 + dy));
        call(c, self, addr_of::FSF_SetFontColor, 239u, 218u, 85u, 255u);
        call(c, self, addr_of::FSF_Print, L.at(c, *captions[k]));
        call(c, self, addr_of::FSF_SetFontColor, 249u, 144u, 136u, 255u);
        call(c, self, addr_of::FSF_SetRegion, 100u, 30u, 1u);
        call(c, self, addr_of::FSF_SetFont, 1u);
        focus(c, self, 100.0f, fpu_cvt_s(183 + dy));
        call(c, self, addr_of::FSF_FlagOn, FLAG_NUMBER);
        call(c, self, addr_of::FSF_PrintNum, ld<s32>(c, params + 4 * k), PRINT_REGION);
        call(c, self, addr_of::FSF_FlagOff, FLAG_NUMBER);
        call(c, self, addr_of::FSF_SetRegion, 0u, 0u, 0u);
    }
    call(c, self, addr_of::FSF_ChangeCamera, previous);
}

void draw(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w) {
    // Looked up again every frame, so a change of the battle slots shows at once.
    s32 slot = battle_slot(c, W::chara.get(c, w));
    sub_call(c, self, L, L.normal_draw, L.at(c, L.pilot_frame));
    {
        GuestFrame f(c, WINDrawParam::SIZE);
        win_fill_draw_param(c, f.addr(), {.first = PARTS_PRIM, .count = PARTS, .x = WIN_X, .y = WIN_Y, .w = WIN_W,
                                          .h = WIN_H, .bright = 255, .alpha = 255, .pri = WIN_PRI,
                                          .f4 = L.at(c, L.pilot_f4), .g4 = L.at(c, L.pilot_g4),
                                          .ft4 = L.at(c, L.pilot_ft4), .gt4 = L.at(c, L.pilot_gt4),
                                          .uv = L.at(c, L.pilot_digits), .kinds = L.at(c, L.pilot_kinds)});
        sub_call(c, self, L, L.win_draw, f.addr());
    }
    // Slots count from 0 but are shown from 1, so slot 0 draws as 1.
    if (slot >= 0) sub_call(c, self, L, L.set_digits, L.at(c, L.pilot_digits), SLOT_PRIM, slot + 1, 1);
    else bwin::show_prim(c, self, SLOT_PRIM, false);
    // make_picture fills the third texture last, so -1 there means the picture is not ready. The
    // hiding comes after win_draw, whose 23 parts include the picture prims.
    if (W::tex.get(c, w, 2) == -1) hide_picture(c, self);
    if (W::state.get(c, w) != ST_CLOSE) draw_texts(c, self, L, w, slot);
}

}  // namespace

// Only clears the word and releases nothing, so it belongs before the first Open, which would take
// a leftover value for an open window.
void SUBGAMEN_PilotInfoWinInit_body(EeCtx* c, const SubMenuLayout& L) { st<u32>(c, task_word(c, L), 0); }

void SUBGAMEN_PilotInfoWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    u8 chara = arg<u8>(c, 0);
    u32 self = L.at(c, L.SUBGAMEN_PilotInfoWinOpen), word = task_word(c, L);
    // The word holds one task, so a window still open is taken down first; otherwise its task and
    // textures could no longer be reached.
    if (ld<u32>(c, word) != 0) sub_call(c, self, L, L.SUBGAMEN_PilotInfoWinReset);
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.SUBGAMEN_PilotInfoWinTask), WORK_SIZE, PRIORITY);
    st<u32>(c, word, task);
    u32 w = bwin::task_work(c, task);
    W::state.set(c, w, ST_BUILD);
    W::chara.set(c, w, chara);
    // Reset may run before anything is read, and -1 here and in the textures tells it there is
    // nothing to release.
    W::request.set(c, w, -1);
    for (u32 i = 0; i < 3; i++) W::tex.set(c, w, i, -1);
    W::camera.set(c, w, CAMERA);
}

// Before the first frame the window keeps the character it was opened
// with; the character already shown changes nothing (its picture stays).
void SUBGAMEN_PilotInfoWinChangeChara_body(EeCtx* c, const SubMenuLayout& L) {
    u8 chara = arg<u8>(c, 0);
    u32 self = L.at(c, L.SUBGAMEN_PilotInfoWinChangeChara);
    u32 w = window_work(c, L);
    if (!w || W::state.get(c, w) == ST_BUILD || W::chara.get(c, w) == chara) return;
    // The old character's textures and pending read go before the number changes. ST_READ then
    // makes the task request the new file on its next run.
    free_textures(c, self, w);
    cancel_read(c, self, w);
    hide_picture(c, self);
    W::chara.set(c, w, chara);
    W::state.set(c, w, ST_READ);
}

void SUBGAMEN_PilotInfoWinClose_body(EeCtx* c, const SubMenuLayout& L) {
    // Only marks the window. The task draws one more frame without texts and then resets itself,
    // so IsEnd answers 1 only after that.
    if (u32 w = window_work(c, L)) W::state.set(c, w, ST_CLOSE);
}

void SUBGAMEN_PilotInfoWinIsEnd_body(EeCtx* c, const SubMenuLayout& L) {
    ret(c, ld<u32>(c, task_word(c, L)) == 0 ? 1 : 0);
}

void SUBGAMEN_PilotInfoWinReset_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_PilotInfoWinReset), word = task_word(c, L);
    u32 task = ld<u32>(c, word);
    if (task == 0) return;
    u32 w = bwin::task_work(c, task);
    // In ST_BUILD the task has not run DrawInit yet, so there are no prims of this window to
    // unlink.
    if (W::state.get(c, w) != ST_BUILD) sub_call(c, self, L, L.SUBGAMEN_PilotInfoWinDrawDataUnlink);
    // The request and texture numbers live in the task's work, so both are released before the
    // task is deleted.
    cancel_read(c, self, w);
    free_textures(c, self, w);
    call(c, self, addr_of::SYS_DelTask, task);
    st<u32>(c, word, 0);
}

void SUBGAMEN_PilotInfoWinDrawInit_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_PilotInfoWinDrawInit);
    u32 w = window_work(c, L);
    u32 camera = w ? W::camera.get(c, w) : CAMERA;
    // The frame record is module data because draw passes the same record again every frame, while
    // the parts' description below is needed only for the call.
    u32 fr = L.at(c, L.pilot_frame);
    win_fill_frame(c, fr, {.layer = (s32)camera, .first = FRAME_PRIM, .x = WIN_X, .y = WIN_Y, .w = WIN_W, .h = WIN_H,
                           .bright = 255, .alpha = 255, .pri = WIN_PRI, .f4 = L.at(c, L.pilot_frame_f4),
                           .g4 = L.at(c, L.pilot_frame_g4)});
    sub_call(c, self, L, L.normal_init, fr);
    GuestFrame f(c, WINDrawInfo::SIZE);
    win_fill_draw_info(c, f.addr(), {.layer = (s32)camera, .first = PARTS_PRIM, .w = WIN_W, .h = WIN_H, .count = PARTS,
                                     .kinds = L.at(c, L.pilot_kinds), .uv = L.at(c, L.pilot_digits),
                                     .f4 = L.at(c, L.pilot_f4), .g4 = L.at(c, L.pilot_g4),
                                     .ft4 = L.at(c, L.pilot_ft4), .gt4 = L.at(c, L.pilot_gt4)});
    sub_call(c, self, L, L.draw_init, f.addr());
}

void SUBGAMEN_PilotInfoWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_PilotInfoWinDrawDataUnlink);
    // Covers the frame's prims from 701 and all content parts up to 728, the picture and slot
    // number included.
    for (s32 n = FRAME_PRIM; n <= LAST_PRIM; n++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, n);
}

void SUBGAMEN_PilotInfoWinTask_body(EeCtx* c, const SubMenuLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.SUBGAMEN_PilotInfoWinTask);
    u32 w = bwin::task_work(c, task);
    switch (W::state.get(c, w)) {
    case ST_BUILD:
        sub_call(c, self, L, L.SUBGAMEN_PilotInfoWinDrawInit);
        W::state.set(c, w, ST_READ);
        break;
    case ST_READ: {
        s32 req =
            call<s32>(c, self, addr_of::_DISC_RegistReadFile, PICTURE_FILE + W::chara.get(c, w), READ_KIND, (u32)-1);
        W::request.set(c, w, req);
        // When no request was given (-1) the state stays ST_READ, and the task asks again on its
        // next run.
        if (req != -1) W::state.set(c, w, ST_WAIT);
        break;
    }
    case ST_WAIT:
        // Any answer other than 1 leaves the window waiting, drawn without its picture.
        if (call<s32>(c, self, addr_of::DISC_ReadEndChk, W::request.get(c, w)) == 1) make_picture(c, self, L, w);
        break;
    default: break;
    }
    // Drawing follows the state step, so the window appears on the run that builds it and the
    // picture on the run that makes it.
    draw(c, self, L, w);
    // This must stay last: Reset deletes the running task, and w may not be used afterwards.
    if (W::state.get(c, w) == ST_CLOSE) sub_call(c, self, L, L.SUBGAMEN_PilotInfoWinReset);
}

SUBMENU_REGISTER(pilot_info, "the pilot information window", pilot_info_funcs);

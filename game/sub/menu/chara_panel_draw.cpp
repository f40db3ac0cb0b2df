// The member panels of the party panel: building and releasing a panel's
// prims, the per-frame drawing of the party panel, the ailment icon, and the
// front-line panel other sub-menu windows draw on prims of their own.
#include "game/common/window_kit/window_records.h"
#include "game/sub/menu/menu_funcs.h"

using W = CharaPanelWork;
using Q = CharaPanelZeneiReq;
using PR = ::B3D2DPrim;
using namespace chara_panel;

namespace {

constexpr u32 FLAG_NAME = 0x400, FLAG_NUMBER = 0x8000, PRINT_REGION = 0x4000;
// Three front rows of 72 end at 47 + 216 = 263, exactly where the escort rows begin. Each panel is
// 6 taller than its pitch, so neighbouring rows overlap by 6.
constexpr s32 PANEL_X = 118, PANEL_W = 389, FRONT_Y = 47, FRONT_PITCH = 72, ESCORT_Y = 263, ESCORT_PITCH = 56;
constexpr s32 FRONT_H = 78, ESCORT_H = 62, FRONT_PARTS = 45, ESCORT_PARTS = 46;
constexpr s32 PANEL_PRI = 138, TEXT_PRI = 143, MAX_LEVEL = 50;
constexpr u32 DIGITS = 140;  // the digit images' place in the UV table

// The prims of a panel's roles, front line; an escort panel's are one further.
enum : s32 {
    // These are offsets from the panel's first prim. An escort panel starting at prim 200 has its
    // face at 200 + 37 + 1 = 238.
    P_CURSOR = 10, P_NUMBER = 11, P_HP = 13, P_MAX_HP = 18, P_TP = 23, P_MAX_TP = 27, P_EXP = 31, P_FACE = 37,
    P_LEVEL = 39, P_ICON1 = 41, P_ICON2 = 42, P_CURSOR_A = 43, P_CURSOR_B = 44
};

// The tables of one kind of panel (0 front line, 1 escort).
struct Kind {
    // Building and drawing must use the same set, since the part-type list and the part tables
    // together describe the prims from the panel's first one on.
    u32 kinds, f4, g4, ft4, gt4;
};
Kind kind_tables(EeCtx* c, const SubMenuLayout& L, u32 k) {
    if (k == 0)
        return {L.at(c, L.cp_front_kinds), L.at(c, L.cp_front_f4), L.at(c, L.cp_front_g4), L.at(c, L.cp_front_ft4),
                L.at(c, L.cp_front_gt4)};
    return {L.at(c, L.cp_escort_kinds), L.at(c, L.cp_escort_f4), L.at(c, L.cp_escort_g4), L.at(c, L.cp_escort_ft4),
            L.at(c, L.cp_escort_gt4)};
}

u32 digits(EeCtx* c, const SubMenuLayout& L) { return L.at(c, L.cp_uv) + DIGITS; }
// Positions 0-2 are the front line and 3-5 the escorts. The slot table turns a position into a
// member and the member's record turns that into a chara; HP and TP records go by member, while
// names, level and experience go by chara.
u32 member_of(EeCtx* c, u32 position) { return GlbBattleSlot.get(c, position); }
u32 chara_of(EeCtx* c, u32 member) { return GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(member)); }

void win_draw(EeCtx* c, u32 self, const SubMenuLayout& L, u32 k, s32 first, s32 count, s32 x, s32 y, s32 h,
              s32 bright, s32 alpha, s32 pri) {
    // The parameter record lives in this scratch frame, so the draw call has to happen while f is
    // still in scope.
    GuestFrame f(c, WINDrawParam::SIZE);
    Kind t = kind_tables(c, L, k);
    win_fill_draw_param(c, f.addr(), {.first = first, .count = count, .x = x, .y = y, .w = PANEL_W, .h = h,
                                      .bright = bright, .alpha = alpha, .pri = pri, .f4 = t.f4, .g4 = t.g4,
                                      .ft4 = t.ft4, .gt4 = t.gt4, .uv = L.at(c, L.cp_uv), .kinds = t.kinds});
    sub_call(c, self, L, L.win_draw, f.addr());
}

// What the texts of a panel take: the area, priority, grey and camera, the
// names' x, the pilot name's y, and whether the third unit value goes
// through its format (the party panel) or as a number (other windows).
struct TextReq {
    s32 x, y, h, pri, grey;
    u32 camera;
    float name_x, pilot_y;
    bool front, as_number;
};
// Prints the names (and on a front-line panel the label and the unit's
// third value); answers the text camera it replaced.
u32 panel_texts(EeCtx* c, u32 self, const SubMenuLayout& L, const TextReq& r, u32 chara, s32 value) {
    using namespace bwin;
    // One byte serves as red, green and blue, so the texts dim together with the panel they lie
    // on.
    u32 grey = (u32)r.grey & 0xFF, fmt = L.at(c, L.cp_name_fmt);
    call(c, self, addr_of::FSF_SetDispArea, r.x, r.y, PANEL_W, r.h, 0u);
    call(c, self, addr_of::FSF_SetCanning, (u32)-1);
    call(c, self, addr_of::FSF_SetPriority, (u32)r.pri);
    call(c, self, addr_of::FSF_SetFontColor, grey, grey, grey, 255u);
    call(c, self, addr_of::FSF_SetFont, 0u);
    // The camera stays switched when this function returns; the caller has to put the returned one
    // back.
    u32 previous = call<u32>(c, self, addr_of::FSF_ChangeCamera, r.camera);
    call(c, self, addr_of::FSF_FlagOn, FLAG_NAME);
    call(c, self, addr_of::FSF_MoveFocus, 1u, r.name_x, r.pilot_y);
    call(c, self, addr_of::FSF_Print, fmt, GlbPilotRec::name.at(GlbPilotRec::at(chara)));
    call(c, self, addr_of::FSF_FlagOff, FLAG_NAME);

    // The Vrek's name is set up again with font 1 and sits at y 12, above the pilot's name.
    call(c, self, addr_of::FSF_SetDispArea, r.x, r.y, PANEL_W, r.h, 0u);
    call(c, self, addr_of::FSF_SetCanning, (u32)-1);
    call(c, self, addr_of::FSF_SetPriority, (u32)r.pri);
    call(c, self, addr_of::FSF_SetFont, 1u);
    call(c, self, addr_of::FSF_SetFontColor, grey, grey, grey, 255u);
    call(c, self, addr_of::FSF_MoveFocus, 1u, r.name_x, 12.0f);
    call(c, self, addr_of::FSF_Print, fmt, GlbVrekRec::name.at(GlbVrekRec::at(chara)));
    // Escort panels have no label and no third value, so they end here.
    if (!r.front) return previous;

    call(c, self, addr_of::FSF_MoveFocus, 1u, 297.0f, 12.0f);
    call(c, self, addr_of::FSF_Print, L.at(c, L.cp_label));
    call(c, self, addr_of::FSF_FlagOn, FLAG_NUMBER);
    call(c, self, addr_of::FSF_MoveFocus, 1u, 339.0f, 12.0f);
    // The region and the number flag apply to the value alone and are undone below, so that later
    // prints are not affected by them.
    call(c, self, addr_of::FSF_SetRegion, 339u, 30u, 1u);
    if (r.as_number) call(c, self, addr_of::FSF_PrintNum, value, PRINT_REGION);
    else call(c, self, addr_of::FSF_PrintRegion, L.at(c, L.cp_value_fmt), value);
    call(c, self, addr_of::FSF_SetRegion, 0u, 0u, 0u);
    call(c, self, addr_of::FSF_FlagOff, FLAG_NUMBER);
    return previous;
}

// The digit fields: HP and maximum HP from the unit values, the member's TP,
// the pilot's maximum TP, level and the experience still needed.
void panel_numbers(EeCtx* c, u32 self, const SubMenuLayout& L, s32 f, u32 k, u32 member, u32 values) {
    u32 d = digits(c, L), chara = chara_of(c, member), pilot = GlbPilotRec::at(chara);
    s32 e = (s32)k;
    u32 level = GlbPilotRec::level.get(c, pilot);
    u32 next = 0;
    // The table holds running totals, so the entry for the next level minus the pilot's experience
    // is what is still needed. At level 10 it reads entry 11, 44 bytes in; with 1200 there and
    // 1000 earned, 200 is shown. At level 50 the table is not read and 0 is shown.
    if (level < (u32)MAX_LEVEL) next = ld<u32>(c, L.at(c, L.cp_exp) + 4 * (level + 1)) - GlbPilotRec::exp.get(c, pilot);
    s32 tp = GlbPartyMemberRec::tp.get(c, GlbPartyMemberRec::at(member));
    // The first two words of values are current and maximum HP, so the caller must have filled it
    // through ComonNaibu_GetVrekParam for this same member's chara.
    sub_call(c, self, L, L.set_digits, d, add32(f, P_HP + e), ld<s32>(c, values), 4);
    sub_call(c, self, L, L.set_digits, d, add32(f, P_TP + e), tp, 3);
    sub_call(c, self, L, L.set_digits, d, add32(f, P_LEVEL + e), (s32)level, 2);
    sub_call(c, self, L, L.set_digits, d, add32(f, P_EXP + e), (s32)next, 6);
    sub_call(c, self, L, L.set_digits_left, d, add32(f, P_MAX_HP + e), ld<s32>(c, values + 4), 4);
    // The cast to u16 keeps the maximum from being shown as a negative number.
    sub_call(c, self, L, L.set_digits_left, d, add32(f, P_MAX_TP + e), (s32)(u16)GlbPilotRec::maxTp.get(c, pilot), 3);
}

void hide_cursor(EeCtx* c, u32 self, s32 f, u32 k) {
    s32 e = (s32)k;
    bwin::show_prim(c, self, add32(f, P_CURSOR_B + e), false);
    bwin::show_prim(c, self, add32(f, P_CURSOR_A + e), false);
    bwin::show_prim(c, self, add32(f, P_CURSOR + e), false);
}

// One member panel of the party panel at row `row` of its kind.
void draw_member(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w, u32 k, u32 row, u32 position, s32 bright) {
    s32 f = (s32)(k == 0 ? W::front_prim.get(c, w, row) : W::escort_prim.get(c, w, row));
    s32 b = bright;
    // The status check wins over the mark of a first pick: at brightness 255 such a panel is drawn
    // at 255 * 4 / 10 = 102, while a first-picked one is drawn at 128.
    if (sub_call(c, self, L, L.Naibu_VrekJyotaiChk, position, 6u) == 1) b = div_q(c, mul32(bright, 4), 10);
    else if (W::first_pick.get(c, w) == position) b = 128;
    u32 member = member_of(c, position), chara = chara_of(c, member);
    // Scratch space for the seven words the unit query fills in; the first three are used here.
    GuestFrame vf(c, 7 * 4);
    u32 values = vf.addr();
    sub_call(c, self, L, L.ComonNaibu_GetVrekParam, chara, values, 0u);

    // Front row 1 lies at 47 + 72 = 119, and escort row 2 at 263 + 112 = 375.
    s32 y = k == 0 ? FRONT_Y + FRONT_PITCH * (s32)row : ESCORT_Y + ESCORT_PITCH * (s32)row;
    s32 h = k == 0 ? FRONT_H : ESCORT_H;
    // The frame drawing has to come first: it sets the display bits of the panel's prims, and the
    // icon and cursor steps below then hide those that should not be seen.
    win_draw(c, self, L, k, f, k == 0 ? FRONT_PARTS : ESCORT_PARTS, PANEL_X, y, h, b, 255, PANEL_PRI);
    TextReq t{PANEL_X, y, h, TEXT_PRI, b, W::camera.get(c, w), 90.0f, k == 0 ? 40.0f : 33.0f, k == 0, false};
    u32 previous = panel_texts(c, self, L, t, chara, ld<s32>(c, values + 8));
    panel_numbers(c, self, L, f, k, member, values);
    sub_call(c, self, L, L.SUBGAMEN_CharaPanelSetJyotaiIcon, position, (u32)f);
    // The cursor takes the undimmed brightness, so it stays clear on a panel that is itself
    // darkened.
    sub_call(c, self, L, L.cursor_anim, (u32)add32(f, P_CURSOR + (s32)k), L.at(c, L.cp_cursor_colours),
             (s32)W::phase.get(c, w), bright);
    call(c, self, addr_of::FSF_ChangeCamera, previous);
    // The cursor is animated on each panel and then hidden wherever it does not stand. While it is
    // placed nowhere, no position matches and no panel shows it.
    if (W::cursor.get(c, w) != position) hide_cursor(c, self, f, k);
}

}  // namespace

// Runs once per task step, after the state handling, so input handled in a step is already visible
// in the same frame. The task's build step makes the prims before calling this.
void chara_panel_draw_frame(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w) {
    s32 fade = W::fade.get(c, w);
    if (W::suspended.get(c, w) == 1) {
        if (fade > 0) W::fade.set(c, w, (s8)(fade - 1));
        // While suspended the cursor's phase is held at 32 instead of running, and the fade drops
        // one step per frame down to 0.
        W::phase.set(c, w, 32);
    } else {
        if (fade < FADE_MAX) W::fade.set(c, w, (s8)(fade + 1));
        // The phase runs from 0 to 63 and starts over.
        W::phase.set(c, w, (s8)div_r(c, W::phase.get(c, w) + 1, 64));
    }
    // Fade 0 gives 128, fade 2 gives 128 + 63 = 191 and fade 4 gives 255, so a suspended panel
    // settles at about half brightness and is never black.
    s32 bright = 128 + div_q(c, mul32(W::fade.get(c, w), 127), 4);
    for (u32 i = 0; i < W::front.get(c, w); i++) draw_member(c, self, L, w, 0, i, i, bright);
    // Escort positions start at 3 however many front members there are, matching the position each
    // panel was given when it was built.
    for (u32 j = 0; j < W::escort.get(c, w); j++) draw_member(c, self, L, w, 1, j, 3 + j, bright);
}

void SUBGAMEN_CharaPanelDrawInit_body(EeCtx* c, const SubMenuLayout& L) {
    // Any kind other than 0 counts as escort. Argument 0 is not read.
    u32 first = arg<u16>(c, 1), k = arg<u8>(c, 2) == 0 ? 0 : 1, position = arg<u8>(c, 3);
    u32 self = L.at(c, L.SUBGAMEN_CharaPanelDrawInit);
    // Each kind has three words here: width, height and the number of parts.
    u32 sizes = L.at(c, L.cp_frame_sizes) + 12 * k;
    Kind t = kind_tables(c, L, k);
    {
        GuestFrame f(c, WINDrawInfo::SIZE);
        win_fill_draw_info(c, f.addr(), {.layer = (s32)CAMERA, .first = (s32)first, .w = ld<s32>(c, sizes),
                                         .h = ld<s32>(c, sizes + 4), .count = ld<s32>(c, sizes + 8), .kinds = t.kinds,
                                         .uv = L.at(c, L.cp_uv), .f4 = t.f4, .g4 = t.g4, .ft4 = t.ft4, .gt4 = t.gt4});
        sub_call(c, self, L, L.draw_init, f.addr());
    }
    s32 e = (s32)k;
    // The displayed number counts from 1, so the first escort, position 3, shows 4. The frame
    // drawing here does not set it again, as it belongs to the place and not to the member.
    sub_call(c, self, L, L.set_digits, digits(c, L), (s32)first + P_NUMBER + e, (s32)position + 1, 1);
    u32 member = member_of(c, position);
    // The second half of the face table holds the pictures for members with no HP: member 2 uses
    // entry 2, or entry 8 when HP is 0. The choice is made only at build time, which is why change
    // mode exchanges the textures of two faces itself.
    bool down = GlbPartyMemberRec::hp.get(c, GlbPartyMemberRec::at(member)) == 0;
    u16 slot = ld<u16>(c, L.at(c, L.cp_faces) + 4 * (member + (down ? 6u : 0u)));
    PR::texture.set(c, call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, (s32)first + P_FACE + e), (s16)slot);
}

void SUBGAMEN_CharaPanelDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L) {
    u32 first = arg<u16>(c, 0), k = arg<u8>(c, 1) == 0 ? 0 : 1;
    u32 self = L.at(c, L.SUBGAMEN_CharaPanelDrawDataUnlink);
    // The count comes from a table by kind and must match the prims linked when the panel was
    // built, as the numbers are simply consecutive from the first.
    u32 count = ld<u32>(c, L.at(c, L.cp_unlink_counts) + 4 * k);
    for (u32 i = 0; i < count; i++) {
        call(c, self, addr_of::B3D_UnLink2DDrawPrim, first + i);
        preempt(c);
    }
}

void SUBGAMEN_CharaPanelDrawDataUnlinkAll_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_CharaPanelDrawDataUnlinkAll);
    // The panels are found through the open task's work record, so this must run before the task
    // is deleted and its pointer cleared.
    u32 task = ld<u32>(c, L.at(c, L.chara_panel_task));
    if (task == 0) return;
    u32 w = bwin::task_work(c, task);
    for (u32 i = 0; i < W::front.get(c, w); i++)
        sub_call(c, self, L, L.SUBGAMEN_CharaPanelDrawDataUnlink, (u32)W::front_prim.get(c, w, i), 0u);
    for (u32 i = 0; i < W::escort.get(c, w); i++)
        sub_call(c, self, L, L.SUBGAMEN_CharaPanelDrawDataUnlink, (u32)W::escort_prim.get(c, w, i), 1u);
}

// Icon 1 shows the Vrek's ailment when its list starts with code 0, else
// the pilot's ailment, else nothing; icon 2 is always hidden. A shown icon
// keeps the display bit the frame drawing gave it.
void SUBGAMEN_CharaPanelSetJyotaiIcon_body(EeCtx* c, const SubMenuLayout& L) {
    u32 position = arg<u8>(c, 0);
    s32 first = arg<u16>(c, 1);
    u32 self = L.at(c, L.SUBGAMEN_CharaPanelSetJyotaiIcon);
    // The prim offset follows from the position and not from a kind argument, so the first prim
    // passed in must belong to a panel of the matching kind.
    s32 e = position >= 3 ? 1 : 0;
    GuestFrame f(c, 16);
    u32 vrek = f.addr(), pilot = f.addr(8);
    // Both lists are preset to 0xFF, which the test below reads as no ailment, so a query that
    // writes nothing leaves the icon off.
    for (u32 i = 0; i < 8; i++) {
        st<u8>(c, vrek + i, 0xFF);
        st<u8>(c, pilot + i, 0xFF);
    }
    sub_call(c, self, L, L.Naibu_GetVrekJyotaiIjyo, position, vrek);
    sub_call(c, self, L, L.Naibu_GetCharJyotaiIjyo, position, pilot);
    s32 icon1 = add32(first, P_ICON1 + e);
    u8 v = ld<u8>(c, vrek), p = ld<u8>(c, pilot);
    // The Vrek's code 0 picks entry 9 and takes precedence; otherwise the pilot's code is the
    // entry itself. With v = 0 and p = 2 entry 9 is shown, with v = 0xFF and p = 2 entry 2. Any
    // other Vrek code shows nothing by itself.
    if (v == 0 || p != 0xFF) {
        u32 entry = L.at(c, L.cp_icons) + WINUVRect::SIZE * (v == 0 ? 9u : (u32)p);
        u32 prim = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, icon1);
        // The entry's tex field is an index into a table of 4-byte records, whose first half-word
        // is the texture to set.
        u32 tex = L.at(c, L.cp_icon_tex) + 4 * (u32)(s32)WINUVRect::tex.get(c, entry);
        PR::texture.set(c, prim, (s16)ld<u16>(c, tex));
        PR::u.set(c, prim, WINUVRect::u.get(c, entry));
        PR::v.set(c, prim, WINUVRect::v.get(c, entry));
        PR::w.set(c, prim, WINUVRect::w.get(c, entry));
        PR::h.set(c, prim, WINUVRect::h.get(c, entry));
    } else {
        bwin::show_prim(c, self, icon1, false);
    }
    bwin::show_prim(c, self, add32(first, P_ICON2 + e), false);
}

// A front-line panel built with kind 0, drawn at the caller's place and
// brightness: no ailment dimming, no cursor.
void SUBGAMEN_CharaPanelDrawZenei_body(EeCtx* c, const SubMenuLayout& L) {
    u32 req = arg(c, 0), self = L.at(c, L.SUBGAMEN_CharaPanelDrawZenei);
    s32 x = Q::x.get(c, req), y = Q::y.get(c, req);
    s32 alpha = (s32)Q::alpha.get(c, req), pri = (s32)Q::pri.get(c, req), bright = (s32)Q::bright.get(c, req);
    s32 f = (s32)Q::first.get(c, req);
    u32 position = Q::position.get(c, req), camera = Q::camera.get(c, req);
    win_draw(c, self, L, 0, f, FRONT_PARTS, x, y, FRONT_H, bright, alpha, pri);
    u32 member = member_of(c, position), chara = chara_of(c, member);
    GuestFrame vf(c, 7 * 4);
    u32 values = vf.addr();
    sub_call(c, self, L, L.ComonNaibu_GetVrekParam, chara, values, 0u);
    // The texts go 5 above the panel's own priority, the same distance as between PANEL_PRI and
    // TEXT_PRI, so they keep their order over the panel at whatever priority the caller chose.
    TextReq t{x, y, FRONT_H, add32(pri, 5), bright, camera, 88.0f, 40.0f, true, true};
    u32 previous = panel_texts(c, self, L, t, chara, ld<s32>(c, values + 8));
    // Restores the text camera so the calling window's own later prints are not moved to the
    // panel's camera.
    call(c, self, addr_of::FSF_ChangeCamera, previous);
    panel_numbers(c, self, L, f, 0, member, values);
    sub_call(c, self, L, L.SUBGAMEN_CharaPanelSetJyotaiIcon, position, (u32)f);
    // The cursor prims belong to the panel and are drawn with the rest of it, so they have to be
    // hidden again after each drawing.
    hide_cursor(c, self, f, 0);
}

SUBMENU_REGISTER(chara_panel_draw, "the party panel drawing", chara_panel_draw_funcs);

// The escort window: the strip along the bottom of the battle screen with
// each waiting escort's pilot name and charge, the charge as two textured
// digits whose colour follows the value. It takes no input; its animations
// advance once per task call.
#include "game/sento/windows/escort_records.h"
#include "game/sento/windows/window_funcs.h"

using PR = ::B3D2DPrim;
using KW = SntKoeiWork;
using KS = SntKoeiSlot;

namespace {

// The frame's four prims run from 708 to 711 and the slot groups follow from 712, three prims
// each, so the last prim of the third group is 712 + 3 * 2 + 2 = 720. PRIM_END has to follow any
// change to the counts, because DrawTerm unlinks up to it.
constexpr s32 FRAME_PRIM = 708, SLOT_PRIM = 712, PRIM_END = 720, FRAME_PARTS = 4, SLOT_PARTS = 3;
constexpr s32 FRAME_W = 512, FRAME_H = 112, FRAME_Y = 336, SLOT_X = 54, SLOT_PITCH = 148, SLOT_Y = 417;
// The task work holds 8 bytes of header, three slots of 36 bytes and two u32 fields: 8 + 108 + 8 =
// 124. The size must grow with SntKoeiWork.
constexpr u32 WORK_BYTES = 124, PRIORITY = 254;
// The first gouraud and flat textured records of a slot group.
constexpr u32 SLOT_G4_FIRST = 2, SLOT_FT4_FIRST = 1;
// Kinds 0 to 3 belong to the frame. The three slot groups share the entries from 4 on.
constexpr u32 SLOT_KIND_FIRST = 4;

// Gives the address of the handle word, not the task stored in it.
u32 handle_word(EeCtx* c, const BattleWinLayout& L) { return L.at(c, L.SNTKOEIW_handle); }
// The window's work, 0 when there is no window.
u32 work_of(EeCtx* c, const BattleWinLayout& L) {
    u32 task = ld<u32>(c, handle_word(c, L));
    return task ? bwin::task_work(c, task) : 0;
}
// The slot of a shown escort unit, 0 for any other unit.
u32 slot_of(EeCtx* c, u32 work, s32 unit) {
    // Battle units 3 to 5 map to slots 0 to 2. With two escorts shown, unit 4 gives slot 1 and
    // unit 5 gives 0. A result of 0 can't be mistaken for slot 0, whose address is work + 8.
    s32 i = unit - 3;
    if (i < 0 || i >= KW::slotCount.get(c, work) || i >= 3) return 0;
    return KW::slot(work, (u32)i);
}
// Scales a colour byte by a brightness where 255 leaves it as it is; 200 at brightness 128 gives
// 25600 / 255 = 100.
s32 scale255(EeCtx* c, s32 v, s32 bright) { return div_q(c, mul32(v, bright), 255); }

// The current and maximum charge and the pilot's name of the slot's unit.
void load_unit(EeCtx* c, const BattleWinLayout& L, u32 self, u32 slot, u32 unit) {
    // Open and UpdateCharaData both fill a slot here. The charge is stored as it stands, without
    // the step-by-step change. The name goes straight into the slot, which has 14 bytes for it
    // before firstPrim.
    s32 charge = bwin_callw(c, self, L, L.now_charge_jal, unit);
    KS::charge.set(c, slot, (s16)charge);
    s32 max = bwin_callw(c, self, L, L.max_charge_jal, unit);
    KS::maxCharge.set(c, slot, (s16)max);
    bwin_call(c, self, L, L.chara_name, unit, slot + KS::name);
}

}  // namespace

// Forgets the handle without deleting a task or unlinking prims, so closing a running window is
// left to Close and the task.
void SNTKOEIW_Init_body(EeCtx* c, const BattleWinLayout& L) { st<u32>(c, handle_word(c, L), 0); }

void SNTKOEIW_Open_body(EeCtx* c, const BattleWinLayout& L) {
    u32 self = L.at(c, L.SNTKOEIW_Open);
    // An existing window is reused: no second task is registered, and the slots keep their names
    // and charges. UpdateCharaData is the call that reloads them.
    if (u32 work = work_of(c, L)) {
        // A window not yet set up keeps its first frame, which links the prims.
        if (KW::phase.get(c, work) != 0) KW::phase.set(c, work, 1);
        return;
    }
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.SNTKOEIW_Task), WORK_BYTES, PRIORITY);
    st<u32>(c, handle_word(c, L), task);
    u32 work = bwin::task_work(c, task);
    // Phase 0 makes the first task call run DrawInit before anything is drawn.
    KW::phase.set(c, work, 0);
    s32 n = bwin_call(c, self, L, L.koei_num);
    KW::slotCount.set(c, work, (s16)n);
    // The window starts fully lit; the level falls only while the window is suspended.
    KW::lightLevel.set(c, work, 4);
    KW::suspended.set(c, work, 0);
    KW::camera.set(c, work, bwin::WINDOW_CAMERA);
    // The limit of 3 protects the work area: a fourth slot would start at 8 + 3 * 36 = 116, on top
    // of the suspended flag.
    for (s32 i = 0; i < KW::slotCount.get(c, work) && i < 3; i++) {
        u32 slot = KW::slot(work, (u32)i);
        KS::slotState.set(c, slot, 1);
        KS::selectMark.set(c, slot, 0);
        KS::unit.set(c, slot, (u8)(3 + i));
        KS::chargeDelta.set(c, slot, 0);
        KS::openStep.set(c, slot, 0);
        // The groups start at prims 712, 715 and 718. DrawInit works out the same numbers for
        // itself, so both places must agree.
        KS::firstPrim.set(c, slot, (s16)(SLOT_PRIM + SLOT_PARTS * i));
        KS::x.set(c, slot, (float)(SLOT_X + SLOT_PITCH * i));
        KS::y.set(c, slot, (float)SLOT_Y);
        load_unit(c, L, self, slot, (u32)(3 + i));
        preempt(c);
    }
}

void SNTKOEIW_Task_body(EeCtx* c, const BattleWinLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.SNTKOEIW_Task);
    u32 work = bwin::task_work(c, task);
    // The prims must be set up and linked before the first Draw, which refreshes their colours and
    // digits but not their positions.
    if (KW::phase.get(c, work) == 0) {
        bwin_call(c, self, L, L.SNTKOEIW_DrawInit, work);
        KW::phase.set(c, work, 1);
    }
    // The light moves one level per task call and stops at 0 and 4, so dimming or lighting up
    // fully takes four calls.
    s16 light = KW::lightLevel.get(c, work);
    if (KW::suspended.get(c, work) == 1) light = light > 0 ? (s16)(light - 1) : (s16)0;
    else light = light < 4 ? (s16)(light + 1) : (s16)4;
    KW::lightLevel.set(c, work, light);

    s32 n = KW::slotCount.get(c, work);
    bool ended;
    // Without escorts the phase has to decide. The slot test below would pass with nothing to
    // check and end the window on its first call.
    if (n == 0) {
        ended = KW::phase.get(c, work) == 2;
    } else {
        // With escorts, all shown slots must have reached state 3. Close sets them to 2, the Draw
        // of the next task call moves them to 3, and the call after that ends the window.
        ended = true;
        for (s32 i = 0; i < n && i < 3; i++)
            if (KS::slotState.get(c, KW::slot(work, (u32)i)) != 3) ended = false;
    }
    // DrawTerm clears the handle before the task is deleted, so the other calls stop finding the
    // work before it goes away.
    if (ended) {
        bwin_call(c, self, L, L.SNTKOEIW_DrawTerm, work);
        call(c, self, addr_of::SYS_DelTask, task);
    } else {
        bwin_call(c, self, L, L.SNTKOEIW_Draw, work);
    }
}

void SNTKOEIW_SuspendON_body(EeCtx* c, const BattleWinLayout& L) {
    // Suspending only dims the window; Draw still runs and charge changes go on counting.
    if (u32 work = work_of(c, L)) KW::suspended.set(c, work, 1);
}

void SNTKOEIW_SuspendOFF_body(EeCtx* c, const BattleWinLayout& L) {
    if (u32 work = work_of(c, L)) KW::suspended.set(c, work, 0);
}

void SNTKOEIW_Close_body(EeCtx* c, const BattleWinLayout& L) {
    u32 work = work_of(c, L);
    if (!work) return;
    // Close only requests the end. The phase ends a window without escorts, the slot states one
    // with escorts, and the task does the clean-up later.
    KW::phase.set(c, work, 2);
    for (s32 i = 0; i < KW::slotCount.get(c, work) && i < 3; i++) KS::slotState.set(c, KW::slot(work, (u32)i), 2);
}

// Also 1 before the first Open, since Init leaves the handle at 0. After Close it stays 0 until
// DrawTerm has run.
void SNTKOEIW_IsEnd_body(EeCtx* c, const BattleWinLayout& L) { ret(c, ld<u32>(c, handle_word(c, L)) == 0 ? 1 : 0); }

// Marks the escorts of a unit list ended by -1; entries that are not shown
// escorts are passed over.
void SNTKOEIW_SetSelectMark_body(EeCtx* c, const BattleWinLayout& L) {
    u32 list = arg(c, 0);
    u32 work = work_of(c, L);
    if (!work) return;
    s32 n = KW::slotCount.get(c, work);
    // Old marks are cleared first, so the list replaces the earlier selection instead of adding to
    // it.
    for (s32 i = 0; i < n && i < 3; i++) KS::selectMark.set(c, KW::slot(work, (u32)i), 0);
    // At most n entries are read, passed-over ones included, so a list of n entries needs no -1 at
    // its end.
    for (s32 i = 0; i < n; i++) {
        s8 unit = ld<s8>(c, list + (u32)i);
        if (unit == -1) break;
        if (u32 slot = slot_of(c, work, unit)) KS::selectMark.set(c, slot, 1);
    }
}

// The shown charge moves to the new value one step a frame from where it
// stands; a change under way is replaced.
void SNTKOEIW_ChangeCharge_body(EeCtx* c, const BattleWinLayout& L) {
    s32 unit = arg<u8>(c, 0);
    s16 to = arg<s16>(c, 1);
    u32 work = work_of(c, L);
    if (!work) return;
    // The difference is kept as a signed byte: from 3 to 7 it is +4, from 7 to 3 it is 0xFC, read
    // back as -4. It must fit in -128 to 127. Draw does the actual stepping.
    if (u32 slot = slot_of(c, work, unit))
        KS::chargeDelta.set(c, slot, (s8)(u8)((u32)to - (u32)(u8)KS::charge.get(c, slot)));
}

// 1 once the shown charge has caught up (also for no window or a unit that
// is not a shown escort: nothing is pending there).
void SNTKOEIW_IsEndChangeParam_body(EeCtx* c, const BattleWinLayout& L) {
    s32 unit = arg<u8>(c, 0);
    u32 work = work_of(c, L);
    u32 slot = work ? slot_of(c, work, unit) : 0;
    // Draw counts the delta down once per call for a shown slot, so a change of +4 is reported
    // done after four draws.
    ret(c, !slot || KS::chargeDelta.get(c, slot) == 0 ? 1 : 0);
}

void SNTKOEIW_UpdateCharaData_body(EeCtx* c, const BattleWinLayout& L) {
    s32 unit = arg<u8>(c, 0);
    u32 self = L.at(c, L.SNTKOEIW_UpdateCharaData);
    u32 work = work_of(c, L);
    if (!work) return;
    u32 slot = slot_of(c, work, unit);
    if (!slot) return;
    // Steps still pending belong to the old charge. Left in place, they would move the freshly
    // loaded value away from the right one.
    KS::chargeDelta.set(c, slot, 0);
    load_unit(c, L, self, slot, (u32)unit);
}

// Links the frame through the window toolkit and sets up the three slot
// groups' prims itself.
void SNTKOEIW_DrawInit_body(EeCtx* c, const BattleWinLayout& L) {
    u32 work = arg(c, 0), self = L.at(c, L.SNTKOEIW_DrawInit);
    u32 kinds = L.at(c, L.SNTKOEIW_kinds), uv = L.at(c, L.SNTKOEIW_uv);
    u32 g4 = L.at(c, L.SNTKOEIW_g4), ft4 = L.at(c, L.SNTKOEIW_ft4);
    {
        using I = WINDrawInfo;
        GuestFrame f(c, I::SIZE);
        u32 info = f.addr();
        win_fill_draw_info(c, info, {.layer = (s32)KW::camera.get(c, work), .first = FRAME_PRIM, .w = FRAME_W,
                                     .h = FRAME_H, .count = FRAME_PARTS, .kinds = kinds, .uv = uv,
                                     .f4 = L.at(c, L.SNTKOEIW_f4), .g4 = g4, .ft4 = ft4});
        bwin_call(c, self, L, L.draw_init, info);
    }
    // All three groups are set up and linked whatever the slot count, so DrawTerm can unlink the
    // whole range. Draw switches on only the groups in use.
    for (s32 k = 0; k < 3; k++) {
        s32 X = SLOT_X + SLOT_PITCH * k, Y = SLOT_Y;
        // The part counters restart for each group, so the groups share the same part records and
        // differ only in their x position.
        u32 ng = SLOT_G4_FIRST, nft = SLOT_FT4_FIRST;
        for (s32 j = 0; j < SLOT_PARTS; j++) {
            s32 n = SLOT_PRIM + SLOT_PARTS * k + j;
            u8 kind = ld<u8>(c, kinds + SLOT_KIND_FIRST + (u32)j);
            u32 p = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, n);
            if (kind == WIN_KIND_G4) {
                using G = WING4Part;
                u32 part = g4 + G::SIZE * ng++;
                PR::flags.set(c, p, G::flags.get(c, part));
                PR::camera.set(c, p, (u8)KW::camera.get(c, work));
                PR::blend.set(c, p, G::blend.get(c, part));
                PR::layer.set(c, p, G::pass.get(c, part));
                // The priority is turned round: a part priority of 2 becomes 126 in the prim.
                PR::priority.set(c, p, (u8)(128 - G::pri.get(c, part)));
                for (u32 v = 0; v < 4; v++)
                    for (u32 i = 0; i < 4; i++)
                        st<u8>(c, p + PR::rgba + 4 * v + i, ld<u8>(c, part + G::rgba + 4 * WIN_CORNER[v] + i));
                // The corners run round the quad: top left, top right, bottom right, bottom left.
                // In the second group X is 202, so a part at x 10 with width 50 spans 212 to 262.
                float x0 = (float)(X + G::x.get(c, part)), x1 = (float)(X + G::x.get(c, part) + G::w.get(c, part));
                float y0 = (float)(Y + G::y.get(c, part)), y2 = (float)(Y + G::y.get(c, part) + G::h.get(c, part));
                const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y2, y2};
                for (u32 v = 0; v < 4; v++) {
                    B3D2DQuad::px.set(c, p, v, xs[v]);
                    B3D2DQuad::py.set(c, p, v, ys[v]);
                    B3D2DQuad::pz.set(c, p, v, 65535.0f);
                }
                B3D2DQuad::texture.set(c, p, -1);
            } else if (kind == WIN_KIND_FT4) {
                using T = WINFT4Part;
                u32 part = ft4 + T::SIZE * nft++;
                PR::flags.set(c, p, T::flags.get(c, part));
                // Textured prims take their camera from a byte of module data, while the gouraud
                // prims and the text use the one in the work. Changing the work's camera alone
                // would separate them.
                PR::camera.set(c, p, ld<u8>(c, L.at(c, L.SNTKOEIW_ft4_camera)));
                PR::blend.set(c, p, T::blend.get(c, part));
                PR::layer.set(c, p, T::pass.get(c, part));
                PR::priority.set(c, p, (u8)(128 - T::pri.get(c, part)));
                // Draw rewrites red, green and blue on each call, but the alpha of 255 set here
                // stays.
                for (u32 i = 0; i < 4; i++) st<u8>(c, p + PR::rgba + i, 255);
                u32 e = uv + WINUVRect::SIZE * (u32)(s32)T::uv.get(c, part);
                // The texture slot comes through the window texture table, as
                // for the frame's own textured parts.
                u32 tex = L.at(c, L.tex_table) + 4 * (u32)(s32)WINUVRect::tex.get(c, e);
                PR::texture.set(c, p, ld<s16>(c, tex));
                PR::u.set(c, p, WINUVRect::u.get(c, e));
                PR::v.set(c, p, WINUVRect::v.get(c, e));
                PR::w.set(c, p, WINUVRect::w.get(c, e));
                PR::h.set(c, p, WINUVRect::h.get(c, e));
                // The pivot offsets the fixed anchor set below, which lies 72 right of and 4 below
                // the slot's corner (54 + 72 = 126, 417 + 4 = 421). A part at x 92 gets pivot -20,
                // and 126 + 20 = 146 = 54 + 92. The 72 and 4 must change together with the anchor.
                PR::pivotX.set(c, p, (s16)(72 - ld<s16>(c, part + T::x.off)));
                PR::pivotY.set(c, p, (s16)(4 - ld<s16>(c, part + T::y.off)));
                PR::scale.set(c, p, 1.0f);
                PR::angle.set(c, p, 0.0f);
                PR::x.set(c, p, (float)(126 + SLOT_PITCH * k));
                PR::y.set(c, p, 421.0f);
                PR::z.set(c, p, 65535.0f);
            }
            // Linked last, once the prim's fields are filled in.
            call(c, self, addr_of::B3D_Link2DDrawPrim, n);
        }
        preempt(c);
    }
}

void SNTKOEIW_DrawTerm_body(EeCtx* c, const BattleWinLayout& L) {
    u32 self = L.at(c, L.SNTKOEIW_DrawTerm);
    // The range covers the frame and all three groups, matching what DrawInit linked.
    for (s32 n = FRAME_PRIM; n <= PRIM_END; n++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, n);
    // From here IsEnd gives 1, and calls that look up the work do nothing.
    st<u32>(c, handle_word(c, L), 0);
}

void SNTKOEIW_Draw_body(EeCtx* c, const BattleWinLayout& L) {
    u32 work = arg(c, 0), self = L.at(c, L.SNTKOEIW_Draw);
    s32 B = bwin::light_bright(KW::lightLevel.get(c, work));
    u32 kinds = L.at(c, L.SNTKOEIW_kinds), g4 = L.at(c, L.SNTKOEIW_g4);
    {
        using D = WINDrawParam;
        GuestFrame f(c, D::SIZE);
        u32 p = f.addr();
        // The frame ends at 336 + 112 = 448. Its alpha stays at 255, so only the brightness
        // changes with the light level.
        win_fill_draw_param(c, p, {.first = FRAME_PRIM, .count = FRAME_PARTS, .y = FRAME_Y, .w = FRAME_W,
                                   .h = FRAME_H, .bright = B, .alpha = 255, .pri = 128,
                                   .f4 = L.at(c, L.SNTKOEIW_f4), .g4 = g4, .ft4 = L.at(c, L.SNTKOEIW_ft4),
                                   .uv = L.at(c, L.SNTKOEIW_uv), .kinds = kinds});
        bwin_call(c, self, L, L.win_draw, p);
    }
    s32 count = KW::slotCount.get(c, work);
    for (s32 i = 0; i < count && i < 3; i++) {
        u32 slot = KW::slot(work, (u32)i);
        u8 state = KS::slotState.get(c, slot);
        if (state == 2) {
            // Closing: the text goes at once, the prims keep their last look.
            KS::openStep.set(c, slot, 0);
            KS::slotState.set(c, slot, 3);
            continue;
        }
        if (state != 1) continue;
        s16 step = KS::openStep.get(c, slot);
        KS::openStep.set(c, slot, step < 8 ? (s16)(step + 1) : (s16)8);
        s8 delta = KS::chargeDelta.get(c, slot);
        s16 charge = KS::charge.get(c, slot);
        // The delta runs down by one even when the charge is already at its limit. A target above
        // the maximum therefore still finishes, with the charge held at the maximum.
        if (delta > 0) {
            KS::chargeDelta.set(c, slot, (s8)(delta - 1));
            if (charge < KS::maxCharge.get(c, slot)) KS::charge.set(c, slot, (s16)(charge + 1));
        } else if (delta < 0) {
            KS::chargeDelta.set(c, slot, (s8)(delta + 1));
            if (charge > 0) KS::charge.set(c, slot, (s16)(charge - 1));
        }
        // Read again so that the digits and their colour show the value after this frame's step.
        charge = KS::charge.get(c, slot);
        s32 first = KS::firstPrim.get(c, slot);

        u32 ng = SLOT_G4_FIRST;
        for (s32 j = 0; j < SLOT_PARTS; j++) {
            u8 kind = ld<u8>(c, kinds + SLOT_KIND_FIRST + (u32)j);
            if (kind != WIN_KIND_G4 && kind != WIN_KIND_FT4) continue;
            u32 p = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, add32(first, j));
            prim_show(c, p, true);
            if (kind == WIN_KIND_G4) {
                // Scaling starts from the table colour, not from the prim's present colour, so
                // dimming doesn't build up from frame to frame.
                u32 part = g4 + WING4Part::SIZE * ng++;
                for (u32 v = 0; v < 4; v++)
                    for (u32 k = 0; k < 3; k++)
                        st<u8>(c, p + PR::rgba + 4 * v + k,
                               (u8)scale255(c, ld<u8>(c, part + WING4Part::rgba + 4 * WIN_CORNER[v] + k), B));
            } else {
                // The charge indexes the colour tables directly, so it must stay between 0 and the
                // last table entry. The stepping above doesn't pass 0 or the unit's maximum.
                s32 at = charge;
                st<u8>(c, p + PR::rgba + 0, (u8)scale255(c, ld<u8>(c, L.at(c, L.SNTKOEIW_red) + (u32)at), B));
                st<u8>(c, p + PR::rgba + 1, (u8)scale255(c, ld<u8>(c, L.at(c, L.SNTKOEIW_green) + (u32)at), B));
                st<u8>(c, p + PR::rgba + 2, (u8)scale255(c, ld<u8>(c, L.at(c, L.SNTKOEIW_blue) + (u32)at), B));
            }
        }
        // The digits start at the group's second prim, 716 for the second slot. The kinds table
        // must therefore keep the gouraud bar first and the textured digits after it.
        bwin_call(c, self, L, L.set_digits, L.at(c, L.SNTKOEIW_digits), add32(first, 1), (s32)charge, 2);

        float x = KS::x.get(c, slot), y = KS::y.get(c, slot);
        // The text area is 144 wide against a slot pitch of 148: the first covers 54 to 198 and
        // the next starts at 202.
        call(c, self, addr_of::FSF_SetDispArea, fpu_cvt_w(x), fpu_cvt_w(y), 144, 20, 0);
        // The previous camera is kept and put back after the label, so text printed elsewhere
        // isn't left on this window's camera.
        s32 prev = call<s32>(c, self, addr_of::FSF_ChangeCamera, KW::camera.get(c, work));
        call(c, self, addr_of::FSF_SetFont, 1);
        call(c, self, addr_of::FSF_SetCanning, -1);
        call(c, self, addr_of::FSF_SetPriority, 131);
        // Equal red, green and blue give a grey that dims along with the prims.
        call(c, self, addr_of::FSF_SetFontColor, B, B, B, 255);
        call(c, self, addr_of::FSF_MoveFocus, 0, fpu_add(x, 4.0f), fpu_add(y, 1.0f));
        // The name is printed as written, never read as a format.
        call(c, self, addr_of::FSF_Print, L.at(c, L.SNTKOEIW_name_format), slot + KS::name);
        // The label starts 100 to the right of the name on the same line: 158 against 58 in the
        // first slot.
        call(c, self, addr_of::FSF_MoveFocus, 0, fpu_add(x, 104.0f), fpu_add(y, 1.0f));
        call(c, self, addr_of::FSF_Print, L.at(c, L.SNTKOEIW_label));
        call(c, self, addr_of::FSF_ChangeCamera, prev);
        preempt(c);
    }
}

BWIN_REGISTER(escort_window, "the escort window", escort_window_funcs);

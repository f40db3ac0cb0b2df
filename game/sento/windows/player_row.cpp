// The player information row: one friendly unit's two lines of text in the
// battle's unit panels (the Vrek's name, HP, status marks and the charge
// label above; the pilot's name, TP, the charge value and the pilot's marks
// below), printed relative to the caller's display area.
#include "game/sento/windows/window_funcs.h"

namespace {

// The Vrek parameter record (seven s32 values, current and maximum HP
// first), the three record addresses of the unit and the two mark lists.
constexpr u32 PARAM = 0, RECORDS = 28, CHARA_MARKS = 40, VREK_MARKS = 44, FRAME_BYTES = 52;

void focus(EeCtx* c, u32 self, float x, float y) { call(c, self, addr_of::FSF_MoveFocus, 1u, x, y); }

void color(EeCtx* c, u32 self, u32 r, u32 g, u32 b) { call(c, self, addr_of::FSF_SetFontColor, r, g, b, 255u); }

// A number laid out in the region (x, width) and the region cleared again.
void number(EeCtx* c, u32 self, u32 region_x, u32 width, float x, float y, s32 value) {
    call(c, self, addr_of::FSF_SetRegion, region_x, width, 1u);
    focus(c, self, x, y);
    call(c, self, addr_of::FSF_PrintNum, value, 0x4000u);
    call(c, self, addr_of::FSF_SetRegion, 0u, 0u, 0u);
}

// The marks of a code list (ended by -1 or its length), each behind the one
// before.
void marks(EeCtx* c, u32 self, u32 list, u32 count, u32 format, u32 table) {
    for (u32 i = 0; i < count; i++) {
        s8 code = ld<s8>(c, list + i);
        if (code == -1) break;
        vcall(c, self, addr_of::FSF_Print, format, ld<u32>(c, table + 4u * (u32)(s32)code));
    }
}

}  // namespace

// A battle slot with no member (party slot byte 0xFF, as a gap below the
// highest front-line slot leaves) has no row: nothing is read or printed.
void SNTALLW_DrawFontPlayerInfo_body(EeCtx* c, const BattleWinLayout& L) {
    u32 unit = arg<u8>(c, 0);
    float x = farg(c, 0), y = farg(c, 1);
    u32 self = L.at(c, L.SNTALLW_DrawFontPlayerInfo);
    u8 m = GlbBattleSlot.get(c, unit);
    if (m == 0xFF) return;
    u8 chara = GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(m));

    GuestFrame f(c, FRAME_BYTES);
    u32 param = f.addr(PARAM), records = f.addr(RECORDS);
    bwin_callw(c, self, L, L.vrek_param_jal, (u32)chara, param, 0u);
    call(c, self, addr_of::FSF_SetFont, 1u);
    bwin_callw(c, self, L, L.mikata_jal, unit, records);

    float y1 = fpu_add(y, 2.0f), y2 = fpu_add(y, 22.0f);
    auto at_x = [&](float dx) { return fpu_add(x, dx); };
    u32 name_fmt = L.at(c, L.SNTALLW_NameFormat);
    // The names in the colour current on entry.
    focus(c, self, at_x(1.0f), y1);
    vcall(c, self, addr_of::FSF_Print, name_fmt, ld<u32>(c, records + 8));
    focus(c, self, at_x(1.0f), y2);
    vcall(c, self, addr_of::FSF_Print, name_fmt, ld<u32>(c, records + 4));

    s32 hp = ld<s32>(c, param), max_hp = ld<s32>(c, param + 4);
    if (hp == 0) color(c, self, 128, 128, 128);
    else if ((u32)hp > (u32)max_hp / 3u) color(c, self, 255, 255, 255);
    else color(c, self, 255, 128, 0);
    u32 sep = L.at(c, L.SNTALLW_Separator);
    focus(c, self, at_x(125.0f), y1);
    vcall(c, self, addr_of::FSF_Print, L.at(c, L.SNTALLW_HpLabel));
    number(c, self, 147, 32, at_x(147.0f), y1, hp);
    focus(c, self, at_x(184.0f), y1);
    vcall(c, self, addr_of::FSF_Print, sep);
    number(c, self, 198, 32, at_x(198.0f), y1, max_hp);

    color(c, self, 255, 255, 255);
    focus(c, self, at_x(125.0f), y2);
    vcall(c, self, addr_of::FSF_Print, L.at(c, L.SNTALLW_TpLabel));
    s32 tp = bwin_callw(c, self, L, L.now_tp_jal, unit);
    number(c, self, 147, 32, at_x(155.0f), y2, tp);
    focus(c, self, at_x(184.0f), y2);
    vcall(c, self, addr_of::FSF_Print, sep);
    s32 max_tp = bwin_callw(c, self, L, L.max_tp_jal, unit);
    number(c, self, 198, 32, at_x(206.0f), y2, max_tp);

    focus(c, self, at_x(466.0f), y1);
    vcall(c, self, addr_of::FSF_Print, L.at(c, L.SNTALLW_ChargeLabel));
    s32 charge = bwin_callw(c, self, L, L.now_charge_jal, unit);
    number(c, self, 466, 16, at_x(466.0f), y2, charge);

    u32 chara_list = f.addr(CHARA_MARKS), vrek_list = f.addr(VREK_MARKS);
    bwin_call(c, self, L, L.get_chara_status, unit, chara_list);
    focus(c, self, at_x(238.0f), y2);
    marks(c, self, chara_list, 4, L.at(c, L.SNTALLW_CharaMarkFormat), L.at(c, L.SNTALLW_CharaMarkTbl));
    bwin_call(c, self, L, L.get_vrek_status, unit, vrek_list);
    focus(c, self, at_x(238.0f), y1);
    marks(c, self, vrek_list, 6, L.at(c, L.SNTALLW_VrekMarkFormat), L.at(c, L.SNTALLW_VrekMarkTbl));
}

BWIN_REGISTER(player_row, "the player information row", player_row_funcs);

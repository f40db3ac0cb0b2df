// The town rules of a part change: the preview of a unit's values with a
// new part, the change itself on a character's unit record or a stock
// record, the slot-kind access to the part entries, and the test whether a
// party slot's unit may have its parts, colours and name changed.
//
// A slot kind names a changeable part entry: kinds 0-3 the inner entries
// 6-9 (kept without gaps), kinds 4-8 the outer entries 1-5. A unit is a
// record number with a stock flag: 0 the character's unit record, 1 a stock
// record; other flags read and write nothing.
#include "game/tmap/town/town_layout.h"
#include "game/main/core/glb_data.h"
#include "game/tmap/town/town_records.h"

namespace {
using Req = TownNaibu_PartsHenkoReq;
using P = TownNaibu_VrekParamList;
constexpr u16 NONE = 0xFFFF;
constexpr u32 INNER_FIRST = 6, INNER_LAST = 9;

u32 param(u32 list, u32 i) { return P::value.at(list, i); }

// The part record of a part item.
u32 parts_rec(EeCtx* c, u32 item) { return GlbPartsRec::at(GlbItemRec::index.get(c, GlbItemRec::at(item))); }

// Part entry `entry` of a character's unit record or of a stock record.
u32 part_entry(bool stock, u32 rec, u32 entry) {
    return stock ? GlbStockVrekRec::parts.at(GlbStockVrekRec::at(rec), entry) : GlbVrekRec::parts.at(GlbVrekRec::at(rec), entry);
}

// The cases the slot-kind jump tables lead to: one for the inner kinds
// 0-3 (entry 6 + kind) and one per outer entry, for each record kind.
struct SlotCase {
    Off TownPartsRows::* label;
    bool stock;
    u32 entry;  // 0: the inner entry of the kind
};
constexpr SlotCase GET_CASES[] = {
    {&TownPartsRows::TownNaibu_GetSlotParts_54, false, 0}, {&TownPartsRows::TownNaibu_GetSlotParts_64, false, 1},
    {&TownPartsRows::TownNaibu_GetSlotParts_6c, false, 2}, {&TownPartsRows::TownNaibu_GetSlotParts_74, false, 3},
    {&TownPartsRows::TownNaibu_GetSlotParts_7c, false, 4}, {&TownPartsRows::TownNaibu_GetSlotParts_84, false, 5},
    {&TownPartsRows::TownNaibu_GetSlotParts_cc, true, 0},  {&TownPartsRows::TownNaibu_GetSlotParts_dc, true, 1},
    {&TownPartsRows::TownNaibu_GetSlotParts_e4, true, 2},  {&TownPartsRows::TownNaibu_GetSlotParts_ec, true, 3},
    {&TownPartsRows::TownNaibu_GetSlotParts_f4, true, 4},  {&TownPartsRows::TownNaibu_GetSlotParts_fc, true, 5},
};
constexpr SlotCase SET_CASES[] = {
    {&TownPartsRows::TownNaibu_SetSlotParts_5c, false, 0},  {&TownPartsRows::TownNaibu_SetSlotParts_b0, false, 1},
    {&TownPartsRows::TownNaibu_SetSlotParts_b8, false, 2},  {&TownPartsRows::TownNaibu_SetSlotParts_c0, false, 3},
    {&TownPartsRows::TownNaibu_SetSlotParts_c8, false, 4},  {&TownPartsRows::TownNaibu_SetSlotParts_d0, false, 5},
    {&TownPartsRows::TownNaibu_SetSlotParts_118, true, 0},  {&TownPartsRows::TownNaibu_SetSlotParts_170, true, 1},
    {&TownPartsRows::TownNaibu_SetSlotParts_178, true, 2},  {&TownPartsRows::TownNaibu_SetSlotParts_180, true, 3},
    {&TownPartsRows::TownNaibu_SetSlotParts_188, true, 4},  {&TownPartsRows::TownNaibu_SetSlotParts_190, true, 5},
};

// The case a jump-table word leads to, or none for a word that is no
// label of these.
template <size_t N>
const SlotCase* slot_case(EeCtx* c, const TownLayout& L, const SlotCase (&cases)[N], u32 to) {
    const TownPartsRows& rows = L;
    for (const SlotCase& k : cases)
        if (to == L.label(c, rows.*k.label)) return &k;
    return nullptr;
}

// The tables cover slot kinds 0-8 of the two record kinds.
bool slot_known(s8 kind, s8 flag) { return (flag == 0 || flag == 1) && kind >= 0 && kind <= 8; }
u32 slot_word(EeCtx* c, const TownLayout& L, s8 kind, s8 flag, const Off& vrek_hi, const Off& vrek_lo,
              const Off& stock_hi, const Off& stock_lo) {
    u32 table = flag == 0 ? L.pair(c, vrek_hi, vrek_lo) : L.pair(c, stock_hi, stock_lo);
    return jump_word(c, table, (u32)kind);
}

u32 get_slot(EeCtx* c, const SlotCase& k, u32 rec, s8 kind) {
    u32 entry = k.entry ? k.entry : INNER_FIRST + (u32)(s32)kind;
    return ld<u16>(c, part_entry(k.stock, rec, entry));
}

// An outer entry takes the item whatever it is; an inner one takes a part
// in place, and its removal moves the later inner parts down.
void set_slot(EeCtx* c, const SlotCase& k, u32 rec, u16 item, s8 kind) {
    if (k.entry) return st<u16>(c, part_entry(k.stock, rec, k.entry), item);
    u32 first = INNER_FIRST + (u32)(s32)kind;
    if (item != NONE) return st<u16>(c, part_entry(k.stock, rec, first), item);
    for (u32 e = first; e < INNER_LAST; e++) st<u16>(c, part_entry(k.stock, rec, e), ld<u16>(c, part_entry(k.stock, rec, e + 1)));
    st<u16>(c, part_entry(k.stock, rec, INNER_LAST), NONE);
}

void TownNaibu_GetSlotParts_body(EeCtx* c, const TownLayout& L) {
    u32 rec = arg<u16>(c, 0);
    s8 kind = arg<s8>(c, 1), flag = arg<s8>(c, 2);
    if (!slot_known(kind, flag)) return ret(c, -1);
    u32 to = slot_word(c, L, kind, flag, L.TownNaibu_GetSlotPartsVrekTbl_hi, L.TownNaibu_GetSlotPartsVrekTbl_lo,
                       L.TownNaibu_GetSlotPartsStockTbl_hi, L.TownNaibu_GetSlotPartsStockTbl_lo);
    const SlotCase* k = slot_case(c, L, GET_CASES, to);
    if (!k) return jump(c, to);
    ret(c, get_slot(c, *k, rec, kind));
}

// A case entered through its label, with the arguments as the function had them.
template <size_t I>
void TownNaibu_GetSlotParts_case_body(EeCtx* c, const TownLayout&) {
    ret(c, get_slot(c, GET_CASES[I], arg<u16>(c, 0), arg<s8>(c, 1)));
}

void TownNaibu_SetSlotParts_body(EeCtx* c, const TownLayout& L) {
    u32 rec = (u32)arg<s16>(c, 0);
    u16 item = arg<u16>(c, 1);
    s8 kind = arg<s8>(c, 2), flag = arg<s8>(c, 3);
    if (!slot_known(kind, flag)) return;
    u32 to = slot_word(c, L, kind, flag, L.TownNaibu_SetSlotPartsVrekTbl_hi, L.TownNaibu_SetSlotPartsVrekTbl_lo,
                       L.TownNaibu_SetSlotPartsStockTbl_hi, L.TownNaibu_SetSlotPartsStockTbl_lo);
    const SlotCase* k = slot_case(c, L, SET_CASES, to);
    if (!k) return jump(c, to);
    set_slot(c, *k, rec, item, kind);
}

template <size_t I>
void TownNaibu_SetSlotParts_case_body(EeCtx* c, const TownLayout&) {
    set_slot(c, SET_CASES[I], (u32)arg<s16>(c, 0), arg<u16>(c, 1), arg<s8>(c, 2));
}

// The six values of a part item: HP, charge, melee, shooting, armour and
// speed, all 0 for no part.
void TownNaibu_GetPartsParamVal_body(EeCtx* c, const TownLayout&) {
    u16 item = arg<u16>(c, 0);
    u32 out = arg(c, 1);
    s32 v[6] = {};
    if (item != NONE) {
        u32 p = parts_rec(c, item);
        v[0] = GlbPartsRec::hp.get(c, p), v[1] = (s8)GlbPartsRec::charge.get(c, p);
        v[2] = GlbPartsRec::melee.get(c, p), v[3] = GlbPartsRec::shooting.get(c, p);
        v[4] = GlbPartsRec::armour.get(c, p), v[5] = GlbPartsRec::speed.get(c, p);
    }
    for (u32 i = 0; i < 6; i++) P::value.set(c, out, i, v[i]);
}

// The values both record kinds keep alike: max HP, charge and the four
// parameters (the stock record lays them out as the unit record does).
template <class R>
void read_common(EeCtx* c, u32 r, u32 list) {
    P::value.set(c, list, P::MAX_HP, R::maxHp.get(c, r));
    P::value.set(c, list, P::CHARGE, (s8)R::charge.get(c, r));
    P::value.set(c, list, P::MELEE, R::melee.get(c, r));
    P::value.set(c, list, P::SHOOTING, R::shooting.get(c, r));
    P::value.set(c, list, P::ARMOUR, R::armour.get(c, r));
    P::value.set(c, list, P::SPEED, R::speed.get(c, r));
}
template <class R>
void write_common(EeCtx* c, u32 r, u32 list) {
    R::maxHp.set(c, r, (s16)P::value.get(c, list, P::MAX_HP));
    R::charge.set(c, r, (u8)P::value.get(c, list, P::CHARGE));
    R::melee.set(c, r, (s16)P::value.get(c, list, P::MELEE));
    R::shooting.set(c, r, (s16)P::value.get(c, list, P::SHOOTING));
    R::armour.set(c, r, (s16)P::value.get(c, list, P::ARMOUR));
    R::speed.set(c, r, (s16)P::value.get(c, list, P::SPEED));
}

// A stock unit is always at full HP; a character's current HP is its party
// member's.
void TownNaibu_GetVrekNowParam_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.TownNaibu_GetVrekNowParam);
    u32 rec = arg<u16>(c, 0), list = arg(c, 1);
    s8 flag = arg<s8>(c, 2);
    if (flag == 1) {
        u32 r = GlbStockVrekRec::at(rec);
        read_common<GlbStockVrekRec>(c, r, list);
        P::value.set(c, list, P::HP, GlbStockVrekRec::maxHp.get(c, r));
        P::value.set(c, list, P::RATIO, 10000);
    } else if (flag == 0) {
        u32 r = GlbVrekRec::at(rec);
        s32 m = call<s32>(c, self, L.call_target(c, L.TownNaibu_GetVrekNowParam_GetPartyMemberIdx_jal), rec);
        s32 hp = GlbPartyMemberRec::hp.get(c, GlbPartyMemberRec::at((u32)m));
        P::value.set(c, list, P::HP, hp);
        read_common<GlbVrekRec>(c, r, list);
        P::value.set(c, list, P::RATIO, div_q(c, mul32(hp, 10000), P::value.get(c, list, P::MAX_HP)));
    }
}

// Melee, shooting, armour and speed of a character's unit less the bonuses
// of the listed pieces it carries.
void TownNaibu_GetParamWithoutSobi_body(EeCtx* c, const TownLayout&) {
    u32 chara = arg<u16>(c, 0), out = arg(c, 1), list = arg(c, 2);
    u32 r = GlbVrekRec::at(chara);
    s32 sm = 0, sa = 0, ss = 0;
    for (u32 i = 0; i < 4; i++) {
        u16 item = ld<u16>(c, list + 2 * i);
        if (item == NONE) break;
        bool carried = false;
        for (u32 e = 0; e < GlbEquipEntry::COUNT; e++)
            carried |= GlbEquipEntry::item.get(c, GlbEquipEntry::at(r + GlbVrekRec::equip, e)) == item;
        if (!carried) continue;
        u32 q = GlbEquipRec::at(GlbItemRec::index.get(c, GlbItemRec::at(item)));
        sm += GlbEquipRec::paramChange.get(c, q, 0);
        sa += GlbEquipRec::paramChange.get(c, q, 1);
        ss += GlbEquipRec::paramChange.get(c, q, 2);
    }
    P::value.set(c, out, 0, sub32(GlbVrekRec::melee.get(c, r), sm));
    P::value.set(c, out, 1, GlbVrekRec::shooting.get(c, r));
    P::value.set(c, out, 2, sub32(GlbVrekRec::armour.get(c, r), sa));
    P::value.set(c, out, 3, sub32(GlbVrekRec::speed.get(c, r), ss));
}

// The seven values after the change, as raw sums: the current values (less
// the listed pieces' bonuses for a character's unit in the preview) plus
// the difference between the new and the old part; HP moves by the
// difference scaled to the unit's HP ratio.
void henko_values(EeCtx* c, const TownLayout& L, u32 self, u32 req, u32 out, bool without_sobi) {
    GuestFrame f(c, P::SIZE + 2 * 24);
    u32 cur = f.addr(0), op = f.addr(P::SIZE), np = f.addr(P::SIZE + 24);
    u32 rec = Req::record.get(c, req);
    s8 flag = Req::stockFlag.get(c, req), kind = Req::slotKind.get(c, req);
    call(c, self, L.at(c, L.TownNaibu_GetVrekNowParam), rec, cur, (s32)flag);
    if (without_sobi && flag == 0)
        call(c, self, L.at(c, L.TownNaibu_GetParamWithoutSobi), rec, param(cur, P::MELEE), Req::sobiList.get(c, req));
    u32 old = call<u32>(c, self, L.at(c, L.TownNaibu_GetSlotParts), rec, (s32)kind, (s32)flag) & 0xFFFF;
    call(c, self, L.at(c, L.TownNaibu_GetPartsParamVal), old, op);
    call(c, self, L.at(c, L.TownNaibu_GetPartsParamVal), (u32)Req::newItem.get(c, req), np);
    auto d = [&](u32 i) { return sub32(P::value.get(c, np, i), P::value.get(c, op, i)); };
    s32 dhp = d(0);
    P::value.set(c, out, 0, add32(P::value.get(c, cur, P::HP), div_q(c, mul32(dhp, P::value.get(c, cur, P::RATIO)), 10000)));
    P::value.set(c, out, 1, add32(P::value.get(c, cur, P::MAX_HP), dhp));
    for (u32 i = 2; i < 7; i++) P::value.set(c, out, i, add32(P::value.get(c, cur, i), d(i - 1)));
}

// The preview: the values after the change, HP and max HP limited to
// 0-9999 and the others to 0-999. Nothing changes.
void TownNaibu_GetPartsHenkaryo_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.TownNaibu_GetPartsHenkaryo);
    u32 req = arg(c, 0), out = arg(c, 1);
    henko_values(c, L, self, req, out, true);
    auto limit = [&](u32 i, const Off& jal, s32 wide) {
        s32 v = (s16)P::value.get(c, out, i);
        P::value.set(c, out, i, call<s32>(c, self, L.call_target(c, jal), v, wide));
    };
    limit(0, L.TownNaibu_GetPartsHenkaryo_ComonNaibu_MakeParam_jal, 1);
    limit(1, L.TownNaibu_GetPartsHenkaryo_ComonNaibu_MakeParam_jal_2, 1);
    for (u32 i = 2; i < 7; i++) limit(i, L.TownNaibu_GetPartsHenkaryo_ComonNaibu_MakeParam_jal_3, 0);
}

void TownNaibu_CulcPartsHenkoParam_body(EeCtx* c, const TownLayout& L) {
    henko_values(c, L, L.at(c, L.TownNaibu_CulcPartsHenkoParam), arg(c, 0), arg(c, 1), false);
}

// Stores a unit's values. A character's current HP is its party member's:
// with no member record for the character nothing is stored (the member
// look-up answers -1 then, which would otherwise put the HP over the
// battle slot table in front of the member records).
void TownNaibu_SetVrekParam_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.TownNaibu_SetVrekParam);
    s16 rec = arg<s16>(c, 0);
    u32 list = arg(c, 1);
    s8 flag = arg<s8>(c, 2);
    if (flag == 1) return write_common<GlbStockVrekRec>(c, GlbStockVrekRec::at((u32)(s32)rec), list);
    if (flag != 0) return;
    s16 m = (s16)call<s32>(c, self, L.call_target(c, L.TownNaibu_SetVrekParam_GetPartyMemberIdx_jal), (u32)(u16)rec);
    if (m < 0 || (u32)m >= GlbPartyMemberRec::COUNT) return;
    GlbPartyMemberRec::hp.set(c, GlbPartyMemberRec::at((u32)m), (s16)P::value.get(c, list, P::HP));
    write_common<GlbVrekRec>(c, GlbVrekRec::at((u32)(s32)rec), list);
}

// The equipment entry of a character's unit that holds a built-in piece:
// the list ends at the first empty entry; kinds 6 and 7 want the piece at
// places 3 and 4.
void TownNaibu_FindSobiEntry_body(EeCtx* c, const TownLayout&) {
    s16 chara = arg<s16>(c, 0);
    u16 item = arg<u16>(c, 1);
    u8 kind = arg<u8>(c, 2);
    u32 list = GlbVrekRec::at((u32)(s32)chara) + GlbVrekRec::equip;
    for (u32 k = 0; k < GlbEquipEntry::COUNT; k++) {
        u16 place = GlbEquipEntry::pos.get(c, GlbEquipEntry::at(list, k));
        if (place == NONE) break;
        if (GlbEquipEntry::item.get(c, GlbEquipEntry::at(list, k)) != item) continue;
        if ((kind == 6 && place != 3) || (kind == 7 && place != 4)) continue;
        return ret(c, (s32)k);
    }
    ret(c, -1);
}

// Carries out the change: the raw sums are stored (cut to the fields'
// widths), then the part; a character's unit then has its built-in pieces
// and special abilities rebuilt.
void TownNaibu_VrekPartsHenko_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.TownNaibu_VrekPartsHenko);
    u32 req = arg(c, 0);
    GuestFrame f(c, P::SIZE);
    u32 values = f.addr(0);
    u32 rec = Req::record.get(c, req);
    s8 flag = Req::stockFlag.get(c, req), kind = Req::slotKind.get(c, req);
    call(c, self, L.at(c, L.TownNaibu_CulcPartsHenkoParam), req, values);
    u16 old = (u16)call<u32>(c, self, L.at(c, L.TownNaibu_GetSlotParts), rec, (s32)kind, (s32)flag);
    u16 piece = old == NONE ? NONE : GlbPartsRec::equipItem.get(c, parts_rec(c, old));
    call(c, self, L.at(c, L.TownNaibu_SetVrekParam), (s32)(s16)rec, values, (s32)flag);
    call(c, self, L.at(c, L.TownNaibu_SetSlotParts), (s32)(s16)rec, (u32)Req::newItem.get(c, req), (s32)kind, (s32)flag);
    if (flag != 0) return;
    s32 entry = piece == NONE ? -1 : call<s32>(c, self, L.at(c, L.TownNaibu_FindSobiEntry), (s32)(s16)rec, (u32)piece, (u32)(u8)kind);
    call(c, self, L.call_target(c, L.TownNaibu_VrekPartsHenko_ComonNaibu_PutOnNaizoParts_jal), (s32)(s16)rec, entry);
    u32 slot = call<u32>(c, self, L.call_target(c, L.TownNaibu_VrekPartsHenko_ComonNaibu_GetTairetsuNo_jal), rec);
    call(c, self, L.call_target(c, L.TownNaibu_VrekPartsHenko_ComonNaibu_GetVrekTokushu_jal), slot & 0xFF,
         GlbVrekRec::abilities.at(GlbVrekRec::at(rec)));
}

void TownNaibu_PartsColorNameChangeChk_body(EeCtx* c, const TownLayout&) {
    u32 chara = GlbSlotChara(c, arg<u8>(c, 0));
    ret(c, (GlbPilotRec::flags.get(c, GlbPilotRec::at(chara)) & 0x4) ? 0 : 1);
}

template <const TownLayout& L>
constexpr LayoutFunc town_parts_funcs[] = {
    {&L.TownNaibu_PartsColorNameChangeChk, 72, layout_entry<L, TownNaibu_PartsColorNameChangeChk_body>},
    {&L.TownNaibu_GetPartsHenkaryo, 400, layout_entry<L, TownNaibu_GetPartsHenkaryo_body>},
    {&L.TownNaibu_VrekPartsHenko, 328, layout_entry<L, TownNaibu_VrekPartsHenko_body>},
    {&L.TownNaibu_GetVrekNowParam, 296, layout_entry<L, TownNaibu_GetVrekNowParam_body>},
    {&L.TownNaibu_GetParamWithoutSobi, 340, layout_entry<L, TownNaibu_GetParamWithoutSobi_body>},
    {&L.TownNaibu_GetSlotParts, 268, layout_entry<L, TownNaibu_GetSlotParts_body>},
    {&L.TownNaibu_GetSlotParts_54, 0, layout_entry<L, TownNaibu_GetSlotParts_case_body<0>>},
    {&L.TownNaibu_GetSlotParts_64, 0, layout_entry<L, TownNaibu_GetSlotParts_case_body<1>>},
    {&L.TownNaibu_GetSlotParts_6c, 0, layout_entry<L, TownNaibu_GetSlotParts_case_body<2>>},
    {&L.TownNaibu_GetSlotParts_74, 0, layout_entry<L, TownNaibu_GetSlotParts_case_body<3>>},
    {&L.TownNaibu_GetSlotParts_7c, 0, layout_entry<L, TownNaibu_GetSlotParts_case_body<4>>},
    {&L.TownNaibu_GetSlotParts_84, 0, layout_entry<L, TownNaibu_GetSlotParts_case_body<5>>},
    {&L.TownNaibu_GetSlotParts_cc, 0, layout_entry<L, TownNaibu_GetSlotParts_case_body<6>>},
    {&L.TownNaibu_GetSlotParts_dc, 0, layout_entry<L, TownNaibu_GetSlotParts_case_body<7>>},
    {&L.TownNaibu_GetSlotParts_e4, 0, layout_entry<L, TownNaibu_GetSlotParts_case_body<8>>},
    {&L.TownNaibu_GetSlotParts_ec, 0, layout_entry<L, TownNaibu_GetSlotParts_case_body<9>>},
    {&L.TownNaibu_GetSlotParts_f4, 0, layout_entry<L, TownNaibu_GetSlotParts_case_body<10>>},
    {&L.TownNaibu_GetSlotParts_fc, 0, layout_entry<L, TownNaibu_GetSlotParts_case_body<11>>},
    {&L.TownNaibu_GetPartsParamVal, 160, layout_entry<L, TownNaibu_GetPartsParamVal_body>},
    {&L.TownNaibu_SetVrekParam, 268, layout_entry<L, TownNaibu_SetVrekParam_body>},
    {&L.TownNaibu_SetSlotParts, 412, layout_entry<L, TownNaibu_SetSlotParts_body>},
    {&L.TownNaibu_SetSlotParts_5c, 0, layout_entry<L, TownNaibu_SetSlotParts_case_body<0>>},
    {&L.TownNaibu_SetSlotParts_b0, 0, layout_entry<L, TownNaibu_SetSlotParts_case_body<1>>},
    {&L.TownNaibu_SetSlotParts_b8, 0, layout_entry<L, TownNaibu_SetSlotParts_case_body<2>>},
    {&L.TownNaibu_SetSlotParts_c0, 0, layout_entry<L, TownNaibu_SetSlotParts_case_body<3>>},
    {&L.TownNaibu_SetSlotParts_c8, 0, layout_entry<L, TownNaibu_SetSlotParts_case_body<4>>},
    {&L.TownNaibu_SetSlotParts_d0, 0, layout_entry<L, TownNaibu_SetSlotParts_case_body<5>>},
    {&L.TownNaibu_SetSlotParts_118, 0, layout_entry<L, TownNaibu_SetSlotParts_case_body<6>>},
    {&L.TownNaibu_SetSlotParts_170, 0, layout_entry<L, TownNaibu_SetSlotParts_case_body<7>>},
    {&L.TownNaibu_SetSlotParts_178, 0, layout_entry<L, TownNaibu_SetSlotParts_case_body<8>>},
    {&L.TownNaibu_SetSlotParts_180, 0, layout_entry<L, TownNaibu_SetSlotParts_case_body<9>>},
    {&L.TownNaibu_SetSlotParts_188, 0, layout_entry<L, TownNaibu_SetSlotParts_case_body<10>>},
    {&L.TownNaibu_SetSlotParts_190, 0, layout_entry<L, TownNaibu_SetSlotParts_case_body<11>>},
    {&L.TownNaibu_FindSobiEntry, 164, layout_entry<L, TownNaibu_FindSobiEntry_body>},
    {&L.TownNaibu_CulcPartsHenkoParam, 284, layout_entry<L, TownNaibu_CulcPartsHenkoParam_body>},
};
}  // namespace

TOWN_REGISTER(town_parts, "the parts change rules", town_parts_funcs);

// The inn's rules: its two prices, a stay that restores the whole party and
// a rest that restores the pilots, and the rules by which guests join and
// leave the party. The party's slots lie contiguous from slot 0.
#include "game/tmap/town/town_layout.h"
#include "game/main/core/glb_data.h"
#include "game/tmap/town/town_records.h"

namespace {
using M = GlbPartyMemberRec;

constexpr u8 EMPTY = 0xFF;
constexpr u32 CHARAS = GlbPilotRec::COUNT;
// Pilot flags: bit 0 may join and leave as a guest; bits 1-3 go to the
// party-join service.
constexpr u16 F_GUEST = 0x01;
constexpr u32 UNIT_DOWN = 0x40;

u32 sx(s32 v) { return (u32)v; }
u16 pilot_flags(EeCtx* c, u32 chara) { return GlbPilotRec::flags.get(c, GlbPilotRec::at(chara)); }

// Calls `fn(member record)` for each occupied slot, in slot order.
template <class Fn>
void each_member(EeCtx* c, Fn&& fn) {
    for (u32 s = 0; s < GLB_SLOTS; s++) {
        u8 m = GlbBattleSlot.get(c, s);
        if (m != EMPTY) fn(s, M::at(m));
    }
}

void pay(EeCtx* c, s32 price) { GlbMoney.set(c, (s32)((u32)GlbMoney.get(c) - (u32)price)); }

// The inn's stay and rest prices, each sign-extended to a word.
void TownNaibu_GetYadoyaCredit_body(EeCtx* c, const TownLayout& L) {
    u8 inn = (u8)arg<u32>(c, 0);
    u32 out = arg(c, 1);
    u32 row = L.pair(c, L.YadoyaTable_GetYadoyaCredit_hi, L.YadoyaTable_GetYadoyaCredit_lo) + YadoyaRow::SIZE * inn;
    st<u32>(c, out, sx(YadoyaRow::stay.get(c, row)));
    st<u32>(c, out + 4, sx(YadoyaRow::rest.get(c, row)));
}

// A stay: every member's TP and HP to their maxima, every ailment gone; the
// price is paid without a floor (the menu offers the stay only to those who
// can pay).
void TownNaibu_ShukuhakuShuri_body(EeCtx* c, const TownLayout&) {
    s32 price = arg<s32>(c, 0);
    each_member(c, [&](u32, u32 m) {
        u8 ch = M::chara.get(c, m);
        M::tp.set(c, m, GlbPilotRec::maxTp.get(c, GlbPilotRec::at(ch)));
        M::charJyotai.set(c, m, 0);
        M::hp.set(c, m, GlbVrekRec::maxHp.get(c, GlbVrekRec::at(ch)));
        M::vrekJyotai.set(c, m, 0);
    });
    pay(c, price);
}

// A rest: the pilots of units that are not down get their TP back and lose
// their ailments; units are not touched.
void TownNaibu_Kyukei_body(EeCtx* c, const TownLayout&) {
    s32 price = arg<s32>(c, 0);
    each_member(c, [&](u32, u32 m) {
        if (M::vrekJyotai.get(c, m) & UNIT_DOWN) return;
        M::charJyotai.set(c, m, 0);
        M::tp.set(c, m, GlbPilotRec::maxTp.get(c, GlbPilotRec::at(M::chara.get(c, m))));
    });
    pay(c, price);
}

// 1 when the character may join now: not in the party, the party not full,
// and a guest by its flags; else -1.
void TownNaibu_AddGuestChk_body(EeCtx* c, const TownLayout&) {
    u8 chara = (u8)arg<u32>(c, 0);
    u32 s = 0;
    for (; s < GLB_SLOTS; s++) {
        u8 m = GlbBattleSlot.get(c, s);
        if (m == EMPTY) break;
        if (M::chara.get(c, M::at(m)) == chara) return ret(c, -1);
    }
    if (s == GLB_SLOTS) return ret(c, -1);
    ret(c, pilot_flags(c, chara) & F_GUEST ? 1 : -1);
}

// Hands the character to the party-join service with its flag bits 0-3.
void TownNaibu_AddGuest_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.TownNaibu_AddGuest);
    u8 chara = (u8)arg<u32>(c, 0);
    u16 f = pilot_flags(c, chara);
    call(c, self, L.call_target(c, L.TownNaibu_AddGuest_PartyJoin_jal), (u32)chara, f & 1u, (f >> 1) & 1u, (f >> 2) & 1u,
         (f >> 3) & 1u);
}

// 1 when the character is a guest who may leave (membership is not asked).
void TownNaibu_SubPtMemberChk_body(EeCtx* c, const TownLayout&) {
    ret(c, pilot_flags(c, (u8)arg<u32>(c, 0)) & F_GUEST ? 1 : -1);
}

// Takes the character out of the party: each member record holding it goes
// through the two leave services, is cleared, and its slot leaves the slot
// table, the later slots moving down.
void TownNaibu_SubGuest_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.TownNaibu_SubGuest);
    u8 chara = (u8)arg<u32>(c, 0);
    for (u32 i = 0; i < M::COUNT; i++) {
        u32 m = M::at(i);
        if (M::chara.get(c, m) != chara) continue;
        call(c, self, L.call_target(c, L.TownNaibu_SubGuest_LeaveFirst_jal), (u32)chara, i);
        call(c, self, L.call_target(c, L.TownNaibu_SubGuest_LeaveSecond_jal), (u32)chara, i);
        M::chara.set(c, m, EMPTY);
        M::charge.set(c, m, 0);
        M::tp.set(c, m, 0);
        M::hp.set(c, m, 0);
        M::vrekJyotai.set(c, m, 0);
        M::charJyotai.set(c, m, 0);
        u32 j = 0;
        while (j < GLB_SLOTS && GlbBattleSlot.get(c, j) != i) j++;
        // A record no slot names leaves the slot table as it is.
        if (j == GLB_SLOTS) continue;
        for (; j + 1 < GLB_SLOTS; j++) GlbBattleSlot.set(c, j, GlbBattleSlot.get(c, j + 1));
        GlbBattleSlot.set(c, GLB_SLOTS - 1, EMPTY);
    }
}

bool in_party(EeCtx* c, u32 chara) {
    for (u32 i = 0; i < M::COUNT; i++) {
        u8 ch = M::chara.get(c, M::at(i));
        if (ch != EMPTY && ch == chara) return true;
    }
    return false;
}

// The guests who may join: every character outside the party (by its member
// records) whose flags make it a guest.
void TownNaibu_MakeGuestAddList_body(EeCtx* c, const TownLayout&) {
    u32 list = arg(c, 0), marks = arg(c, 1);
    u32 n = 0;
    for (u32 ch = 0; ch < CHARAS; ch++) {
        if (in_party(c, ch) || !(pilot_flags(c, ch) & F_GUEST)) continue;
        st<u8>(c, list + n, ch);
        st<u8>(c, marks + n, 0);
        n++;
    }
    ret(c, n);
}

// Every party member in slot order, marked 0 when it may leave and 1 when it
// must stay.
void TownNaibu_MakeGuestSubList_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.TownNaibu_MakeGuestSubList);
    u32 list = arg(c, 0), marks = arg(c, 1), third = arg(c, 2);
    u32 n = 0;
    each_member(c, [&](u32 s, u32 m) {
        u8 ch = M::chara.get(c, m);
        s32 may = call<s32>(c, self, L.at(c, L.TownNaibu_SubPtMemberChk), (u32)ch);
        st<u8>(c, marks + s, may == 1 ? 0 : 1);
        st<u8>(c, list + n, ch);
        st<u8>(c, third + n, 0);
        n++;
    });
    ret(c, n);
}

template <const TownLayout& L>
constexpr LayoutFunc town_inn_funcs[] = {
    {&L.TownNaibu_GetYadoyaCredit, 52, layout_entry<L, TownNaibu_GetYadoyaCredit_body>},
    {&L.TownNaibu_ShukuhakuShuri, 152, layout_entry<L, TownNaibu_ShukuhakuShuri_body>},
    {&L.TownNaibu_Kyukei, 136, layout_entry<L, TownNaibu_Kyukei_body>},
    {&L.TownNaibu_AddGuestChk, 164, layout_entry<L, TownNaibu_AddGuestChk_body>},
    {&L.TownNaibu_AddGuest, 92, layout_entry<L, TownNaibu_AddGuest_body>},
    {&L.TownNaibu_SubPtMemberChk, 48, layout_entry<L, TownNaibu_SubPtMemberChk_body>},
    {&L.TownNaibu_SubGuest, 336, layout_entry<L, TownNaibu_SubGuest_body>},
    {&L.TownNaibu_MakeGuestAddList, 180, layout_entry<L, TownNaibu_MakeGuestAddList_body>},
    {&L.TownNaibu_MakeGuestSubList, 228, layout_entry<L, TownNaibu_MakeGuestSubList_body>},
};
}  // namespace

TOWN_REGISTER(town_inn, "the inn and guest rules", town_inn_funcs);

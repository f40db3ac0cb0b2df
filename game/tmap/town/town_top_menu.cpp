// Which entries of a town facility's top menu are shown and which of them
// can be chosen, as two bit masks (bit i for entry i). The facility kind
// picks its test through the image's jump table; the tests read the game
// data and the facility tables and change nothing.
#include <iterator>
#include <utility>

#include "game/dll_main_calls.h"
#include "game/tmap/town/town_layout.h"
#include "game/main/core/glb_data.h"
#include "game/tmap/town/town_records.h"

namespace {
constexpr u32 KINDS = 6;
constexpr u32 CHARAS = GlbPilotRec::COUNT;
constexpr u8 EMPTY = 0xFF;
constexpr u16 NO_RECORD = 0xFFFF;
constexpr u32 TOP_LEVEL = 8;
constexpr u8 CLASS_PART = 2;
// The event variable of the story's progress and the value from which the
// guest hall takes guests.
constexpr u32 VAR_PROGRESS = 6;
constexpr s32 GUESTS_FROM = 251;

u32 sx(s32 v) { return (u32)v; }

// One test's reach: its masks and the image's services.
struct Ctx {
    EeCtx* c;
    const TownLayout& L;
    u32 self;
    s32 shop;
    u32 shown_at, enabled_at;
    u8 shown = 0, enabled = 0;

    s32 guest_chk(const Off& fn, u32 chara) const { return call<s32>(c, self, L.at(c, fn), chara); }
    // Bits for guests joining and leaving, when any character may.
    void guests(u8 join, u8 leave) {
        for (u32 ch = 0; ch < CHARAS; ch++) {
            if (guest_chk(L.TownNaibu_AddGuestChk, ch) == 1) enabled |= join;
            if (guest_chk(L.TownNaibu_SubPtMemberChk, ch) == 1) enabled |= leave;
        }
    }
    s32 done(s32 result) {
        st<u8>(c, shown_at, shown);
        st<u8>(c, enabled_at, enabled);
        return result;
    }
};

Ctx entered(EeCtx* c, const TownLayout& L) {
    return Ctx{c, L, L.at(c, L.TownNaibu_TopMenuSelectChk), (s8)arg<u32>(c, 1), arg(c, 2), arg(c, 3)};
}

s32 money(EeCtx* c) { return GlbMoney.get(c); }
s8 held(EeCtx* c, u32 item) { return (s8)GlbInventoryNum.get(c, item); }

// The inn: stay and rest when the inn offers them (enabled when affordable),
// the guests when it takes them, entries 2 and 5 always.
s32 inn(Ctx& x) {
    EeCtx* c = x.c;
    const TownLayout& L = x.L;
    u32 off = (u32)(YadoyaRow::SIZE * x.shop);
    x.shown = x.enabled = 0x20;
    s16 stay = YadoyaRow::stay.get(c, L.pair(c, L.YadoyaTable_InnMenu_hi, L.YadoyaTable_InnMenu_lo) + off);
    if (stay >= 0) {
        x.shown |= 0x01;
        if (money(c) >= stay) x.enabled |= 0x01;
    }
    s16 rest = YadoyaRow::rest.get(c, L.pair(c, L.YadoyaTable_InnMenu_hi, L.YadoyaTable_InnMenu_rest_lo) + off);
    if (rest >= 0) {
        x.shown |= 0x02;
        if (money(c) >= rest) x.enabled |= 0x02;
    }
    if (YadoyaRow::guests.get(c, L.pair(c, L.YadoyaTable_InnMenu_hi, L.YadoyaTable_InnMenu_guest_lo) + off) != 0) {
        x.shown |= 0x18;
        x.guests(0x08, 0x10);
    }
    x.shown |= 0x04, x.enabled |= 0x04;
    return x.done(0);
}

// The items a shop may buy back: outside the two ranges it never buys.
bool sellable_number(u32 item) { return !(item >= 268 && item <= 350) && !(item >= 573 && item <= 851); }

// A shop: selling is enabled once an item is held in more copies than are
// in use.
s32 shop(Ctx& x) {
    EeCtx* c = x.c;
    x.shown = 0x07, x.enabled = 0x05;
    u32 in_use = x.L.at(c, x.L.sobiChuItemCnt);
    for (u32 item = 0; item < GLB_ITEMS; item++) {
        if (!sellable_number(item)) continue;
        if (held(c, item) != call<s32>(c, x.self, in_use, item)) {
            x.enabled |= 0x02;
            break;
        }
    }
    return x.done(0);
}

// Whether the unit can afford any of its next steps below the top level.
bool affordable(Ctx& x, u32 rec, s32 unit_no, u32 costs) {
    EeCtx* c = x.c;
    for (u32 k = 0; k < 3; k++) {
        if (GlbVrekRec::levels.get(c, rec, k) >= TOP_LEVEL) continue;
        call(c, x.self, x.L.at(c, x.L.TownNaibu_VrekKyokaCostLevel), sx(unit_no), sx(x.shop), costs);
        if ((s32)ld<u32>(c, costs + 4 * k) <= money(c)) return true;
    }
    return false;
}
static_assert(GlbVrekRec::levels.off == GlbStockVrekRec::levels.off);

bool any_affordable(Ctx& x, u32 costs) {
    EeCtx* c = x.c;
    for (u32 s = 0; s < GLB_SLOTS; s++) {
        u8 m = GlbBattleSlot.get(c, s);
        if (m == EMPTY) continue;
        u8 ch = GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(m));
        if (affordable(x, GlbVrekRec::at(ch), ch, costs)) return true;
    }
    using S = GlbStockVrekRec;
    if (S::parts.get(c, S::at(0)) == NO_RECORD) return false;
    for (u32 i = 0; i < S::COUNT; i++) {
        if (affordable(x, S::at(i), (s16)~i, costs)) return true;
        if (i + 1 == S::COUNT || S::parts.get(c, S::at(i + 1)) == NO_RECORD) break;
    }
    return false;
}

// A hangar: its row says which entries it offers; enhancement is enabled
// when a unit can pay a next step, parts while a unit part is held.
s32 hangar(Ctx& x) {
    EeCtx* c = x.c;
    const TownLayout& L = x.L;
    GuestFrame f(c, 12);
    u32 off = (u32)(HangarRow::SIZE * x.shop);
    auto offer = [&](const Off& hi, const Off& lo, u32 i) {
        return HangarRow::offers.get(c, L.pair(c, hi, lo) + off, i) != 0;
    };
    x.shown = x.enabled = 0x20;
    if (offer(L.HangarTable_Kyoka_hi, L.HangarTable_Kyoka_lo, 0)) {
        x.shown |= 0x01;
        if (any_affordable(x, f.addr())) x.enabled |= 0x01;
    }
    if (offer(L.HangarTable_Parts_hi, L.HangarTable_Parts_lo, 1)) {
        x.shown |= 0x02;
        for (u32 item = 0; item < GLB_ITEMS; item++) {
            if (held(c, item) > 0 && GlbItemRec::itemClass.get(c, GlbItemRec::at(item)) == CLASS_PART) {
                x.enabled |= 0x02;
                break;
            }
        }
    }
    for (u32 i = 2; i < 5; i++) {
        if (!offer(L.HangarTable_Rest_hi, L.HangarTable_Rest_lo, i)) continue;
        x.shown |= (u8)(1u << i), x.enabled |= (u8)(1u << i);
    }
    return x.done(0);
}

// The guest hall: guests once the story is far enough and the row takes
// them; entries 0 and 3 always.
s32 guest_hall(Ctx& x) {
    EeCtx* c = x.c;
    const TownLayout& L = x.L;
    u32 row = L.pair(c, L.YadoyaTable_GuestMenu_hi, L.YadoyaTable_GuestMenu_lo) + (u32)(YadoyaRow::SIZE * x.shop);
    if (call<s32>(c, x.self, dll_main_calls.EvtGetHensu, VAR_PROGRESS) >= GUESTS_FROM &&
        YadoyaRow::guests.get(c, row) != 0) {
        x.shown |= 0x06;
        x.guests(0x02, 0x04);
    }
    x.shown |= 0x09, x.enabled |= 0x09;
    return x.done(0);
}

s32 nothing(Ctx& x) { return x.done(-1); }

using Test = s32 (*)(Ctx&);

// The masks start empty; a kind outside the table gives -1.
void TownNaibu_TopMenuSelectChk_body(EeCtx* c, const TownLayout& L) {
    u32 kind = (u8)arg<u32>(c, 0);
    Ctx x = entered(c, L);
    x.done(0);
    if (kind >= KINDS) return ret(c, -1);
    u32 to = jump_word(c, L.pair(c, L.TopMenuSelectTable_hi, L.TopMenuSelectTable_lo), kind);
    const std::pair<const Off*, Test> cases[] = {
        {&L.TownNaibu_TopMenuSelectChk_70, inn},         {&L.TownNaibu_TopMenuSelectChk_1a4, shop},
        {&L.TownNaibu_TopMenuSelectChk_210, shop},       {&L.TownNaibu_TopMenuSelectChk_298, hangar},
        {&L.TownNaibu_TopMenuSelectChk_600, guest_hall}, {&L.TownNaibu_TopMenuSelectChk_6ac, nothing},
    };
    for (const auto& [label, test] : cases)
        if (to == L.label(c, *label)) return ret(c, test(x));
    return jump(c, to);
}

// A kind's test entered from the jump table with the arguments as they came.
template <Test T>
void TownNaibu_TopMenuSelectChk_case_body(EeCtx* c, const TownLayout& L) {
    Ctx x = entered(c, L);
    ret(c, T(x));
}

template <const TownLayout& L>
constexpr LayoutFunc town_top_menu_funcs[] = {
    {&L.TownNaibu_TopMenuSelectChk, 1760, layout_entry<L, TownNaibu_TopMenuSelectChk_body>},
    {&L.TownNaibu_TopMenuSelectChk_70, 0, layout_entry<L, TownNaibu_TopMenuSelectChk_case_body<inn>>},
    {&L.TownNaibu_TopMenuSelectChk_1a4, 0, layout_entry<L, TownNaibu_TopMenuSelectChk_case_body<shop>>},
    {&L.TownNaibu_TopMenuSelectChk_210, 0, layout_entry<L, TownNaibu_TopMenuSelectChk_case_body<shop>>},
    {&L.TownNaibu_TopMenuSelectChk_298, 0, layout_entry<L, TownNaibu_TopMenuSelectChk_case_body<hangar>>},
    {&L.TownNaibu_TopMenuSelectChk_600, 0, layout_entry<L, TownNaibu_TopMenuSelectChk_case_body<guest_hall>>},
    {&L.TownNaibu_TopMenuSelectChk_6ac, 0, layout_entry<L, TownNaibu_TopMenuSelectChk_case_body<nothing>>},
};
}  // namespace

TOWN_REGISTER(town_top_menu, "the town top menus' entries", town_top_menu_funcs);

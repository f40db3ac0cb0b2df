// The change of rides: a pilot takes over another party character's unit,
// the two exchanging their unit records, or takes a stocked unit, its own
// unit going into that stock record in exchange; and the test whether a
// party slot's pilot may change rides at all.
//
// A stock record keeps only a unit's base values, so the exchange with
// stock converts both ways: the stock record gets the character's unit
// with its values rebuilt from its parts and modification levels (the
// equipment bonuses dropped), and the character's unit record gets the
// stocked unit with no equipment pieces, the grid size of its body and its
// built-in pieces and special abilities rebuilt.
#include <utility>

#include "game/fmap/fmap.h"
#include "game/tmap/town/town_layout.h"
#include "game/guest_memory.h"
#include "game/main/core/glb_data.h"

namespace {
using U = GlbVrekRec;
using S = GlbStockVrekRec;
using M = GlbPartyMemberRec;
constexpr u16 NONE = 0xFFFF;
constexpr u8 EMPTY = 0xFF;
// A name field holds 18 bytes: at most 17 characters and the terminator.
constexpr u32 NAME_CHARS = 17;
// The working copies on the function's frame.
constexpr u32 FRAME = 576, COPY_A = 0, COPY_B = 128, IMAGE = 256, LIST_1 = 336, LIST_2 = 352;

u32 parts_rec(EeCtx* c, u32 item) { return GlbPartsRec::at(GlbItemRec::index.get(c, GlbItemRec::at(item))); }

// A name copied into an 18-byte field, cut to fit.
void copy_name(EeCtx* c, u32 self, u32 to, u32 from) {
    call(c, self, addr_of::strncpy, to, from, NAME_CHARS);
    st<u8>(c, to + NAME_CHARS, 0);
}

// The member record holding a character, the last when several do; -1 for none.
s32 member_of(EeCtx* c, s32 chara) {
    s32 found = -1;
    for (u32 m = 0; m < M::COUNT; m++) {
        u8 ch = M::chara.get(c, M::at(m));
        if (ch != EMPTY && (s32)ch == chara) found = (s32)m;
    }
    return found;
}

// Two characters exchange their unit records; their member records
// exchange the current HP, the pilot ailment word and the unit ailment
// bits, each taking the charge value of the unit it now rides. Both must
// be party members: with either member record missing nothing changes.
void exchange_units(EeCtx* c, u32 frame, s32 chara, s32 other) {
    s32 a = member_of(c, chara), b = member_of(c, other);
    if (a < 0 || b < 0) return;
    u32 u = U::at((u32)chara), v = U::at((u32)other), ca = frame + COPY_A, cb = frame + COPY_B;
    copy_words(c, ca, u, U::SIZE);
    copy_words(c, cb, v, U::SIZE);
    copy_words(c, v, ca, U::SIZE);
    copy_words(c, u, cb, U::SIZE);
    u32 ma = M::at((u32)a), mb = M::at((u32)b);
    s16 hp = M::hp.get(c, ma);
    M::hp.set(c, ma, M::hp.get(c, mb));
    M::hp.set(c, mb, hp);
    M::charge.set(c, ma, (s8)U::charge.get(c, cb));
    M::charge.set(c, mb, (s8)U::charge.get(c, ca));
    u16 pilot = M::charJyotai.get(c, ma);
    M::charJyotai.set(c, ma, M::charJyotai.get(c, mb));
    M::charJyotai.set(c, mb, pilot);
    u32 unit = M::vrekJyotai.get(c, ma);
    M::vrekJyotai.set(c, ma, M::vrekJyotai.get(c, mb));
    M::vrekJyotai.set(c, mb, unit);
}

// The unit's parts as two lists: the body and the outer parts present,
// then the inner parts present; gives the lengths.
std::pair<u32, u32> part_lists(EeCtx* c, u32 u, u32 list1, u32 list2) {
    u32 n1 = 0, n2 = 0;
    st<u16>(c, list1 + 2 * n1++, U::parts.get(c, u, 0));
    for (u32 e = 1; e <= 5; e++)
        if (u16 item = U::parts.get(c, u, e); item != NONE) st<u16>(c, list1 + 2 * n1++, item);
    for (u32 e = 6; e <= 9; e++)
        if (u16 item = U::parts.get(c, u, e); item != NONE) st<u16>(c, list2 + 2 * n2++, item);
    return {n1, n2};
}

void exchange_with_stock(EeCtx* c, const TownLayout& L, u32 self, u32 frame, s32 chara, u32 stock) {
    u32 u = U::at((u32)chara), s = S::at(stock), t = frame + IMAGE;
    u32 list1 = frame + LIST_1, list2 = frame + LIST_2;
    auto [n1, n2] = part_lists(c, u, list1, list2);
    // The parts' values summed (the charge values are not), then the gains
    // of the modification levels on the body's base values.
    s32 hp = 0, melee = 0, shooting = 0, armour = 0, speed = 0;
    auto add = [&](u32 list, u32 n) {
        for (u32 i = 0; i < n; i++) {
            u32 p = parts_rec(c, ld<u16>(c, list + 2 * i));
            hp = add32(hp, GlbPartsRec::hp.get(c, p)), melee = add32(melee, GlbPartsRec::melee.get(c, p));
            shooting = add32(shooting, GlbPartsRec::shooting.get(c, p)), armour = add32(armour, GlbPartsRec::armour.get(c, p));
            speed = add32(speed, GlbPartsRec::speed.get(c, p));
        }
    };
    add(list1, n1);
    add(list2, n2);
    u32 body = parts_rec(c, U::parts.get(c, u, 0));
    auto gain = [&](const Off& jal, s16 base, u32 level, u32 kind) {
        return call<s32>(c, self, L.call_target(c, jal), (s32)base, level, kind);
    };
    for (u32 i = 0; i < U::levels.get(c, u, 0); i++)
        hp = add32(hp, gain(L.TownNaibu_VrekNorikae_ComonNaibu_CulcKaizoParam_jal, GlbPartsRec::hp.get(c, body), i, 0));
    for (u32 i = 0; i < U::levels.get(c, u, 1); i++) {
        melee = add32(melee, gain(L.TownNaibu_VrekNorikae_ComonNaibu_CulcKaizoParam_jal_2, GlbPartsRec::melee.get(c, body), i, 1));
        shooting =
            add32(shooting, gain(L.TownNaibu_VrekNorikae_ComonNaibu_CulcKaizoParam_jal_3, GlbPartsRec::shooting.get(c, body), i, 1));
    }
    for (u32 i = 0; i < U::levels.get(c, u, 2); i++)
        speed = add32(speed, gain(L.TownNaibu_VrekNorikae_ComonNaibu_CulcKaizoParam_jal_4, GlbPartsRec::speed.get(c, body), i, 2));

    // The stock image of the character's unit. Its byte +63 is the stock
    // record's own, which the exchange leaves as it was.
    copy_name(c, self, t, u);
    copy_bytes(c, t + 18, u + 18, 4);
    S::maxHp.set(c, t, (s16)hp), S::melee.set(c, t, (s16)melee), S::shooting.set(c, t, (s16)shooting);
    S::armour.set(c, t, (s16)armour), S::speed.set(c, t, (s16)speed);
    copy_bytes(c, S::parts.at(t), U::parts.at(u), 20);
    copy_bytes(c, S::colours.at(t), U::colours.at(u), 8);
    for (u32 k = 8; k < 11; k++) S::colours.set(c, t, k, 0);
    st<u8>(c, t + 63, ld<u8>(c, s + 63));
    S::abilities.set(c, t, U::abilities.get(c, u)), S::unitWord.set(c, t, U::unitWord.get(c, u));

    // The character's unit from the stock record, without equipment pieces.
    copy_name(c, self, u, s);
    copy_bytes(c, u + 18, s + 18, 14);
    copy_bytes(c, U::parts.at(u), S::parts.at(s), 20);
    copy_bytes(c, U::colours.at(u), S::colours.at(s), 8);
    for (u32 k = 8; k < 11; k++) U::colours.set(c, u, k, 0);
    U::abilities.set(c, u, S::abilities.get(c, s)), U::unitWord.set(c, u, S::unitWord.get(c, s));
    for (u32 k = 0; k < 12; k++) st<u16>(c, u + U::equip + 2 * k, NONE);
    u32 grid = L.pair(c, L.TownNaibu_gridTbl_hi, L.TownNaibu_gridTbl_lo) + 2 * GlbItemRec::index.get(c, GlbItemRec::at(U::parts.get(c, u, 0)));
    U::gridW.set(c, u, ld<u8>(c, grid)), U::gridH.set(c, u, ld<u8>(c, grid + 1));
    copy_words(c, s, t, S::SIZE);

    call(c, self, L.call_target(c, L.TownNaibu_VrekNorikae_ComonNaibu_PutOnNaizoParts_jal), chara, -1);
    u32 slot = call<u32>(c, self, L.call_target(c, L.TownNaibu_VrekNorikae_ComonNaibu_GetTairetsuNo_jal), (u32)(u16)chara);
    call(c, self, L.call_target(c, L.TownNaibu_VrekNorikae_ComonNaibu_GetVrekTokushu_jal), slot & 0xFF, U::abilities.at(u));

    // The pilot starts full in the new unit.
    for (u32 m = 0; m < M::COUNT; m++) {
        u32 r = M::at(m);
        u8 ch = M::chara.get(c, r);
        if (ch == EMPTY || (s32)ch != chara) continue;
        M::hp.set(c, r, (s16)(u16)U::maxHp.get(c, u));
        M::charge.set(c, r, (s8)U::charge.get(c, u));
    }
}

// a0 the pilot's character, a1 the stock flag, a2 the other character (flag
// 0) or the stock record.
void TownNaibu_VrekNorikae_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.TownNaibu_VrekNorikae);
    s16 chara = arg<s16>(c, 0);
    u8 flag = arg<u8>(c, 1);
    s16 other = arg<s16>(c, 2);
    GuestFrame f(c, FRAME);
    if (flag == 0) return exchange_units(c, f.addr(0), chara, other);
    exchange_with_stock(c, L, self, f.addr(0), chara, (u32)(s32)other);
}

void TownNaibu_VrekNorikaeKanoChk_body(EeCtx* c, const TownLayout&) {
    u32 chara = GlbSlotChara(c, arg<u8>(c, 0));
    ret(c, (GlbPilotRec::flags.get(c, GlbPilotRec::at(chara)) & 0x8) ? 0 : 1);
}

template <const TownLayout& L>
constexpr LayoutFunc town_ride_funcs[] = {
    {&L.TownNaibu_VrekNorikaeKanoChk, 72, layout_entry<L, TownNaibu_VrekNorikaeKanoChk_body>},
    {&L.TownNaibu_VrekNorikae, 2824, layout_entry<L, TownNaibu_VrekNorikae_body>},
};
}  // namespace

TOWN_REGISTER(town_ride, "the change of rides", town_ride_funcs);

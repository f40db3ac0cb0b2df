// A unit to put equipment pieces on: battle slot 0 holds member 2, who
// flies character 3's Vrek, its six entries empty and its parts missing;
// pieces and parts are made item by item; the special lists start empty.
// The change rules are stand-ins: SetVrekSobi writes the entry's words as
// the rules do (the grid cell always, the piece and its position word
// unless the item is 0xFFFF), GetSobiHenkaryo answers 100 + entry, 200 +
// entry, 300 + entry and 400 + entry, DelVrekSobi only logs.
#pragma once
#include <gtest/gtest.h>

#include "game/sub/menu/sobi_records.h"
#include "support/game/sento/flow/battle_flow_fixture.h"

class SobiFixture : public FlowFixture {
protected:
    static constexpr u32 SLOT = 0, MEMBER = 2, CHARA = 3;
    static constexpr u32 PAIR = 0x1C00000, LIST = 0x1C00010, PLACE = 0x1C00020;  // scratch answers
    u32 unit = GlbVrekRec::at(CHARA);
    // The placement records SetVrekSobi and GetSobiHenkaryo were given.
    struct Placed {
        u8 slot, entry, col, row;
        u16 item, pos;
    };
    std::vector<Placed> set, previewed;

    void SetUp() override {
        FlowFixture::SetUp();
        if (HasFatalFailure()) return;
        party({MEMBER, 0xFF});
        member(MEMBER, CHARA, 0, 0, 100);
        for (u32 e = 0; e < 6; e++) empty(e);
        for (u32 i = 0; i < 10; i++) SobiGrid::parts.set(c, unit, i, 0xFFFF);
        for (u32 k = 0; k < SobiSpcList::LISTS * SobiSpcList::PLACES; k++) st<u16>(c, s(S.spc_lists) + 2 * k, 0xFFFF);
        auto placed = [this](u32 p) {
            return Placed{SobiPlaceRec::slot.get(c, p), SobiPlaceRec::entry.get(c, p), SobiPlaceRec::col.get(c, p),
                          SobiPlaceRec::row.get(c, p),  SobiPlaceRec::item.get(c, p),  SobiPlaceRec::pos.get(c, p)};
        };
        answer(S.SubWinNaibu_SetVrekSobi, 1, [this, placed](EeCtx* c) {
            Placed p = placed(arg(c, 0));
            set.push_back(p);
            u32 r = sobi_unit(c, p.slot);
            st<u16>(c, SobiGrid::col(r, p.entry), p.col);
            st<u16>(c, SobiGrid::row(r, p.entry), p.row);
            if (p.item == 0xFFFF) return;
            st<u16>(c, SobiGrid::pos(r, p.entry), p.pos);
            st<u16>(c, SobiGrid::item(r, p.entry), p.item);
        });
        answer(S.SubWinNaibu_GetSobiHenkaryo, 1, [this, placed](EeCtx* c) {
            Placed p = placed(arg(c, 0));
            previewed.push_back(p);
            for (u32 i = 0; i < 4; i++) st<s32>(c, arg(c, 1) + 4 * i, (s32)(100 * (i + 1) + p.entry));
        });
        answer(S.SubWinNaibu_DelVrekSobi, 1, {});
    }

    // Item `item` as an equipment piece whose master record is `index`.
    void piece(u16 item, u16 index, u8 cat, u8 sub = 1, u32 bits = 0, s16 power = 0, s16 melee = 0, s16 armour = 0) {
        u32 r = GlbItemRec::at(item);
        GlbItemRec::itemClass.set(c, r, 1);
        GlbItemRec::index.set(c, r, index);
        u32 q = GlbEquipRec::at(index);
        GlbEquipRec::power.set(c, q, power);
        GlbEquipRec::paramChange.set(c, q, 0, melee);
        GlbEquipRec::paramChange.set(c, q, 1, armour);
        GlbEquipRec::mountKind.set(c, q, cat);
        GlbEquipRec::category.set(c, q, sub);
        GlbEquipRec::pieceWord.set(c, q, bits);
    }
    // Item `item` as a part of kind `kind` (master record `index`), on the unit at place `at` (or -1).
    void part(u16 item, u16 index, u8 kind, int at = -1) {
        u32 r = GlbItemRec::at(item);
        GlbItemRec::itemClass.set(c, r, 2);
        GlbItemRec::index.set(c, r, index);
        GlbPartsRec::kind.set(c, GlbPartsRec::at(index), kind);
        if (at >= 0) SobiGrid::parts.set(c, unit, (u32)at, item);
    }
    void on(u32 e, u16 item, u16 pos, u16 col = 0, u16 row = 0) {
        st<u16>(c, SobiGrid::pos(unit, e), pos);
        st<u16>(c, SobiGrid::item(unit, e), item);
        st<u16>(c, SobiGrid::col(unit, e), col);
        st<u16>(c, SobiGrid::row(unit, e), row);
    }
    void empty(u32 e) { on(e, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF); }
    u16 item_at(u32 e) const { return ld<u16>(c, SobiGrid::item(unit, e)); }
    u16 pos_at(u32 e) const { return ld<u16>(c, SobiGrid::pos(unit, e)); }
    // Special list `n`, place `k`, names `item`.
    void listed(u32 n, u32 k, u16 item) { st<u16>(c, s(S.spc_lists) + SobiSpcList::SIZE * n + 2 * k, item); }

    s32 query(u16 item, u32 pair = PAIR, u32 list = LIST) {
        return call<s32>(c, 0, s(S.SBMF_GlbQueryEquipment), SLOT, (u32)item, pair, list);
    }
    s32 add(u16 item, s32 side, u32 place = 0, u32 list = LIST, s32 sound = 1, u8 col = 2, u8 row = 3) {
        return call<s32>(c, 0, s(S.SBMF_GlbAddEquipment), SLOT, (u32)item, (u32)col, (u32)row, side, PAIR, place, list,
                         sound);
    }
    std::vector<s32> list() const { return {ld<s32>(c, LIST), ld<s32>(c, LIST + 4)}; }
    std::vector<u16> pair() const { return {ld<u16>(c, PAIR), ld<u16>(c, PAIR + 2), ld<u16>(c, PAIR + 4)}; }
};

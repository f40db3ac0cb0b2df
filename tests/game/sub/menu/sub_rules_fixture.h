// The sub-menu image over the flow fixture, with the global game data a rule
// or use test seeds: a party of members standing in slots, their pilot and
// Vrek values, item and technique records, the game mode and the event
// variables; the unit data and the neighbouring windows stay logging fakes.
#pragma once
#include <gtest/gtest.h>

#include <map>

#include "game/dll_main_calls.h"
#include "support/game/sento/flow/battle_flow_fixture.h"

// A member's points, maxima and ailment words.
struct SubUnit {
    s16 hp = 100, max_hp = 200, tp = 10, max_tp = 20;
    u32 vrek_bits = 0;
    u16 pilot_bits = 0;
};

class SubRulesFixture : public FlowFixture {
protected:
    static constexpr u32 WORK = 0x00300000, SLOT_WORD = 0x00300100, OUT = 0x00300200, PLACE = 0x00300300;

    void SetUp() override {
        FlowFixture::SetUp();
        if (HasFatalFailure()) return;
        for (u32 i = 0; i < GLB_ITEMS; i++) GlbInventoryItem.set(c, i, 0xFFFF);
        party({});
        mode(2);
        answer_main(dll_main_calls.EvtGetHensu.addr, [this](EeCtx* c) {
            auto it = evt.find(arg<u16>(c, 0));
            ret(c, it == evt.end() ? 0 : it->second);
        });
    }

    template <class... A>
    s32 run(const Off& row, A... args) {
        return call<s32>(c, 0, s(row), args...);
    }

    void mode(u8 m) { GAME_ModeNow.set(c, m); }

    // Member m (record m, character m) standing in `slot`, with its points,
    // maxima and ailment words.
    void stand(u32 slot, u32 m, const SubUnit& u = SubUnit{}) {
        GlbBattleSlot.set(c, slot, (u8)m);
        u32 r = GlbPartyMemberRec::at(m);
        GlbPartyMemberRec::chara.set(c, r, (u8)m);
        GlbPartyMemberRec::tp.set(c, r, u.tp);
        GlbPartyMemberRec::hp.set(c, r, u.hp);
        GlbPartyMemberRec::vrekJyotai.set(c, r, u.vrek_bits);
        GlbPartyMemberRec::charJyotai.set(c, r, u.pilot_bits);
        GlbVrekRec::maxHp.set(c, GlbVrekRec::at(m), u.max_hp);
        GlbPilotRec::maxTp.set(c, GlbPilotRec::at(m), u.max_tp);
    }

    // Item n of a class, with the record index it names.
    void item(u16 n, u8 cls, u16 index) {
        GlbItemRec::itemClass.set(c, GlbItemRec::at(n), cls);
        GlbItemRec::index.set(c, GlbItemRec::at(n), index);
    }
    // A usable item (use record = its own number - 800) with its use kind,
    // scope and count.
    void usable(u16 n, u8 use_kind, u8 count = 1, u8 scope = 0) {
        item(n, 0, (u16)(n - 800));
        u32 u = GlbUseItemRec::at(n - 800u);
        GlbUseItemRec::useKind.set(c, u, use_kind);
        GlbUseItemRec::targetKind.set(c, u, scope);
        GlbInventoryNum.set(c, n, count);
    }
    void tech(u16 n, u8 cost, u8 kind = 0, u8 scope = 0) {
        u32 t = GlbTechRec::at(n);
        GlbTechRec::tpCost.set(c, t, cost);
        GlbTechRec::techKind.set(c, t, kind);
        GlbTechRec::targetKind.set(c, t, scope);
    }

    std::map<u16, s32> evt;  // event variables EvtGetHensu answers (0 otherwise)
};

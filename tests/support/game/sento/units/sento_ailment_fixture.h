// The fixture of the battle work, ailment, special-state and status-step
// tests: the battle work reset, the units' special abilities as a table
// (answered by a fake of the ability test in both images), a logging fake
// of the HP change, and readers of the two masks and the work's entries.
#pragma once
#include <initializer_list>
#include <map>
#include <set>
#include <vector>

#include "support/game/sento/sento_fixture.h"

class AilmentFixture : public SentoFixture {
protected:
    struct HpCall {
        u8 unit;
        s32 amount;
        u32 vrek;  // the unit's ailment mask when the call came
    };

    void SetUp() override {
        SentoFixture::SetUp();
        for (int image = 0; image < 2; image++) {
            fake(fn(L(image).Naibu_GetVrekTokushu, image), [this](EeCtx* c) {
                auto it = ability.find(arg<u8>(c, 0));
                ret(c, it != ability.end() && it->second.count(arg<s8>(c, 1)) ? 1 : 0);
            }, "Naibu_GetVrekTokushu");
            fake(fn(L(image).Naibu_HpZogen, image), [this](EeCtx* c) {
                u8 n = arg<u8>(c, 0);
                hp_calls.push_back({n, arg<s32>(c, 1), vrek(n)});
                ret(c, 1);
            }, "Naibu_HpZogen");
        }
        run(S.SentoNaibu_Init);
        run(U.SentoNaibu_Init, {}, 1);
    }

    std::map<u8, std::set<s32>> ability;  // by unit number
    std::vector<HpCall> hp_calls;

    // The masks' addresses of an occupied unit.
    u32 vrek_addr(u8 n) {
        return n < SENTO_PARTY ? GlbPartyMemberRec::vrekJyotai.at(GlbPartyMemberRec::at(GlbBattleSlot.get(c, n)))
                               : GlbEnemySlotRec::vrekJyotai.at(GlbEnemySlotRec::at(n - SENTO_ENEMY0));
    }
    u32 pilot_addr(u8 n) {
        return n < SENTO_PARTY ? GlbPartyMemberRec::charJyotai.at(GlbPartyMemberRec::at(GlbBattleSlot.get(c, n)))
                               : GlbEnemySlotRec::charJyotai.at(GlbEnemySlotRec::at(n - SENTO_ENEMY0));
    }
    u32 vrek(u8 n) { return ld<u32>(c, vrek_addr(n)); }
    u16 pilot(u8 n) { return ld<u16>(c, pilot_addr(n)); }
    void set_vrek(u8 n, u32 m) { st<u32>(c, vrek_addr(n), m); }
    void set_pilot(u8 n, u16 m) { st<u16>(c, pilot_addr(n), m); }

    // The battle work's entries of a row (battle image unless said).
    u8 vrek_turn(u32 row, u32 k, int image = 0) {
        return SentoNaibuWork::VrekJyotaiTurn.get(c, work(image), row * 2 + k);
    }
    u8 char_turn(u32 row, u32 k, int image = 0) {
        return SentoNaibuWork::CharJyotaiTurn.get(c, work(image), row * 4 + k);
    }
    u32 state_bits(u32 row) { return SentoNaibuWork::SentoTokushuBits.get(c, work(), row); }
    u8 state_turn(u32 row, u32 k) { return SentoNaibuWork::SentoTokushuTurn.get(c, work(), row * 10 + k); }
    void set_state_turn(u32 row, u32 k, u8 v) { SentoNaibuWork::SentoTokushuTurn.set(c, work(), row * 10 + k, v); }

    // A code list in scratch memory, as the set-several and cure-several
    // operations read it.
    u32 list(std::initializer_list<u8> codes) {
        u32 a = scratch(8);
        u32 i = 0;
        for (u8 b : codes) wr8(c, a + i++, b);
        return a;
    }

    // Fills the guest stack below sp with one byte, as stale locals.
    void stale_stack(u8 b) {
        for (u32 a = STACK_TOP - 0x1000; a < STACK_TOP; a++) wr8(c, a, b);
    }
};

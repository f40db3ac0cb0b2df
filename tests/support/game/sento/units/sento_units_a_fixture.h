// A small fixture for the unit record, point, parameter, attack and ability
// tests: the ailment lists and the down setter stand in as fakes that read
// and write the unit's ailment bits (so a test sets bits and the accessors
// see them listed), and helpers fill the records the accessors read.
#pragma once
#include "game/sento/units/unit_access.h"
#include "support/game/sento/sento_fixture.h"

class UnitsFixture : public SentoFixture {
protected:
    void SetUp() override {
        SentoFixture::SetUp();
        for (int image : {0, 1}) {
            fake(fn(L(image).Naibu_GetVrekJyotaiIjyo, image), [this](EeCtx* c) { list(c, true); },
                 "Naibu_GetVrekJyotaiIjyo");
            fake(fn(L(image).Naibu_GetCharJyotaiIjyo, image), [this](EeCtx* c) { list(c, false); },
                 "Naibu_GetCharJyotaiIjyo");
            fake(fn(L(image).Naibu_SetVrekJyotaiIjyo, image), [this](EeCtx* c) {
                u32 a = vrek_bits_at(arg<u8>(c, 0));
                if (a) st<u32>(c, a, ld<u32>(c, a) | 1u << arg<s8>(c, 1));
                ret(c, a ? 1 : -1);
            }, "Naibu_SetVrekJyotaiIjyo");
        }
    }

    // The address of a unit's Vrek or pilot ailment bits, 0 for no unit.
    u32 vrek_bits_at(u32 n) {
        if (n < SENTO_PARTY)
            return GlbBattleSlot.get(c, n) == 0xFF ? 0 : GlbPartyMemberRec::vrekJyotai.at(unit_access::member(c, n));
        if (n - SENTO_ENEMY0 < SENTO_ENEMIES && GlbEnemySlotRec::enemyNo.get(c, unit_access::slot(n)) != 0xFFFF)
            return GlbEnemySlotRec::vrekJyotai.at(unit_access::slot(n));
        return 0;
    }
    u32 char_bits_at(u32 n) {
        u32 v = vrek_bits_at(n);
        if (!v) return 0;
        return n < SENTO_PARTY ? GlbPartyMemberRec::charJyotai.at(unit_access::member(c, n))
                               : GlbEnemySlotRec::charJyotai.at(unit_access::slot(n));
    }
    void vrek_ailments(u32 n, u32 bits) { st<u32>(c, vrek_bits_at(n), bits); }
    void pilot_ailments(u32 n, u16 bits) { st<u16>(c, char_bits_at(n), bits); }
    u32 vrek_ailments(u32 n) { return ld<u32>(c, vrek_bits_at(n)); }

    // An equipment item `item` whose equipment row `row` has power `power`.
    void weapon(u16 item, u16 row, s16 power) {
        GlbItemRec::index.set(c, GlbItemRec::at(item), row);
        GlbEquipRec::power.set(c, GlbEquipRec::at(row), power);
    }

private:
    // The listing: the set codes in ascending order (Vrek 0-18 at most six,
    // pilot 0-8 at most four), 0xFF after them when fewer; their number,
    // -1 for no unit.
    void list(EeCtx* c, bool vrek) {
        u32 n = arg<u8>(c, 0), out = arg(c, 1);
        u32 a = vrek ? vrek_bits_at(n) : char_bits_at(n);
        if (!a) return ret(c, -1);
        u32 bits = vrek ? ld<u32>(c, a) : ld<u16>(c, a);
        u32 top = vrek ? 18 : 8, max = vrek ? 6 : 4, k = 0;
        for (u32 code = 0; code <= top && k < max; code++)
            if (bits >> code & 1) st<u8>(c, out + k++, (u8)code);
        if (k < max) st<u8>(c, out + k, 0xFF);
        ret(c, (s32)k);
    }
};

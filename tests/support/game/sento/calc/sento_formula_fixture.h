// A fixture for the turn order, the weapon classes and the formulas: the
// unit-data functions they ask stand as fakes answering from maps the test
// fills (unset: 0, or no weapons), and weapons get equipment rows of their
// own.
//
//     class HitTest : public FormulaFixture {};
//     TEST_F(HitTest, ...) { attack[0] = 100; u32 e = weapon(700); ... }
#pragma once
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "support/game/sento/sento_fixture.h"

class FormulaFixture : public SentoFixture {
protected:
    using UnitCode = std::pair<u32, u32>;
    std::set<UnitCode> states, abilities, vrek_ailments, char_ailments;
    std::map<u32, s32> speed, attack, shoot_attack, crit, shoot_crit, armour, intel, spirit, reaction, hp;
    // A unit's weapon list: (weapon item, position code) pairs.
    std::map<u32, std::vector<std::pair<u16, u16>>> weapons;
    std::map<u32, std::vector<u8>> vrek_list, char_list;  // listed ailment codes
    std::map<u16, u16> knuckle;                         // part item -> its knuckle

    void SetUp() override {
        SentoFixture::SetUp();
        auto value = [this](std::map<u32, s32>& m) {
            return [&m](EeCtx* c) {
                auto it = m.find(arg<u8>(c, 0));
                ret(c, it == m.end() ? 0 : it->second);
            };
        };
        auto has = [](std::set<UnitCode>& s, s32 yes) {
            return [&s, yes](EeCtx* c) { ret(c, s.count({arg<u8>(c, 0), arg<u32>(c, 1)}) ? yes : 0); };
        };
        fake(fn(S.SentoNaibu_GetHayasa), value(speed), "SentoNaibu_GetHayasa");
        fake(fn(S.SentoNaibu_GetKakutoKogeki), value(attack), "SentoNaibu_GetKakutoKogeki");
        fake(fn(S.SentoNaibu_GetShagekiKogeki), value(shoot_attack), "SentoNaibu_GetShagekiKogeki");
        fake(fn(S.SentoNaibu_GetKakutoCritical), value(crit), "SentoNaibu_GetKakutoCritical");
        fake(fn(S.SentoNaibu_GetShagekiCritical), value(shoot_crit), "SentoNaibu_GetShagekiCritical");
        fake(fn(S.Naibu_GetVrekSoko), value(armour), "Naibu_GetVrekSoko");
        fake(fn(S.Naibu_GetCharChiryoku), value(intel), "Naibu_GetCharChiryoku");
        fake(fn(S.Naibu_GetCharSeishin), value(spirit), "Naibu_GetCharSeishin");
        fake(fn(S.Naibu_GetCharHanno), value(reaction), "Naibu_GetCharHanno");
        fake(fn(S.Naibu_GetNowHp), value(hp), "Naibu_GetNowHp");
        // States 0-18 answer their bit, the timed ones 1.
        fake(fn(S.SentoNaibu_SentoTokushuChk), [this](EeCtx* c) {
            u32 s = arg<u32>(c, 1);
            ret(c, states.count({arg<u8>(c, 0), s}) ? (s < 19 ? (s32)(1u << s) : 1) : 0);
        }, "SentoNaibu_SentoTokushuChk");
        fake(fn(S.SentoNaibu_SentoTokushuKaijyo), [this](EeCtx* c) {
            ret(c, states.erase({arg<u8>(c, 0), arg<u32>(c, 1)}) ? 1 : 0);
        }, "SentoNaibu_SentoTokushuKaijyo");
        fake(fn(S.Naibu_GetVrekTokushu), has(abilities, 1), "Naibu_GetVrekTokushu");
        fake(fn(S.Naibu_VrekJyotaiChk), has(vrek_ailments, 1), "Naibu_VrekJyotaiChk");
        fake(fn(S.Naibu_CharJyotaiChk), has(char_ailments, 1), "Naibu_CharJyotaiChk");
        auto list = [](std::map<u32, std::vector<u8>>& m, u32 max) {
            return [&m, max](EeCtx* c) {
                const auto& v = m[arg<u8>(c, 0)];
                u32 out = arg<u32>(c, 1);
                for (u32 k = 0; k < v.size(); k++) wr8(c, out + k, v[k]);
                if (v.size() < max) wr8(c, out + (u32)v.size(), 0xFF);
                ret(c, (s32)v.size());
            };
        };
        fake(fn(S.Naibu_GetVrekJyotaiIjyo), list(vrek_list, 6), "Naibu_GetVrekJyotaiIjyo");
        fake(fn(S.Naibu_GetCharJyotaiIjyo), list(char_list, 4), "Naibu_GetCharJyotaiIjyo");
        fake(fn(S.SentoNaibu_GetSobiBuki), [this](EeCtx* c) {
            const auto& v = weapons[arg<u8>(c, 0)];
            u32 ids = arg<u32>(c, 1), pos = arg<u32>(c, 2);
            for (u32 k = 0; k < v.size(); k++) st<u16>(c, ids + 2 * k, v[k].first), st<u16>(c, pos + 2 * k, v[k].second);
            if (v.size() < 7) st<u16>(c, ids + 2 * (u32)v.size(), 0xFFFF);
            ret(c, (s32)v.size());
        }, "SentoNaibu_GetSobiBuki");
        fake(fn(S.ComonNaibu_GetNackle), [this](EeCtx* c) { ret(c, (s32)knuckle[arg<u16>(c, 0)]); }, "ComonNaibu_GetNackle");
        put_text(at(S.SK_WeaponNoErrorMsg), "weapon %d");
    }

    // Item `item` made a piece with an equipment row of its own (zeroed);
    // the row's address.
    u32 weapon(u16 item) {
        u32 row = next_equip_++;
        GlbItemRec::itemClass.set(c, GlbItemRec::at(item), 1);
        GlbItemRec::index.set(c, GlbItemRec::at(item), (u16)row);
        u32 e = GlbEquipRec::at(row);
        for (u32 k = 0; k < GlbEquipRec::SIZE; k++) wr8(c, e + k, 0);
        return e;
    }
    // Item `item` made a part with a row of its own carrying ability bits.
    u32 part(u16 item, u32 ability_bits) {
        u32 row = next_part_++;
        GlbItemRec::itemClass.set(c, GlbItemRec::at(item), 2);
        GlbItemRec::index.set(c, GlbItemRec::at(item), (u16)row);
        u32 p = GlbPartsRec::at(row);
        GlbPartsRec::abilities.set(c, p, ability_bits);
        return p;
    }
    // The draws to come, as a list built by the test.
    void draws(const std::vector<u32>& d) {
        script_draws({});
        scripted.assign(d.begin(), d.end());
    }
    // A dispatch table of the image: one word per index.
    void table(const Off& row, std::initializer_list<u32> words) { put_words(at(row), words); }

    // The draws that give rolls of n: the value r with ((r >> 8) x n) >> 24
    // = k (the smallest such r above 255).
    static u32 roll_of(u32 k, u32 n) { return (u32)((((u64)k << 24) + n - 1) / n) << 8; }

private:
    u32 next_equip_ = 1, next_part_ = 1;
};

// The fixture of the item and technique tests: the unit operations those
// bodies call (HP, TP, maximum charge, intelligence, ailment lists, cures
// and setters) stand in as small fakes in both images. The changing ones
// only log themselves to `ops` ("HpZogen(0,150)"); the readers answer from
// the maps below, and the ailment lists from the units' real ailment words.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "support/game/sento/sento_fixture.h"

class ItemsFixture : public SentoFixture {
protected:
    std::vector<std::string> ops;
    std::map<u32, s32> max_charge, now_hp, max_hp, wit;  // by unit number

    // The image's table of a row: the bytes from entry `first` on.
    void table(const Off& row, u32 first, std::initializer_list<u8> bytes, int image = 0) {
        put(at(row, image) + first, bytes);
    }
    // A dispatch table of the image as the image holds it: entry first + j
    // the label of the case whose number (from 0, as the bodies count them)
    // is numbers[j].
    template <class R, size_t N>
    void branches(const Off& row, const Off R::* const (&labels)[N], u32 first, std::initializer_list<u32> numbers,
                  int image = 0) {
        for (u32 n : numbers) jump_table(row, labels, {n + 1}, first++, image);
    }
    // A unit's ailment words, party or enemy.
    u32 vrek_addr(u32 n) {
        return n < 6 ? GlbPartyMemberRec::vrekJyotai.at(GlbPartyMemberRec::at(GlbBattleSlot.get(c, n)))
                     : GlbEnemySlotRec::vrekJyotai.at(GlbEnemySlotRec::at(n - 6));
    }
    u32 char_addr(u32 n) {
        return n < 6 ? GlbPartyMemberRec::charJyotai.at(GlbPartyMemberRec::at(GlbBattleSlot.get(c, n)))
                     : GlbEnemySlotRec::charJyotai.at(GlbEnemySlotRec::at(n - 6));
    }
    void vrek(u32 n, u32 bits) { wr32(c, vrek_addr(n), bits); }
    void pilot(u32 n, u16 bits) { wr16(c, char_addr(n), bits); }

    void SetUp() override {
        SentoFixture::SetUp();
        for (int image : {0, 1}) {
            const SentoLayout& l = L(image);
            logger(fn(l.Naibu_HpZogen, image), "HpZogen");
            logger(fn(l.Naibu_TpZogen, image), "TpZogen");
            logger(fn(l.Naibu_SetVrekJyotaiKaijyo, image), "VrekCure");
            logger(fn(l.Naibu_SetVrekJyotaiIjyo, image), "VrekSet");
            logger(fn(l.Naibu_SetCharJyotaiKaijyo, image), "CharCure");
            reader(fn(l.SentoNaibu_GetMaxCharge, image), max_charge, 10);
            reader(fn(l.Naibu_GetNowHp, image), now_hp, 0);
            reader(fn(l.Naibu_GetMaxHp, image), max_hp, 0);
            reader(fn(l.Naibu_GetCharChiryoku, image), wit, 0);
            lister(fn(l.Naibu_GetVrekJyotaiIjyo, image), true);
            lister(fn(l.Naibu_GetCharJyotaiIjyo, image), false);
        }
    }

private:
    void logger(u32 addr, const char* name) {
        fake(addr, [this, name](EeCtx* c) {
            ops.push_back(std::string(name) + "(" + std::to_string(arg<u8>(c, 0)) + "," +
                          std::to_string(arg<s32>(c, 1)) + ")");
            ret(c, 1);
        }, name);
    }
    void reader(u32 addr, std::map<u32, s32>& values, s32 fallback) {
        fake(addr, [&values, fallback](EeCtx* c) {
            auto it = values.find(arg<u8>(c, 0));
            ret(c, it == values.end() ? fallback : it->second);
        }, "reader");
    }
    // The codes set in the unit's word, ascending, at most 6 (Vrek, codes
    // 0-18) or 4 (pilot, codes 0-8), closed by 0xFF when fewer.
    void lister(u32 addr, bool is_vrek) {
        fake(addr, [this, is_vrek](EeCtx* c) {
            u32 n = arg<u8>(c, 0), list = arg<u32>(c, 1);
            if (n >= 11) return ret(c, -1);
            u32 w = is_vrek ? rd32(c, vrek_addr(n)) : rd16(c, char_addr(n));
            u32 most = is_vrek ? 6 : 4, last = is_vrek ? 18 : 8, k = 0;
            for (u32 code = 0; code <= last && k < most; code++)
                if (w & (1u << code)) wr8(c, list + k++, (u8)code);
            if (k < most) wr8(c, list + k, 0xFF);
            ret(c, (s32)k);
        }, is_vrek ? "Naibu_GetVrekJyotaiIjyo" : "Naibu_GetCharJyotaiIjyo");
    }
};

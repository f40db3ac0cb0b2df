// The status window's tables: six mark parts (x 10 k, y k, UV index k,
// priority offset 2 + k, prim flags 0x0801 with the display bit set, mode
// bytes 4 and 5), the part UV table (texture row 1, u 100 + row) and the
// mark UV table (texture row code % 4, u 10 code, v 20 + code, w 16, h 12).
// A unit's Vrek codes come from codes[unit]: the ailments the query
// reports, and the abilities 1, 3, 5 in abilities[unit].
#pragma once
#include <map>
#include <vector>

#include "game/sento/windows/status_window.h"
#include "support/game/sento/windows/battle_win_fixture.h"

class StatusWindowFixture : public BattleWinFixture {
protected:
    std::map<u32, std::vector<u8>> codes;
    std::map<u32, std::vector<u32>> abilities;

    void SetUp() override {
        BattleWinFixture::SetUp();
        if (HasFatalFailure()) return;
        party({0, 1, 2, 3});
        u32 parts = w(W.SNTSTW_PartTbl);
        for (u32 k = 0; k < 6; k++) {
            u32 p = parts + 16 * k;
            put(p, {9, 9, 9, 9});
            wr16(c, p + 4, (u16)k), wr16(c, p + 6, (u16)(10 * k)), wr16(c, p + 8, (u16)k);
            wr8(c, p + 10, (u8)(2 + k));
            wr16(c, p + 12, 0x0801);
            wr8(c, p + 14, 4), wr8(c, p + 15, 5);
        }
        for (u32 r = 0; r < 6; r++) put_uv(w(W.SNTSTW_PartUVTbl) + 10 * r, 1, (u16)(100 + r), 0, 8, 8);
        for (u32 k = 0; k < 16; k++)
            put_uv(w(W.SNTSTW_MarkUVTbl) + 10 * k, (u16)(k % 4), (u16)(10 * k), (u16)(20 + k), 16, 12);
        fake(VREK_IJYO, [this](EeCtx* c) {
            u32 unit = arg(c, 0), buf = arg(c, 1);
            const std::vector<u8>& v = codes[unit];
            for (u32 i = 0; i < v.size(); i++) wr8(c, buf + i, v[i]);
            ret(c, (s32)v.size());
        }, "Naibu_GetVrekJyotaiIjyo");
        fake(VREK_CHK, [](EeCtx* c) { ret(c, 0); }, "Naibu_VrekJyotaiChk");
        fake(VREK_TOKUSHU, [this](EeCtx* c) {
            u32 unit = arg(c, 0), n = arg(c, 1);
            s32 has = 0;
            for (u32 a : abilities[unit]) has |= a == n;
            ret(c, has);
        }, "Naibu_GetVrekTokushu");
    }
    void put_uv(u32 a, u16 tex, u16 u, u16 v, u16 wd, u16 h) {
        wr16(c, a, tex), wr16(c, a + 2, u), wr16(c, a + 4, v), wr16(c, a + 6, wd), wr16(c, a + 8, h);
    }

    u32 handle() { return rd32(c, w(W.SNTSTW_TaskHandle)); }
    u32 work() { return handle() ? rd32(c, handle() + 4) : 0; }
    std::vector<u8> shown_codes(u32 slot) {
        std::vector<u8> out;
        for (u32 k = 0; k < 6; k++) out.push_back(rd8(c, work() + sntstw::Work::codes + 6 * slot + k));
        return out;
    }
    // The codes the slot's displayed prims show, by their u (10 × code),
    // and -1 for a hidden prim.
    std::vector<int> marks(u32 slot) {
        std::vector<int> out;
        for (u32 k = 0; k < 6; k++) {
            u32 p = prim(sntstw::FIRST_PRIM + (s32)(6 * slot + k));
            out.push_back(rd16(c, p + 8) & 1 ? rd16(c, p + 42) / 10 : -1);
        }
        return out;
    }
};

// The overview mode's and the player row's data on the battle window fixture:
// the part-kind list (per panel 22 flat parts and the textured parts on
// F + 7 and F + 8), the flat and textured parts (each flat part i w 100 + i,
// h 10 + i, hidden until drawn), the UV table, the fatal stop's format, the
// row's texts and mark tables; the other windows the mode calls are fakes.
#pragma once
#include <string>

#include "game/sento/windows/overview.h"
#include "support/game/sento/windows/battle_win_fixture.h"

class OverviewFixture : public BattleWinFixture {
protected:
    void SetUp() override {
        BattleWinFixture::SetUp();
        if (HasFatalFailure()) return;
        u32 kinds = w(W.SNTALLW_PartKindTbl), f4 = w(W.SNTALLW_F4PartTbl), ft4 = w(W.SNTALLW_FT4PartTbl);
        u32 nf = 0, nt = 0;
        for (u32 i = 0; i < 48; i++) {
            bool textured = i % 24 == 7 || i % 24 == 8;
            wr8(c, kinds + i, textured ? WIN_KIND_FT4 : WIN_KIND_F4);
            if (textured) {
                u32 p = ft4 + WINFT4Part::SIZE * nt;
                put(p, {200, 200, 200, 255});
                WINFT4Part::uv.set(c, p, (s16)(nt % 2));
                WINFT4Part::x.set(c, p, (u16)(10 * nt));
                WINFT4Part::y.set(c, p, 4);
                WINFT4Part::pri.set(c, p, 1);
                nt++;
                continue;
            }
            u32 p = f4 + WINF4Part::SIZE * nf;
            put(p, {100, 100, 100, 200});
            WINF4Part::x.set(c, p, (u16)nf);
            WINF4Part::y.set(c, p, 2);
            WINF4Part::w.set(c, p, (u16)(100 + nf));
            WINF4Part::h.set(c, p, (u16)(10 + nf));
            WINF4Part::flags.set(c, p, 0x0900);
            nf++;
        }
        u32 uv = w(W.SNTALLW_UVTbl);
        for (u32 k = 0; k < 2; k++) {
            WINUVRect::tex.set(c, uv + 10 * k, (s16)k);
            WINUVRect::u.set(c, uv + 10 * k, (u16)(16 * k));
            WINUVRect::w.set(c, uv + 10 * k, 16);
            WINUVRect::h.set(c, uv + 10 * k, 16);
        }
        put_text(w(W.SNTALLW_ErrorFormat), "no enemy stands");

        put_text(w(W.SNTALLW_NameFormat), "<%s>");
        put_text(w(W.SNTALLW_HpLabel), "HP");
        put_text(w(W.SNTALLW_TpLabel), "TP");
        put_text(w(W.SNTALLW_Separator), "/");
        put_text(w(W.SNTALLW_ChargeLabel), "CG");
        put_text(w(W.SNTALLW_CharaMarkFormat), "p:%s");
        put_text(w(W.SNTALLW_VrekMarkFormat), "v:%s");
        // Mark texts "m0".."m9" after the tables, by status code.
        for (u32 k = 0; k < 10; k++) {
            u32 t = w(W.SNTALLW_CharaMarkTbl) + 0x100 + 8 * k;
            put_text(t, "m" + std::to_string(k));
            wr32(c, w(W.SNTALLW_CharaMarkTbl) + 4 * k, t);
            wr32(c, w(W.SNTALLW_VrekMarkTbl) + 4 * k, t);
        }

        for (const Off* r : {&W.SNTANALYSEW_Init, &W.SNTANALYSEW_Open, &W.SNTANALYSEW_Close, &W.SNTANALYSEW_Reset,
                             &W.INFOW_ChangeMessage})
            fake(at(*r), {}, r->name);
    }

    // The enemy display index table.
    void teki_table(std::initializer_list<u8> units) {
        u32 i = 0;
        for (u8 u : units) wr8(c, w(W.TekiHenkanIdxTbl) + i++, u);
    }
    u16 prim_h(s32 n) { return ::B3D2DPrim::h.get(c, prim(n)); }
    bool shown(s32 n) { return ::B3D2DPrim::flags.get(c, prim(n)) & 1; }
};

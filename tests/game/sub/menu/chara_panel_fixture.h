// The party panel's overlay data on the flow fixture, a party of six whose
// unit queries answer from the member records and per-slot ailment lists,
// and the text flag calls recorded with the other text calls. six_panels()
// opens the panel over a full party and runs its build frame, leaving a
// frame of six drawn panels to run.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "game/common/window_kit/win_common.h"
#include "game/main/core/game_pad.h"
#include "support/game/sento/flow/battle_flow_fixture.h"

class CharaPanelFixture : public FlowFixture {
protected:
    using W = CharaPanelWork;
    using PR = ::B3D2DPrim;
    static constexpr s16 FACE_TEX = 500, ICON_TEX = 600;

    // Per battle slot: the Vrek's and the pilot's ailment codes.
    std::vector<u8> vrek_codes[6], pilot_codes[6];
    // The maximum HP the unit values report.
    s32 max_hp = 5000;

    void SetUp() override {
        FlowFixture::SetUp();
        if (HasFatalFailure()) return;
        // Every part flat, its colour white, so a prim's colour is the
        // panel's brightness.
        for (const Off* t : {&S.cp_front_f4, &S.cp_escort_f4})
            for (u32 i = 0; i < 46; i++) {
                u32 r = s(*t) + WINF4Part::SIZE * i;
                put(r, {255, 255, 255, 255});
                wr16(c, r + 8, 10);
                wr16(c, r + 10, 10);
            }
        put_words(s(S.cp_frame_sizes), {389, 78, 45, 389, 62, 46});
        put_words(s(S.cp_unlink_counts), {45, 46});
        for (u32 k = 0; k < 10; k++) digit_uv(s(S.cp_uv) + 140, k);
        for (u32 i = 0; i < 12; i++) wr32(c, s(S.cp_faces) + 4 * i, (u32)(FACE_TEX + i));
        for (u32 k = 0; k < 10; k++) {
            u32 e = s(S.cp_icons) + WINUVRect::SIZE * k;
            wr16(c, e, (u16)k);
            wr16(c, e + 2, (u16)(16 * k));
            wr16(c, e + 4, 1), wr16(c, e + 6, 16), wr16(c, e + 8, 16);
            wr32(c, s(S.cp_icon_tex) + 4 * k, (u32)(ICON_TEX + k));
        }
        for (u32 n = 0; n < 52; n++) wr32(c, s(S.cp_exp) + 4 * n, 100 * n);
        put_text(s(S.cp_name_fmt), "%s");
        put_text(s(S.cp_value_fmt), "%d");
        put_text(s(S.cp_label), "CHG");

        fake(
            addr_of::FSF_FlagOn,
            [this](EeCtx* c) {
                fsf.push_back({"FSF_FlagOn", {arg<s32>(c, 0)}, {}, {}});
            },
            "FSF_FlagOn");
        fake(
            addr_of::FSF_FlagOff,
            [this](EeCtx* c) {
                fsf.push_back({"FSF_FlagOff", {arg<s32>(c, 0)}, {}, {}});
            },
            "FSF_FlagOff");
        answer(S.ComonNaibu_GetVrekParam, 1, [this](EeCtx* c) {
            u32 chara = arg(c, 0), out = arg(c, 1);
            s32 hp = 0;
            for (u32 m = 0; m < 6; m++)
                if (GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(m)) == chara)
                    hp = GlbPartyMemberRec::hp.get(c, GlbPartyMemberRec::at(m));
            const s32 v[7] = {hp, max_hp, 30 + (s32)chara, 1, 2, 3, 4};
            for (u32 i = 0; i < 7; i++) wr32(c, out + 4 * i, (u32)v[i]);
        });
        auto list = [](std::vector<u8>* lists) {
            return [lists](EeCtx* c) {
                u32 unit = arg(c, 0), out = arg(c, 1);
                const std::vector<u8>& l = lists[unit < 6 ? unit : 0];
                for (u32 i = 0; i < l.size(); i++) wr8(c, out + i, l[i]);
                if (l.size() < 6) wr8(c, out + (u32)l.size(), 0xFF);
                ret(c, (s32)l.size());
            };
        };
        answer(S.Naibu_GetVrekJyotaiIjyo, 1, list(vrek_codes));
        answer(S.Naibu_GetCharJyotaiIjyo, 1, list(pilot_codes));
        answer(S.Naibu_VrekJyotaiChk, 1, [this](EeCtx* c) {
            u32 unit = arg(c, 0);
            const std::vector<u8>& l = vrek_codes[unit < 6 ? unit : 0];
            ret(c, std::find(l.begin(), l.end(), arg<u8>(c, 1)) != l.end() ? 1 : 0);
        });

        party({0, 1, 2, 3, 4, 5});
        for (u32 m = 0; m < 6; m++) {
            member(m, (u8)m, 0, (u16)(10 + m), (s16)(100 + m));
            pilot_name(m, "Pilot" + std::to_string(m));
            vrek_name(m, "Vrek" + std::to_string(m));
            GlbPilotRec::level.set(c, GlbPilotRec::at(m), (u8)(5 + m));
            GlbPilotRec::exp.set(c, GlbPilotRec::at(m), 550 + m);
            GlbPilotRec::maxTp.set(c, GlbPilotRec::at(m), (s16)(40 + m));
        }
    }

    // Digit k of a digit table: texture row 0, u = 8k.
    void digit_uv(u32 table, u32 k) {
        u32 e = table + WINUVRect::SIZE * k;
        wr16(c, e, 0);
        wr16(c, e + 2, (u16)(8 * k));
        wr16(c, e + 4, 0), wr16(c, e + 6, 8), wr16(c, e + 8, 8);
    }
    // The digit a prim shows (u / 8), or -1 when it is hidden.
    s32 digit(s32 n) { return shown(n) ? PR::u.get(c, prim(n)) / 8 : -1; }
    bool shown(s32 n) { return (PR::flags.get(c, prim(n)) & 1) != 0; }
    s16 texture(s32 n) { return PR::texture.get(c, prim(n)); }

    // The panel's task work, and a call of one of its operations.
    u32 work() { return ld<u32>(c, ld<u32>(c, s(S.chara_panel_task)) + 4); }
    template <class... A>
    s32 op(const Off& row, A... args) {
        return call<s32>(c, 0, s(row), args...);
    }
    // One frame with these pad words: auto-repeat and new presses.
    void press(u16 rep, u16 trg, int frames = 1) {
        SYS_PadRep.set(c, rep);
        SYS_PadTrg.set(c, trg);
        frame(frames);
        SYS_PadRep.set(c, 0);
        SYS_PadTrg.set(c, 0);
    }
    void open_panel() {
        op(S.SUBGAMEN_CharaPanelInit);
        op(S.SUBGAMEN_CharaPanelOpen);
        frame();
    }
    // A full party, the panel open and built: the next frame draws six panels.
    void six_panels() {
        party({0, 1, 2, 3, 4, 5});
        open_panel();
    }
};

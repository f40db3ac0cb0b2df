// The base window's and the options window's tables in the sub-menu image of
// the flow fixture: one flag entry, priority offsets by part, colour sets of
// distinct colours, four rows of values on rows 1-3 and two on rows 4-6.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "support/game/sento/flow/battle_flow_fixture.h"

// Fills the base window's and the options window's tables of the sub-menu
// image (S.at gives the fixture's addresses).
inline void sub_window_tables(EeCtx* c, const SubMenuLayout& S) {
    auto put = [c](u32 a, std::initializer_list<u8> bytes) {
        for (u8 b : bytes) wr8(c, a++, b);
    };
    auto put_text = [c](u32 a, const std::string& t) {
        for (char ch : t) wr8(c, a++, (u8)ch);
        wr8(c, a, 0);
    };
    auto put_rect = [c](u32 table, u32 i, s16 x, s16 y, s16 w, s16 h) {
        wr16(c, table + 8 * i, (u16)x), wr16(c, table + 8 * i + 2, (u16)y);
        wr16(c, table + 8 * i + 4, (u16)w), wr16(c, table + 8 * i + 6, (u16)h);
    };
    auto s = [&](const Off& row) { return S.at(c, row); };
    // Base window: flag bits 0x0100 for every part, part p at priority
    // offset p, parts 0-10 in colour set 0, the highlight in set 1.
    wr16(c, s(S.BaseWin_flags), 0x0100);
    for (u8 p = 0; p < 12; p++) wr8(c, s(S.BaseWin_priority) + p, p);
    put(s(S.BaseWin_colours), {200, 100, 50, 128, 200, 100, 50, 128, 200, 100, 50, 128, 200, 100, 50, 128,  //
                               10, 20, 30, 40, 10, 20, 30, 40, 10, 20, 30, 40, 10, 20, 30, 40});
    wr8(c, s(S.BaseWin_highlight_colour), 1);
    st<float>(c, s(S.BaseWin_depth), 1.0f);

    // Options window.
    put(s(S.Config_counts), {3, 4, 4, 4, 2, 2, 2});
    put(s(S.Config_defaults), {1, 0, 0, 3, 1, 1, 1});
    put_text(s(S.Config_title), "OPTIONS");
    put_text(s(S.Config_print_format), "%s");
    put_text(s(S.Config_region_format), "%s");
    u32 text = s(S.Config_title) + 0x100;
    for (u32 r = 0; r < 9; r++)
        for (u32 k = 0; k < 5; k++) {
            std::string t = k == 0 ? "row" + std::to_string(r) : "v" + std::to_string(k - 1);
            put_text(text, t);
            wr32(c, s(S.Config_row_texts) + 20 * r + 4 * k, text);
            text += 16;
        }
    for (u32 p = 0; p < 5; p++) put_rect(s(S.Config_part_rects), p, (s16)(100 * p), 0, 90, 24);
    put_rect(s(S.Config_columns), 0, 0, 1, 480, 26);
    for (u32 v = 0; v < 4; v++) put_rect(s(S.Config_columns), v + 1, (s16)(160 + 80 * v), 2, 70, 22);
    wr16(c, s(S.Config_flags), 0x0200);
    wr16(c, s(S.Config_cursor_flags), 0x0400);
    // Row part p's vertices take colour entry p; the cursor bar 5, the box 6.
    for (u32 i = 0; i < 28; i++) wr8(c, s(S.Config_colour_index) + i, (u8)(i < 20 ? i / 4 : i < 24 ? 5 : 6));
    for (u32 e = 0; e < 7; e++) put(s(S.Config_colours) + 4 * e, {200, 200, 200, (u8)(100 + e)});
    st<float>(c, s(S.Config_depth), 2.0f);
}

class SubWindowFixture : public FlowFixture {
protected:
    using B = BaseWindowWork;
    using PR = ::B3D2DPrim;

    void SetUp() override {
        FlowFixture::SetUp();
        if (HasFatalFailure()) return;
        sub_window_tables(c, S);
        fake(addr_of::FSF_SetColor, [this](EeCtx* c) {
            fsf.push_back({"FSF_SetColor", {arg<s32>(c, 0), arg<s32>(c, 1), arg<s32>(c, 2), arg<s32>(c, 3)}, {}, {}});
        }, "FSF_SetColor");
        SYS_PadTrg.set(c, 0);
        SYS_PadRep.set(c, 0);
    }
    bool shown(s32 n) { return PR::flags.get(c, prim(n)) & 1; }
    bool is_linked(s32 n) { return rd8(c, prim(n) + 20) != 0; }
    bool task_alive(u32 task) { return SYS_TaskRec::func.get(c, task) != 0; }
};

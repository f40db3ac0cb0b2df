// The battle test mode's pages over the test image's fixture: the text
// printer's calls and the lists, list set-ups, built-in equipment and row
// drawers of the image faked (they log; `answer` gives them behaviour),
// the pages' texts in place, and the prints of a frame read back as
// {x, y, text} lines.
#pragma once
#include <string>
#include <vector>

#include "game/common/window_kit/win_common.h"
#include "game/main/core/game_pad.h"
#include "game/main/core/glb_data.h"
#include "support/game/stest/stest_image_fixture.h"

class PageFixture : public StestImageFixture {
protected:
    static constexpr u16 UP = 0x1000, DOWN = 0x4000, L1 = 0x0004, R1 = 0x0008, TRIANGLE = 0x0010, CIRCLE = 0x0020,
                         CROSS = 0x0040, SQUARE = 0x0080;
    static constexpr u32 NONE = 0xFFFF;

    struct Line {
        float x, y;
        std::string text;
        u32 arg1, arg2;
        u32 colour;  // the last colour set, 0xRRGGBBAA
    };

    void SetUp() override {
        StestImageFixture::SetUp();
        if (HasFatalFailure()) return;
        const std::pair<u32, const char*> printer[] = {{addr_of::FSF_MoveFocus, "FSF_MoveFocus"},
                                                       {addr_of::FSF_Print, "FSF_Print"},
                                                       {addr_of::FSF_SetFontColor, "FSF_SetFontColor"}};
        for (auto [addr, name] : printer) fake(addr, [](EeCtx* c) { ret(c, 0); }, name);
        const Off* others[] = {&L.STST_SelectParts,   &L.STST_SelectSobi,     &L.STST_SelectStage,
                               &L.STST_SelectTeki,    &L.STST_SelectOption,   &L.STST_MakePartsList,
                               &L.STST_MakeSobiList,  &L.STST_SetUnitExSobi,  &L.STST_PrintInit,
                               &L.STST_DrawPartsTitle, &L.STST_DrawSobiTitle, &L.STST_DrawPartsRows,
                               &L.STST_DrawSobiRows,  &L.STST_DrawTekiRows};
        for (const Off* o : others) answer_value(*o, 0);
        pad(0);
    }

    // The pad words of this frame: the newly pressed word and the repeat word.
    void pad(u16 pressed, u16 repeat = 0) {
        SYS_PadTrg.set(c, pressed);
        SYS_PadRep.set(c, (u16)(pressed | repeat));
    }
    // A text at a text row.
    void text_at(const Off& row, const std::string& s) { put_text(at(row), s); }
    // A list that closes in its first call, storing `v`.
    void list_closes(const Off& row, u32 v) {
        answer(row, [v](EeCtx* c) {
            st<u32>(c, arg(c, 0), v);
            ret(c, 1);
        });
    }
    s32 run(const Off& row, u32 arg0 = 0) { return call<s32>(c, 0, at(row), arg0); }
    // One frame with `pressed` (and `repeat`) down.
    s32 frame(const Off& row, u16 pressed, u32 arg0 = 0, u16 repeat = 0) {
        pad(pressed, repeat);
        return run(row, arg0);
    }

    // The lines printed since calls[from]: each print at the focus the
    // last move put it, in the colour last set.
    std::vector<Line> lines(size_t from = 0) {
        std::vector<Line> out;
        float x = -1, y = -1;
        u32 colour = 0xFFFFFFFF;
        for (size_t i = from; i < calls.size(); i++) {
            const FakeCall& k = calls[i];
            if (k.addr == addr_of::FSF_MoveFocus) x = k.f[0], y = k.f[1];
            else if (k.addr == addr_of::FSF_SetFontColor)
                colour = ((u32)(u8)k.a[0] << 24) | ((u32)(u8)k.a[1] << 16) | ((u32)(u8)k.a[2] << 8) | (u8)k.a[3];
            else if (k.addr == addr_of::FSF_Print)
                out.push_back({x, y, text((u32)k.a[0]), (u32)k.a[1], (u32)k.a[2], colour});
        }
        return out;
    }
    // The texts of those lines, in order.
    std::vector<std::string> texts(size_t from = 0) {
        std::vector<std::string> out;
        for (const Line& l : lines(from)) out.push_back(l.text);
        return out;
    }
    // The first argument of each call of a faked row.
    std::vector<u32> first_args(const Off& row) {
        std::vector<u32> out;
        for (const FakeCall& k : row_calls(row)) out.push_back((u32)k.a[0]);
        return out;
    }
};

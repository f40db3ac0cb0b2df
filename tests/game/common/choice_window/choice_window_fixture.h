// The choice window on the sub-menu windows' fixture: its first-line table
// (100, 80, 70, 60 by count), eight tags ($0 .. $5 items, $U a unit, $P a
// pilot), "%s" formats, a one-part G4 cursor, and helpers that open it from
// a parameter block, press buttons and read its result.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/choice_window/choice_records.h"
#include "game/common/window_kit/task_window.h"
#include "game/main/core/game_pad.h"
#include "support/game/sub/sub_win_fixture.h"

class ChoiceWinFixture : public SubWinFixture {
protected:
    using Wk = KakuninWinWork;
    using P = KakuninWinParam;
    // Texts and parameter blocks of the tests, apart from the rows.
    static constexpr u32 TEXTS = 0x01400000, PARAM = 0x013F0000, INFO = 0x013F0100, LISTS = 0x013F0200;
    static constexpr u16 CIRCLE = 0x0020, CROSS = 0x0040;
    static constexpr s32 FIRST_LINE[4] = {100, 80, 70, 60};
    u32 next_text = TEXTS;

    void SetUp() override {
        SubWinFixture::SetUp();
        if (HasFatalFailure()) return;
        for (u32 i = 0; i < 4; i++) wr32(c, s(K.kakunin_first_line) + 4 * i, (u32)FIRST_LINE[i]);
        const char* tags[8] = {"$0", "$1", "$2", "$3", "$4", "$5", "$U", "$P"};
        for (u32 k = 0; k < 8; k++) wr32(c, s(K.kakunin_tags) + 4 * k, text_at(tags[k]));
        put_text(s(K.kakunin_message_format), "%s");
        put_text(s(K.kakunin_choice_format), "%s");
        wr8(c, s(K.kakunin_cursor_kinds), WIN_KIND_G4);
        u32 g4 = s(K.kakunin_cursor_g4);
        for (u32 k = 0; k < 16; k++) wr8(c, g4 + k, 200);
        WING4Part::x.set(c, g4, 8);
        WING4Part::w.set(c, g4, 272);
        WING4Part::h.set(c, g4, 22);
        SYS_PadRep.set(c, 0);
        SYS_PadTrg.set(c, 0);
    }

    // A text of the tests' own area, and its address.
    u32 text_at(const std::string& t) {
        u32 a = next_text;
        put_text(a, t);
        next_text += ((u32)t.size() + 16) & ~15u;
        return a;
    }
    template <class... A>
    s32 op(const Off& row, A... args) {
        return call<s32>(c, 0, s(row), args...);
    }
    u32 task() { return ld<u32>(c, s(K.kakunin_task)); }
    u32 work() { return taskwin_work(c, s(K.kakunin_task)); }

    struct Open {
        std::string message = {};
        std::vector<std::string> choices = {};
        s32 count = -1;  // the number of choices unless given
        u8 cursor = 0;
        std::vector<u16> tags16 = {};
        std::vector<u32> tags32 = {};
    };
    // Fills a parameter block (tag lists get their 0xFFFF end) and opens
    // the window with it.
    void open(const Open& o) {
        P::message.set(c, PARAM, text_at(o.message));
        for (u32 i = 0; i < 3; i++) P::choice.set(c, PARAM, i, i < o.choices.size() ? text_at(o.choices[i]) : 0u);
        u32 l16 = 0, l32 = 0;
        if (!o.tags16.empty()) {
            l16 = LISTS;
            for (u32 i = 0; i < o.tags16.size(); i++) wr16(c, l16 + 2 * i, o.tags16[i]);
            wr16(c, l16 + 2 * (u32)o.tags16.size(), 0xFFFF);
        }
        if (!o.tags32.empty()) {
            l32 = LISTS + 0x80;
            for (u32 i = 0; i < o.tags32.size(); i++) wr32(c, l32 + 4 * i, o.tags32[i]);
            wr32(c, l32 + 4 * (u32)o.tags32.size(), 0xFFFF);
        }
        P::tags16.set(c, PARAM, l16);
        P::tags32.set(c, PARAM, l32);
        P::count.set(c, PARAM, o.count >= 0 ? o.count : (s32)o.choices.size());
        P::cursor.set(c, PARAM, o.cursor);
        op(K.SUBGAMEN_KakuninWinOpen, PARAM);
    }
    // One frame with these pad words: auto-repeat and new presses.
    void press(u16 rep, u16 trg) {
        SYS_PadRep.set(c, rep);
        SYS_PadTrg.set(c, trg);
        frame();
        SYS_PadRep.set(c, 0);
        SYS_PadTrg.set(c, 0);
    }
    std::pair<s32, s32> info(const Off& get_info) {
        wr32(c, INFO, 0x55555555u);
        wr32(c, INFO + 4, 0x55555555u);
        op(get_info, INFO);
        return {SubWinInfo::decision.get(c, INFO), SubWinInfo::selection.get(c, INFO)};
    }
    // The texts printed by one frame.
    std::vector<std::string> frame_texts() {
        fsf.clear();
        frame();
        return printed();
    }
};

// Target selection: the target kinds and what each selects, the cursor's
// walk over the valid units, the decision keys, and the end.
#include <gtest/gtest.h>

#include "target_select_fixture.h"

namespace {
using V = std::vector<u8>;

class TargetSelectTest : public TgtSelFixture {
protected:
    u8 mode() { return rd8(c, work() + 0); }
    u8 side() { return rd8(c, work() + 2); }
    s32 state() { return ld<s32>(c, work() + 64); }
    // One frame with these keys, then none held.
    void press(u16 rep, u16 trg) {
        pad(rep, trg);
        frame();
        pad(0, 0);
    }
};

TEST_F(TargetSelectTest, EachTargetKindSelects) {
    enum : u32 { WEAPON, ITEM, TECH, CHARGE };
    struct Case {
        const char* what;
        u32 user, cmd, id;
        std::set<u32> valid;
        u8 mode, side;
        s8 cursor;
        V marks, cursors, result;
    } cases[] = {
        {"kind 0: one enemy", 0, WEAPON, 5, {7, 8}, 1, 1, 1, {}, {7}, {7}},
        {"kind 1: all enemies", 0, ITEM, 1, {6, 8}, 2, 1, 0, {}, {6, 8}, {6, 8}},
        {"kind 2: the user", 1, TECH, 2, {1}, 1, 0, 1, {1}, {1}, {1}},
        {"kind 3: one friend", 0, ITEM, 3, {2}, 1, 0, 2, {2}, {2}, {2}},
        {"kind 4: all friends", 0, TECH, 4, {0, 2, 3}, 2, 0, 0, {0, 2}, {0, 2}, {0, 2}},
        {"kind 5: everyone", 0, TECH, 5, {1, 7}, 3, 0, 0, {1}, {1, 7}, {1, 7}},
        {"kind 10 is all enemies", 0, CHARGE, 50, {6, 7, 8}, 2, 1, 0, {}, {6, 7, 8}, {6, 7, 8}},
        {"charge 15: the user alone", 2, CHARGE, 15, {6, 8}, 2, 1, 0, {}, {6, 8}, {2}},
        {"charge 29: all enemies", 0, CHARGE, 29, {7}, 2, 1, 0, {}, {7}, {7}},
        {"charge 35: all friends", 0, CHARGE, 35, {0, 1}, 2, 0, 0, {0, 1}, {0, 1}, {0, 1}},
    };
    // Items 1 and 3 target all enemies and one friend; technique n kind n;
    // charge 50 kind 10; charges 29 and 35 carry kinds the fixed ids override.
    item_kind(1, 20, 1);
    item_kind(3, 21, 3);
    for (u8 k = 2; k <= 5; k++) tech_kind(k, k);
    charge_kind(50, 10);
    charge_kind(29, 3);
    charge_kind(35, 0);
    const Off* tests[4] = {&W.buki_taisho_jal, &W.item_taisho_jal, &W.tech_taisho_jal, &W.charge_taisho_jal};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        valid = k.valid;
        size_t before = calls_of(*tests[k.cmd]).size();
        start(k.user, k.cmd, k.id);
        // The command's own test, given the user (but the item test) and the id.
        auto asked = calls_of(*tests[k.cmd]);
        ASSERT_GT(asked.size(), before);
        for (size_t i = before; i < asked.size(); i++) {
            if (k.cmd == ITEM) {
                EXPECT_EQ(asked[i].a[1], k.id);
            } else {
                EXPECT_EQ(asked[i].a[0], k.user);
                EXPECT_EQ(asked[i].a[2], k.id);
            }
        }
        EXPECT_EQ(mode(), 0);
        frame();
        EXPECT_EQ(mode(), k.mode);
        EXPECT_EQ(side(), k.side);
        EXPECT_EQ(cursor(), k.cursor);
        ASSERT_FALSE(marks.empty());
        EXPECT_EQ(marks.back(), k.marks);
        EXPECT_EQ(cursors.back(), k.cursors);
        EXPECT_EQ(data(), (std::pair<s32, V>{-1, k.result}));
        sounds.clear();
        press(0, bwin::PAD_CROSS);
        EXPECT_EQ(data(), (std::pair<s32, V>{1, k.result}));
        EXPECT_EQ(sounds, (std::vector<u32>{bwin::SND_DECIDE}));
        end();
        marks.clear();
        cursors.clear();
    }
}

TEST_F(TargetSelectTest, ALoneEnemyNeverMoves) {
    enemies({9});
    valid = {9};
    start(0, 0, 5);
    frame();
    EXPECT_EQ(cursor(), 0);
    for (u16 key : {bwin::PAD_UP, bwin::PAD_DOWN, bwin::PAD_LEFT, bwin::PAD_RIGHT}) {
        press(key, key);
        press(key, 0);
        EXPECT_EQ(cursor(), 0);
    }
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(cursors.back(), V{9});
    press(0, bwin::PAD_CROSS);
    EXPECT_EQ(data(), (std::pair<s32, V>{1, {9}}));
}

TEST_F(TargetSelectTest, HeldKeysStopAtTheEndsAFreshPressWraps) {
    item_kind(3, 21, 3);
    valid = {0, 1, 2};
    start(0, 1, 3);
    frame();
    EXPECT_EQ(cursor(), 0);
    press(bwin::PAD_LEFT, 0);  // held back past 0: stays
    EXPECT_EQ(cursor(), 0);
    EXPECT_TRUE(sounds.empty());
    press(bwin::PAD_RIGHT, bwin::PAD_RIGHT);
    EXPECT_EQ(cursor(), 1);
    press(bwin::PAD_DOWN, 0);
    EXPECT_EQ(cursor(), 2);
    press(bwin::PAD_RIGHT, 0);  // held on past 2: stays
    EXPECT_EQ(cursor(), 2);
    EXPECT_EQ(sounds.size(), 2u);
    press(bwin::PAD_RIGHT, bwin::PAD_RIGHT);
    EXPECT_EQ(cursor(), 0);
    press(bwin::PAD_UP, bwin::PAD_UP);
    EXPECT_EQ(cursor(), 2);
    EXPECT_EQ(sounds, (std::vector<u32>(4, bwin::SND_CURSOR)));
    EXPECT_EQ(marks.back(), V{2});
    press(0, bwin::PAD_CIRCLE | bwin::PAD_CROSS);  // ○ first
    EXPECT_EQ(data(), (std::pair<s32, V>{2, {2}}));
    EXPECT_EQ(sounds.back(), bwin::SND_CANCEL);
    press(bwin::PAD_LEFT, bwin::PAD_LEFT);  // decided: no more input
    EXPECT_EQ(cursor(), 2);
}

TEST_F(TargetSelectTest, DecisionKeysOfTheSideAndEveryoneModes) {
    tech_kind(4, 4);
    tech_kind(5, 5);
    valid = {0, 1};
    start(0, 2, 4);
    frame();
    press(0, bwin::PAD_UP | bwin::PAD_CROSS);  // Up or Down holds the decision back
    EXPECT_EQ(state(), -1);
    press(0, bwin::PAD_CROSS);
    EXPECT_EQ(state(), 1);
    end();

    // Everyone, with enemies that are not valid: ✕ and ○ together decide,
    // the silent ○ of the enemy entries does not undo it.
    start(0, 2, 5);
    frame();
    sounds.clear();
    press(0, bwin::PAD_CROSS | bwin::PAD_CIRCLE);
    EXPECT_EQ(data(), (std::pair<s32, V>{1, {0, 1}}));
    EXPECT_EQ(sounds, (std::vector<u32>{bwin::SND_DECIDE}));
    end();
    start(0, 2, 5);
    frame();
    sounds.clear();
    press(0, bwin::PAD_CIRCLE);
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(sounds, (std::vector<u32>{bwin::SND_CANCEL}));
}

TEST_F(TargetSelectTest, AKindBeyondTheSixSelectsNobody) {
    tech_kind(9, 7);
    valid = {0, 1, 2, 6, 7, 8};
    start(0, 2, 9);
    frame();
    EXPECT_TRUE(calls_of(W.tech_taisho_jal).empty());
    EXPECT_EQ(mode(), 3);
    EXPECT_EQ(marks.back(), V{});
    EXPECT_EQ(cursors.back(), V{});
    press(0, bwin::PAD_CROSS);
    EXPECT_EQ(data(), (std::pair<s32, V>{1, {}}));
    end();

    // A command kind beyond the four has no target kind: nobody either.
    start(0, 4, 0);
    frame();
    for (const Off* test : {&W.buki_taisho_jal, &W.item_taisho_jal, &W.tech_taisho_jal, &W.charge_taisho_jal})
        EXPECT_TRUE(calls_of(*test).empty());
    EXPECT_EQ(mode(), 3);
    EXPECT_EQ(cursors.back(), V{});
    EXPECT_EQ(data(), (std::pair<s32, V>{-1, {}}));
}

TEST_F(TargetSelectTest, EndClearsTheMarksAndCursors) {
    item_kind(3, 21, 3);
    valid = {1};
    start(0, 1, 3);
    frame(2);
    EXPECT_EQ(marks.back(), V{1});
    u32 task = handle();
    end();
    EXPECT_EQ(marks.back(), V{});
    EXPECT_EQ(calls_of(W.cursor_erase_jal).size(), 1u);
    EXPECT_EQ(handle(), 0u);
    size_t shown = cursors.size();
    frame();
    EXPECT_EQ(cursors.size(), shown);  // the task is gone
    EXPECT_NE(task, 0u);

    // With no selection, End and GetData do nothing.
    end();
    EXPECT_EQ(calls_of(W.cursor_erase_jal).size(), 1u);
    wr32(c, 4, PARTS + 0x800);  // a zero handle's work pointer
    put_words(PARTS + 0x800 + 64, {7});
    u32 st_at = PARTS + 0xE00;
    wr32(c, st_at, 0xEEEEEEEE);
    wr8(c, PARTS + 0xE10, 0xEE);
    call(c, 0, at(W.SNTTGTSEL_GetData), st_at, PARTS + 0xE10);
    EXPECT_EQ(ld<u32>(c, st_at), 0xEEEEEEEEu);
    EXPECT_EQ(rd8(c, PARTS + 0xE10), 0xEE);
}
}  // namespace

#include <gtest/gtest.h>

#include "game/main/core/glb_data.h"
#include "support/game/fmap/map_states/map_state_fixture.h"

namespace {
using P = GlbPartyMemberRec;

class HaichiTest : public MapStateFixture {
protected:
    void SetUp() override {
        MapStateFixture::SetUp();
        if (HasFatalFailure()) return;
        event_vars();
    }
    // The party: character bytes 2 and, when `member` is not -1, `member`;
    // the other records empty.
    void party(s32 member) {
        for (u32 i = 0; i < 6; i++) P::chara.set(c, P::at(i), 0xFF);
        P::chara.set(c, P::at(1), 2);
        if (member >= 0) P::chara.set(c, P::at(4), (u8)member);
    }
    s32 check(s32 chara, s32 map, s32 progress) {
        wr32(c, VAR_WORDS + 4 * 6, (u32)progress);
        return run(M.CharaHaichiCheck, {(u32)chara, (u32)map});
    }
};

TEST_F(HaichiTest, EachMapRuleDecidesOnItsMapAndLeavesTheRestToTheParty) {
    // Character 11 (character byte 10, the last that can join) under each rule.
    struct Case {
        u8 rule;
        s32 map, progress;
        bool in_party;
        s32 want;
    } cases[] = {
        {1, 63, 35, false, 1},   {1, 63, 74, false, 1},    {1, 63, 80, true, 0},    {1, 63, 92, false, 1},
        {1, 63, 141, false, 1},  {1, 63, 142, true, 0},    {1, 63, -5, true, 0},    {1, 62, 50, true, 1},
        {1, 62, 50, false, 0},   {2, 89, 85, false, 1},    {2, 89, 141, false, 1},  {2, 89, 84, false, 0},
        {2, 89, 142, true, 1},   {3, 156, 136, false, 1},  {3, 156, 194, false, 1}, {3, 156, 104, false, 1},
        {3, 156, 105, false, 1}, {3, 156, 106, false, 0},  {3, 156, 195, true, 1},  {4, 86, 275, false, 1},
        {4, 86, -100, false, 1}, {4, 86, 276, true, 1},    {4, 86, 276, false, 0},  {5, 86, 141, false, 1},
        {5, 86, 142, false, 0},  {6, 90, 274, false, 1},   {6, 90, 275, true, 1},   {7, 143, 134, false, 1},
        {7, 143, 135, false, 0}, {8, 200, 296, false, 1},  {8, 200, -1, false, 1},  {8, 200, 297, false, 0},
        {8, 200, 301, true, 1},  {8, 200, 302, false, 1},  {8, 197, 298, false, 1}, {8, 197, 297, false, 0},
        {8, 197, 301, false, 1}, {9, 212, 298, false, 1},  {9, 212, 299, false, 0}, {9, 212, 302, false, 1},
        {9, 197, 299, false, 1}, {9, 197, 298, false, 0},  {9, 228, 100, false, 0}, {10, 228, 298, false, 1},
        {10, 228, 300, true, 1}, {10, 228, 302, false, 1}, {10, 197, 301, false, 1}, {10, 197, 302, false, 0},
        {10, 212, 100, false, 0}, {0, 63, 40, true, 1},    {0, 63, 40, false, 0},
        // The lowest progress lies in no range and passes every "at most".
        {1, 63, INT32_MIN, true, 0}, {3, 156, INT32_MIN, false, 0}, {8, 200, INT32_MIN, false, 1},
        {8, 197, INT32_MIN, true, 1},
    };
    u32 table = at(M.CharaHaichiRuleTbl);
    for (const Case& k : cases) {
        wr8(c, table + (11 - 8), k.rule);
        party(k.in_party ? 10 : -1);
        EXPECT_EQ(check(11, k.map, k.progress), k.want)
            << "R" << (int)k.rule << " map " << k.map << " progress " << k.progress << (k.in_party ? " in party" : "");
    }
}

TEST_F(HaichiTest, ThePartyRuleAndTheEmptyMap) {
    u32 table = at(M.CharaHaichiRuleTbl);
    wr8(c, table + (12 - 8), 4);
    wr8(c, table + (50 - 8), 0);
    struct Case {
        s32 chara, member, map, progress, want;
    } cases[] = {
        {3, 2, 10, 5, 1},     // below 8: the party rule alone
        {1, 0, 10, 5, 1},     {1, -1, 10, 5, 0},
        {0, -1, 10, 5, 0},    // character 0: no record's byte is -1, empty ones included
        {12, 11, 86, 276, 0}, // byte 11 never counts, even in the party
        {12, 11, 86, 100, 1}, // the map rule still places it
        {50, 49, 10, 5, 0},   {51, 50, 10, 5, 0},
        {3, 2, 199, 301, 0},  // nobody conditional on map 199 at progress 301
        {12, 11, 199, 301, 0}, {3, 2, 199, 300, 1}, {3, 2, 198, 301, 1},
        {INT32_MIN, -1, 10, 5, 0},  // no character byte is the wrapped number
    };
    for (const Case& k : cases) {
        party(k.member);
        EXPECT_EQ(check(k.chara, k.map, k.progress), k.want)
            << "character " << k.chara << " map " << k.map << " progress " << k.progress;
    }
}

}  // namespace

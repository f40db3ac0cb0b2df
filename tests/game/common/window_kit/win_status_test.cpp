// Status icon lists: gathering robot and pilot codes, and updating a shown
// list so that icons on screen keep their places.
#include "support/game/common/window_kit/win_fixture.h"

#include <set>

namespace {

// Checks how status codes are gathered into an icon list and how a fresh list is merged into the
// shown one. The byte X ends a list and also marks an empty place. For gathering, the fakes set up
// in the fixture answer the ailment and ability queries from its members, so a test changes the
// unit by assigning to them. Merging works on plain byte lists and asks nothing about a unit.
constexpr u8 X = 0xFF;

class WinStatusTest : public WinFixture {
protected:
    // The unit's data: its ailment codes and abilities; code 6 means down.
    std::vector<u8> vrek, chara;
    std::set<s32> abilities;
    // Makes the ailment fakes answer -1 and leave the buffer untouched, as for a unit that belongs
    // to neither side.
    bool neither = false;
    void SetUp() override {
        WinFixture::SetUp();
        // The fake keeps a pointer to the vector, so later assignments take effect. It returns the
        // number of codes written and adds the 0xFF end mark when there is room, so a full list
        // has none.
        auto list = [this](std::vector<u8>* v, u32 max) {
            return [this, v, max](EeCtx* c) {
                if (neither) return ret(c, -1);
                u32 buf = arg(c, 1), n = 0;
                for (u8 k : *v)
                    if (n < max) wr8(c, buf + n++, k);
                if (n < max) wr8(c, buf + n, 0xFF);
                ret(c, n);
            };
        };
        fake(VREK_IJYO, list(&vrek, 6));
        fake(CHAR_IJYO, list(&chara, 4));
        auto chk = [this](std::vector<u8>* v) {
            return [this, v](EeCtx* c) {
                s32 k = arg<s32>(c, 1);
                if (neither) return ret(c, -1);
                for (u8 x : *v)
                    if (x == k) return ret(c, 1);
                ret(c, 0);
            };
        };
        fake(VREK_CHK, chk(&vrek));
        fake(CHAR_CHK, chk(&chara));
        fake(VREK_TOKUSHU, [this](EeCtx* c) { ret(c, abilities.count(arg<s32>(c, 1)) ? 1 : 0); });
    }
    std::vector<u8> bytes(u32 a, u32 n) {
        std::vector<u8> v;
        for (u32 i = 0; i < n; i++) v.push_back(rd8(c, a + i));
        return v;
    }
};

TEST_F(WinStatusTest, Gathering) {
    // Starts 16 bytes into the scratch area so that writes before the buffer can be seen.
    u32 buf = PARTS + 16;
    auto pilot = [&]() {
        for (u32 i = 0; i < 16; i++) wr8(c, buf - 16 + i, 0xAA), wr8(c, buf + i, 0xAA);
        call(c, 0, fn(L().get_chara_status), 3, buf);
        return bytes(buf, 5);
    };
    chara = {0, 2};
    abilities = {7, 9};
    // Ability 7 appears as icon 8 and ability 9 as icon 9, both after the ailments.
    EXPECT_EQ(pilot(), (std::vector<u8>{0, 2, 8, 9, 0xAA}));
    vrek = {6};  // down
    EXPECT_EQ(pilot(), (std::vector<u8>{0, 2, X, X, 0xAA}));
    vrek = {};
    chara = {0, 2, 8};
    EXPECT_EQ(pilot(), (std::vector<u8>{0, 2, 8, 9, 0xAA})) << "the ailment 8 shows once";
    chara = {0, 1, 2, 3};
    abilities = {9};
    EXPECT_EQ(pilot(), (std::vector<u8>{0, 1, 2, 3, 9})) << "behind the width";
    // The robot: ability k shows unless the ailment k is there.
    vrek = {1};
    // Code 1 is both an ailment and an ability here and must appear once, followed by ability 3.
    abilities = {1, 3};
    for (u32 i = 0; i < 16; i++) wr8(c, buf + i, 0xAA);
    call(c, 0, fn(L().get_vrek_status), 3, buf);
    EXPECT_EQ(bytes(buf, 7), (std::vector<u8>{1, 3, X, X, X, X, 0xAA}));
    // Mended: a unit that is neither side writes nothing before the buffer.
    neither = true;
    // The queries now answer -1. Used as a count, that would put the next code at buf - 1, which
    // is why the bytes before the buffer are compared.
    abilities = {};
    pilot();
    EXPECT_EQ(bytes(buf - 16, 16), std::vector<u8>(16, 0xAA));
    EXPECT_EQ(bytes(buf, 5), (std::vector<u8>{X, X, X, X, 0xAA}));
    call(c, 0, fn(L().get_vrek_status), 3, buf);
    EXPECT_EQ(bytes(buf - 16, 16), std::vector<u8>(16, 0xAA));
}

TEST_F(WinStatusTest, Merging) {
    // Icons still present keep their order and close up over those that left, then new ones follow
    // in fresh order. In the first row 5 goes, 2 and 7 stay, and 9 is added. A fresh code that
    // occurs twice fills two places, and codes beyond the width are dropped.
    struct Row {
        bool robot;
        std::vector<u8> shown, fresh, result;
    } rows[] = {
        {true, {2, 5, 7, X, X, X}, {7, 9, 2, X}, {2, 7, 9, X, X, X}},
        {false, {4, X, X, X}, {X}, {X, X, X, X}},
        {false, {X, X, X, X}, {1, 3, 5, 7, 8}, {1, 3, 5, 7}},
        {false, {3, X, X, X}, {3, 3, X}, {3, 3, X, X}},
        {true, {X, 4, X, X, X, X}, {4, X}, {4, X, X, X, X, X}},
    };
    u32 shown = PARTS, fresh = PARTS + 0x40;
    for (auto& r : rows) {
        for (u32 i = 0; i < r.shown.size(); i++) wr8(c, shown + i, r.shown[i]);
        // The byte behind the list must survive, which shows that the merge stays within 6 places
        // for a robot and 4 for a pilot.
        wr8(c, shown + (u32)r.shown.size(), 0xAA);
        for (u32 i = 0; i < r.fresh.size(); i++) wr8(c, fresh + i, r.fresh[i]);
        call(c, 0, fn(r.robot ? L().set_vrek_status : L().set_chara_status), shown, fresh);
        auto want = r.result;
        want.push_back(0xAA);
        EXPECT_EQ(bytes(shown, (u32)want.size()), want);
    }
}

}  // namespace

// Digit display: digit counts, right- and left-aligned fields, and numbers
// that do not fit.
#include "support/game/common/window_kit/win_fixture.h"

namespace {

using PR = ::B3D2DPrim;

class WinDigitsTest : public WinFixture {
protected:
    u32 table = PARTS;
    void SetUp() override {
        WinFixture::SetUp();
        // Digit d: texture row 4 + (d & 1), u = 10 d, v 5, 8 x 12.
        for (u32 d = 0; d < 10; d++) {
            u32 r = table + 10 * d;
            wr16(c, r, (u16)(4 + (d & 1))), wr16(c, r + 2, (u16)(10 * d)), wr16(c, r + 4, 5), wr16(c, r + 6, 8),
                wr16(c, r + 8, 12);
        }
        reset();
    }
    void reset() {
        for (s32 n = 60; n < 70; n++) {
            PR::flags.set(c, prim(n), 1);
            PR::u.set(c, prim(n), 999);
        }
    }
    // The digit each prim shows (-1 hidden, -2 untouched but shown).
    std::vector<int> field(s32 first, s32 count) {
        std::vector<int> v;
        for (s32 n = first; n < first + count; n++) {
            if (!(PR::flags.get(c, prim(n)) & 1)) v.push_back(-1);
            else if (PR::u.get(c, prim(n)) == 999) v.push_back(-2);
            else v.push_back(PR::u.get(c, prim(n)) / 10);
        }
        return v;
    }
};

TEST_F(WinDigitsTest, Ketasu) {
    struct Row {
        s32 v, n;
    } rows[] = {{0, 1}, {9, 1}, {10, 2}, {99999, 5}, {-5, 1}, {-15, 2}, {(s32)0x80000000, 10}};
    for (auto& r : rows) EXPECT_EQ(call<s32>(c, 0, fn(L().get_ketasu), r.v), r.n) << r.v;
}

TEST_F(WinDigitsTest, Fields) {
    struct Row {
        bool left;
        s32 value, count;
        std::vector<int> shown;  // prims 61 .. 61 + count, and one beyond
    } rows[] = {
        {false, 7, 3, {7, -1, -1, -2}},
        {true, 7, 3, {-1, -1, 7, -2}},
        {false, 0, 2, {0, -1, -2}},
        {false, 305, 3, {5, 0, 3, -2}},
        {true, 305, 3, {5, 0, 3, -2}},
        // Mended: a negative value shows its magnitude; a number longer than
        // its field keeps the lowest digits inside the field.
        {false, -42, 3, {2, 4, -1, -2}},
        {false, 12345, 3, {5, 4, 3, -2}},
        {true, 12345, 3, {5, 4, 3, -2}},
    };
    for (auto& r : rows) {
        reset();
        call(c, 0, fn(r.left ? L().set_digits_left : L().set_digits), table, 61, r.value, r.count);
        EXPECT_EQ(field(61, r.count + 1), r.shown) << r.value << (r.left ? " left" : "");
        EXPECT_EQ(field(60, 1), (std::vector<int>{-2})) << "nothing before the field";
    }
    call(c, 0, fn(L().set_digits), table, 61, 3, 1);
    EXPECT_EQ(PR::texture.get(c, prim(61)), 105) << "texture row 5 of the table";
    EXPECT_EQ(PR::h.get(c, prim(61)), 12);
}

}  // namespace

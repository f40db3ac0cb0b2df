// The full-width number text over the editor image's fixture: field widths,
// leading spaces, the nine-place limit, no places and negative values.
#include "support/game/haichi/haichi_fixture.h"

#include "game/haichi/panels/table_funcs.h"

#include <string>
#include <vector>

namespace {

// The fixture's layout, for this file's bodies: they run at their rows'
// fixture offsets in place of the fixture's fakes there.
HaichiLayout table_layout{};

constexpr u32 BUF = 0x1A00000;

class Zenkaku : public HaichiFixture {
protected:
    void SetUp() override {
        HaichiFixture::SetUp();
        table_layout = L;
        for (const FuncTabEntry& e : dll_layout_entries(table_funcs<table_layout>))
            fake(overlay_fixture::BASE + e.addr, e.fn, e.name);
    }
    // The bytes written up to and with the zero byte; the buffer holds 0xEE
    // past them.
    std::vector<u8> run(s32 value, s32 digits) {
        for (u32 i = 0; i < 32; i++) st<u8>(c, BUF + i, 0xEE);
        call(c, 0, at(L.num2zenkaku), value, BUF, digits);
        std::vector<u8> out;
        u32 i = 0;
        for (; i < 32 && ld<u8>(c, BUF + i) != 0; i++) out.push_back(ld<u8>(c, BUF + i));
        out.push_back(0);
        for (u32 k = i + 1; k < 32; k++) EXPECT_EQ(ld<u8>(c, BUF + k), 0xEE) << value << " " << digits;
        return out;
    }
};

// Full-width text of a picture: '_' the space, '0'-'9' the digits, a
// lower-case letter 'a' + k the pair 0x82, 0x4F - 1 - k (negative digit -1 - k).
std::vector<u8> wide(const std::string& s) {
    std::vector<u8> v;
    for (char ch : s) {
        if (ch == '_') v.insert(v.end(), {0x81, 0x40});
        else if (ch >= '0' && ch <= '9') v.insert(v.end(), {0x82, (u8)(0x4F + (ch - '0'))});
        else v.insert(v.end(), {0x82, (u8)(0x4F - 1 - (ch - 'a'))});
    }
    v.push_back(0);
    return v;
}

TEST_F(Zenkaku, DigitsInAFieldWithLeadingSpaces) {
    struct Case {
        s32 value, digits;
        const char* text;
    };
    for (Case k : {Case{1234, 6, "__1234"}, Case{0, 3, "__0"}, Case{7, 1, "7"}, Case{1234, 4, "1234"},
                   Case{123456, 3, "456"},  // the low places only
                   Case{1002, 6, "__1002"},  // zeros after the first digit stay digits
                   Case{1234567890, 9, "234567890"}, Case{1234567890, 12, "234567890"},
                   Case{2147483647, 10, "147483647"}, Case{5, 0, ""}, Case{5, -3, ""},
                   // Negative digits: 0x4F + d in 8 bits; only 0x4F pairs become spaces.
                   Case{-1234, 6, "__abcd"}, Case{-5, 2, "_e"}, Case{-2147483647 - 1, 9, "adgdhcfdh"}}) {
        std::vector<u8> got = run(k.value, k.digits);
        EXPECT_EQ(got, wide(k.text)) << k.value << " in " << k.digits;
    }
    EXPECT_EQ(run(1234, 6).size(), 13u);
}

}  // namespace

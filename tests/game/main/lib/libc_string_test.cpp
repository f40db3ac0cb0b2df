// The C library's memory and string functions on guest memory.
#include <cstring>

#include "support/game/game_fixture.h"
// After the fixture: gtest's headers must see the C library's names alone.
#include "game/main/lib/sce.h"

class LibcStringTest : public GameFixture {
protected:
    static constexpr u32 A = 0x300000, B = 0x300100, D = 0x300200;
};

TEST_F(LibcStringTest, MemcpyAndMemsetOnGuestMemory) {
    put(A, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(call<u32>(c, 0, libc::memcpy, D, A, 6), D);
    EXPECT_EQ(text(D), std::string("\x01\x02\x03\x04\x05\x06"));
    // Overlapping ranges copy as if through a buffer.
    call(c, 0, libc::memcpy, A + 1, A, 5);
    EXPECT_EQ(text(A), std::string("\x01\x01\x02\x03\x04\x05"));
    EXPECT_EQ(call<u32>(c, 0, libc::memset, D, 0x1AB, 4), D);  // the low byte of the value
    EXPECT_EQ(rd32(c, D), 0xABABABABu);
    EXPECT_EQ(rd8(c, D + 4), 5u);
    // Through the function table at the library's addresses.
    call(c, 0, addr_of::memset, D, 0, 3);
    EXPECT_EQ(rd32(c, D), 0xAB000000u);
}

// Every short length (the copies of up to 16 bytes go through registers)
// and the first longer ones, between separate ranges and over ranges that
// overlap by every shift either way: the bytes come out as through a
// buffer, and no byte outside the destination changes.
TEST_F(LibcStringTest, MemcpyOfEveryShortLengthAndOverlap) {
    for (u32 n = 0; n <= 20; n++) {
        for (int shift = -20; shift <= 20; shift++) {
            constexpr u32 BASE = 0x300400;
            u8 model[64];
            for (u32 i = 0; i < 64; i++) model[i] = (u8)(i * 7 + 1), wr8(c, BASE + i, model[i]);
            const u32 src = 22, dst = src + shift + (shift == 0 ? 40 - 22 : 0);  // shift 0: apart
            std::memmove(model + dst, model + src, n);
            EXPECT_EQ(call<u32>(c, 0, libc::memcpy, BASE + dst, BASE + src, n), BASE + dst);
            for (u32 i = 0; i < 64; i++) ASSERT_EQ(rd8(c, BASE + i), model[i]) << "n " << n << " shift " << shift << " byte " << i;
        }
    }
}

TEST_F(LibcStringTest, CopiesAndAppendsPassShiftJisThrough) {
    const std::string sjis = "\x83\x41\x83\x43\x83\x65\x83\x80";  // four two-byte characters
    put_text(A, sjis);
    EXPECT_EQ(call<u32>(c, 0, libc::strcpy, D, A), D);
    EXPECT_EQ(text(D), sjis);
    EXPECT_EQ(call<u32>(c, 0, libc::strlen, D), 8u);
    put_text(B, "!?");
    EXPECT_EQ(call<u32>(c, 0, libc::strcat, D, B), D);
    EXPECT_EQ(text(D), sjis + "!?");
    call(c, 0, libc::strncat, D, A, 2);
    EXPECT_EQ(text(D), sjis + "!?\x83\x41");
}

// strncat writes its terminator right after the bytes it appended, whether
// the source ended first or the count did, and nothing beyond it.
TEST_F(LibcStringTest, StrncatTerminatesWhereItStops) {
    struct {
        const char* src;
        u32 n;
        const char* want;
    } cases[] = {{"xyz", 2, "abxy"}, {"xy", 5, "abxy"}, {"xyz", 0, "ab"}};
    for (auto& k : cases) {
        for (u32 i = 0; i < 16; i++) wr8(c, D + i, 0xEE);
        put_text(D, "ab");
        put_text(B, k.src);
        call(c, 0, libc::strncat, D, B, k.n);
        u32 len = (u32)std::string(k.want).size();
        EXPECT_EQ(text(D), k.want) << k.src << " " << k.n;
        EXPECT_EQ(rd8(c, D + len), 0u);
        EXPECT_EQ(rd8(c, D + len + 1), 0xEEu);
    }
}

// strtok keeps its position in guest memory, so a fresh machine (or a
// restored one) goes on from what guest memory says.
TEST_F(LibcStringTest, StrtokPositionIsGuestState) {
    put_text(A, "one,two");
    put_text(B, ",");
    EXPECT_EQ(call<u32>(c, 0, libc::strtok, A, B), A);
    EXPECT_EQ(ld<u32>(c, LIBC_STRTOK_NEXT), A + 4);
    st<u32>(c, LIBC_STRTOK_NEXT, 0);
    EXPECT_EQ(call<u32>(c, 0, libc::strtok, 0u, B), 0u);
}

TEST_F(LibcStringTest, StrncpyPadsShortSourcesAndLeavesLongOnesUnterminated) {
    put_text(A, "ab");
    rt_fill_guest(D, 0xEE, 16);
    call(c, 0, libc::strncpy, D, A, 5);
    EXPECT_EQ(rd32(c, D), 0x00006261u);
    EXPECT_EQ(rd8(c, D + 4), 0u);
    EXPECT_EQ(rd8(c, D + 5), 0xEEu);
    put_text(A, "abcdefgh");
    call(c, 0, libc::strncpy, D, A, 3);
    EXPECT_EQ(rd32(c, D), 0x00636261u);  // the old zero at D+3, no terminator written
    rt_fill_guest(D, 0xEE, 16);
    call(c, 0, libc::strncpy, D, A, 3);
    EXPECT_EQ(rd32(c, D), 0xEE636261u);
}

TEST_F(LibcStringTest, ComparisonsTakeBytesAsUnsigned) {
    put_text(A, "abc");
    put_text(B, "abd");
    EXPECT_LT(call<s32>(c, 0, libc::strcmp, A, B), 0);
    EXPECT_EQ(call<s32>(c, 0, libc::strcmp, A, A), 0);
    EXPECT_EQ(call<s32>(c, 0, libc::strncmp, A, B, 2), 0);
    EXPECT_GT(call<s32>(c, 0, libc::strncmp, B, A, 3), 0);
    put_text(D, "\x83\x41");
    EXPECT_GT(call<s32>(c, 0, libc::strcmp, D, A), 0);  // 0x83 sorts after 'a'
    EXPECT_EQ(call<s32>(c, 0, libc::strcmp, D, A), 0x83 - 'a');
}

TEST_F(LibcStringTest, StrstrAndStrtok) {
    put_text(A, "one,two,,three");
    put_text(B, "two");
    EXPECT_EQ(call<u32>(c, 0, libc::strstr, A, B), A + 4);
    put_text(B, "");
    EXPECT_EQ(call<u32>(c, 0, libc::strstr, A, B), A);
    put_text(B, "four");
    EXPECT_EQ(call<u32>(c, 0, libc::strstr, A, B), 0u);

    put_text(B, ",");
    EXPECT_EQ(call<u32>(c, 0, libc::strtok, A, B), A);
    EXPECT_EQ(text(A), "one");
    EXPECT_EQ(call<u32>(c, 0, libc::strtok, 0, B), A + 4);
    EXPECT_EQ(call<u32>(c, 0, libc::strtok, 0, B), A + 9);  // runs of delimiters are skipped
    EXPECT_EQ(text(A + 9), "three");
    EXPECT_EQ(call<u32>(c, 0, libc::strtok, 0, B), 0u);
}

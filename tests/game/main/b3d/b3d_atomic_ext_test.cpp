// The atomic extension's accessors and stream reader, and the debug print.
#include "game/main/b3d/b3d.h"
#include "support/game/game_fixture.h"

void B3D_AtomicSetSortNext(EeCtx*);
void B3D_AtomicGetSortNext(EeCtx*);
void B3D_AtomicSetBlend(EeCtx*);
void B3D_AtomicGetBlend(EeCtx*);
void B3D_AtomicSetRadius(EeCtx*);
void B3D_AtomicGetRadius(EeCtx*);
void B3D_AtomicSetUVOffset(EeCtx*);
void B3D_AtomicGetUVOffset(EeCtx*);
void B3D_AtomicExtStreamRead(EeCtx*);

class AtomicExtTest : public GameFixture {
protected:
    static constexpr u32 ATOMIC = 0x200000, OFF = 0x58, EXT = ATOMIC + OFF, STREAM = 0x300000;
    // The accessors need a positive offset, so the test without the plugin skips this call and
    // stores 0 and -4 itself.
    void attach() { B3DAtomicExtOffset.set(c, OFF); }
    std::vector<u8> ext_bytes() {
        std::vector<u8> v;
        for (u32 i = 0; i < 20; i++) v.push_back(rd8(c, EXT + i));
        return v;
    }
};

TEST_F(AtomicExtTest, WithoutThePluginEveryAccessorAnswersZeroAndWritesNothing) {
    // Zero and a negative offset both count as no extension.
    for (s32 off : {0, -4}) {
        B3DAtomicExtOffset.set(c, off);
        EXPECT_EQ(call<u32>(c, 0, B3D_AtomicSetSortNext, ATOMIC, 0x1234u), 0u);
        EXPECT_EQ(call<u32>(c, 0, B3D_AtomicSetBlend, ATOMIC, 3u), 0u);
        EXPECT_EQ(call<u32>(c, 0, B3D_AtomicSetRadius, ATOMIC, 2.5f), 0u);
        EXPECT_EQ(call<u32>(c, 0, B3D_AtomicSetUVOffset, ATOMIC, 0x3F8000003F800000ull), 0u);
        EXPECT_EQ(call<u32>(c, 0, B3D_AtomicGetUVOffset, ATOMIC), 0u);
        EXPECT_EQ(call<u32>(c, 0, B3D_AtomicGetSortNext, ATOMIC), 0u);
        EXPECT_EQ(call<float>(c, 0, B3D_AtomicGetRadius, ATOMIC), 0.0f);
    }
    // Covers ATOMIC - 0x20 up to ATOMIC + 0x60, so a store based at offset 0 or at -4 would land
    // inside the range.
    for (u32 i = 0; i < 0x80; i++) ASSERT_EQ(rd8(c, ATOMIC - 0x20 + i), 0u) << i;
}

TEST_F(AtomicExtTest, EachSetterWritesOnlyItsOwnField) {
    attach();
    // A non-zero fill makes a stray store of zero show up as well.
    for (u32 i = 0; i < 20; i++) wr8(c, EXT + i, 0xEE);
    auto before = ext_bytes();
    struct Case {
        const char* name;
        std::function<void()> set;
        // Half-open range of bytes the setter may touch: blend is 6 to 7, so byte 7 must keep its
        // fill. The loop does not compare the bytes inside the range.
        u32 from, to;
    } cases[] = {
        {"sortNext", [&] { EXPECT_EQ(call<u32>(c, 0, B3D_AtomicSetSortNext, ATOMIC, 0x11223344u), 1u); }, 0, 4},
        {"blend", [&] { EXPECT_EQ(call<u32>(c, 0, B3D_AtomicSetBlend, ATOMIC, 0x105u), 1u); }, 6, 7},
        {"radius", [&] { EXPECT_EQ(call<u32>(c, 0, B3D_AtomicSetRadius, ATOMIC, 2.5f), 1u); }, 8, 12},
        {"uv", [&] { EXPECT_EQ(call<u32>(c, 0, B3D_AtomicSetUVOffset, ATOMIC, ((u64)float_bits(-1.0f) << 32) | float_bits(0.25f)), 1u); }, 12, 20},
    };
    for (auto& k : cases) {
        // Refilled each round, or the bytes stored by the previous setter would count as strays of
        // this one.
        for (u32 i = 0; i < 20; i++) wr8(c, EXT + i, 0xEE);
        k.set();
        auto after = ext_bytes();
        for (u32 i = 0; i < 20; i++)
            if (i < k.from || i >= k.to) EXPECT_EQ(after[i], before[i]) << k.name << " byte " << i;
    }
    EXPECT_EQ(call<u32>(c, 0, B3D_AtomicGetBlend, ATOMIC), 0xEEu);  // the last round left blend alone
    call(c, 0, B3D_AtomicSetBlend, ATOMIC, 0x105u);
    EXPECT_EQ(call<u32>(c, 0, B3D_AtomicGetBlend, ATOMIC), 5u);  // the low byte only
    // These still hold what the uv case, the last of the loop, stored: the low word of its 64-bit
    // argument is U and the high word is V.
    EXPECT_EQ(B3DAtomicExt::uOffset.get(c, EXT), 0.25f);
    EXPECT_EQ(B3DAtomicExt::vOffset.get(c, EXT), -1.0f);
}

TEST_F(AtomicExtTest, TheUVAddressIsInsideTheAtomic) {
    attach();
    // The getter answers an address and not a value, so a caller can store through it: U at +0, V
    // at +4.
    u32 a = call<u32>(c, 0, B3D_AtomicGetUVOffset, ATOMIC);
    EXPECT_EQ(a, EXT + 12);
    st<float>(c, a + 4, 3.0f);
    EXPECT_EQ(B3DAtomicExt::vOffset.get(c, EXT), 3.0f);
    call(c, 0, B3D_AtomicSetRadius, ATOMIC, 7.5f);
    EXPECT_EQ(call<float>(c, 0, B3D_AtomicGetRadius, ATOMIC), 7.5f);
}

TEST_F(AtomicExtTest, StreamReadFillsTheFieldsAndSkipsThePadByte) {
    attach();
    u32 got = 0;
    fake(addr_of::RwStreamRead, [&](EeCtx* c) {
        u32 buf = arg(c, 1);
        got = arg(c, 2);
        // A little-endian record: bytes 0 to 3 read as 0x11223344, then come flags 0x0025, blend 3
        // and the pad byte 0x77. The zeros after them are replaced by the three floats below.
        u8 rec[20] = {0x44, 0x33, 0x22, 0x11, 0x25, 0x00, 0x03, 0x77};
        for (int i = 0; i < 20; i++) wr8(c, buf + i, rec[i]);
        wr32(c, buf + 8, float_bits(4.0f));
        wr32(c, buf + 12, float_bits(0.5f));
        wr32(c, buf + 16, float_bits(0.75f));
        ret(c, 20u);
    });
    // The flags reach the extension through this function, so the fake has to store them for the
    // later check to see 0x25.
    fake(addr_of::B3D_AtomicSetFlags, [](EeCtx* c) {
        B3DAtomicExt::flags.set(c, arg(c, 0) + OFF, arg<u16>(c, 1));
        ret(c, 1);
    });
    EXPECT_EQ(call<u32>(c, 0, B3D_AtomicExtStreamRead, STREAM, 20u, ATOMIC, OFF, 20u), STREAM);
    EXPECT_EQ(got, 20u);
    EXPECT_EQ(B3DAtomicExt::sortNext.get(c, EXT), 0x11223344u);  // kept as the file has it
    EXPECT_EQ(B3DAtomicExt::flags.get(c, EXT), 0x25u);
    EXPECT_EQ(B3DAtomicExt::blend.get(c, EXT), 3u);
    EXPECT_EQ(rd8(c, EXT + 7), 0u);
    EXPECT_EQ(B3DAtomicExt::radius.get(c, EXT), 4.0f);
    EXPECT_EQ(B3DAtomicExt::uOffset.get(c, EXT), 0.5f);
    EXPECT_EQ(B3DAtomicExt::vOffset.get(c, EXT), 0.75f);
}

TEST_F(AtomicExtTest, AShortStreamReadFailsWithNothingWritten) {
    attach();
    // One byte short of the 20 asked for, with a pattern that would show in the extension if the
    // buffer were copied before the count was checked.
    fake(addr_of::RwStreamRead, [](EeCtx* c) {
        for (u32 i = 0; i < 19; i++) wr8(c, arg(c, 1) + i, 0xAB);
        ret(c, 19u);
    });
    fake(addr_of::B3D_AtomicSetFlags);
    EXPECT_EQ(call<u32>(c, 0, B3D_AtomicExtStreamRead, STREAM, 20u, ATOMIC, OFF, 20u), 0u);
    EXPECT_TRUE(calls_to(addr_of::B3D_AtomicSetFlags).empty());
    for (u8 b : ext_bytes()) EXPECT_EQ(b, 0u);
}

TEST_F(AtomicExtTest, PrintfTakesItsArgumentsAndDoesNothing) {
    u32 sp = c->r[R_SP].w[0];
    // The call mixes integers and a double; afterwards the stack pointer must be back where it
    // was.
    vcall(c, 0, addr_of::B3D_Printf, 0x3B6BA0u, 1u, 2u, 3.5);
    EXPECT_EQ(c->r[R_SP].w[0], sp);
}

// The device: system requests over the game's dispatch table, the
// standard-function installation, mode rows, the device stop, the fog
// tables of the open, and video-mode selection and validation.
#include <cmath>

#include "support/game/main/rw/ps2/sky_fixture.h"

namespace {

using M = RwSkyVideoMode;
using S = RwSkyVideoModeState;

// Drives the device's system request entry, _rwSkyDeviceSystem, through guest memory and checks
// what each request returns and writes. SetUp builds the state the requests read: a 23-entry
// dispatch table, a patterned device record and 90 video-mode rows. A test then calls req() with a
// request number, reads the answer back at OUT, and plants marker values there to prove that a
// refusal stored nothing. use() copies a mode into skyVideoModeState and validate() judges that
// state, so validate() has to follow a successful use().
class SkyDeviceTest : public SkyFixture {
protected:
    static constexpr u32 OUT = 0x00700000;
    void SetUp() override {
        SkyFixture::SetUp();
        // Indexed by request number. Slots may share a target: 1 and 8 both hold 0x1D167C and both
        // answer 1, while 13 to 16 hold 0x1D1794 and answer 0.
        const u32 table[23] = {0x1D15FC, 0x1D167C, 0x1D160C, 0x1D161C, 0x1D1578, 0x1D14CC, 0x1D14D4, 0x1D14BC,
                               0x1D167C, 0x1D1794, 0x1D1570, 0x1D16B8, 0x1D1694, 0x1D1794, 0x1D1794, 0x1D1794,
                               0x1D1794, 0x1D1654, 0x1D1664, 0x1D1684, 0x1D1794, 0x1D1794, 0x1D1784};
        for (u32 i = 0; i < 23; i++) st<u32>(c, skyRequestTable + 4 * i, table[i]);
        // Bytes 0x40 to 0x77, all different, so a shifted or short copy of the record shows up.
        for (u32 i = 0; i < 56; i++) st<u8>(c, RwSkyDevice + i, (u8)(0x40 + i));
        // Every row starts as 640 x 448 x 32 with no flags, so a test rewrites just the row it is
        // about.
        for (u32 n = 0; n < 90; n++) mode(n, 640, 448, 32, 0);
    }
    void mode(u32 n, s32 w, s32 h, s32 d, u32 flags, u32 format = 0) {
        u32 row = skyVideoModeTable + 24 * n;
        M::width.set(c, row, w);
        M::height.set(c, row, h);
        M::depth.set(c, row, d);
        M::flags.set(c, row, flags);
        // Differs from row to row (row 7 gets 0x7E), so copying the wrong row cannot pass for the
        // right one.
        M::reserved.set(c, row, 0x77 + n);
        M::format.set(c, row, format);
    }
    // The result is the request's return value; data comes back through out. Requests that take an
    // index or a count read it from n.
    u32 req(s32 r, u32 out = OUT, u32 inout = 0, s32 n = 0) {
        return call<u32>(c, 0, _rwSkyDeviceSystem, r, out, inout, n);
    }
    u32 use(s32 n) { return call<u32>(c, 0, _rwSkyUseVideoMode, n); }
    u32 validate() { return call<u32>(c, 0, _rwSkyValidateVideoMode); }
};

TEST_F(SkyDeviceTest, SimpleRequests) {
    // 23 is one past the last table slot and -1 is below the first; both must be refused before
    // the table is indexed.
    EXPECT_EQ(req(23), 0u);
    EXPECT_EQ(req(-1), 0u);
    EXPECT_EQ(req(5), 1u);
    EXPECT_EQ(ld<s32>(c, OUT), 90);
    EXPECT_EQ(req(19), 1u);
    EXPECT_EQ(ld<s32>(c, OUT), 1024);
    // The fill shows the width of the store: the upper 0xAAAA survives and just the lower half
    // becomes 6.
    st<u32>(c, OUT, 0xAAAAAAAA);
    EXPECT_EQ(req(22), 1u);
    EXPECT_EQ(ld<u32>(c, OUT), 0xAAAA0006u);  // 16 bits only
    skyCurrentVideoMode.set(c, 12);
    EXPECT_EQ(req(10), 1u);
    EXPECT_EQ(ld<s32>(c, OUT), 12);
    for (s32 r : {1, 8}) EXPECT_EQ(req(r), 1u) << r;
    for (s32 r : {13, 14, 15, 16}) EXPECT_EQ(req(r), 0u) << r;
    // The device record copy, to an unaligned address, and the memory table kept.
    EXPECT_EQ(req(4, OUT + 3, 0x4F1184), 1u);
    for (u32 i = 0; i < 56; i++) ASSERT_EQ(ld<u8>(c, OUT + 3 + i), 0x40 + i) << i;
    EXPECT_EQ(skyEngineMemoryFuncs.get(c), 0x4F1184u);
    EXPECT_EQ(call<u32>(c, 0, _rwDeviceGetHandle), RwSkyDevice);
}

TEST_F(SkyDeviceTest, TextureMemoryOnlyWhileStarted) {
    // 0x46000 counted in 4-byte words is 0x118000 bytes; 4 MB less that is the 0x2E8000 expected
    // below.
    skyTextureAreaStart.set(c, 0x46000);
    // A marker: the refused request must leave the output word as it was.
    st<u32>(c, OUT, 0x5555);
    EXPECT_EQ(req(12), 0u);
    EXPECT_EQ(ld<u32>(c, OUT), 0x5555u);
    skyDeviceStarted.set(c, 1);
    EXPECT_EQ(req(12), 1u);
    EXPECT_EQ(ld<u32>(c, OUT), 0x2E8000u);
}

TEST_F(SkyDeviceTest, StandardFunctionsOverNotSupported) {
    // Records of index and function. -1, 29 and 99 fall outside the 29 slots and must be skipped,
    // index 3 comes twice, and 2, 4, 5, 6 and 8 are not named at all.
    const std::pair<s32, u32> list[28] = {
        {0, 0x1000}, {3, 0x1010}, {28, 0x1020}, {29, 0x1030}, {-1, 0x1040}, {3, 0x1050}, {7, 0x1060},
        {10, 0x1070}, {11, 0x1080}, {12, 0x1090}, {13, 0x10A0}, {14, 0x10B0}, {15, 0x10C0}, {16, 0x10D0},
        {17, 0x10E0}, {18, 0x10F0}, {19, 0x1100}, {20, 0x1110}, {21, 0x1120}, {22, 0x1130}, {23, 0x1140},
        {24, 0x1150}, {25, 0x1160}, {26, 0x1170}, {27, 0x1180}, {9, 0x1190}, {1, 0x11A0}, {99, 0x11B0}};
    for (u32 i = 0; i < 28; i++) {
        st<s32>(c, skyStandardFunctionList + 8 * i, list[i].first);
        st<u32>(c, skyStandardFunctionList + 8 * i + 4, list[i].second);
    }
    // A guard word just past the 29 slots; the record with index 29 would overwrite it if the
    // upper bound were off by one.
    st<u32>(c, OUT + 4 * 29, 0xBEEF);
    EXPECT_EQ(req(11, OUT, 0, 29), 1u);
    // The expected table follows the same order as the request: fill with the not-supported stub
    // first, then apply the records in list order.
    std::vector<u32> named(29, addr_of::_rwSkyStandardNotSupported);
    for (auto [i, f] : list)
        if (i >= 0 && i < 29) named[(u32)i] = f;
    EXPECT_EQ(words(OUT, 29), named);
    EXPECT_EQ(ld<u32>(c, OUT + 12), 0x1050u);  // the later record wins
    EXPECT_EQ(ld<u32>(c, OUT + 8), addr_of::_rwSkyStandardNotSupported);
    EXPECT_EQ(ld<u32>(c, OUT + 4 * 29), 0xBEEFu);
    // A count of zero still succeeds but must not store even the first stub.
    st<u32>(c, OUT, 0x1234);
    EXPECT_EQ(req(11, OUT, 0, 0), 1u);
    EXPECT_EQ(ld<u32>(c, OUT), 0x1234u);
}

TEST_F(SkyDeviceTest, ModeRows) {
    // Values unlike the default rows, fetched to an odd address, so both the row choice and the
    // unaligned copy are tested.
    mode(7, 512, 256, 16, 0x4, 0x100);
    EXPECT_EQ(req(6, OUT + 1, 0, 7), 1u);
    EXPECT_EQ(words(OUT + 1, 6), words(skyVideoModeTable + 24 * 7, 6));
    // Index -1 means the current state instead of a table row, so the state gets its own byte
    // pattern.
    for (u32 i = 0; i < 24; i++) st<u8>(c, skyVideoModeState + i, (u8)i);
    EXPECT_EQ(req(6, OUT, 0, -1), 1u);
    EXPECT_EQ(words(OUT, 6), words(skyVideoModeState, 6));
    st<u32>(c, OUT, 0x99);
    // One past the end, a negative other than -1, and an index whose product with 24 overflows 32
    // bits.
    for (s32 n : {90, -2, 0x7FFFFFFF}) EXPECT_EQ(req(6, OUT, 0, n), 0u) << n;
    EXPECT_EQ(ld<u32>(c, OUT), 0x99u);
}

TEST_F(SkyDeviceTest, StopAndStartHalves) {
    // These are replaced by recording fakes, so the test sees which are called and in what order
    // without running them.
    for (u32 a : {addr_of::_rwSkyDeviceStart, addr_of::_rwSkyDeviceFinaliseStart, addr_of::_rwSkyRasterInitiateStop,
                  addr_of::_rpSkyDestroyFrameBufferRasters, addr_of::_rwSkyUnOverloadPipelines,
                  addr_of::skyTexCacheCloseCache, addr_of::_rwSkyDeviceOpen})
        fake(a);
    fake(addr_of::_rwSkyDeviceStart, [](EeCtx* c) { ret(c, 1u); });
    EXPECT_EQ(req(3), 1u);  // never started: still 1
    // Nonzero beforehand, so that the zeros read after the stop prove the stop cleared them.
    for (u32 a : {0x4F5D00u, 0x4F5D04u, 0x4F5D08u, 0x4F5D0Cu}) st<u32>(c, a, 0x5000);
    skyDeviceStarted.set(c, 1);
    EXPECT_EQ(req(3), 1u);
    for (u32 a : {0x4F5D00u, 0x4F5D04u, 0x4F5D08u, 0x4F5D0Cu}) EXPECT_EQ(ld<u32>(c, a), 0u);
    EXPECT_EQ(skyDeviceStarted.get(c), 0);
    EXPECT_EQ(skyStopWordA.get(c), 1u);
    // One close per stop request: the cache is closed even when the device was not started.
    EXPECT_EQ(calls_to(addr_of::skyTexCacheCloseCache).size(), 2u);
    // Drops the earlier records so that the indices below count from request 18 alone.
    calls.clear();
    EXPECT_EQ(req(18), 1u);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].addr, addr_of::_rwSkyRasterInitiateStop);
    EXPECT_EQ(calls[1].addr, addr_of::_rpSkyDestroyFrameBufferRasters);
    EXPECT_EQ(calls[2].addr, addr_of::_rwSkyUnOverloadPipelines);
    EXPECT_EQ(req(2), 1u);
    EXPECT_EQ(calls_to(addr_of::_rwSkyDeviceStart).size(), 1u);
}

TEST_F(SkyDeviceTest, OpenBuildsTheFogTables) {
    skyFogLinearStep.set(c, 4.0f);
    skyFogExpDensity.set(c, 0.01f);
    skyFogExp2Density.set(c, 0.001f);
    // The open leaves the last row, 89, selected; making it 16 bits deep gives format 0x100
    // instead of the 0x500 of a 32-bit mode.
    M::depth.set(c, skyVideoModeTable + 24 * 89, 16);
    EXPECT_EQ(req(0), 1u);
    EXPECT_TRUE(rt_mfc0(c, 12) & 0x40000000u);
    EXPECT_EQ(skyCurrentVideoMode.get(c), 89);
    EXPECT_EQ(skyFrameBufferFormat.get(c), 0x100);
    EXPECT_EQ(skyFogTablePacket.get(c), 0x4F6410u);
    // Four packets 224 bytes apart: 28 bytes of header, 48 halfwords, one code word at 124, then
    // 48 more halfwords from 128.
    for (u32 p : {0x4F6410u, 0x4F64F0u, 0x4F65D0u, 0x4F66B0u}) {
        EXPECT_EQ(words(p, 7), (std::vector<u32>{0xF000000D, 0xFFFFFFFF, 0x01000102, 0x05000000, 0x20000000,
                                                 0x3F3F3F3F, 0x71304001}));
        EXPECT_EQ(ld<u32>(c, p + 124), 0x71304202u);
    }
    // Table entries are stored backwards and split by parity. Odd k fills the first run (95 at
    // byte 28, 1 at byte 122), even k the second (94 at byte 128, 0 at byte 222).
    auto entry = [&](u32 p, u32 k) {
        return ld<u16>(c, p + ((k & 1) ? 28 + 2 * ((95 - k) / 2) : 128 + 2 * ((94 - k) / 2)));
    };
    for (u32 p : {0x4F6410u, 0x4F64F0u, 0x4F65D0u}) EXPECT_EQ(entry(p, 0), 0xFF0u) << std::hex << p;
    // Linear fog falls by the step for each entry: 255 - 4 * 1 = 251, kept shifted left by 4.
    EXPECT_EQ(entry(0x4F6410, 1), (u16)(251 << 4));
    EXPECT_EQ(entry(0x4F6410, 95), (u16)((u32)(255 - 380) << 4));  // negative: its low 16 bits
    EXPECT_EQ(entry(0x4F6410, 64), (u16)((u32)(255 - 256) << 4));
    // Exponent 50 * 0.01 = 0.5, so 255 / 16 = 15.9, cut to 15 before the shift.
    EXPECT_EQ(entry(0x4F64F0, 50), (u16)((u32)(255.0f / std::pow(256.0f, 0.5f)) << 4));
    // The squared table uses 95 * 95 * 0.001 = 9.025 as its exponent; the quotient is far below 1
    // and truncates to 0.
    EXPECT_EQ(entry(0x4F65D0, 95), (u16)((u32)(255.0f / std::pow(256.0f, 9.025f)) << 4));
}

TEST_F(SkyDeviceTest, UseVideoMode) {
    mode(3, 640, 448, 16, 0x100);
    ASSERT_EQ(use(3), 1u);
    u32 s = skyVideoModeState;
    EXPECT_EQ(M::height.get(c, s), 448);
    // The second record of the state, 24 bytes on, holds half the height for this row: 448 becomes
    // 224.
    EXPECT_EQ(M::height.get(c, s + 24), 224);
    EXPECT_EQ(M::width.get(c, s + 24), 640);
    EXPECT_EQ(skyDisplayWidthOverride.get(c), 640);
    EXPECT_EQ(S::drawBuffers.get(c, s), 1u);
    EXPECT_EQ(S::displayBuffers.get(c, s), 1u);
    EXPECT_EQ(S::sharedBuffers.get(c, s), 0u);
    EXPECT_EQ(skyFrameBufferFormat.get(c), 0x100);
    EXPECT_EQ(validate(), 1u);
    EXPECT_EQ(S::outputMode.get(c, s), 2u);
    // An override already set wins over the row's width in the second record; the first use above
    // had filled it with 640.
    skyDisplayWidthOverride.set(c, 600);
    ASSERT_EQ(use(3), 1u);
    EXPECT_EQ(M::width.get(c, s + 24), 600);
    ASSERT_EQ(use(5), 1u);  // 640 x 448 x 32, double-buffered
    EXPECT_EQ(S::sharedBuffers.get(c, s), 1u);
    EXPECT_EQ(skyFrameBufferFormat.get(c), 0x500);
    // -1 keeps the state and recomputes the format from it.
    M::depth.set(c, s, 16);
    EXPECT_EQ(use(-1), 1u);
    EXPECT_EQ(skyCurrentVideoMode.get(c), -1);
    EXPECT_EQ(skyFrameBufferFormat.get(c), 0x100);
    for (s32 n : {90, -2}) EXPECT_EQ(use(n), 0u);
    // Once the device is started the mode is frozen: a valid row is refused, both directly and
    // through request 7, and the current mode stays at -1.
    skyDeviceStarted.set(c, 1);
    EXPECT_EQ(use(4), 0u);
    EXPECT_EQ(skyCurrentVideoMode.get(c), -1);
    EXPECT_EQ(req(7, 0, 0, 4), 0u);
}

TEST_F(SkyDeviceTest, ValidationBudgetsAndRefusals) {
    struct Case {
        const char* what;
        s32 w, h, depth;
        u32 flags, format;
        s32 zdepth;
        u32 want;
    } cases[] = {
        {"640x448x32 shared, 32-bit Z", 640, 448, 32, 0, 0, 32, 1},
        {"24-bit Z counts as 32", 640, 448, 32, 0, 0, 24, 1},
        {"height 400 has no output mode", 640, 400, 32, 0, 0, 32, 0},
        {"depth 24", 640, 448, 24, 0, 0, 32, 0},
        {"format against depth", 640, 448, 32, 0, 0x100, 32, 0},
        {"too big for 4 MB", 1024, 512, 32, 0, 0, 32, 0},
        {"PAL 640x512x16", 640, 512, 16, 0, 0, 16, 1},
        {"progressive 720x480x32", 720, 480, 32, 0, 0x500, 16, 1},
    };
    // Sizes are in bytes: 640 x 448 x 32 needs 1,146,880 per buffer, so three fit in 4,194,304,
    // while 1024 x 512 x 32 needs 2,097,152 each and three do not.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        mode(10, k.w, k.h, k.depth, k.flags, k.format);
        // use() refuses a started device, so the flag is cleared before each case.
        skyDeviceStarted.set(c, 0);
        skyZBufferDepth.set(c, k.zdepth);
        // Selection accepts even the bad modes here; refusing them is the validation's job.
        ASSERT_EQ(use(10), 1u);
        EXPECT_EQ(validate(), k.want);
    }
    // The first case again: 2 D + Z = 3,440,640 bytes, and the formats filled in.
    mode(10, 640, 448, 32, 0, 0);
    ASSERT_EQ(use(10), 1u);
    ASSERT_EQ(validate(), 1u);
    EXPECT_EQ(ld<u32>(c, skyVideoModeState + 20), 0x500u);  // filled in
    EXPECT_EQ(ld<u32>(c, skyVideoModeState + 44), 0x500u);
    // Shared buffers need two of each.
    S::drawBuffers.set(c, skyVideoModeState, 1);
    EXPECT_EQ(validate(), 0u);
}

}  // namespace

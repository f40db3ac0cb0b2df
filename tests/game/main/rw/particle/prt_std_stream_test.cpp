// The standard emitter's stream block: sizes, bytes, and reading back what
// was written through memory streams.
#include "support/game/main/rw/particle/prtstd_cb_fixture.h"

using G = RpPrtStdGlobals;
using P = PrtStdEmitterStandardProp;
using T = RpPrtStdEmitterTankLink;

namespace {
constexpr u32 TEX_CONTENTS = 40;
}  // namespace

class StdStreamTest : public PrtStdCbFixture {
protected:
    // Address handed back by the replaced texture read. Finding it in a standard block proves that
    // the callback stored the result of that read.
    u32 tex_read = 0xABC0;
    void SetUp() override {
        PrtStdCbFixture::SetUp();
        fake(addr_of::RwTextureStreamGetSize, [](EeCtx* c) { ret(c, TEX_CONTENTS); }, "RwTextureStreamGetSize");
        // A texture chunk of TEX_CONTENTS bytes of 0xEE.
        fake(addr_of::RwTextureStreamWrite, [this](EeCtx* c) {
            u32 s = arg(c, 1);
            std::vector<u8> out;
            chunk(out, 0x06, TEX_CONTENTS);
            out.resize(out.size() + TEX_CONTENTS, 0xEE);
            u32 b = block_of(out);
            call(c, 0, RwStreamWrite, s, b, (u32)out.size());
            ret(c, arg(c, 0));
        }, "RwTextureStreamWrite");
        fake(addr_of::RwTextureStreamRead, [this](EeCtx* c) { ret(c, tex_read); }, "RwTextureStreamRead");
        // The version is a global that the reader consults. At 3 the standard section includes the
        // rotation rate; a test that lowers it must do so after writing, or the bytes and the
        // version won't be the pair it means to test.
        G::streamVersion.set(c, 3);
    }
    s32 size_of(u32 e) {
        u32 out = ARRAYS + 0xC00;
        // Starts from a value that matches no expected size, so the empty emitter's 0 must have
        // been stored by the callback, and one that added to the old content would be caught.
        st<s32>(c, out, 12345);
        EXPECT_EQ(call<u32>(c, 0, addr_of::RpPrtStdEmitterStdStreamGetSizeCB, 0u, e, out), e);
        return ld<s32>(c, out);
    }
    std::vector<u8> write(u32 e) {
        u32 s = open_memory_write();
        EXPECT_EQ(call<u32>(c, 0, addr_of::RpPrtStdEmitterStdStreamWriteCB, 0u, e, s), e);
        return written(s);
    }
    u32 read(u32 e, const std::vector<u8>& b) {
        u32 s = open_memory_read(b);
        return call<u32>(c, 0, addr_of::RpPrtStdEmitterStdStreamReadCB, 0u, e, s);
    }
    // Every streamed field of a 0x7F emitter set to its own value.
    void fill(u32 e) {
        u32 p = prop(e, 1);
        // A different float in each word means that two fields swapped on the way through the
        // stream would show up. The words that are integers, bytes or pointers are then
        // overwritten below.
        for (u32 off = 0; off < P::SIZE; off += 4) st<float>(c, p + off, 1.0f + (float)off);
        st<u32>(c, p + 0, 0xCAFEF00D);
        st<s32>(c, p + 4, 300);
        st<s32>(c, p + 68, 6);
        st<s32>(c, p + 72, -4);
        // The bytes become 0x12, 0x34, 0x56 and 0x78, all different, so the order in which the
        // colour is packed can be seen in the stream.
        for (u32 k = 0; k < 4; k++) P::defaultColour.set(c, p, k, (u8)(0x12 + 0x22 * k));
        // Both pointers must be cleared after the pattern above. A nonzero texture would make the
        // writer add a texture chunk, and the 480-byte total would no longer hold.
        P::texture.set(c, p, 0);
        P::frameLTM.set(c, p, 0);
        for (s32 id : {2, 3, 5, 4})
            for (u32 off = 0; off < 64 && (id < 4 || off < (id == 5 ? 32u : 16u)); off += 4)
                st<float>(c, prop(e, id) + off, 100.0f * (float)id + (float)off);
        u32 m = prop(e, 8);
        for (u32 off = 0; off < 128; off += 4) st<float>(c, m + off, 0.5f + (float)off);
        st<u32>(c, m + 12, 0);
        st<s32>(c, m + 112, 1);
        u32 t = prop(e, 6);
        T::writeMask.set(c, t, 0x20083);
        T::emitMask.set(c, t, 0x7);
        T::srcBlendMode.set(c, t, 5);
        T::destBlendMode.set(c, t, 6);
        T::vertexAlphaOn.set(c, t, 0);
    }
    // The streamed words of a 0x7F emitter (what a read must restore).
    std::vector<u32> streamed(u32 e) {
        std::vector<u32> v;
        u32 p = prop(e, 1);
        for (u32 off = 0; off < 164; off += 4)
            if (off != 8 && off != 12 && off != 60 && off != 64) v.push_back(ld<u32>(c, p + off));
        for (s32 id : {2, 3})
            for (u32 off = 0; off < 64; off += 4) v.push_back(ld<u32>(c, prop(e, id) + off));
        for (u32 off = 0; off < 32; off += 4) v.push_back(ld<u32>(c, prop(e, 5) + off));
        for (u32 off = 0; off < 16; off += 4) v.push_back(ld<u32>(c, prop(e, 4) + off));
        u32 m = prop(e, 8);
        for (u32 r = 0; r < 4; r++)
            for (u32 i = 0; i < 3; i++) v.push_back(ld<u32>(c, m + 16 * r + 4 * i));
        v.push_back(ld<u32>(c, m + 12) & 3);
        for (u32 off = 64; off < 116; off += 4) v.push_back(ld<u32>(c, m + off));
        u32 t = prop(e, 6);
        for (u32 off : {16u, 20u, 40u, 44u, 48u}) v.push_back(ld<u32>(c, t + off));
        return v;
    }
};

TEST_F(StdStreamTest, SizesMatchTheBytesWritten) {
    struct Case { u32 flags; bool texture; s32 size; };
    // Sections simply add up: matrix and tank give 128 + 20 = 148 with no standard part. A texture
    // adds a 12-byte chunk header and its contents, so 156 becomes 208.
    const Case cases[] = {
        {0x00, false, 0},
        {0x01, false, 156},
        {0x01, true, 156 + 12 + (s32)TEX_CONTENTS},
        {0x7F, false, 480},  // 156 + 64 + 64 + 128 + 32 + 16 + 20
        {0x60, false, 148},  // matrix and tank
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << k.flags << " " << k.texture);
        u32 e = std_emitter(k.flags);
        // Any nonzero address will do, because the replaced texture functions never look inside
        // it.
        if (k.texture) P::texture.set(c, prop(e, 1), new_atomic());
        EXPECT_EQ(size_of(e), k.size);
        EXPECT_EQ(write(e).size(), (size_t)k.size);
    }
}

TEST_F(StdStreamTest, WriteThenReadRestoresEveryStreamedField) {
    u32 a = std_emitter(0x7F);
    fill(a);
    std::vector<u8> b = write(a);
    ASSERT_EQ(b.size(), 480u);
    // The packed colour after items 1 to 16: 0x12345678 little-endian.
    u32 p = prop(a, 1);
    for (u32 k = 0; k < 4; k++) P::defaultColour.set(c, p, k, (u8)(0x12 + 0x22 * k));
    // The first colour component ends up in the top byte of the packed word, so in the
    // little-endian stream it comes last of the four.
    EXPECT_EQ(std::vector<u8>(b.begin() + 112, b.begin() + 116), (std::vector<u8>{0x78, 0x56, 0x34, 0x12}));
    // The texture flag then: 0.
    EXPECT_EQ(std::vector<u8>(b.begin() + 148, b.begin() + 152), (std::vector<u8>{0, 0, 0, 0}));

    u32 d = std_emitter(0x7F);
    ASSERT_EQ(read(d, b), d);
    EXPECT_EQ(streamed(d), streamed(a));
    u32 q = prop(d, 1);
    // The source emitter holds nonzero times, so zeros here show that the clocks aren't streamed:
    // a loaded emitter starts its schedule afresh.
    EXPECT_EQ(P::currentTime.get(c, q), 0.0f);
    EXPECT_EQ(P::lastEmitTime.get(c, q), 0.0f);
    EXPECT_EQ(P::nextEmitTime.get(c, q), 0.0f);
    EXPECT_EQ(P::frameLTM.get(c, q), 0u);
    EXPECT_EQ(P::texture.get(c, q), 0u);
}

TEST_F(StdStreamTest, VersionTwoHasNoRotationRate) {
    u32 a = std_emitter(0x7F);
    fill(a);
    std::vector<u8> b = write(a);
    // Removes the rotation rate, the last four bytes of the 156-byte standard section, to turn
    // version 3 output into version 2 input. A reader that still expected it would take the first
    // colour word instead and shift all that follows.
    b.erase(b.begin() + 152, b.begin() + 156);  // item 21
    G::streamVersion.set(c, 2);
    u32 d = std_emitter(0x7F);
    read(d, b);
    EXPECT_EQ(P::rotationRate.get(c, prop(d, 1)), 0.0f);
    // Copies the one field that version 2 lacks, so that the whole-emitter comparison on the next
    // line tests only the remaining sections.
    P::rotationRate.set(c, prop(d, 1), P::rotationRate.get(c, prop(a, 1)));
    EXPECT_EQ(streamed(d), streamed(a));  // the later sections line up
}

TEST_F(StdStreamTest, TextureFlagReadsAChunkWhenPositive) {
    u32 a = std_emitter(0x03);  // standard and colour
    for (u32 off = 0; off < 64; off += 4) st<float>(c, prop(a, 2) + off, (float)off);
    std::vector<u8> plain = write(a);
    struct Case { s32 flag; bool chunk; u32 want; };
    const u32 keep = 0x5150;
    // The flag counts as set for any value above zero, so 2 reads a chunk while -1 and 0 don't. In
    // the cases without a read the texture keeps its old marker value and isn't reset to zero.
    const Case cases[] = {
        {1, true, 0xABC0}, {2, true, 0xABC0}, {-1, false, keep}, {0, false, keep},
        {1, false, keep},  // no texture chunk in the stream: the search fails
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.flag);
        std::vector<u8> b(plain.begin(), plain.begin() + 148);
        word(b, (u32)k.flag);
        // The chunk has an empty body because the replaced read consumes nothing. With contents,
        // the stream would stand in the middle of them when the rotation rate is read.
        if (k.chunk) chunk(b, 0x06, 0);
        b.insert(b.end(), plain.begin() + 152, plain.end());
        u32 d = std_emitter(0x03);
        P::texture.set(c, prop(d, 1), keep);
        // Forgets the calls recorded so far, so the count below belongs to this case alone.
        calls.clear();
        read(d, b);
        EXPECT_EQ(P::texture.get(c, prop(d, 1)), k.want);
        EXPECT_EQ(calls_to(addr_of::RwTextureStreamRead).size(), k.want == keep ? 0u : 1u);
        // Where a chunk was read, the colour section must still line up behind it. The failed
        // search isn't checked this way, since by then the stream has moved past those sections.
        if (k.chunk) {
            for (u32 off = 0; off < 64; off += 4) EXPECT_EQ(ld<float>(c, prop(d, 2) + off), (float)off) << off;
        }
    }
}

// The tank's data layout: separate arrays, interleaved structures, and the
// chain-mode instance buffers with their DMA chains, checked against chains
// built here from the chain's quadword table.
#include "support/game/main/rw/ptank/ptank_sky_fixture.h"

using D = RpPTankData;
using S = RpPTankSkyData;

class PTankSkyInstanceTest : public PTankSkyFixture {
protected:
    static constexpr u32 A = 0x00A40000;  // an aligned block
    u32 a = 0, d = 0, p = 0;
    void make(s32 n, u32 df, u32 pf = 0) {
        a = tank(n, df, pf, &d);
        p = sky_alloc(d, n, pf);
        ASSERT_NE(p, 0u);
    }
    void set_data(u32 at) { call(c, 0, addr_of::_rpPTankSkySetData, a, at); }
    u32 lock(u32 k) { return ld<u32>(c, d + 84 + 8 * k); }

    struct Qw { u32 w[4]; };
    // The chain of one buffer at b as the table describes it; the arrays
    // follow in entry order.
    std::vector<Qw> expected_chain(u32 b, u32 t, u32 df, u32 bc, u32* arrays_end, u32* array_of) {
        u32 ec = t == 0 ? 4 : 5, cbb = (ec + 1) * 16;
        u32 ret_tag = b + 48 + bc * cbb;
        u32 at = ret_tag + 16;
        u32 addr[5];
        bool per[5];
        for (u32 j = 0; j < ec; j++) {
            u32 k = tpl_attr(t, j);
            per[j] = k == 0 || (df & PTANK_ATTRS[k].flag);
            addr[j] = at;
            array_of[k] = at;
            at += per[j] ? bc * qw_per_batch(k) * 16 + (k == 3 || k == 4 ? 64 : 0) : 16;
        }
        *arrays_end = at;
        std::vector<Qw> out{{{0x10000002, 0, 0x01000101, 0x30000000}},
                            {{0x4B000000, 0x4B000000, 0x4B000000, 0x4B000000}},
                            {{0x04000000 | BATCH, 0, 0, 0x11000000}}};
        for (u32 batch = 0; batch < bc; batch++) {
            for (u32 j = 0; j < ec; j++) {
                u32 k = tpl_attr(t, j), q = per[j] ? qw_per_batch(k) : 1;
                out.push_back({{0x30000000 | q, addr[j] + (per[j] ? batch * q * 16 : 0), 0x01000000 + j,
                                (per[j] ? 0x68000000u : 0x6C000000u) + 0x100 * t + j}});
            }
            out.push_back({{0x10000000, ret_tag, 0, batch == 0 ? 0x14000000u : 0x17000000u}});
        }
        out.push_back({{0x60000000, 0, 0, 0x11000000}});
        return out;
    }
    void check_chain(u32 b, const std::vector<Qw>& want) {
        for (size_t q = 0; q < want.size(); q++)
            for (u32 w = 0; w < 4; w++)
                ASSERT_EQ(ld<u32>(c, b + 16 * (u32)q + 4 * w), want[q].w[w]) << "quadword " << q << " word " << w;
    }
};

TEST_F(PTankSkyInstanceTest, SeparateArraysFromAnAlignedStart) {
    make(3, 0x10000103, 0x4);
    set_data(A);
    EXPECT_EQ(lock(0), A);
    EXPECT_EQ(lock(4), A + 48);
    EXPECT_EQ(lock(8), A + 128);  // 48 + ((12 + 79) rounded down to 16)
    EXPECT_EQ(ld<u32>(c, d + 88), 0x10u);  // strides stay as the allocation set them
}

TEST_F(PTankSkyInstanceTest, WithoutPositionTheFirstArrayStartsAtTheAddress) {
    make(3, 0x10000006, 0x4);
    set_data(A + 4);
    EXPECT_EQ(lock(3), A + 4);
    EXPECT_EQ(lock(4), (A + 4 + 24 + 79) & ~15u);
    EXPECT_EQ(lock(0), 0u);
}

TEST_F(PTankSkyInstanceTest, InterleavedOffsets) {
    make(3, 0x20000007);
    set_data(A);
    EXPECT_EQ(lock(0), A);
    EXPECT_EQ(lock(3), A + 16);
    EXPECT_EQ(lock(4), A + 24);
    EXPECT_EQ(D::structureStride.get(c, d), 32);
}

TEST_F(PTankSkyInstanceTest, ChainGoldens) {
    struct Case { s32 n; u32 df, pf, t, bc; };
    const Case cases[] = {
        {20, 0x10000007, 0, 0, 1},    // four entries, one batch
        {21, 0x10000007, 0, 0, 2},    // MSCNT on the second batch
        {21, 0x10000047, 0, 1, 2},    // five entries
        {40, 0x10020081, 0x2, 4, 2},  // two buffers, constant rotation
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.df);
        make(k.n, k.df, k.pf);
        ASSERT_EQ(S::batchCount.get(c, p), k.bc);
        u32 start = p + 400;
        set_data(start);
        u32 b = start, array_of[2][9] = {};
        for (s32 i = 0; i <= S::lastBuffer.get(c, p); i++) {
            u32 hdr = S::header(p, i), end;
            auto want = expected_chain(b, k.t, k.df, k.bc, &end, array_of[i]);
            u32 cbb = (k.t == 0 ? 5 : 6) * 16;
            EXPECT_EQ(ld<u32>(c, hdr), 0x50000000u);
            EXPECT_EQ(ld<u32>(c, hdr + 4), b);
            EXPECT_EQ(ld<u32>(c, hdr + 8), 0x03000000u);
            EXPECT_EQ(ld<u32>(c, hdr + 12), 0x02000100u + k.t);
            EXPECT_EQ(ld<u32>(c, hdr + 24), b + 32 + cbb);  // batch 0's tag
            EXPECT_EQ(ld<u32>(c, hdr + 28), b + 32 + cbb);
            EXPECT_EQ(ld<u32>(c, b + 32 + cbb), 0x10000000u);
            check_chain(b, want);
            for (u32 j = 0; j < (k.t == 0 ? 4u : 5u); j++) {
                u32 kk = tpl_attr(k.t, j);
                EXPECT_EQ(ld<u32>(c, S::attribute_slot(p, i, kk)), array_of[i][kk]) << i << " " << kk;
            }
            b = end;  // the next buffer starts after this one's last array
        }
        // The buffers fill exactly the data the allocation made room for.
        EXPECT_EQ(b - start, (u32)call<s32>(c, 0, addr_of::_rpPTankSkyGetSize, a));
        EXPECT_EQ(b - start + 400, allocs.back().size);
        for (u32 kk : {0u, 3u, 4u, 7u}) EXPECT_EQ(lock(kk), array_of[0][kk]) << kk;  // buffer 0's arrays
        EXPECT_EQ(lock(1), 0u);  // not named by the template
    }
}

// Im2D primitive builders: batches and chunks, chunk-end quadwords, vertex
// order of lists, strips, fans and their indexed forms, empty calls and a
// refused batch. A fake opener marks each batch in the packet.
#include "support/game/main/rw/ps2/sky_fixture.h"

#include <cstring>

#include "runtime/dma/vif.h"
#include "runtime/dma/vu.h"

namespace {

// Each test points the DMA write pointer at BUF, calls a builder and reads the packet back with
// parse. Vertices are 64 bytes and every word holds its vertex number and word index, so a copied
// vertex tells which one it was and whether it is whole.
class SkyIm2DTest : public SkyFixture {
protected:
    static constexpr u32 BUF = 0x00900000, VERTS = 0x00A00000, IDX = 0x00A80000, OPENER = 0x000F4000;
    static constexpr u32 CS = skyIm2DCodeSets, LINE_CODE = 0x00120000, TRI_CODE = 0x00130000, MARK = 0x0FE00000;
    // At -1 no call matches, so every batch is granted.
    int refuse_call = -1;  // the opener call (from 0) that is refused
    std::vector<std::vector<u32>> opened;  // a0..t1 of each opener call

    void SetUp() override {
        SkyFixture::SetUp();
        dmaWritePtr.set(c, BUF);
        put_words(CS, {OPENER, LINE_CODE, TRI_CODE, 0});
        skyIm2DLineBatchMax.set(c, 39);
        skyIm2DTriBatchMax.set(c, 39);
        put_words(skyIm2DFirstChunkEnd, {0x11000000, 0x15000000, 0, 0});
        put_words(skyIm2DNextChunkEnd, {0x10000000, 0x17000000, 0, 0});
        // The arguments are recorded before the refusal is decided, so a refused call still counts
        // in `opened`, but it writes no mark and leaves the write pointer alone.
        fake(OPENER, [this](EeCtx* c) {
            std::vector<u32> a;
            for (int i = 0; i < 6; i++) a.push_back(arg(c, i));
            opened.push_back(a);
            if ((int)opened.size() - 1 == refuse_call) return ret(c, 0u);
            u32 wp = dmaWritePtr.get(c);
            put_qw(c, wp, MARK | arg(c, 2), 0, 0, 0);
            dmaWritePtr.set(c, wp + 16);
            ret(c, 1u);
        });
        for (u32 v = 0; v < 200; v++)
            for (u32 w = 0; w < 16; w++) st<u32>(c, VERTS + 64 * v + 4 * w, v << 8 | w);
    }

    struct Chunk {
        std::vector<std::vector<u32>> prims;  // vertex numbers
        u32 end;                              // word 1 of the chunk-end quadword
    };
    struct Batch {
        u32 n;
        std::vector<Chunk> chunks;
        bool closed = false;
    };
    // Reads the packet back, checking each chunk's tags and vertex copies.
    std::vector<Batch> parse(u32 per_prim) {
        // The walk ends at the write pointer, so words left in the buffer by an earlier case are
        // not read. A mark has to come before the first chunk or trailer, since both are added to
        // the last batch in the list.
        std::vector<Batch> out;
        u32 p = BUF, end = dmaWritePtr.get(c);
        while (p < end) {
            std::vector<u32> q = words(p, 4);
            if ((q[0] & 0xFFFF0000u) == MARK) {
                out.push_back({q[0] & 0xFFFF, {}});
                p += 16;
            } else if (q[3] == 0x01000404u) {
                // The DMA count leaves out the tag itself and covers the mask quadword, the
                // vertices and the chunk end, hence the 2 beside the vertex quadwords. The ITOP
                // code in word 2 carries the primitive count: 16 lines give cc = 16 and qw = 4 * 2
                // * 16 = 128.
                u32 qw = q[0] - 0x10000002u, cc = q[2] - 0x04000000u;
                EXPECT_EQ(qw, 4 * per_prim * cc);
                // STMASK with its mask, then a masked UNPACK V4-32 of qw quadwords to an address
                // relative to TOPS.
                EXPECT_EQ(words(p + 16, 4), (std::vector<u32>{0x20000000, 0xC000C000u, 0, 0x7C008000u + (qw << 16)}));
                Chunk ch;
                u32 v = p + 32;
                for (u32 k = 0; k < cc; k++) {
                    std::vector<u32> prim;
                    for (u32 j = 0; j < per_prim; j++, v += 64) {
                        u32 id = ld<u32>(c, v) >> 8;
                        for (u32 w = 0; w < 16; w++) EXPECT_EQ(ld<u32>(c, v + 4 * w), id << 8 | w);
                        prim.push_back(id);
                    }
                    ch.prims.push_back(prim);
                }
                ch.end = ld<u32>(c, v + 4);
                // The first two words of a chunk end must come from the same template: FLUSH goes
                // with the first chunk's MSCALF, FLUSHE with the MSCNT of later ones.
                EXPECT_EQ(ld<u32>(c, v), ch.end == 0x15000000u ? 0x11000000u : 0x10000000u);
                out.back().chunks.push_back(ch);
                p = v + 16;
            } else {
                // Only the first of the trailer's four quadwords is compared; it is zero here, and
                // the other three are stepped over.
                EXPECT_EQ(q, (std::vector<u32>{0, 0, 0, 0})) << "at " << std::hex << p;
                out.back().closed = true;
                p += 64;  // the trailer
            }
        }
        return out;
    }
    std::vector<std::vector<u32>> prims(const std::vector<Batch>& bs) {
        std::vector<std::vector<u32>> out;
        for (auto& b : bs)
            for (auto& ch : b.chunks)
                for (auto& pr : ch.prims) out.push_back(pr);
        return out;
    }
    void indices(std::initializer_list<u16> xs) {
        u32 i = 0;
        for (u16 x : xs) st<u16>(c, IDX + 2 * i++, x);
    }
};

TEST_F(SkyIm2DTest, LineListOf80VerticesInTwoBatches) {
    call(c, 0, skyIm2DLineList, CS, 0x55u, VERTS, 80u);
    std::vector<Batch> bs = parse(2);
    ASSERT_EQ(bs.size(), 2u);
    // 80 vertices make 40 lines; the batch limit of 39 leaves one for a second batch, and chunks
    // of 16 split the first into 16, 16 and 7.
    EXPECT_EQ(bs[0].n, 39u);
    ASSERT_EQ(bs[0].chunks.size(), 3u);
    EXPECT_EQ(bs[0].chunks[0].prims.size(), 16u);
    EXPECT_EQ(bs[0].chunks[1].prims.size(), 16u);
    EXPECT_EQ(bs[0].chunks[2].prims.size(), 7u);
    EXPECT_EQ(bs[0].chunks[0].end, 0x15000000u);  // FLUSH, MSCALF 0
    EXPECT_EQ(bs[0].chunks[1].end, 0x17000000u);  // FLUSHE, MSCNT
    EXPECT_EQ(bs[0].chunks[2].end, 0x17000000u);
    EXPECT_EQ(bs[1].n, 1u);
    ASSERT_EQ(bs[1].chunks.size(), 1u);
    // The chunk sequence starts afresh with each batch, so its first chunk uses the first-chunk
    // end again.
    EXPECT_EQ(bs[1].chunks[0].end, 0x15000000u);
    EXPECT_TRUE(bs[0].closed && bs[1].closed);
    auto ps = prims(bs);
    ASSERT_EQ(ps.size(), 40u);
    for (u32 k = 0; k < 40; k++) EXPECT_EQ(ps[k], (std::vector<u32>{2 * k, 2 * k + 1}));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], (std::vector<u32>{3, 8, 39, 1, LINE_CODE, 0x55}));
    EXPECT_EQ(opened[1][2], 1u);
}

TEST_F(SkyIm2DTest, VertexOrders) {
    struct Case {
        void (*fn)(EeCtx*);
        u32 count;
        u32 per_prim;
        std::vector<std::vector<u32>> want;
    };
    // Vertices left over from a list are dropped: 5 give two lines, 7 give two triangles. Odd
    // strip triangles swap their last two vertices to keep the winding, so triangle 1 is 1, 3, 2.
    // Counts too small for one primitive must not reach the opener at all.
    const Case cases[] = {
        {skyIm2DLineList, 5, 2, {{0, 1}, {2, 3}}},
        {skyIm2DPolyLine, 4, 2, {{0, 1}, {1, 2}, {2, 3}}},
        {skyIm2DTriList, 7, 3, {{0, 1, 2}, {3, 4, 5}}},
        {skyIm2DTriStrip, 5, 3, {{0, 1, 2}, {1, 3, 2}, {2, 3, 4}}},
        {skyIm2DTriFan, 5, 3, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}}},
        {skyIm2DPolyLine, 1, 2, {}},
        {skyIm2DPolyLine, 0, 2, {}},
        {skyIm2DTriStrip, 2, 3, {}},
        {skyIm2DTriFan, 2, 3, {}},
    };
    for (const Case& k : cases) {
        dmaWritePtr.set(c, BUF);
        opened.clear();
        call(c, 0, k.fn, CS, 0u, VERTS, k.count);
        EXPECT_EQ(prims(parse(k.per_prim)), k.want) << k.count;
        EXPECT_EQ(opened.size(), k.want.empty() ? 0u : 1u);
        if (!opened.empty()) {
            EXPECT_EQ(opened[0][1], k.per_prim == 2 ? 8u : 12u);
            EXPECT_EQ(opened[0][4], k.per_prim == 2 ? LINE_CODE : TRI_CODE);
        }
    }
    // The last case is an empty call, so the pointer is still where that case set it.
    EXPECT_EQ(dmaWritePtr.get(c), BUF);
}

TEST_F(SkyIm2DTest, IndexedOrders) {
    // The indices are out of order so that a builder using positions in place of the indices would
    // give different vertices.
    indices({7, 3, 9, 4, 8, 2, 6, 5});
    struct Case {
        void (*fn)(EeCtx*);
        u32 count, per_prim;
        std::vector<std::vector<u32>> want;
    };
    const Case cases[] = {
        {skyIm2DIndexedLineList, 5, 2, {{7, 3}, {9, 4}}},
        {skyIm2DIndexedPolyLine, 3, 2, {{7, 3}, {3, 9}}},
        {skyIm2DIndexedTriList, 8, 3, {{7, 3, 9}, {4, 8, 2}}},
        {skyIm2DIndexedTriStrip, 5, 3, {{7, 3, 9}, {3, 4, 9}, {9, 4, 8}}},
        {skyIm2DIndexedTriFan, 5, 3, {{7, 3, 9}, {7, 9, 4}, {7, 4, 8}}},
        {skyIm2DIndexedPolyLine, 1, 2, {}},
        {skyIm2DIndexedTriFan, 2, 3, {}},
    };
    for (const Case& k : cases) {
        dmaWritePtr.set(c, BUF);
        call(c, 0, k.fn, CS, 0u, VERTS, IDX, k.count);
        EXPECT_EQ(prims(parse(k.per_prim)), k.want) << k.count;
    }
}

TEST_F(SkyIm2DTest, IndexedStripAcrossBatches) {
    // 42 indices make 40 strip triangles, one more than a batch takes. Index i names vertex 50 +
    // i, so the vertices show which positions were read.
    for (u32 i = 0; i < 42; i++) st<u16>(c, IDX + 2 * i, (u16)(50 + i));
    call(c, 0, skyIm2DIndexedTriStrip, CS, 0u, VERTS, IDX, 42u);
    std::vector<Batch> bs = parse(3);
    ASSERT_EQ(bs.size(), 2u);
    EXPECT_EQ(bs[0].n, 39u);
    EXPECT_EQ(bs[1].n, 1u);
    EXPECT_EQ(bs[0].chunks.back().prims.back(), (std::vector<u32>{88, 89, 90}));  // triangle 38
    // The second batch goes back to positions 39 and 40, and the swap follows the triangle's
    // number in the whole strip; counted from the batch's start it would be even and give 89, 90,
    // 91.
    EXPECT_EQ(bs[1].chunks[0].prims[0], (std::vector<u32>{89, 91, 90}));        // triangle 39, odd
    EXPECT_EQ(opened[0], (std::vector<u32>{3, 12, 39, 5, TRI_CODE, 0}));
}

TEST_F(SkyIm2DTest, SinglePrimitives) {
    // The second address is 8 bytes into vertex 6, yet the whole vertex from its start is
    // expected.
    call(c, 0, skyIm2DTriangle, CS, 0u, VERTS + 64 * 4, VERTS + 64 * 6 + 8, VERTS + 64 * 5);
    // The opener's mark, 15 quadwords of chunk, then the trailer.
    EXPECT_EQ(words(BUF + 16, 4), (std::vector<u32>{0x1000000E, 0, 0x04000001, 0x01000404}));
    EXPECT_EQ(ld<u32>(c, BUF + 16 + 15 * 16), 0u);
    // The 15 quadwords are the tag, the mask, 3 * 4 of vertices and the chunk end; the tag counts
    // the 14 after itself. The line below has 8 of vertices, so its count is 10.
    EXPECT_EQ(dmaWritePtr.get(c), BUF + 16 + 15 * 16 + 64);
    std::vector<Batch> bs = parse(3);
    EXPECT_EQ(prims(bs), (std::vector<std::vector<u32>>{{4, 6, 5}}));  // low address bits ignored
    EXPECT_EQ(bs[0].chunks[0].end, 0x15000000u);
    EXPECT_EQ(opened[0], (std::vector<u32>{3, 12, 1, 5, TRI_CODE, 0}));

    dmaWritePtr.set(c, BUF);
    call(c, 0, skyIm2DLine, CS, 7u, VERTS + 64 * 2, VERTS);
    EXPECT_EQ(words(BUF + 16, 4), (std::vector<u32>{0x1000000A, 0, 0x04000001, 0x01000404}));
    EXPECT_EQ(prims(parse(2)), (std::vector<std::vector<u32>>{{2, 0}}));
    EXPECT_EQ(opened[1], (std::vector<u32>{3, 8, 1, 1, LINE_CODE, 7}));
    // A batch limit of 0 asks for nothing and writes nothing.
    dmaWritePtr.set(c, BUF);
    // The opener is still called, with a count of 0, and the fake grants it; the builder must then
    // add neither a chunk nor a trailer.
    skyIm2DLineBatchMax.set(c, 0);
    call(c, 0, skyIm2DLine, CS, 0u, VERTS, VERTS);
    EXPECT_EQ(opened[2][2], 0u);
    EXPECT_EQ(dmaWritePtr.get(c), BUF + 16);  // the mark only
}

TEST_F(SkyIm2DTest, RefusedBatchDropsTheRest) {
    refuse_call = 1;
    // The batches would be 39 and 21 triangles. The second is refused, and the first must stay
    // complete with its trailer.
    call(c, 0, skyIm2DTriList, CS, 0u, VERTS, 180u);  // 60 triangles
    std::vector<Batch> bs = parse(3);
    ASSERT_EQ(bs.size(), 1u);
    EXPECT_TRUE(bs[0].closed);
    EXPECT_EQ(prims(bs).size(), 39u);
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1][2], 21u);
}

// End to end: a triangle's chunk runs as a VIF1 source chain; the vertices
// land at the double buffer's base whole, except the W of their second and
// fourth quadwords, which STMASK keeps; ITOP carries the primitive count and
// the chunk end starts the microprogram.
std::vector<int> vu_starts;
// The hook is a plain function that can't capture the test, so the starts go to a variable outside
// it, which the test clears first.
void log_vu_start(int unit, int start, u32) {
    if (unit == 1) vu_starts.push_back(start);
}

TEST_F(SkyIm2DTest, ChunkThroughVif1IntoVu1Memory) {
    VifHooks saved = vif_hooks;
    vif_hooks.vu_start = log_vu_start;
    vu_starts.clear();
    // A fill value no vertex word has, so words the mask protects can be told from written ones.
    std::memset(vu1_mem, 0xEE, sizeof vu1_mem);
    fake(OPENER, [](EeCtx* c) { ret(c, 1u); });  // opens nothing: the chain is the chunk alone
    call(c, 0, skyIm2DTriangle, CS, 0u, VERTS + 64 * 1, VERTS + 64 * 2, VERTS + 64 * 3);
    // The trailer's tags are those of the templates; end the chain after the chunk.
    u32 end = BUF + 15 * 16;
    // This END tag replaces the trailer's first quadword. With no mark from the opener, the chunk
    // starts at BUF itself and takes 15 quadwords.
    put_qw(c, end, 0x70000000, 0, 0, 0);
    // Read before the transfer, because starting the microprogram swaps the double buffer and
    // changes TOPS.
    u32 tops = vif_units[1].TOPS;
    wr32(c, SKY_D1_TADR, BUF);
    wr32(c, SKY_D1_QWC, 0);
    // Written last, as it starts the channel: from memory, chain mode, with tag transfer on. The
    // ITOP and STCYCL codes sit in the DMA tag's upper half and would not reach the VIF without
    // tag transfer.
    wr32(c, SKY_D1_CHCR, 0x145);
    // The bound turns a transfer that never finishes into a failed check below, not a hang.
    for (int i = 0; i < 1000 && (rd32(c, SKY_D1_CHCR) & 0x100); i++) preempt(c);
    EXPECT_EQ(rd32(c, SKY_D1_CHCR) & 0x100, 0u);
    const u32* m = (const u32*)(vu1_mem + 16 * tops);
    for (u32 v = 0; v < 3; v++)
        for (u32 w = 0; w < 16; w++) {
            // Mask 0xC000C000 has two bits per word over four quadwords; the value 3, write
            // protect, falls on words 7 and 15.
            bool kept = (w == 7 || w == 15);
            EXPECT_EQ(m[16 * v + w], kept ? 0xEEEEEEEEu : ((v + 1) << 8 | w)) << "vertex " << v << " word " << w;
        }
    EXPECT_EQ(vif_units[1].ITOP, 1u);
    EXPECT_EQ(vu_starts, std::vector<int>{0});  // MSCALF 0
    // The hooks are shared by the whole program, so they are put back. The checks above are
    // EXPECTs, which carry on after a failure; an ASSERT would return before this line.
    vif_hooks = saved;
}

}  // namespace

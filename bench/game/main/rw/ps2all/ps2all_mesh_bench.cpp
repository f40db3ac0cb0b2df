// The object pipelines' per-mesh work against plain host loops in the same
// run: RpAtomicPS2AllInstance on a 1,000-vertex indexed triangle list
// (positions, texture coordinates, prelit colours and normals, batched),
// next to a host loop writing the same cluster bytes from host arrays; and
// DMADataFillTags for that mesh next to a host loop writing the same tag
// and VIF words.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "game/main/rw/ps2all/ps2all.h"
#include "bench/common/machine_start.h"

namespace {

// Guest addresses, spaced so that no area runs into the next. The largest vertex arrays are 12
// bytes a vertex, so 1,000 vertices take 12,000 bytes of the 65,536 between VERTS and NORMALS.
constexpr u32 NODE = 0x00A00000, MATD = 0x00A00100, HEADER = 0x00A00800, STATE = 0x00A00900, CACHE = 0x00A00A00,
              ATOMIC = 0x00A00B00, GEOM = 0x00A00C00, TARGET = 0x00A00D00, ENTRY = 0x00A10000,
              VERTS = 0x00B00000, NORMALS = 0x00B10000, UV = 0x00B20000, COLS = 0x00B30000, INDICES = 0x00B40000;
constexpr u32 N = 1000;

// Holds one mesh twice, in guest memory for the translated routines and in vectors for the host
// loops. The constructor's order matters: material and tables first, then the mesh, then
// DMADataSizeRecalc, whose results are copied into the instance entry that DMADataFillTags and the
// host loops read.
struct Bench {
    EeCtx ctx{};
    EeCtx* c = &ctx;
    // dma is the guest address of the DMA data, nb the number of batches and bs the vertices in a
    // full batch. S repeats the vertex stride in quadwords for the host tag loop, so it has to
    // match the 4 given to vertexStrideQW.
    u32 dma = 0, nb = 0, bs = 0, S = 0;
    std::vector<float> verts, normals, uv;
    std::vector<u32> cols;
    std::vector<u16> idx;

    Bench() {
        bench_machine_start(c);
        // Slots 0 (V3-32), 2 (V2-32), 4 (V4-8) and 5 (V3-8), all batched.
        const u32 attrs[6] = {0x68002001, 0, 0x64002001, 0, 0x6E006001, 0x6A002001};
        // A slot takes 8 bytes: its attribute word, then the words per vertex derived from it.
        // Slots 1 and 3 stay zero, and the host loops pass over them.
        for (u32 k = 0; k < 6; k++) {
            st<u32>(c, MATD + 0x20 + 8 * k, attrs[k]);
            st<u32>(c, MATD + 0x24 + 8 * k, ps2all_words_per_vertex(attrs[k]));
        }
        PS2AllMatNodeData::vertexStrideQW.set(c, MATD, 4);
        PS2AllMatNodeData::primTypeMask.set(c, MATD, 3);
        PS2AllMatBufferLayout::bufferSizeQW.set(c, MATD + PS2AllMatNodeData::stripLayout, 0x114);
        PS2AllMatBufferLayout::bufferSizeQW.set(c, MATD + PS2AllMatNodeData::listLayout, 0x114);
        call(c, 0, _rwPS2AllVellansConstructionTimeCode, MATD);
        // Addresses inside DMADataSizeRecalc, and below them addresses inside DMADataFillTags, go
        // into two guest tables. They have to be stored before either routine is called. Entries 6
        // to 9 of the second table share one target.
        const u32 sr[6] = {addr_of::DMADataSizeRecalc + 0x35C, addr_of::DMADataSizeRecalc + 0x3A0,
                           addr_of::DMADataSizeRecalc + 0x3D0, addr_of::DMADataSizeRecalc + 0x40C,
                           addr_of::DMADataSizeRecalc + 0x43C, addr_of::DMADataSizeRecalc + 0x484};
        const u32 ft[12] = {
            addr_of::DMADataFillTags + 0x388, addr_of::DMADataFillTags + 0x400, addr_of::DMADataFillTags + 0x468,
            addr_of::DMADataFillTags + 0x4DC, addr_of::DMADataFillTags + 0x544, addr_of::DMADataFillTags + 0x5B0,
            addr_of::DMADataFillTags + 0x6FC, addr_of::DMADataFillTags + 0x6FC, addr_of::DMADataFillTags + 0x6FC,
            addr_of::DMADataFillTags + 0x6FC, addr_of::DMADataFillTags + 0x628, addr_of::DMADataFillTags + 0x68C};
        for (u32 k = 0; k < 6; k++) st<u32>(c, ps2allSizeRecalcTable + 4 * k, sr[k]);
        for (u32 k = 0; k < 12; k++) st<u32>(c, ps2allFillTagsTable + 4 * k, ft[k]);
        // The walk: state 0 only, one index a vertex.
        const u8 walk[7] = {0, 0, 0, 0, 31, 0, 1};
        for (u32 i = 0; i < 7; i++) st<u8>(c, ps2allAtomicWalkTable + i, walk[i]);
        // The mesh and its geometry.
        put(HEADER, {0, 1, N, 0, INDICES, N, 0});
        put(STATE, {0, MATD, ATOMIC, HEADER, CACHE});
        // The mesh record starts at the fifth header word, so it reads INDICES, N, 0.
        PS2AllPipeState::mesh.set(c, STATE, HEADER + 16);
        PS2AllPipeState::cacheSlot.set(c, STATE, CACHE + 4);
        PS2AllPipeState::meshInstance.set(c, STATE, 0x7FFF9);
        RpAtomic::geometry.set(c, ATOMIC, GEOM);
        RpGeometry::flags.set(c, GEOM, 0x4 | 0x8 | 0x10);
        RpGeometry::numMorphTargets.set(c, GEOM, 1);
        RpGeometry::morphTarget.set(c, GEOM, TARGET);
        RpGeometry::texCoords.set(c, GEOM, UV);
        RpGeometry::preLitLum.set(c, GEOM, COLS);
        RpMorphTarget::verts.set(c, TARGET, VERTS);
        RpMorphTarget::normals.set(c, TARGET, NORMALS);
        // The same values go to the host vectors and to guest memory, so both sides of a
        // comparison work on equal input.
        for (u32 v = 0; v < N; v++) {
            // 7 and 1,000 have no common factor, so the indices visit each vertex exactly once but
            // out of order: 0, 7, 14 and so on to 994 at v = 142, then 1 at v = 143.
            u16 i = (u16)((v * 7) % N);
            idx.push_back(i);
            st<u16>(c, INDICES + 2 * v, i);
            for (u32 k = 0; k < 3; k++) {
                verts.push_back((float)(v + k));
                normals.push_back(k == 1 ? 1.0f : 0.0f);
                st<float>(c, VERTS + 12 * v + 4 * k, (float)(v + k));
                st<float>(c, NORMALS + 12 * v + 4 * k, k == 1 ? 1.0f : 0.0f);
            }
            for (u32 k = 0; k < 2; k++) {
                uv.push_back(0.5f * (float)(v + k));
                st<float>(c, UV + 8 * v + 4 * k, 0.5f * (float)(v + k));
            }
            cols.push_back(0xFF000000u | v);
            st<u32>(c, COLS + 4 * v, 0xFF000000u | v);
        }
        // The instance entry, laid out by the real code.
        u32 layouts = 0x00A02000, counts = 0x00A02200;
        // Besides returning the entry's size, the call fills the layout records and three words at
        // counts: batch size, batches per block and number of batches.
        u32 size = call<u32>(c, 0, DMADataSizeRecalc, STATE, N, layouts, counts, counts + 4, counts + 8);
        u32 d = ENTRY + 24;
        RwResEntry::size.set(c, ENTRY, (s32)size);
        PS2AllInstanceData::numVerts.set(c, d, N);
        // The ten layout records move from the temporary area into the entry, where rec() finds
        // them for the host instancer.
        for (u32 i = 0; i < 10 * PS2ALL_LAYOUT_SIZE; i += 4)
            st<u32>(c, d + PS2AllInstanceData::clusterLayout + i, ld<u32>(c, layouts + i));
        bs = ld<u32>(c, counts);
        nb = ld<u32>(c, counts + 8);
        S = 4;
        PS2AllInstanceData::batchSize.set(c, d, bs);
        PS2AllInstanceData::batchesPerBlock.set(c, d, ld<u32>(c, counts + 4));
        PS2AllInstanceData::numBatches.set(c, d, nb);
        // Rounds up to a 128-byte boundary: an address ending in 0x18 moves up to 0x80, and one
        // already on a boundary stays put.
        dma = (d + PS2ALL_INSTANCE_HEADER + 127) & ~127u;
        PS2AllInstanceData::dmaData.set(c, d, dma);
        // DMADataFillTags receives only STATE, so the cache slot named there must lead to the
        // entry before the call. Filling the tags here also means the instancing benchmark does
        // not depend on BM_FillTags1000 having run.
        st<u32>(c, CACHE + 4, ENTRY);
        call(c, 0, DMADataFillTags, STATE);
    }
    void put(u32 a, std::initializer_list<u32> words) {
        for (u32 w : words) wr32(c, a, w), a += 4;
    }
    u32 rec(u32 k) { return ENTRY + 24 + PS2AllInstanceData::clusterLayout + PS2ALL_LAYOUT_SIZE * k; }
};

// The fixture is built on the first call and then shared. The benchmarks fetch it before their
// timed loops, which keeps the setup out of the measurements.
Bench& bench() {
    static Bench b;
    return b;
}

void BM_AtomicInstance1000(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state) {
        call(b.c, 0, RpAtomicPS2AllInstance, STATE);
        // Byte 32 is where the first vertex data lies: one quadword of block tag and one of header
        // come before it, as in the host tag loop, where c starts at 4 and data at word 8.
        benchmark::DoNotOptimize(rd32(b.c, b.dma + 32));
    }
}
BENCHMARK(BM_AtomicInstance1000);

// The same cluster bytes from host arrays, batch by batch at the layout's
// offsets, through the index array.
void BM_HostInstance1000(benchmark::State& state) {
    Bench& b = bench();
    std::vector<u8> out(0x40000);
    struct Slot {
        u32 off, step, back;
    };
    // Entries 1 and 3 are left unset, so any loop over this array must keep to the list 0, 2, 4,
    // 5.
    Slot slots[6];
    for (u32 k : {0u, 2u, 4u, 5u})
        slots[k] = {PS2AllClusterLayout::offsetQW.get(b.c, b.rec(k)), (u32)PS2AllClusterLayout::stepQW.get(b.c, b.rec(k)),
                    (u32)PS2AllClusterLayout::lastBackoffQW.get(b.c, b.rec(k))};
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.verts.data());
        for (u32 k : {0u, 2u, 4u, 5u}) {
            u32 cur = 16 * slots[k].off, v = 0;
            for (u32 batch = 0; batch < b.nb; batch++, cur += 16 * slots[k].step) {
                // The last batch takes what is left. With bs 30 and nb 34, for example, it would
                // hold 1000 - 33 * 30 = 10 vertices.
                u32 n = batch + 1 < b.nb ? b.bs : N - batch * b.bs;
                // A short last batch has smaller clusters in front of this one, so its start is
                // pulled back from the regular step by the layout's back-off, in quadwords.
                u32 at = batch + 1 < b.nb ? cur : cur - 16 * slots[k].back;
                for (u32 i = 0; i < n; i++, v++) {
                    u32 x = b.idx[v];
                    u8* p = &out[at];
                    // Elements are packed at 12, 8, 4 and 3 bytes with no padding between them.
                    // Normals are scaled by 127 and converted to bytes, so 1.0 is stored as 127
                    // and 0.0 as 0.
                    if (k == 0) std::memcpy(p + 12 * i, &b.verts[3 * x], 12);
                    else if (k == 2) std::memcpy(p + 8 * i, &b.uv[2 * x], 8);
                    else if (k == 4) std::memcpy(p + 4 * i, &b.cols[x], 4);
                    else
                        for (u32 j = 0; j < 3; j++) p[3 * i + j] = (u8)fpu_cvt_w(fpu_mul(b.normals[3 * x + j], 127.0f));
                }
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
}
// goal: BM_AtomicInstance1000 within 4x of BM_HostInstance1000
BENCHMARK(BM_HostInstance1000);

void BM_FillTags1000(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state) {
        call(b.c, 0, DMADataFillTags, STATE);
        benchmark::DoNotOptimize(rd32(b.c, b.dma));
    }
}
BENCHMARK(BM_FillTags1000);

// The same words on a host buffer: block tags, four headers with their
// zeroed last slice quadword, the end of each batch.
void BM_HostFillTags1000(benchmark::State& state) {
    Bench& b = bench();
    std::vector<u32> out(0x10000);
    // One code per active slot, in the order 0, 2, 4, 5, equal to the top byte of its attribute
    // word. The 0x4000 on the third address likewise appears in slot 4's attribute.
    const u32 codes[4] = {0x68, 0x64, 0x6E, 0x6A};
    const u32 addrs[4] = {0, 1, 2 | 0x4000, 3};
    for (auto _ : state) {
        // Both are word indices: c is where the next quadword goes, and P is the tag of the block
        // still open, whose length is unknown until the block ends.
        u32 c = 0, P = 0;
        for (u32 batch = 0; batch < b.nb; batch++) {
            u32 n = batch + 1 < b.nb ? b.bs : N - batch * b.bs;
            // Quadwords needed for n packed elements, rounded up. For n = 10 they are 8, 5, 3 and
            // 2, holding 120, 80, 40 and 30 bytes.
            u32 slices[4] = {(3 * n + 3) / 4, (n + 1) / 2, (n + 3) / 4, (3 * n + 15) / 16};
            // From the second batch on, the block tag and the first header share a quadword: the
            // tag owns words 0 and 1, the header words 2 and 3. The first header must therefore
            // leave the lower two words alone.
            bool shared = batch > 0;
            if (batch == 0) {
                out[P] = 0x10000000u;
                out[P + 2] = out[P + 3] = 0x11000000u;
                c = 4;
            } else {
                // Closes the previous block now that its end is known, counting the quadwords
                // after its tag. If batch 0 had 10 vertices, c would be 96 here: 96 / 4 - 1 = 23,
                // made of 4 headers, 18 data quadwords and the batch end.
                out[P] = 0x10000000u | (((c - P) / 4 - 1) & 0xFFFF);
                out[P + 1] = 0;
                P = c;
            }
            for (u32 k = 0; k < 4; k++) {
                if (!shared) out[c] = 0, out[c + 1] = 0x05000000u;
                shared = false;
                out[c + 2] = 0x01000100u | b.S;
                out[c + 3] = codes[k] << 24 | n << 16 | 0x8000u | addrs[k];
                // The data's last quadword may be only partly used, so it is cleared whole: 10
                // colours fill two and a half of their 3 quadwords. This needs n of at least 1,
                // since with no data the index would fall on the header.
                u32 last = c + 4 * slices[k];
                out[last] = out[last + 1] = out[last + 2] = out[last + 3] = 0;
                c += 4 * (1 + slices[k]);
            }
            out[c] = 0x04000000u + n;
            out[c + 1] = batch == 0 ? 0x15000000u : 0x17000000u;
            out[c + 2] = out[c + 3] = 0;
            c += 4;
        }
        // Replaces the two zeros just written at the end of the final batch, then closes the last
        // open block, which no later batch does.
        out[c - 2] = out[c - 1] = 0x11000000u;
        out[P] = 0x60000000u | (((c - P) / 4 - 1) & 0xFFFF);
        benchmark::DoNotOptimize(out.data());
    }
}
// goal: BM_FillTags1000 within 3x of BM_HostFillTags1000
BENCHMARK(BM_HostFillTags1000);

}  // namespace

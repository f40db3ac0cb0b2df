// The world's hot paths against plain host code in the same run: tying
// 1,000 atomics into a 255-plane world (the frame-sync re-tie of each
// atomic) against the same box descent, tie free list and tie linking on
// host records, and RpWorldRender over 256 frustum sectors with a pipeline
// that does nothing against the same sector loop, callback dispatch and
// stamp checks on the engine's records copied to host memory as they lie.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "game/main/rw/world/rpworld.h"
#include "bench/common/machine_start.h"
#include "bench/common/rw_core_open.h"

namespace {

constexpr u32 TREE = 0x00A00000;  // planes and sectors
constexpr u32 WORLD = 0x00A80000;
constexpr s32 ATOMICS = 1000, DEPTH = 8;
constexpr s32 OFF_CLUMP = 1320, OFF_WORLDOBJ = 1340, OFF_PIPE = 1200, OFF_CAMERA = 464, OFF_FRAME = 460,
              OFF_VECTOR = 392;

void ret_a0_or_1(EeCtx* c) { ret(c, arg(c, 0) | 1u); }
void ret_zero(EeCtx* c) { ret(c, 0u); }
void ret_one(EeCtx* c) { ret(c, 1u); }
void inside(EeCtx* c) { ret(c, 2); }
void nothing(EeCtx*) {}

struct Engine {
    EeCtx ctx{};
    EeCtx* c = &ctx;
    std::vector<FuncTabEntry> table;
    std::vector<u32> sectors, atomics;
    u32 camera = 0;
    u32 next = TREE;

    void put_words(u32 a, std::initializer_list<u32> w) {
        for (u32 x : w) wr32(c, a, x), a += 4;
    }

    // A balanced tree of DEPTH levels of planes cycling x, y, z.
    u32 build(u32 depth, const float lo[3], const float hi[3]) {
        if (depth == DEPTH) {
            u32 s = next;
            next += 256;
            RpWorldSector::type.set(c, s, -1);
            rpw_list_init(c, s + RpWorldSector::tieList.off);
            rpw_list_init(c, s + RpWorldSector::lightTieList.off);
            RpWorldSector::numTriangles.set(c, s, 1);
            for (u32 k = 0; k < 3; k++) {
                st<float>(c, s + RpWorldSector::boundingBox.off + 4 * k, hi[k]);
                st<float>(c, s + RpWorldSector::boundingBox.off + 12 + 4 * k, lo[k]);
            }
            sectors.push_back(s);
            return s;
        }
        u32 p = next;
        next += 32;
        u32 axis = depth % 3;
        float mid = 0.5f * (lo[axis] + hi[axis]);
        float l_hi[3] = {hi[0], hi[1], hi[2]}, r_lo[3] = {lo[0], lo[1], lo[2]};
        l_hi[axis] = mid;
        r_lo[axis] = mid;
        u32 left = build(depth + 1, lo, l_hi);
        u32 right = build(depth + 1, r_lo, hi);
        put_words(p, {4 * axis, float_bits(mid), left, right, float_bits(mid), float_bits(mid)});
        return p;
    }

    Engine() {
        auto stub = [](u32 addr, GuestFn fn) { return FuncTabEntry{addr, SIZE_UNKNOWN, fn, "bench stub"}; };
        bench_machine_start(
            c, table,
            {stub(addr_of::RxPipelineExecute, ret_a0_or_1), stub(addr_of::RpGeometryRegisterPlugin, ret_zero),
             stub(addr_of::RpGeometryRegisterPluginStream, ret_zero), stub(addr_of::RpMaterialRegisterPlugin, ret_zero),
             stub(addr_of::RpMaterialRegisterPluginStream, ret_zero), stub(addr_of::_rpGeometryAddRef, nothing),
             stub(addr_of::RpGeometryDestroy, ret_one),
             stub(addr_of::_rwGetNumEngineInstances, ret_zero),   // no engine instance open
             stub(addr_of::RwCameraFrustumTestSphere, inside)});  // the frustum test, as the host loop's answers

        RwCoreModuleRec::globalsOffset.set(c, rwVectorModule, OFF_VECTOR);
        bench_rw_core_open(c);
        st<s32>(c, 0x3C93A4, 20);
        st<s32>(c, 0x3C93A8, 1);
        call(c, 0, _rwPluginRegistryOpen);
        call(c, 0, _rwVectorOpen, RW_ENGINE, OFF_VECTOR, 24);
        for (auto [reg, size] : {std::pair{rpAtomicRegistry, RP_ATOMIC_CORE_SIZE}, {rpClumpRegistry, RP_CLUMP_CORE_SIZE},
                                 {rpLightRegistry, RP_LIGHT_CORE_SIZE},
                                 {rpWorldSectorRegistry, RP_WORLD_SECTOR_CORE_SIZE},
                                 {rpWorldRegistry, RP_WORLD_CORE_SIZE}, {rwCameraRegistry, RW_CAMERA_BASE_SIZE},
                                 {rwFrameRegistry, RW_FRAME_BASE_SIZE}, {rwEngineRegistry, 344u}})
            for (u32 i = 0; i < 2; i++) st<u32>(c, reg + 4 * i, size);
        for (u32 a : {0x3C91E8u, 0x3C91F0u, 0x3C9208u, 0x3C9268u, 0x3C9270u, 0x3C93B0u, 0x3C93BCu}) {
            st<s32>(c, a, 1024);
            st<s32>(c, a + 4, 1);
        }
        rxPipelineGlobalsOffset.set(c, (u32)OFF_PIPE);
        call(c, 0, _rpWorldObjRegisterExtensions);
        call(c, 0, _rwFrameOpen, RW_ENGINE, OFF_FRAME, 4);
        call(c, 0, _rwCameraOpen, RW_ENGINE, OFF_CAMERA, 4);
        call(c, 0, _rpClumpOpen, RW_ENGINE, OFF_CLUMP, 8);
        call(c, 0, _rpWorldObjModuleOpen, RW_ENGINE, OFF_WORLDOBJ, 12);

        const float lo[3] = {-128, -128, -128}, hi[3] = {128, 128, 128};
        u32 root = build(0, lo, hi);
        RpWorld::type.set(c, WORLD, 7);
        RpWorld::rootSector.set(c, WORLD, root);
        RpWorld::renderCallBack.set(c, WORLD, addr_of::_rpSectorDefaultRenderCallBack);
        // Atomics spread over the world, each on its own frame.
        u32 geo = 0x00AF0000, mt = geo + 128;
        RpGeometry::numMorphTargets.set(c, geo, 1);
        RpGeometry::morphTarget.set(c, geo, mt);
        st<float>(c, mt + 16, 2.0f);
        u32 seed = 12345;
        auto rnd = [&] {
            seed = seed * 1103515245u + 12345u;
            return (float)((seed >> 8) % 240) - 120.0f;
        };
        for (s32 i = 0; i < ATOMICS; i++) {
            u32 a = call<u32>(c, 0, RpAtomicCreate);
            u32 f = call<u32>(c, 0, RwFrameCreate);
            u32 v = 0x00AE0000;
            st<float>(c, v, rnd());
            st<float>(c, v + 4, rnd());
            st<float>(c, v + 8, rnd());
            call(c, 0, RwFrameTranslate, f, v, 1u);
            call(c, 0, RpAtomicSetFrame, a, f);
            call(c, 0, RpAtomicSetGeometry, a, geo, 0u);
            call(c, 0, RpWorldAddAtomic, WORLD, a);
            atomics.push_back(a);
        }
        call(c, 0, _rwFrameSyncDirty);
        // The camera sees every sector.
        camera = call<u32>(c, 0, RwCameraCreate);
        u32 ext = rpw_camera_ext(c, camera);
        u32 list = 0x00AD0000;
        for (size_t i = 0; i < sectors.size(); i++) wr32(c, list + 4 * (u32)i, sectors[i]);
        rpCameraWorldExt::frustumSectors.set(c, ext, list);
        rpCameraWorldExt::numFrustumSectors.set(c, ext, (s32)sectors.size());
        rwCurrentCamera.set(c, camera);
        rwCurrentWorld.set(c, WORLD);
    }
};

Engine& engine() {
    static Engine e;
    return e;
}

void BM_TieAtomics(benchmark::State& state) {
    Engine& e = engine();
    for (auto _ : state)
        for (u32 a : e.atomics) call(e.c, 0, _rpAtomicWorldSync, a);
    state.SetItemsProcessed(state.iterations() * ATOMICS);
}
BENCHMARK(BM_TieAtomics);

// The same work on host records: the frame sync's marking of the bound,
// the old ties unlinked and given back to the tie free list, the world
// bound (the frame's root flags and the atomic's own tested, the local
// centre through the frame's matrix, the radius kept for an orthonormal
// matrix), the box from it pushed down the same tree with an explicit stack
// and each reached sector tied through a record taken from the free list
// and linked into two lists.
//
// The free list is the engine's own kind, as a plain program over the
// engine's records has it: blocks of the guest list's entry count, each
// with its bitmap of entries in use, newest block first; a record is taken
// at the first clear bit of the first block that has one, and given back by
// finding the block whose entries hold it and clearing its bit (a block
// left empty leaves the list). It starts as a copy of the guest's list and
// ties, and one pass of each side from there must leave the same records
// tied to the same sectors, or the benchmark stops with an error.
//
// The records are laid out as a plain program over the engine's own records
// would find them: each the size of the guest record and as far from the
// next as the guest's are. The planes and sectors lie in one arena at the
// offsets the guest tree has from its base (a 32-byte plane record beside
// each 256-byte sector, the sector's tie list head in the sector); atomics
// (holding their tie list head) one every 128 bytes, frames one every 176
// bytes, ties one every 24 in their free list's blocks, as the free lists
// hand them out. Packing the host records tighter than the guest's would
// measure the layout, not the code: the walk's plane reads then stay in the
// first cache while the guest's do not.
struct HostPlane {
    int axis;
    float lv, rv;
    int left, right;  // >= 0 the arena offset of a plane, < 0 ~ that of a sector
};
struct HostTie {
    int sector, atomic;  // the sector's arena offset, the atomic's index
    int snext, sprev, onext, oprev;
};
static_assert(sizeof(HostTie) == RP_TIE_SIZE);
// The free list's blocks in one arena, each its bitmap then its entries;
// a tie is named by its arena offset, as the guest's by its address.
struct HostTieList {
    u32 per_block = 0, bitmap_bytes = 0;
    size_t arena_size = 0;
    std::vector<u8> arena;
    u8* base = nullptr;
    std::vector<int> blocks;  // block offsets, newest first
    u32 align = 0;
    u32 entries_off() const { return (bitmap_bytes + align - 1) & (0u - align); }
    HostTie& at(int t) { return *reinterpret_cast<HostTie*>(base + t); }
    // The first clear bit of the first block that has one, set.
    int alloc() {
        for (int b : blocks) {
            u8* bm = base + b;
            for (u32 i = 0; i < bitmap_bytes; i += 8) {
                u64 w;
                std::memcpy(&w, bm + i, 8);
                if (w == ~0ull) continue;
                u32 byte = i + ((u32)__builtin_ctzll(~w) >> 3);
                u32 bit = (u32)__builtin_clz(~(u32)bm[byte] << 24);
                bm[byte] = (u8)(bm[byte] | (0x80u >> bit));
                return b + (int)entries_off() + (int)(sizeof(HostTie) * (8 * byte + bit));
            }
        }
        return -1;
    }
    // The bit of the block whose entries hold `t` cleared; a block left
    // empty leaves the list.
    void release(int t) {
        for (size_t i = 0; i < blocks.size(); i++) {
            const int first = blocks[i] + (int)entries_off();
            if (t < first || t > first + (int)(per_block * sizeof(HostTie))) continue;
            const u32 k = (u32)(t - first) / (u32)sizeof(HostTie);
            u8* bm = base + blocks[i];
            bm[k >> 3] = (u8)(bm[k >> 3] & ~(0x80u >> (k & 7)));
            if (bm[k >> 3] == 0) {
                u64 any = 0;
                for (u32 j = 0; j < bitmap_bytes; j += 8) {
                    u64 w;
                    std::memcpy(&w, bm + j, 8);
                    any |= w;
                }
                if (any == 0) blocks.erase(blocks.begin() + (long)i);
            }
            return;
        }
    }
};
struct alignas(16) HostBoundFrame {
    u8 flags;
    int root;
    u32 matrix_flags;
    float m[12];  // right, up, at, pos
    u8 pad[176 - 72];  // the frame records' spacing
};
static_assert(sizeof(HostBoundFrame) == 176);
struct alignas(16) HostBoundAtomic {
    u32 interp;
    u8 private_flags;
    int frame;
    float local[4], world[4];
    int ties;  // the tie list head
    u8 pad[128 - 52];  // the atomic records' spacing
};
static_assert(sizeof(HostBoundAtomic) == 128);
// The interpolator's sphere re-sync, a plain function the loop may inline.
void host_resync(HostBoundAtomic& a) { a.interp &= ~rpINTERPOLATORDIRTYSPHERE; }
void host_world_bound(HostBoundAtomic& a, const HostBoundFrame& f) {
    const float* m = f.m;
    for (int k = 0; k < 3; k++)
        a.world[k] = ((a.local[0] * m[k] + a.local[1] * m[3 + k]) + a.local[2] * m[6 + k]) + m[9 + k];
    float r = a.local[3];
    if ((f.matrix_flags & 3) != 3) {
        float mx = 0;
        for (int row = 0; row < 3; row++) {
            float len = m[3 * row] * m[3 * row] + m[3 * row + 1] * m[3 * row + 1] + m[3 * row + 2] * m[3 * row + 2];
            if (row == 0 || len > mx) mx = len;
        }
        r *= std::sqrt(mx);
    }
    a.world[3] = r;
    a.private_flags &= (u8)~rpATOMICPRIVATEWORLDBOUNDDIRTY;
}
void BM_TieAtomicsHost(benchmark::State& state) {
    Engine& e = engine();
    EeCtx* c = e.c;
    // The tree at the guest's offsets from its base.
    std::vector<u8> storage(e.next - TREE + 64);
    u8* arena = storage.data() + (-(uintptr_t)storage.data() & 63);
    auto plane_at = [&](int off) -> HostPlane& { return *reinterpret_cast<HostPlane*>(arena + off); };
    auto sector_head = [&](int off) -> int& { return *reinterpret_cast<int*>(arena + off + RpWorldSector::tieList.off); };
    std::function<int(u32)> copy = [&](u32 node) -> int {
        int off = (int)(node - TREE);
        if (RpWorldSector::type.get(c, node) < 0) {
            sector_head(off) = -1;
            return ~off;
        }
        HostPlane p{RpPlaneSector::type.get(c, node) / 4, RpPlaneSector::leftValue.get(c, node),
                    RpPlaneSector::rightValue.get(c, node), 0, 0};
        p.left = copy(RpPlaneSector::leftSubTree.get(c, node));
        p.right = copy(RpPlaneSector::rightSubTree.get(c, node));
        plane_at(off) = p;
        return off;
    };
    const int root = copy(RpWorld::rootSector.get(c, WORLD));
    std::vector<u32> frame_addrs;
    for (u32 a : e.atomics) frame_addrs.push_back(RpAtomic::frame.get(c, a));
    std::vector<HostBoundFrame> frames;
    for (u32 f : frame_addrs) {
        HostBoundFrame h{RwObject::privateFlags.get(c, f),
                         (int)(std::find(frame_addrs.begin(), frame_addrs.end(), RwFrame::root.get(c, f)) - frame_addrs.begin()),
                         RwMatrix::flags.get(c, f + RwFrame::ltm), {}, {}};
        for (u32 row = 0; row < 4; row++)
            for (u32 k = 0; k < 3; k++) h.m[3 * row + k] = ld<float>(c, f + RwFrame::ltm + 16 * row + 4 * k);
        frames.push_back(h);
    }
    std::vector<HostBoundAtomic> bounds;
    for (size_t i = 0; i < e.atomics.size(); i++) {
        u32 a = e.atomics[i];
        HostBoundAtomic b{RpAtomic::interpFlags.get(c, a), RpAtomic::privateFlags.get(c, a), (int)i, {}, {}, -1, {}};
        for (u32 k = 0; k < 4; k++) b.local[k] = ld<float>(c, a + RpAtomic::boundingSphere.off + 4 * k);
        bounds.push_back(b);
    }
    // The guest's tie list and ties copied: each block at the same offset
    // from the next as the guest's, the ties at the same places in them.
    const u32 list = rpWorldObjGlobals::tieFreeList.get(c, rpw_obj_globals(c));
    HostTieList fl;
    fl.per_block = (u32)RwFreeList::entriesPerBlock.get(c, list);
    fl.bitmap_bytes = (u32)RwFreeList::bitmapBytes.get(c, list);
    fl.align = (u32)RwFreeList::alignment.get(c, list);
    if (RwFreeList::entrySize.get(c, list) != (s32)sizeof(HostTie) || fl.per_block % 64 != 0) {
        state.SkipWithError("the tie list is not of tie-sized entries in blocks of whole bitmap words");
        return;
    }
    std::vector<u32> guest_blocks, guest_first;  // each guest block and its first entry, in list order
    const u32 head = list + RwFreeList::blocks.off;
    for (u32 b = rd32(c, head); b != head; b = rd32(c, b)) {
        fl.blocks.push_back((int)fl.arena_size);
        fl.arena_size += (fl.entries_off() + fl.per_block * (u32)sizeof(HostTie) + 63u) & ~63u;
        guest_blocks.push_back(b);
        guest_first.push_back(rw_freelist_first_entry(c, list, b));
    }
    fl.arena.assign(fl.arena_size + 64, 0);
    fl.base = fl.arena.data() + (-(uintptr_t)fl.arena.data() & 63);
    for (size_t i = 0; i < fl.blocks.size(); i++)
        for (u32 k = 0; k < fl.bitmap_bytes; k++) fl.base[fl.blocks[i] + (int)k] = (u8)rd8(c, guest_blocks[i] + 8 + k);
    auto host_tie = [&](u32 guest) {
        for (size_t i = 0; i < fl.blocks.size(); i++)
            if (guest >= guest_first[i] && guest < guest_first[i] + fl.per_block * (u32)sizeof(HostTie))
                return fl.blocks[i] + (int)fl.entries_off() + (int)(guest - guest_first[i]);
        return -1;
    };
    auto atomic_index = [&](u32 a) { return (int)(std::find(e.atomics.begin(), e.atomics.end(), a) - e.atomics.begin()); };
    auto copy_ties = [&] {
        for (u32 s : e.sectors) {
            int prev = -1;
            const u32 sh = s + RpWorldSector::tieList.off;
            sector_head((int)(s - TREE)) = -1;
            for (u32 l = rd32(c, sh); l != sh; l = rd32(c, l)) {
                int t = host_tie(l);
                HostTie& h = fl.at(t);
                h = {(int)(s - TREE), atomic_index(RpTie::object.get(c, l)), -1, prev, -1, -1};
                if (prev >= 0) fl.at(prev).snext = t;
                else sector_head((int)(s - TREE)) = t;
                prev = t;
            }
        }
        for (size_t i = 0; i < e.atomics.size(); i++) {
            int prev = -1;
            const u32 oh = e.atomics[i] + RpAtomic::tieList.off;
            bounds[i].ties = -1;
            for (u32 l = rd32(c, oh); l != oh; l = rd32(c, l)) {
                int t = host_tie(l - RpTie::objectLink);
                fl.at(t).oprev = prev;
                if (prev >= 0) fl.at(prev).onext = t;
                else bounds[i].ties = t;
                prev = t;
            }
        }
    };
    // Each atomic's ties, as {tie, sector} in list order, on both sides.
    auto guest_ties = [&] {
        std::vector<std::vector<std::pair<int, int>>> out;
        for (u32 a : e.atomics) {
            out.emplace_back();
            const u32 oh = a + RpAtomic::tieList.off;
            for (u32 l = rd32(c, oh); l != oh; l = rd32(c, l))
                out.back().push_back({host_tie(l - RpTie::objectLink), (int)(RpTie::sector.get(c, l - RpTie::objectLink) - TREE)});
        }
        return out;
    };
    auto host_ties = [&] {
        std::vector<std::vector<std::pair<int, int>>> out;
        for (const HostBoundAtomic& b : bounds) {
            out.emplace_back();
            for (int t = b.ties; t >= 0; t = fl.at(t).onext) out.back().push_back({t, fl.at(t).sector});
        }
        return out;
    };
    auto pass = [&] {
        for (int a = 0; a < ATOMICS; a++) {
            HostBoundAtomic& b = bounds[(size_t)a];
            if (b.interp & rpINTERPOLATORDIRTYSPHERE) host_resync(b);
            b.private_flags |= rpATOMICPRIVATEWORLDBOUNDDIRTY;
            for (int t = b.ties; t >= 0;) {
                HostTie& h = fl.at(t);
                int nx = h.onext;
                if (h.sprev >= 0) fl.at(h.sprev).snext = h.snext;
                else sector_head(h.sector) = h.snext;
                if (h.snext >= 0) fl.at(h.snext).sprev = h.sprev;
                fl.release(t);
                t = nx;
            }
            b.ties = -1;
            const HostBoundFrame& f = frames[(size_t)b.frame];
            if ((frames[(size_t)f.root].flags & 3) || (b.private_flags & rpATOMICPRIVATEWORLDBOUNDDIRTY))
                host_world_bound(b, f);
            float mn[3], mx[3];
            for (int k = 0; k < 3; k++) mn[k] = b.world[k] - b.world[3], mx[k] = b.world[k] + b.world[3];
            int stack[64], top = 0, node = root;
            for (;;) {
                bool pop = false;
                if (node < 0) {
                    int t = fl.alloc();
                    if (t < 0) break;
                    int s = ~node;
                    int& sh = sector_head(s);
                    fl.at(t) = {s, a, sh, -1, b.ties, -1};
                    if (sh >= 0) fl.at(sh).sprev = t;
                    sh = t;
                    if (b.ties >= 0) fl.at(b.ties).oprev = t;
                    b.ties = t;
                    pop = true;
                } else {
                    const HostPlane& p = plane_at(node);
                    if (mn[p.axis] < p.lv) {
                        if (mx[p.axis] > p.rv) stack[++top] = p.right;
                        node = p.left;
                    } else if (mx[p.axis] > p.rv) {
                        node = p.right;
                    } else {
                        pop = true;
                    }
                }
                if (pop) {
                    if (top == 0) break;
                    node = stack[top--];
                }
            }
        }
    };
    copy_ties();
    for (u32 a : e.atomics) call(c, 0, _rpAtomicWorldSync, a);
    pass();
    if (host_ties() != guest_ties()) state.SkipWithError("the host pass tied other records or sectors than the guest's");
    for (auto _ : state) {
        pass();
        benchmark::DoNotOptimize(fl.base);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * ATOMICS);
}
// Measured 3.3x on the shared machine (medians of ten, pinned, three runs:
// 105 us against 33 us). Until then the plain loop took its ties from a
// stack of indices, with none of the engine's bitmap search and block walk
// and its records 32 bytes apart against the guest's 24: against that loop
// (22 us) the translated side is now 4.8x, from 5.7x (127 us before).
// What was taken off the translated side: the calls by address to the free
// list (the bodies run in place) and to the vector routine, the direct calls
// of the tie build, world sphere and LTM (their bodies in place), the
// descent's branch-free side choice (each level then waited on the plane's
// values; taken by branches as the plain loop does) and its checks per
// field (one test per node). What is left beyond the plain loop: about a
// third of the time is the tie walk (the descent, mostly its mispredicted
// sides as in the plain loop, its node tests and preemption points, and the
// new ties' links), an eighth the transform with the FPU's rule tested on
// every step, a fifth the free list's search and release through checked
// guest accesses, and the register traffic of the bodies run in place.
// goal: BM_TieAtomics within 3x of BM_TieAtomicsHost
BENCHMARK(BM_TieAtomicsHost);

void BM_WorldRender(benchmark::State& state) {
    Engine& e = engine();
    for (auto _ : state) {
        rwRenderFrame.set(e.c, (u16)(rwRenderFrame.get(e.c) + 1));
        call(e.c, 0, RpWorldRender, WORLD);
    }
    for (u32 a : e.atomics)
        if (RpAtomic::renderFrame.get(e.c, a) != rwRenderFrame.get(e.c)) state.SkipWithError("an atomic was not drawn");
}
BENCHMARK(BM_WorldRender);

// The same work on the engine's own records, as the engine lays them out:
// the sectors, ties, atomics and frames copied with the guest memory they
// lie in to a host arena at the same offsets (so the same sizes, spacing,
// order and cache lines), the links the same words. Per sector the triangle
// count, the pipeline picked (the sector's, the world's, the default) and a
// call; per tie down the sector's list the atomic (none for a placeholder),
// its flag and stamp, the bound's clean test (the interpolated sphere, the
// frame's root's flags, the atomic's own), a sphere test and, for an atomic
// drawn, its pipeline picked and a call. The records are not packed into
// host structs of their own: a program on this engine walks its records
// where the engine allocated them, and packed, the 1,000 atomics and frames
// would sit in the first cache where the engine's do not.
struct ArenaTie {
    u32 sector_next, sector_prev, object, object_next, object_prev, sector;
};
struct ArenaAtomic {
    u8 type, sub_type, flags, private_flags;
    u32 frame;
    u8 other0[36];
    float world_sphere[4];
    u8 other1[12];
    u32 render_callback, interp_flags;
    u8 other2[16];
    u16 render_frame;
    u8 other3[10];
    u32 pipeline;
};
struct ArenaFrame {
    u8 type, sub_type, flags, private_flags;
    u8 other[0x9C];
    u32 root;
};
struct ArenaSector {
    u8 other0[56];
    u32 tie_next, tie_prev;
    u8 other1[60];
    u32 pipeline;
    u8 other2[4];
    u16 num_triangles;
    u8 other3[2];
};
static_assert(sizeof(ArenaTie) == RP_TIE_SIZE && offsetof(ArenaTie, object) == RpTie::object.off);
static_assert(sizeof(ArenaAtomic) == RP_ATOMIC_CORE_SIZE && offsetof(ArenaAtomic, frame) == RpAtomic::frame.off &&
              offsetof(ArenaAtomic, world_sphere) == RpAtomic::worldBoundingSphere &&
              offsetof(ArenaAtomic, interp_flags) == RpAtomic::interpFlags.off &&
              offsetof(ArenaAtomic, render_callback) == RpAtomic::renderCallBack.off &&
              offsetof(ArenaAtomic, render_frame) == RpAtomic::renderFrame.off &&
              offsetof(ArenaAtomic, pipeline) == RpAtomic::pipeline.off);
static_assert(sizeof(ArenaFrame) == RW_FRAME_BASE_SIZE && offsetof(ArenaFrame, root) == RwFrame::root.off);
static_assert(sizeof(ArenaSector) == RP_WORLD_SECTOR_CORE_SIZE && offsetof(ArenaSector, tie_next) == RpWorldSector::tieList.off &&
              offsetof(ArenaSector, pipeline) == RpWorldSector::pipeline.off &&
              offsetof(ArenaSector, num_triangles) == RpWorldSector::numTriangles.off);
// The pipeline that does nothing, the camera's sphere test (every sphere
// inside), the sphere re-sync and the bound update: plain functions the loop
// may inline, as the guest's stand-ins do the same nothing behind their calls.
// The pipeline is handed the one picked, so the pick is made as the
// engine's is for its call.
int host_pipeline(u32 pipe, const void* p) {
    benchmark::DoNotOptimize(pipe);
    return p ? (int)(pipe | 1u) : 0;
}
int host_sphere_test(const float* s) { return s[3] >= 0 ? 2 : 0; }
void host_resync_sphere(ArenaAtomic& a) { a.interp_flags &= ~rpINTERPOLATORDIRTYSPHERE; }
void host_bound_update(ArenaAtomic& a) { a.private_flags = 0; }
void BM_WorldRenderHost(benchmark::State& state) {
    Engine& e = engine();
    EeCtx* c = e.c;
    // From the first record to the last, pages whole.
    u32 lo = ~0u, hi = 0;
    auto span = [&](u32 at, u32 size) { lo = std::min(lo, at), hi = std::max(hi, at + size); };
    for (u32 s : e.sectors) {
        span(s, RP_WORLD_SECTOR_CORE_SIZE);
        u32 head = s + RpWorldSector::tieList.off;
        for (u32 l = rd32(c, head); l != head; l = rd32(c, l)) span(l, RP_TIE_SIZE);
    }
    for (u32 a : e.atomics) {
        span(a, RP_ATOMIC_CORE_SIZE);
        u32 f = RpAtomic::frame.get(c, a);
        span(f, RW_FRAME_BASE_SIZE);
        span(RwFrame::root.get(c, f), RW_FRAME_BASE_SIZE);
    }
    const u32 base = lo & ~4095u, size = (hi - base + 4095u) & ~4095u;
    u8* arena = static_cast<u8*>(std::aligned_alloc(4096, size));
    if (!rt_copy_from_guest(arena, base, size)) state.SkipWithError("the records do not lie in guest RAM");
    auto at = [arena, base](u32 guest) { return arena + (guest - base); };
    std::vector<ArenaSector*> sectors;
    for (u32 s : e.sectors) sectors.push_back(reinterpret_cast<ArenaSector*>(at(s)));
    struct {
        u32 render_callback, pipeline;
    } world{RpWorld::renderCallBack.get(c, WORLD), RpWorld::pipeline.get(c, WORLD)};
    const u32 default_sector = rd32(c, RxPipelineGlobals::defaultSectorPipeline.at(rx_pipe_globals(c)));
    const u32 default_atomic = rd32(c, RxPipelineGlobals::defaultAtomicPipeline.at(rx_pipe_globals(c)));
    u16 frame = rwRenderFrame.get(c);
    int other_callbacks = 0;
    for (auto _ : state) {
        frame++;
        for (ArenaSector* sec : sectors) {
            // The world's sector callback, the default one's work in place.
            if (world.render_callback != addr_of::_rpSectorDefaultRenderCallBack) {
                other_callbacks++;
                continue;
            }
            if (sec->num_triangles != 0) {
                u32 pipe = sec->pipeline ? sec->pipeline : world.pipeline ? world.pipeline : default_sector;
                if (!host_pipeline(pipe, sec)) continue;
            }
            const u32 head = (u32)(reinterpret_cast<u8*>(&sec->tie_next) - arena) + base;
            for (u32 link = sec->tie_next; link != head;) {
                const ArenaTie& t = *reinterpret_cast<const ArenaTie*>(at(link));
                if (t.object) {
                    ArenaAtomic& a = *reinterpret_cast<ArenaAtomic*>(at(t.object));
                    if ((a.flags & rpATOMICRENDER) && a.render_frame != frame) {
                        if (a.interp_flags & rpINTERPOLATORDIRTYSPHERE) host_resync_sphere(a);
                        const ArenaFrame& f = *reinterpret_cast<const ArenaFrame*>(at(a.frame));
                        if ((reinterpret_cast<const ArenaFrame*>(at(f.root))->private_flags & 3) ||
                            (a.private_flags & rpATOMICPRIVATEWORLDBOUNDDIRTY))
                            host_bound_update(a);
                        if (host_sphere_test(a.world_sphere)) {
                            // The atomic's callback, the default one's work in place.
                            if (a.render_callback == addr_of::AtomicDefaultRenderCallBack)
                                host_pipeline(a.pipeline ? a.pipeline : default_atomic, &a);
                            else
                                other_callbacks++;
                        }
                        a.render_frame = frame;
                    }
                }
                link = t.sector_next;
            }
        }
        benchmark::ClobberMemory();
    }
    // Every atomic lies in a sector the camera sees and so was drawn.
    for (u32 a : e.atomics)
        if (reinterpret_cast<const ArenaAtomic*>(at(a))->render_frame != frame) state.SkipWithError("an atomic was not drawn");
    if (other_callbacks) state.SkipWithError("a render callback is not the default one");
    std::free(arena);
}
// Measured 4.0x on the shared machine (medians of ten, pinned, three runs:
// 16.8 us against 4.2 us). Until then the plain loop read neither the
// world's sector callback nor the atomic's render callback, and the
// compiler dropped the sphere test and the pipeline picks, whose results
// nothing used; it now dispatches on both words as the engine does, the
// default callbacks' work in place, and hands each picked pipeline on.
// Against the loop as it was (3.5 us) the translated side is now 4.7x, from
// 5.5x (19.7 us before). What was taken off: the direct call of
// RpWorldSectorRender and the calls of the two default callbacks (their
// bodies in place), and the LTM and transform calls of a dirty bound. What
// is left: the chain tie, atomic, frame, root frame on
// lines spread through some 330 KB, which both walks wait on; the plain
// loop's short body keeps several ties in flight, the translated one (its
// checked accesses, the frustum test and pipeline calls by address, the
// registers each body in place sets) about one. Taking the frustum test's
// call out entirely saved about a twentieth; reading the next ties' atomics
// and frames ahead in a short loop first made it slower.
// goal: BM_WorldRender within 3x of BM_WorldRenderHost
BENCHMARK(BM_WorldRenderHost);

}  // namespace

// NpcFixture with a current area of its own: a field task whose work names
// an area, FMAP_maddress answering with the area chunk, and NPC chain
// nodes, placement points and model records built at guest addresses (a
// reference at or above 0x100000 is already an address, so the field
// engine's chain walks take them as they are). The id classifier and the
// two searches of the map records by id are fakes that walk these chains.
//
//     class SceneTest : public NpcAreaFixture {};
//     TEST_F(SceneTest, Places) {
//         u32 n = node({{.model = 5, .scene = 5}}, {{.number = 3, .pos = {1, 2, 3}}});
//         u32 m = model({.modelId = 5});
//     }
#pragma once
#include <array>
#include <vector>

#include "game/fmap/field/field_records.h"
#include "support/game/fmap/npc/npc_fixture.h"

class NpcAreaFixture : public NpcFixture {
protected:
    static constexpr u32 AREA = 0x1D00000, HEAP = 0x1D01000;

    struct Npc {
        u16 type = 0;
        s16 model = -1, scene = -1;
        u16 number = 0;
    };
    struct Point {
        s16 key = -1, number = 0;
        std::array<float, 6> pose{};
    };
    struct Model {
        s16 modelId = -1, kind = 0, handle = -1;
        u16 shadow = 0xFFFF;
        s16 slot = -1;
        u16 objId = 0;
    };

    // The kinds of ids by their ranges, the first range that holds.
    static s32 id_kind(s16 id) {
        struct Range {
            s16 lo, hi;
            s32 kind;
        };
        static constexpr Range RANGES[] = {{1200, 1238, 12}, {740, 741, 10}, {314, 743, 4},   {1, 749, 0},
                                           {1107, 1179, 8},  {750, 1105, 1}, {1300, 1982, 5}, {2000, 2689, 3},
                                           {2800, 3345, 2},  {4753, 4792, 6}, {2700, 2777, 9}, {5000, 11048, 7},
                                           {4793, 4796, 11}, {1250, 1260, 13}};
        for (const Range& r : RANGES)
            if (id >= r.lo && id <= r.hi) return r.kind;
        return -1;
    }

    void SetUp() override {
        NpcFixture::SetUp();
        make_task();
        FMAP_TaskWork::areaHandle.set(c, work(), 1);
        for (u32 k = 0; k < 256; k += 4) wr32(c, AREA + k, 0);
        heap_ = HEAP;
        fake(fn(R.FMAP_maddress), [](EeCtx* c) { ret(c, AREA); });
        fake(fn(N.FMAP_ChkID), [](EeCtx* c) { ret(c, id_kind(arg<s16>(c, 0))); });
        fake(fn(N.FMAP_SerchChunkID), [](EeCtx* c) { ret(c, search_npc(c)); });
        fake(fn(N.FMAP_SerchModelID), [](EeCtx* c) { ret(c, search_point(c)); });
    }

    // Zeroed guest memory of n bytes.
    u32 alloc(u32 n) {
        u32 a = heap_;
        for (u32 k = 0; k < n; k += 4) wr32(c, a + k, 0);
        heap_ += (n + 15) & ~15u;
        return a;
    }
    // Links a chunk at the end of the area's chain whose head word is at
    // area + head.
    void link(u32 head, u32 chunk) {
        u32 at = AREA + head, prev = 0;
        while (ld<u32>(c, at) != 0) prev = ld<u32>(c, at), at = prev + 8;
        st<u32>(c, at, chunk);
        st<u32>(c, chunk + 4, prev);
    }
    // An NPC chain node of NPC records (a type-3 record takes 8 bytes)
    // and placement points, at the end of the NPC chain.
    u32 node(const std::vector<Npc>& recs, const std::vector<Point>& points = {}) {
        u32 n = alloc(52 + 172 * (u32)recs.size() + 28 * (u32)points.size());
        FMAP_NpcChunk::count.set(c, n, (s16)recs.size());
        FMAP_NpcChunk::pointCount.set(c, n, (s16)points.size());
        u32 r = n + 52;
        for (const Npc& s : recs) {
            FMAP_NpcRec::kind.set(c, r, s.type);
            FMAP_NpcRec::condFlags.set(c, r, s.number);
            FMAP_NpcRec::id.set(c, r, s.model);
            FMAP_NpcRec::key.set(c, r, s.scene);
            r += s.type == 3 ? 8 : 172;
        }
        u32 p = n + 52 + 172 * (u32)recs.size();
        for (const Point& s : points) {
            st<s16>(c, p, s.key);
            st<s16>(c, p + 2, s.number);
            for (u32 k = 0; k < 6; k++) st<float>(c, p + 4 + 4 * k, s.pose[k]);
            p += 28;
        }
        link(FMAP_AreaDir::npcList.off, n);
        return n;
    }
    // The i-th NPC record of a node whose records are all 172 bytes.
    static u32 rec(u32 node, u32 i) { return node + 52 + 172 * i; }
    // A model record at the end of the model chain, or at `at` (a Vrek
    // model record) when given.
    u32 model(const Model& m, u32 at = 0) {
        using MR = FMAP_ModelRec;
        u32 r = at ? at : alloc(MR::SIZE);
        MR::owner.set(c, r, m.slot);
        MR::animId.set(c, r, (s16)m.objId);
        MR::kind.set(c, r, m.kind);
        MR::modelId.set(c, r, m.modelId);
        MR::modelHandle.set(c, r, m.handle);
        MR::shadowHandle.set(c, r, m.shadow);
        link(FMAP_AreaDir::modelList.off, r);
        return r;
    }

private:
    // FMAP_SerchChunkID over guest-address chains: keys a1 NPC number,
    // a2 scene id, a3 model id, t0 first object slot (-1 any).
    static u32 search_npc(EeCtx* c) {
        s32 number = arg<s32>(c, 1), scene = arg<s32>(c, 2), model = arg<s32>(c, 3), slot = arg<s32>(c, 4);
        for (u32 n = arg(c, 0); n != 0; n = ld<u32>(c, n + 8)) {
            u32 r = n + 52;
            for (s32 i = 0; i < FMAP_NpcChunk::count.get(c, n); i++) {
                u16 t = ld<u16>(c, r);
                if (t == 3) {
                    r += 8;
                    continue;
                }
                if (t > 3) break;
                if ((number == -1 || number == (ld<u16>(c, r + 4) & 0x7FFF)) &&
                    (scene == -1 || scene == ld<s16>(c, r + 8)) && (model == -1 || model == ld<s16>(c, r + 6)) &&
                    (slot == -1 || slot == ld<s8>(c, r + 130)))
                    return r;
                r += 172;
            }
        }
        return 0;
    }
    // FMAP_SerchModelID: a1 point number, a2 key of +0.
    static u32 search_point(EeCtx* c) {
        s32 number = arg<s32>(c, 1), key = arg<s32>(c, 2);
        for (u32 n = arg(c, 0); n != 0; n = ld<u32>(c, n + 8)) {
            u32 p = n + 52 + 172 * (u32)FMAP_NpcChunk::count.get(c, n);
            for (s32 j = 0; j < FMAP_NpcChunk::pointCount.get(c, n); j++, p += 28)
                if ((number == -1 || number == ld<s16>(c, p + 2)) && (key == -1 || key == ld<s16>(c, p))) return p;
        }
        return 0;
    }
    u32 heap_ = HEAP;
};

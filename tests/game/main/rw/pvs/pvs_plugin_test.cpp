// The visibility-set plugin: attachment, extension stream forms, the
// world preparation and the per-sector construction callbacks.
#include "support/game/main/rw/collision_fixture.h"

namespace {

using X = RpPVSSectorExt;
using WX = RpPVSWorldExt;

// Runs the visibility-set plugin's functions inside an emulated guest and checks the memory they
// leave behind. Most tests start from row(), which attaches sector data and then world data at the
// fixture's SECTOR_PVS and WORLD_PVS offsets. RpPVSConstruct then gives the sectors their maps and
// indexes, the stream functions save and restore that state, and RpPVSDestroy or the destructors
// release it. Attachment and construction also write the PG globals, so the tests that check a
// global first give it a value the call has to change. The fixture's alloc_calls, refuse_at and
// live serve to fail chosen allocations and to count what is still held.
class PvsPluginTest : public CollisionFixture {
protected:
    // A world of n unit sectors along x.
    u32 row(int n, std::vector<u32>& secs) {
        secs.clear();
        for (int i = 0; i < n; i++) {
            secs.push_back(sector_box({(float)i + 1, 1, 1}, {(float)i, 0, 0}));
            call(c, 0, _rpPVSSectorExtConstructor, secs.back(), SECTOR_PVS, 104);
        }
        // Halves the range until one sector is left, so n must be at least 1; an empty range would
        // recurse without end. Each cut falls on a sector boundary: for n = 9 the first plane is
        // at x = 4, with sectors 0 to 3 on one side and 4 to 8 on the other.
        std::function<u32(int, int)> tree = [&](int lo, int hi) -> u32 {
            if (hi - lo == 1) return secs[lo];
            int mid = (lo + hi) / 2;
            return plane(0, (float)mid, tree(lo, mid), tree(mid, hi));
        };
        u32 w = world(tree(0, n));
        call(c, 0, _rpPVSWorldExtConstructor, w, WORLD_PVS, 44);
        return w;
    }
};

TEST_F(PvsPluginTest, AttachRegistersBothExtensions) {
    // A leftover world pointer, so that the 0 expected below has to come from the attach call
    // itself.
    PG::world.set(c, 0x1234);
    EXPECT_EQ(call<u32>(c, 0, RpPVSPluginAttach), 1u);
    EXPECT_EQ(PG::world.get(c), 0u);
    ASSERT_EQ(reg_calls.size(), 4u);
    EXPECT_EQ(std::vector<u32>(reg_calls[0].begin(), reg_calls[0].begin() + 6),
              (std::vector<u32>{addr_of::RpWorldRegisterPlugin, 44, 0x12A, addr_of::_rpPVSWorldExtConstructor,
                                addr_of::_rpPVSWorldExtDestructor, 0}));
    EXPECT_EQ(reg_calls[2][1], 104u);
    EXPECT_EQ(PG::sectorOffset.get(c), (s32)SECTOR_PVS);
    reg_calls.clear();
    // With a refused world registration the attach returns 0 after that single call, and
    // worldOffset keeps the -1.
    reg_result[6] = -1;
    EXPECT_EQ(call<u32>(c, 0, RpPVSPluginAttach), 0u);
    EXPECT_EQ(reg_calls.size(), 1u);
    EXPECT_EQ(PG::worldOffset.get(c), -1);
}

TEST_F(PvsPluginTest, MapSizesAndSectorBoxes) {
    std::vector<u32> secs;
    // Eight sectors fill one map byte at one bit each; the ninth needs a second byte.
    for (int n : {8, 9}) {
        u32 w = row(n, secs);
        EXPECT_EQ(WX::numSectors.get(c, w + WORLD_PVS), n);
        call(c, 0, RpPVSConstruct, w, 0u, 0u);
        for (int i = 0; i < n; i++) {
            u32 e = secs[i] + SECTOR_PVS;
            EXPECT_EQ(X::index.get(c, e), i);
            EXPECT_EQ(X::mapBytes.get(c, e), n == 8 ? 1 : 2);
            // The boxes tile the world's box along x.
            EXPECT_EQ(X::boxInf.get(c, e, 0), i == 0 ? 0.0f : (float)i) << n << " " << i;
            EXPECT_EQ(X::boxSup.get(c, e, 0), i == n - 1 ? (float)n : (float)(i + 1)) << n << " " << i;
            EXPECT_EQ(X::boxSup.get(c, e, 1), 1.0f);
            EXPECT_FLOAT_EQ(X::diagonal.get(c, e), std::sqrt(3.0f));
            EXPECT_EQ(X::centre.get(c, e, 0), (float)i + 0.5f);
        }
        // The whole row measures n by 1 by 1, hence n * n + 2 under the root: 66 for eight
        // sectors, 83 for nine.
        EXPECT_FLOAT_EQ(PG::worldDiagonal.get(c), std::sqrt((float)(n * n + 2)));
    }
}

TEST_F(PvsPluginTest, GridOffsetsFollowTheBoxProportions) {
    struct Case { V3 ext; std::array<s32, 3> want; };
    // Each wanted offset is minus the whole part of log2(longest side / this side). For {8, 3,
    // 1.5}, 8 / 3 = 2.67 gives -1 and 8 / 1.5 = 5.33 gives -2, while 8 / 5 = 1.6 stays at 0.
    const Case cases[] = {{{2, 2, 2}, {0, 0, 0}}, {{8, 3, 1.5f}, {0, -1, -2}}, {{8, 5, 8}, {0, 0, 0}}, {{1, 8, 0.5f}, {-3, 0, -4}}};
    for (const Case& k : cases) {
        u32 s = sector_box(k.ext, {0, 0, 0});
        call(c, 0, _rpPVSSectorExtConstructor, s, SECTOR_PVS, 104);
        u32 w = world(s);
        call(c, 0, _rpPVSWorldExtConstructor, w, WORLD_PVS, 44);
        u32 e = s + SECTOR_PVS;
        for (u32 a = 0; a < 3; a++) EXPECT_EQ(X::gridOffset.get(c, e, a), k.want[a]) << k.ext[0] << " " << a;
        // A single sector's box is the world's box.
        EXPECT_EQ(bytes(e + 28, 24), bytes(w + 80, 24));
    }
    // A plane of another type gives its whole box to both children.
    u32 a = sector_box({1, 1, 1}, {0, 0, 0}), b = sector_box({1, 1, 1}, {0, 0, 0});
    call(c, 0, _rpPVSSectorExtConstructor, a, SECTOR_PVS, 104);
    call(c, 0, _rpPVSSectorExtConstructor, b, SECTOR_PVS, 104);
    u32 w = world(plane(12, 0.5f, a, b));
    // The world's box is made larger than either sector's own box, so a sector that merely kept
    // its own would fail the comparison. It has to be set before the world constructor, which
    // hands the boxes down the tree.
    world_box(w, {4, 4, 4}, {0, 0, 0});
    call(c, 0, _rpPVSWorldExtConstructor, w, WORLD_PVS, 44);
    EXPECT_EQ(bytes(a + SECTOR_PVS + 28, 24), bytes(w + 80, 24));
    EXPECT_EQ(bytes(b + SECTOR_PVS + 28, 24), bytes(w + 80, 24));
}

TEST_F(PvsPluginTest, ConstructorsResetTheFlags) {
    std::vector<u32> secs;
    // Cleared first, so that the 1s below show the constructors at work.
    PG::collisionDetection.set(c, 0), PG::backFaceCulling.set(c, 0);
    u32 w = row(2, secs);
    EXPECT_EQ(PG::collisionDetection.get(c), 1);
    EXPECT_EQ(PG::backFaceCulling.get(c), 1);
    EXPECT_EQ(PG::viewSectorIndex.get(c), -1);
    EXPECT_EQ(X::occClass.get(c, secs[0] + SECTOR_PVS), 3);
    // An index of -1 marks a sector that RpPVSConstruct has not numbered yet.
    EXPECT_EQ(X::index.get(c, secs[0] + SECTOR_PVS), -1);
    EXPECT_EQ(PG::world.get(c), w);
    // A null world returns -1 and records an error instead of a count.
    EXPECT_EQ(call<s32>(c, 0, _rpPVSWorldGetNumWorldSectors, 0u), -1);
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000016u}));
}

TEST_F(PvsPluginTest, StreamRoundTrips) {
    std::vector<u32> secs;
    u32 w = row(9, secs);
    u32 wx = w + WORLD_PVS;
    // Nothing to write before construction.
    EXPECT_EQ(call<s32>(c, 0, _rpPVSWorldExtStreamGetSize, w, WORLD_PVS, 44), 0);
    EXPECT_EQ(call<s32>(c, 0, _rpPVSSectorExtStreamGetSize, secs[0], SECTOR_PVS, 104), 0);
    call(c, 0, RpPVSConstruct, w, 0u, 0u);
    call(c, 0, RpPVSHook, w);
    // Two 32-bit words, pvsData and hooked, both 1 at this point.
    EXPECT_EQ(call<s32>(c, 0, _rpPVSWorldExtStreamGetSize, w, WORLD_PVS, 44), 8);
    u32 out = open_memory_write();
    call(c, 0, _rpPVSWorldExtStreamWrite, out, 8, w, WORLD_PVS, 44);
    std::vector<u8> wb = written(out);
    EXPECT_EQ(wb, (std::vector<u8>{1, 0, 0, 0, 1, 0, 0, 0}));
    // Read into a fresh world: hooked comes back 0.
    std::vector<u32> secs2;
    u32 w2 = row(9, secs2);
    // Both flags go to 0 before the read: it turns backFaceCulling back on but leaves
    // collisionDetection as it was.
    PG::backFaceCulling.set(c, 0), PG::collisionDetection.set(c, 0);
    u32 in = open_memory_read(wb);
    EXPECT_EQ(call<u32>(c, 0, _rpPVSWorldExtStreamRead, in, 8, w2, WORLD_PVS, 44), in);
    EXPECT_EQ(WX::pvsData.get(c, w2 + WORLD_PVS), 1);
    EXPECT_EQ(WX::hooked.get(c, w2 + WORLD_PVS), 0);
    EXPECT_EQ(PG::backFaceCulling.get(c), 1);
    EXPECT_EQ(PG::collisionDetection.get(c), 0);
    // A sector: 12 + M bytes, map and progress word back.
    u32 e = secs[4] + SECTOR_PVS;
    // Marks the second map byte, which exists only because nine sectors need two. A copy that
    // stopped after one byte would lose it.
    st<u8>(c, X::map.get(c, e) + 1, 0xA5);
    X::progress.set(c, e, 0x10203040);
    // Three header words, 12 bytes, plus the 2 map bytes.
    EXPECT_EQ(call<s32>(c, 0, _rpPVSSectorExtStreamGetSize, secs[4], SECTOR_PVS, 104), 14);
    out = open_memory_write();
    call(c, 0, _rpPVSSectorExtStreamWrite, out, 14, secs[4], SECTOR_PVS, 104);
    std::vector<u8> sb = written(out);
    ASSERT_EQ(sb.size(), 14u);
    u32 e2 = secs2[4] + SECTOR_PVS;
    in = open_memory_read(sb);
    call(c, 0, _rpPVSSectorExtStreamRead, in, 14, secs2[4], SECTOR_PVS, 104);
    EXPECT_EQ(X::index.get(c, e2), 4);
    EXPECT_EQ(X::progress.get(c, e2), 0x10203040u);
    EXPECT_EQ(bytes(X::map.get(c, e2), 2), (std::vector<u8>{0, 0xA5}));
    // A count of 0 writes exactly 12 bytes and reads back without a map.
    X::mapBytes.set(c, e, 0);
    out = open_memory_write();
    call(c, 0, _rpPVSSectorExtStreamWrite, out, 12, secs[4], SECTOR_PVS, 104);
    EXPECT_EQ(written(out).size(), 12u);
    (void)wx;
}

// Counts that the sub-chunk cannot hold leave the sector without a map and
// skip the rest of the sub-chunk; a failed allocation the same.
TEST_F(PvsPluginTest, HostileSectorCountsAndFailedAllocations) {
    std::vector<u32> secs;
    row(1, secs);
    u32 s = secs[0], e = s + SECTOR_PVS;
    struct Case { const char* what; s32 count; u32 body; int refuse; };
    // Each body really holds 4 bytes. The first two counts disagree with that; the third agrees,
    // so only the refused allocation can leave the sector without a map.
    const Case cases[] = {{"negative", -4, 4, 0}, {"past the sub-chunk", 100, 4, 0}, {"allocation fails", 4, 4, 1}};
    for (const Case& k : cases) {
        std::vector<u8> b;
        // Header order is index, map byte count, progress.
        word(b, 3), word(b, (u32)k.count), word(b, 0);
        for (u32 i = 0; i < k.body; i++) b.push_back(0xFF);
        word(b, 0xBEEF);  // what follows the sub-chunk
        u32 in = open_memory_read(b);
        // refuse_at names the number of the allocation to fail, so alloc_calls + 1 hits the next
        // one; 0 lets them all through.
        refuse_at = k.refuse ? alloc_calls + 1 : 0;
        EXPECT_EQ(call<u32>(c, 0, _rpPVSSectorExtStreamRead, in, 12 + k.body, s, SECTOR_PVS, 104), in) << k.what;
        EXPECT_EQ(X::map.get(c, e), 0u) << k.what;
        EXPECT_EQ(X::mapBytes.get(c, e), 0) << k.what;
        GuestFrame f(c, 4);
        // Reading the marker word proves that the stream stopped exactly at the end of the
        // sub-chunk, although no map bytes were kept.
        call(c, 0, addr_of::RwStreamReadInt32, in, f.addr(0), 4);
        EXPECT_EQ(ld<u32>(c, f.addr(0)), 0xBEEFu) << k.what;
    }
    // A failed map allocation during construction: no map, no index.
    std::vector<u32> secs2;
    u32 w = row(2, secs2);
    refuse_at = alloc_calls + 1;
    call(c, 0, RpPVSConstruct, w, 0u, 0u);
    EXPECT_EQ(X::map.get(c, secs2[0] + SECTOR_PVS), 0u);
    EXPECT_EQ(X::index.get(c, secs2[0] + SECTOR_PVS), -1);
    // Indexes are handed out only to sectors that got their map, so the second sector takes 0 and
    // the numbering has no gap.
    EXPECT_EQ(X::index.get(c, secs2[1] + SECTOR_PVS), 0);
}

TEST_F(PvsPluginTest, DestroyFreesEverything) {
    std::vector<u32> secs;
    u32 w = row(3, secs);
    // Taken after row(), so that only what RpPVSConstruct allocates counts: one map for each of
    // the three sectors.
    size_t base = live.size();
    call(c, 0, RpPVSConstruct, w, 0u, 0u);
    EXPECT_EQ(live.size(), base + 3);
    call(c, 0, RpPVSHook, w);
    EXPECT_EQ(call<u32>(c, 0, RpPVSDestroy, w), w);
    EXPECT_EQ(live.size(), base);
    EXPECT_EQ(WX::pvsData.get(c, w + WORLD_PVS), 0);
    EXPECT_EQ(WX::hooked.get(c, w + WORLD_PVS), 0);
    EXPECT_EQ(PG::world.get(c), 0u);
    for (u32 s : secs) EXPECT_EQ(X::index.get(c, s + SECTOR_PVS), -1);
    // Destroying again only unhooks and clears the current world.
    EXPECT_EQ(call<u32>(c, 0, RpPVSDestroy, w), w);
    // The sector destructor frees its map.
    call(c, 0, RpPVSConstruct, w, 0u, 0u);
    // Constructing again after a destroy works on the same world; this time the maps are released
    // one sector at a time.
    for (u32 s : secs) call(c, 0, _rpPVSSectorExtDestructor, s, SECTOR_PVS, 104);
    EXPECT_EQ(live.size(), base);
}

}  // namespace

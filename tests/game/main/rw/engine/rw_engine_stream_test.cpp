// The CAMERA and FRAMELIST chunks: round trips, sizes, short and long
// STRUCTs, list order and parent indices, matrix flags by tolerance, the
// auto-update switch and the failure paths of the frame-list reader.
#include <algorithm>

#include "support/game/main/rw/rw_fixture.h"
#include "game/main/rw/engine/rwengine.h"

namespace {

using K = RwCamera;
using F = RwFrame;

// Checks the camera and frame-list chunk code by running it on byte vectors wrapped in guest
// memory streams. Set-up gives cameras and frames one plugin each, whose fake stream callbacks
// write and read a single word, so extensions travel along with the records. The tests build or
// capture chunks, patch words in them where needed, and hand them to a reader already placed
// behind the outer header. Plugins have to be registered before the frame and camera modules open,
// and the failure tests steer the shared read callback through its counter and flag.
class RwEngineStreamTest : public RwEngineFixture {
protected:
    static constexpr u32 PLUGIN_WRITE = 0x000F2700, PLUGIN_READ = 0x000F2710, PLUGIN_SIZE = 0x000F2720;
    static constexpr u32 LIST = SCRATCH + 0x600, V = SCRATCH + 0x700;
    bool plugin_read_fails = false;
    int plugin_reads = 0;

    void SetUp() override {
        RwEngineFixture::SetUp();
        open_registry();
        open_vector();
        // One camera plugin and one frame plugin with 4 bytes of stream data each.
        fake(PLUGIN_SIZE, [](EeCtx* c) { ret(c, 4); });
        fake(PLUGIN_WRITE, [](EeCtx* c) {
            u32 s = arg(c, 0);
            GuestFrame f(c, 4);
            wr32(c, f.addr(), 0xC0FFEE);
            ret(c, call<u32>(c, 0, RwStreamWrite, s, f.addr(), 4u) ? s : 0u);
        });
        fake(PLUGIN_READ, [this](EeCtx* c) {
            u32 s = arg(c, 0);
            plugin_reads++;
            // Failing on the second call means one frame has already read its plugin data when the
            // reader has to unwind. The refused call takes nothing from the stream.
            if (plugin_read_fails && plugin_reads == 2) return ret(c, 0u);
            GuestFrame f(c, 4);
            call(c, 0, RwStreamRead, s, f.addr(), 4u);
            ret(c, s);
        });
        for (auto [reg, stream] : {std::pair<GuestFn, GuestFn>{RwCameraRegisterPlugin, RwCameraRegisterPluginStream},
                                   std::pair<GuestFn, GuestFn>{RwFrameRegisterPlugin, RwFrameRegisterPluginStream}}) {
            // Both registries use id 0x77, the id camera_chunk writes into its extension. A
            // negative result is a refusal.
            ASSERT_GE(call<s32>(c, 0, reg, 4, 0x77u, 0u, 0u, 0u), 0);
            ASSERT_GE(call<s32>(c, 0, stream, 0x77u, PLUGIN_READ, PLUGIN_WRITE, PLUGIN_SIZE), 0);
        }
        // The modules open after the registrations because the size of a frame or camera includes
        // its plugin data and must be final by then.
        open_frames();
        ASSERT_EQ(call<u32>(c, 0, _rwCameraOpen, RW_ENGINE, OFF_CAMERA, 4), RW_ENGINE);
        calls.clear();
    }
    // A stream over `b` positioned behind the outer header of type `type`.
    u32 reader(const std::vector<u8>& b, u32 type) {
        u32 s = open_memory_read(b);
        EXPECT_EQ(call<u32>(c, 0, RwStreamFindChunk, s, type, 0u, 0u), 1u);
        return s;
    }
    static void f32(std::vector<u8>& out, float v) { word(out, float_bits(v)); }
    // The outer size is 24 for the STRUCT and EXTENSION headers, the STRUCT body, and 16 for the
    // plugin's header and word. With a 32-byte body that is 24 + 32 + 16 = 72, the size the real
    // writer also produces.
    std::vector<u8> camera_chunk(u32 struct_size, u32 proj, u32 stamp = rw_stamp(RW_VERSION, RW_BUILD)) {
        std::vector<u8> b;
        chunk(b, rwID_CAMERA, 24 + struct_size + 16);
        // The stamp goes on the STRUCT header alone, so a foreign version is met by the camera
        // reader and not by the search for the outer chunk.
        chunk(b, rwID_STRUCT, struct_size, stamp);
        std::vector<u8> rec;
        for (float v : {2.0f, 1.5f, 0.25f, -0.5f, 0.5f, 300.0f, 100.0f}) f32(rec, v);
        word(rec, proj);
        while (rec.size() < struct_size) rec.push_back(0xEE);
        // Seven floats and the projection make 32 bytes. A size of 28 cuts the projection off
        // again, while 40 leaves eight filler bytes of 0xEE that must never show up in a camera.
        rec.resize(struct_size);
        b.insert(b.end(), rec.begin(), rec.end());
        chunk(b, rwID_EXTENSION, 16);
        chunk(b, 0x77, 4);
        word(b, 0x12345678);
        return b;
    }
};

TEST_F(RwEngineStreamTest, CameraRoundTrip) {
    u32 cam = call<u32>(c, 0, RwCameraCreate);
    st<float>(c, V, 2.0f);
    st<float>(c, V + 4, 0.75f);
    call(c, 0, RwCameraSetViewWindow, cam, V);
    st<float>(c, V, 0.125f);
    st<float>(c, V + 4, -0.25f);
    call(c, 0, RwCameraSetViewOffset, cam, V);
    call(c, 0, RwCameraSetNearClipPlane, cam, 0.5f);
    call(c, 0, RwCameraSetFarClipPlane, cam, 500.0f);
    K::fogPlane.set(c, cam, 77.0f);
    call(c, 0, RwCameraSetProjection, cam, 2u);
    // 56 is the STRUCT header (12), the record (32) and the EXTENSION header (12); the plugin adds
    // its own header and 4 bytes.
    EXPECT_EQ(call<u32>(c, 0, RwCameraStreamGetSize, cam), 56u + 12 + 4);
    u32 w = open_memory_write();
    EXPECT_EQ(call<u32>(c, 0, RwCameraStreamWrite, cam, w), cam);
    auto b = written(w);
    ASSERT_EQ(b.size(), 12u + 56 + 16);
    std::vector<u8> head;
    chunk(head, rwID_CAMERA, 72);
    chunk(head, rwID_STRUCT, 32);
    EXPECT_EQ(std::vector<u8>(b.begin(), b.begin() + 24), head);

    u32 back = call<u32>(c, 0, RwCameraStreamRead, reader(b, rwID_CAMERA));
    ASSERT_NE(back, 0u);
    // Compares raw words, so the window, its reciprocals and the values up to the fog plane must
    // match bit for bit.
    for (u32 off = 104; off < 148; off += 4) EXPECT_EQ(rd32(c, back + off), rd32(c, cam + off)) << off;
    EXPECT_EQ(K::projection.get(c, back), 2u);
    EXPECT_EQ(error(), NO_ERROR);
}

TEST_F(RwEngineStreamTest, CameraStructsOfOtherSizes) {
    // 28 bytes: the cleared projection word refuses, the camera stays perspective.
    u32 cam = call<u32>(c, 0, RwCameraStreamRead, reader(camera_chunk(28, 2), rwID_CAMERA));
    ASSERT_NE(cam, 0u);
    EXPECT_EQ(K::projection.get(c, cam), 1u);
    // The bad projection is recorded as an error although a camera is still returned, so a nonzero
    // result does not prove that the error is clear.
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000003u}));
    EXPECT_EQ(K::farPlane.get(c, cam), 300.0f);
    // 40 bytes: the first 32 are the record, the rest is skipped and the
    // extension that follows is still found.
    plugin_reads = 0;
    u32 s = reader(camera_chunk(40, 2), rwID_CAMERA);
    cam = call<u32>(c, 0, RwCameraStreamRead, s);
    ASSERT_NE(cam, 0u);
    EXPECT_EQ(K::projection.get(c, cam), 2u);
    EXPECT_EQ(K::viewWindow.get(c, cam, 0), 2.0f);
    EXPECT_EQ(K::fogPlane.get(c, cam), 100.0f);
    EXPECT_EQ(plugin_reads, 1);
    // Ending at 12 + 24 + 40 + 16 = 92 shows that the filler was skipped and the extension read to
    // its end.
    EXPECT_EQ(RwStream::position.get(c, s), (u32)camera_chunk(40, 2).size());
    EXPECT_EQ(error(), NO_ERROR);
    // A version the reader does not know.
    EXPECT_EQ(call<u32>(c, 0, RwCameraStreamRead, reader(camera_chunk(32, 1, rw_stamp(0x37000, 0)), rwID_CAMERA)), 0u);
    EXPECT_EQ(error().code, (s32)0x80000004u);

    // The info reader: consumed bytes include the STRUCT header.
    u32 info = SCRATCH + 0x800, used = SCRATCH + 0x840;
    s = reader(camera_chunk(32, 2), rwID_CAMERA);
    EXPECT_EQ(call<u32>(c, 0, RwCameraChunkInfoRead, s, info, used), info);
    EXPECT_EQ(rd32(c, used), 44u);
    EXPECT_EQ(RwCameraChunkInfo::projection.get(c, info), 2u);
    // The info reader stops behind the STRUCT, at 56, and leaves the extension to its caller.
    EXPECT_EQ(RwStream::position.get(c, s), 12u + 44);
}

// Adds a two-level tree: R holds A and B, A holds A1 and B holds B1. B is attached before A
// because a new child goes to the front, which makes A the first child.
class RwFrameListTest : public RwEngineStreamTest {
protected:
    u32 R, A, B, A1, B1;
    void SetUp() override {
        RwEngineStreamTest::SetUp();
        R = frame(0), A = frame(1), B = frame(2), A1 = frame(3), B1 = frame(4);
        call(c, 0, RwFrameAddChild, R, B);
        call(c, 0, RwFrameAddChild, R, A);
        call(c, 0, RwFrameAddChild, A, A1);
        call(c, 0, RwFrameAddChild, B, B1);
        call(c, 0, _rwFrameSyncDirty);
    }
    // The position (x, 2x, -x) differs for every frame, so a frame read back can be recognised by
    // its x.
    u32 frame(float x) {
        u32 f = call<u32>(c, 0, RwFrameCreate);
        st<float>(c, V, x);
        st<float>(c, V + 4, 2 * x);
        st<float>(c, V + 8, -x);
        call(c, 0, RwFrameTranslate, f, V, 0);
        return f;
    }
    std::vector<u32> entries(u32 list) {
        std::vector<u32> v;
        for (s32 i = 0; i < RwFrameList::numFrames.get(c, list); i++) v.push_back(rd32(c, RwFrameList::frames.get(c, list) + 4 * (u32)i));
        return v;
    }
    std::vector<u8> written_list() {
        EXPECT_EQ(call<u32>(c, 0, _rwFrameListInitialize, LIST, R), LIST);
        u32 w = open_memory_write();
        EXPECT_EQ(call<u32>(c, 0, _rwFrameListStreamWrite, LIST, w), LIST);
        return written(w);
    }
    // The parent index of record i in a written FRAMELIST.
    static u32 parent_at(const std::vector<u8>& b, u32 i) {
        // Skips the outer header, the STRUCT header and the count, then i records of 56 bytes and
        // the 48 bytes before the index. For record 3 this is 28 + 168 + 48 = 244. The flags word
        // follows at 52.
        u32 o = 12 + 12 + 4 + 56 * i + 48;
        return b[o] | b[o + 1] << 8 | b[o + 2] << 16 | (u32)b[o + 3] << 24;
    }
    static void set_word(std::vector<u8>& b, u32 o, u32 v) {
        for (int k = 0; k < 4; k++) b[o + k] = (u8)(v >> (8 * k));
    }
    // The result goes to LIST + 8, right behind the two words of the written list, so both lists
    // can be used side by side.
    u32 read_list(const std::vector<u8>& b) {
        u32 s = reader(b, rwID_FRAMELIST);
        u32 r = call<u32>(c, 0, _rwFrameListStreamRead, s, LIST + 8);
        call(c, 0, RwStreamClose, s, 0u);
        return r;
    }
};

TEST_F(RwFrameListTest, FiveFramesInListOrderWithTheirParents) {
    auto b = written_list();
    // A frame's siblings are listed before its children, so B comes ahead of A1 and B1 ahead of A1
    // too.
    EXPECT_EQ(entries(LIST), (std::vector<u32>{R, A, B, B1, A1}));
    const u32 parents[5] = {0xFFFFFFFFu, 0, 0, 2, 1};
    for (u32 i = 0; i < 5; i++) EXPECT_EQ(parent_at(b, i), parents[i]) << i;
    // 16 is the STRUCT header and the count. Each frame adds a 56-byte record and an extension of
    // 12 + 16 bytes, giving 16 + 280 + 140 = 436.
    u32 size = 16 + 56 * 5 + 5 * (12 + 16);
    EXPECT_EQ(call<u32>(c, 0, _rwFrameListStreamGetSize, LIST), size);
    EXPECT_EQ(b.size(), 12 + size);
    s32 idx = 0x55;
    EXPECT_EQ(call<u32>(c, 0, _rwFrameListFindFrame, LIST, B1, SCRATCH + 0x900), 1u);
    EXPECT_EQ(ld<s32>(c, SCRATCH + 0x900), 3);
    st<s32>(c, SCRATCH + 0x900, idx);
    EXPECT_EQ(call<u32>(c, 0, _rwFrameListFindFrame, LIST, 0x1234u, SCRATCH + 0x900), 0u);
    // A miss leaves the caller's index word as it was.
    EXPECT_EQ(ld<s32>(c, SCRATCH + 0x900), idx);
    // A list from a frame with a parent starts with -1.
    u32 sub = SCRATCH + 0x980;
    call(c, 0, _rwFrameListInitialize, sub, A);
    EXPECT_EQ(entries(sub), (std::vector<u32>{A, A1}));
    u32 w = open_memory_write();
    call(c, 0, _rwFrameListStreamWrite, sub, w);
    EXPECT_EQ(parent_at(written(w), 0), 0xFFFFFFFFu);
    EXPECT_EQ(parent_at(written(w), 1), 0u);

    // Reading back: the children stand in reverse list order.
    rwFrameListAutoUpdate.set(c, 0);
    ASSERT_EQ(read_list(b), LIST + 8);
    auto got = entries(LIST + 8);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(F::child.get(c, got[0]), got[2]);  // B then A
    EXPECT_EQ(F::next.get(c, got[2]), got[1]);
    EXPECT_EQ(F::child.get(c, got[1]), got[4]);
    EXPECT_EQ(F::child.get(c, got[2]), got[3]);
    for (u32 i = 0; i < 5; i++) EXPECT_EQ(F::root.get(c, got[i]), got[0]);
    EXPECT_EQ(ld<float>(c, got[3] + F::modelling + 0x30), 4.0f);  // B1's position
    EXPECT_EQ(plugin_reads, 5);
    call(c, 0, _rwFrameListDeinitialize, LIST + 8);
}

TEST_F(RwFrameListTest, MatrixFlagsFollowTheTolerance) {
    // A scaled A, a rotated B; the written flags words are ignored.
    st<float>(c, V, 2.0f);
    st<float>(c, V + 4, 2.0f);
    st<float>(c, V + 8, 2.0f);
    call(c, 0, RwFrameScale, A, V, 1);
    put_words(V, {float_bits(0.0f), float_bits(1.0f), float_bits(0.0f)});
    call(c, 0, RwFrameRotate, B, V, 33.0f, 1);
    auto b = written_list();
    for (u32 i = 0; i < 5; i++) set_word(b, 12 + 12 + 4 + 56 * i + 52, 0xFFFFFFFFu);
    ASSERT_EQ(read_list(b), LIST + 8);
    auto got = entries(LIST + 8);
    // In list order the scaled A is entry 1 and loses both flags. The rotated B is entry 2 and
    // keeps them, since the rounding of a 33 degree rotation stays within the tolerance.
    const u32 want[5] = {3, 0, 3, 3, 3};
    for (u32 i = 0; i < 5; i++) EXPECT_EQ(RwMatrix::flags.get(c, got[i] + F::modelling), want[i]) << i;
}

TEST_F(RwFrameListTest, AutoUpdateSwitch) {
    auto b = written_list();
    for (s32 sw : {0, 1, 2}) {
        SCOPED_TRACE(sw);
        rwFrameListAutoUpdate.set(c, sw);
        // Linking the head to itself empties the dirty list, so what the previous round left there
        // cannot affect this one.
        wr32(c, RW_DIRTY_HEAD, RW_DIRTY_HEAD);
        wr32(c, RW_DIRTY_HEAD + 4, RW_DIRTY_HEAD);
        ASSERT_EQ(read_list(b), LIST + 8);
        u32 root = entries(LIST + 8)[0];
        // Attachments with update mark the hierarchy; only switch 1 updates
        // the root itself.
        EXPECT_EQ(RwObject::privateFlags.get(c, root) & 0x0F, sw == 0 ? 0 : sw == 1 ? 0x0F : 0x03);
        call(c, 0, _rwFrameSyncDirty);
    }
}

TEST_F(RwFrameListTest, EdgesAndFailures) {
    // Count 0: an empty list both ways.
    std::vector<u8> empty;
    chunk(empty, rwID_FRAMELIST, 16);
    chunk(empty, rwID_STRUCT, 4);
    word(empty, 0);
    ASSERT_EQ(read_list(empty), LIST + 8);
    EXPECT_EQ(RwFrameList::numFrames.get(c, LIST + 8), 0);
    alloc_count = 0;
    call(c, 0, _rwFrameListDeinitialize, LIST + 8);
    EXPECT_EQ(call<u32>(c, 0, _rwFrameListStreamGetSize, LIST + 8), 16u);

    auto b = written_list();
    // Counted after the writing, so later comparisons see just what the reads make and give back.
    size_t live = live_entries.size();
    // A parent index at or past the frame's own is no parent.
    set_word(b, 12 + 12 + 4 + 56 * 1 + 48, 1);
    // Record 4 comes later than record 2, so it cannot serve as its parent. Records 0, 1 and 2 now
    // each start a hierarchy.
    set_word(b, 12 + 12 + 4 + 56 * 2 + 48, 4);
    ASSERT_EQ(read_list(b), LIST + 8);
    auto got = entries(LIST + 8);
    EXPECT_EQ(RwObject::parent.get(c, got[1]), 0u);
    EXPECT_EQ(RwObject::parent.get(c, got[2]), 0u);
    EXPECT_EQ(RwObject::parent.get(c, got[3]), got[2]);
    for (u32 f : got)
        if (RwObject::parent.get(c, f) == 0) call(c, 0, RwFrameDestroyHierarchy, f);
    EXPECT_EQ(live_entries.size(), live);

    // A failing plugin read gives back every frame made, roots of other
    // hierarchies included.
    plugin_reads = 0;
    plugin_read_fails = true;
    // The changed indices are still in b, so record 1 is a root of its own and freeing the tree of
    // record 0 would not be enough to restore the count.
    EXPECT_EQ(read_list(b), 0u);
    EXPECT_EQ(live_entries.size(), live);
    plugin_read_fails = false;
    // A frame that cannot be made at the fourth record.
    slot_budget = 3;
    // Three frames exist when the fourth is refused, and they must be released again.
    EXPECT_EQ(read_list(b), 0u);
    slot_budget = -1;
    EXPECT_EQ(live_entries.size(), live);

    // A count whose array would wrap 32 bits fails as an allocation.
    std::vector<u8> huge;
    chunk(huge, rwID_FRAMELIST, 16);
    chunk(huge, rwID_STRUCT, 4);
    // At 4 bytes an entry, 0x40000001 entries need 0x100000004 bytes, which wraps to 4. A small
    // block would then stand for a huge list.
    word(huge, 0x40000001);
    alloc_count = 0;
    EXPECT_EQ(read_list(huge), 0u);
    EXPECT_EQ(error().code, (s32)0x80000013u);
    EXPECT_EQ(live_entries.size(), live);
}

}  // namespace

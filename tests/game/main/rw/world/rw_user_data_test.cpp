// User-data arrays: records taken and freed, the copy, and the stream form
// with its byte layout, sizes, renumbering and hostile streams.
#include "support/game/main/rw/world/world_fixture.h"

namespace {

using UA = RpUserDataArray;
using UE = RpUserDataExtension;

class UserDataTest : public WorldFixture {
protected:
    u32 frame = 0;
    u32 ext = 0;
    void SetUp() override {
        WorldFixture::SetUp();
        // The string functions of the engine.
        fake(0x000F5700, [](EeCtx* c) { ret(c, call<u32>(c, 0, libc::strlen, arg(c, 0))); }, "strlen");
        fake(0x000F5710, [](EeCtx* c) { call(c, 0, libc::strcpy, arg(c, 0), arg(c, 1)); }, "strcpy");
        rwStringSlot.set(c, RW_STR_LEN, 0x000F5700);
        rwStringSlot.set(c, RW_STR_CPY, 0x000F5710);
        frame = SCRATCH + 0x100;
        ext = frame + 0x40;
        st<s32>(c, rpUserDataOffsetWords + 8 * 2, 0x40);  // frames' extension offset
        put_words(ext, {0, 0});
    }
    u32 text(const std::string& s) {
        u32 a = SCRATCH + 0x2000 + 0x40 * (u32)texts++;
        put_text(a, s);
        return a;
    }
    int texts = 0;
    s32 add(const char* name, s32 format, s32 n) {
        return call<s32>(c, 0, RwFrameAddUserDataArray, frame, name ? text(name) : 0u, format, n);
    }
    u32 rec(s32 i) { return call<u32>(c, 0, RwFrameGetUserDataArray, frame, i); }
    std::vector<u8> write_ext() {
        u32 s = open_memory_write();
        call(c, 0, _rpUserDataObjectStreamWrite, s, 0u, frame, 0x40u, 8u);
        std::vector<u8> out = written(s);
        u32 block = RwStream::block.get(c, s);
        call(c, 0, RwStreamClose, s, 0u);
        if (live_blocks.count(block)) call(c, 0, TRACK_FREE, block);
        return out;
    }
    void read_ext(const std::vector<u8>& b, u32 length) {
        std::map<u32, u32> before = live_blocks;
        u32 s = open_memory_read(b);
        std::vector<u32> mine;
        for (auto& [a, n] : live_blocks)
            if (!before.count(a)) mine.push_back(a);
        EXPECT_EQ(call<u32>(c, 0, _rpUserDataObjectStreamRead, s, length, frame, 0x40u, 8u), s);
        // The reader stops at the chunk's end (when the stream holds it).
        if (length <= b.size()) EXPECT_EQ(RwStream::position.get(c, s), length);
        call(c, 0, RwStreamClose, s, 0u);
        for (u32 a : mine)
            if (live_blocks.count(a)) call(c, 0, TRACK_FREE, a);
    }
};

// Add takes the highest free record or grows the table; Remove frees one.
TEST_F(UserDataTest, RecordsTakenAndFreed) {
    struct Step {
        char op;  // a add, r remove
        s32 arg;
        s32 want;  // index returned, or live count after a remove
    } steps[] = {{'a', 1, 0}, {'a', 2, 1}, {'a', 1, 2}, {'r', 0, 2}, {'r', 2, 1}, {'a', 1, 2}, {'a', 1, 0}, {'a', 3, 3}};
    for (const Step& s : steps) {
        if (s.op == 'a') {
            EXPECT_EQ(add("n", s.arg, 2), s.want);
        } else {
            call(c, 0, RwFrameRemoveUserDataArray, frame, s.arg);
            EXPECT_EQ(call<s32>(c, 0, RwFrameGetUserDataArrayCount, frame), s.want);
            EXPECT_EQ(UA::format.get(c, rec(s.arg)), 0);
            EXPECT_EQ(UA::name.get(c, rec(s.arg)), 0u);
        }
    }
    EXPECT_EQ(UE::numArrays.get(c, ext), 4);
    EXPECT_EQ(rec(4), 0u);
    // A new string array starts with every element 0.
    EXPECT_EQ(rd32(c, UA::data.get(c, rec(3))), 0u);
    // A failed element block leaves the appended record free.
    fail_alloc_at = alloc_calls + 2;
    EXPECT_EQ(add(nullptr, 1, 1), -1);
    fail_alloc_at = 0;
    EXPECT_EQ(UE::numArrays.get(c, ext), 5);
    EXPECT_EQ(UA::data.get(c, rec(4)), 0u);
    EXPECT_EQ(call<s32>(c, 0, RwFrameGetUserDataArrayCount, frame), 4);
    // The copy: the same records, names and strings duplicated.
    call(c, 0, RpUserDataArraySetString, rec(3), 1u, text("abc"));
    u32 dst = SCRATCH + 0x800;
    put_words(dst + 0x40, {0, 0});
    call(c, 0, _rpUserDataObjectCopy, dst, frame, 0x40u, 8u);
    u32 copy = rd32(c, dst + 0x44) + 48;
    EXPECT_EQ(UA::format.get(c, copy), 3);
    EXPECT_NE(rd32(c, UA::data.get(c, copy) + 4), rd32(c, UA::data.get(c, rec(3)) + 4));
    EXPECT_EQ(rd8(c, rd32(c, UA::data.get(c, copy) + 4) + 2), 'c');
    call(c, 0, _rpUserDataObjectDestruct, dst, 0x40u, 8u);
    call(c, 0, _rpUserDataObjectDestruct, frame, 0x40u, 8u);
    EXPECT_TRUE(live_blocks.empty());
}

TEST_F(UserDataTest, StreamBytes) {
    // Three-letter name, strings with a 0 element and an empty string, then
    // an integer array after a removed record.
    s32 s = add("abc", rpSTRINGUSERDATA, 2);
    call(c, 0, RpUserDataArraySetString, rec(s), 1u, text(""));
    add("x", 1, 1);
    s32 ints = add("ab", rpINTUSERDATA, 3);
    for (u32 i = 0; i < 3; i++) call(c, 0, RpUserDataArraySetInt, rec(ints), i, 10 + i);
    call(c, 0, RwFrameRemoveUserDataArray, frame, 1);
    std::vector<u8> out = write_ext();
    std::vector<u8> want;
    words(want, {2, 4});
    for (char ch : std::string("abc")) want.push_back((u8)ch);
    want.push_back(0);
    words(want, {3, 2, 0, 1});
    want.push_back(0);
    words(want, {3});
    want.push_back('a');
    want.push_back('b');
    want.push_back(0);
    words(want, {1, 3, 10, 11, 12});
    EXPECT_EQ(out, want);
    EXPECT_EQ(4 + 3 + 8 + 12, 27);  // the integer array's share
    EXPECT_EQ(call<u32>(c, 0, _rpUserDataObjectStreamGetSize, frame, 0x40u, 8u), out.size());
    // Read back: renumbered, names and strings terminated.
    call(c, 0, _rpUserDataObjectDestruct, frame, 0x40u, 8u);
    read_ext(out, (u32)out.size());
    EXPECT_EQ(UE::numArrays.get(c, ext), 2);
    EXPECT_EQ(UA::format.get(c, rec(1)), 1);
    EXPECT_EQ(call<s32>(c, 0, RpUserDataArrayGetInt, rec(1), 2u), 12);
    EXPECT_EQ(rd32(c, UA::data.get(c, rec(0))), 0u);
    u32 empty = rd32(c, UA::data.get(c, rec(0)) + 4);
    EXPECT_EQ(rd8(c, empty), 0);
    EXPECT_EQ(bytes(UA::name.get(c, rec(1)), 3), (std::vector<u8>{'a', 'b', 0}));
    // Every record removed: a count of 0, read back as no records.
    call(c, 0, RwFrameRemoveUserDataArray, frame, 0);
    call(c, 0, RwFrameRemoveUserDataArray, frame, 1);
    out = write_ext();
    EXPECT_EQ(out, (std::vector<u8>{0, 0, 0, 0}));
    call(c, 0, _rpUserDataObjectDestruct, frame, 0x40u, 8u);
    read_ext(out, 4);
    EXPECT_EQ(UE::numArrays.get(c, ext), 0);
    EXPECT_EQ(call<u32>(c, 0, _rpUserDataObjectStreamGetSize, frame, 0x40u, 8u), 0u);
    EXPECT_TRUE(live_blocks.empty());
}

// Hostile data never runs past the chunk: a bad count leaves the object
// empty, a bad array is cleared, and the rest of the data is skipped.
TEST_F(UserDataTest, HostileStreams) {
    struct Case {
        const char* what;
        std::vector<u32> words;
        s32 arrays;       // numArrays after the read
        u32 length = 0;   // the chunk's length when not the words'
    } cases[] = {
        {"negative count", {0xFFFFFFFF, 9, 9}, 0},
        {"count past the data", {1000, 0, 1, 0}, 0},
        {"name past the data", {1, 0x7FFFFFFF, 1, 1}, 1},
        {"negative element count", {1, 0, 1, 0xFFFFFFFF}, 1},
        {"elements past the data", {1, 0, 1, 1000}, 1},
        {"unknown format", {1, 0, 7, 1, 5}, 1},
        {"string past the data", {1, 0, 3, 1, 500}, 1},
        // Counts that fit a long chunk's bytes one for one but whose tables
        // would wrap 32 bits (16 and 4 bytes): an array takes at least 12
        // bytes and an element 4.
        {"array count whose table wraps", {0x10000001, 0, 1, 1, 0xAAAA, 0, 1, 1, 0xBBBB}, 0, 0x40000000},
        {"element count whose data wraps", {1, 0, 1, 0x40000001, 0xAAAA, 0xBBBB}, 1, 0x40000000},
    };
    for (const Case& k : cases) {
        std::vector<u8> b;
        for (u32 w : k.words) word(b, w);
        word(b, 0xC0FFEE);  // what follows the chunk
        read_ext(b, k.length ? k.length : (u32)k.words.size() * 4);
        EXPECT_EQ(UE::numArrays.get(c, ext), k.arrays) << k.what;
        if (k.arrays) {
            EXPECT_EQ(UA::data.get(c, rec(0)), 0u) << k.what;
            EXPECT_EQ(UA::name.get(c, rec(0)), 0u) << k.what;
        }
        // The write and size follow nothing of a cleared record.
        EXPECT_EQ(call<u32>(c, 0, _rpUserDataObjectStreamGetSize, frame, 0x40u, 8u), k.arrays ? 4u : 0u) << k.what;
        call(c, 0, _rpUserDataObjectDestruct, frame, 0x40u, 8u);
        EXPECT_TRUE(live_blocks.empty()) << k.what;
        live_blocks.clear();
    }
}

TEST_F(UserDataTest, AttachRegistersEveryClass) {
    std::vector<u32> reached;
    for (u32 a :
         {addr_of::RwEngineRegisterPlugin, addr_of::RpGeometryRegisterPlugin, addr_of::RpGeometryRegisterPluginStream,
          addr_of::RpWorldSectorRegisterPlugin, addr_of::RpWorldSectorRegisterPluginStream,
          addr_of::RwFrameRegisterPlugin, addr_of::RwFrameRegisterPluginStream, addr_of::RwCameraRegisterPlugin,
          addr_of::RwCameraRegisterPluginStream, addr_of::RpLightRegisterPlugin, addr_of::RpLightRegisterPluginStream,
          addr_of::RpMaterialRegisterPlugin, addr_of::RpMaterialRegisterPluginStream, addr_of::RwTextureRegisterPlugin,
          addr_of::RwTextureRegisterPluginStream})
        fake(a, [&reached, a](EeCtx* c) {
            reached.push_back(a);
            ret(c, 16 * (s32)reached.size());
        });
    EXPECT_EQ(call<u32>(c, 0, RpUserDataPluginAttach), 1u);
    EXPECT_EQ(reached.size(), 15u);
    EXPECT_EQ(ld<s32>(c, rpUserDataOffsetWords), 32);       // geometry: the second call
    EXPECT_EQ(ld<s32>(c, rpUserDataOffsetWords + 48), 224);  // texture: the fourteenth
    EXPECT_EQ(call<u32>(c, 0, RpUserDataGetFormatSize, 3), 4u);
    EXPECT_EQ(call<u32>(c, 0, RpUserDataGetFormatSize, 4), 0u);
}

}  // namespace

// The TEXTURE and TEXDICTIONARY chunks: the filter word and its bit 16,
// reads through the texture module with the mipmap flags of the word,
// long STRUCTs and names, dictionaries over fake native slots, device ids
// and the failure paths that must give everything back.
#include "support/game/main/rw/rw_fixture.h"
#include "game/main/rw/raster/rwraster.h"

namespace {

using T = RwTexture;

// Feeds texture and dictionary chunks to the guest's stream readers from byte vectors, built by
// hand or produced by the guest's own writers, and compares sizes, words, names and live
// allocations. A single texture is loaded through the read callback installed by SetUp, while
// textures in a dictionary go through the fake native size, write and read functions. The fakes
// share counters and logs with the tests, so a test resets those it relies on before the step it
// measures.
class RwTextureStreamTest : public RwEngineFixture {
protected:
    static constexpr u32 READ = 0x000F2A00, TXT = SCRATCH + 0x100;
    // native_fail_at is the zero-based number of the native read that is to fail; -1 never
    // matches, since natives_read counts up from 0.
    int native_fail_at = -1, natives_read = 0;
    // One pair for each run of the read callback: the mipmapping flag, then the automatic one, as
    // they stood during the load.
    std::vector<std::pair<s32, s32>> mip_flags_at_read;

    void SetUp() override {
        RwEngineFixture::SetUp();
        open_registry();
        open_frames();
        ASSERT_EQ(call<u32>(c, 0, _rwRasterOpen, RW_ENGINE, OFF_RASTER, 100), RW_ENGINE);
        ASSERT_EQ(call<u32>(c, 0, _rwTextureOpen, RW_ENGINE, OFF_TEXTURE, 52), RW_ENGINE);
        // Gives the table entries addresses 16 bytes apart, so that entries 25, 26 and 27 can be
        // replaced by separate fakes below.
        for (u32 i = 0; i < 29; i++) rwStdFn.set(c, i, STD_BASE + 16 * i);
        rwDeviceSystemFn.set(c, DEVICE_SYSTEM);
        // The read callback makes a texture named as asked and notes the mipmap flags.
        fake(READ, [this](EeCtx* c) {
            u32 name = arg(c, 0), mask = arg(c, 1);
            mip_flags_at_read.push_back({call<s32>(c, 0, RwTextureGetMipmapping), call<s32>(c, 0, RwTextureGetAutoMipmapping)});
            u32 t = call<u32>(c, 0, RwTextureCreate, 0u);
            call(c, 0, RwTextureSetName, t, name);
            call(c, 0, RwTextureSetMaskName, t, mask);
            ret(c, t);
        });
        call(c, 0, RwTextureSetReadCallBack, READ);
        // Native slots: 8 bytes {0x4E4154, name byte} a texture.
        fake(STD_BASE + 16 * 25, [](EeCtx* c) {
            // Must equal the 8 bytes the write fake puts out, because the dictionary's computed
            // size is compared with its real length.
            wr32(c, arg(c, 0), 8);
            ret(c, 1);
        });
        fake(STD_BASE + 16 * 27, [](EeCtx* c) {
            u32 s = arg(c, 0), t = arg(c, 1);
            GuestFrame f(c, 8);
            wr32(c, f.addr(), 0x4E4154);
            // Carries the first byte of the name and no more, so dictionary tests use one-letter
            // names.
            wr32(c, f.addr(4), rd8(c, t + T::name));
            ret(c, call<u32>(c, 0, RwStreamWrite, s, f.addr(), 8u) ? 1u : 0u);
        });
        fake(STD_BASE + 16 * 26, [this](EeCtx* c) {
            u32 s = arg(c, 0), out = arg(c, 1);
            // The counter moves on a failing call as well. The fake then leaves without reading
            // from the stream or making a texture.
            if (natives_read++ == native_fail_at) return ret(c, 0u);
            GuestFrame f(c, 8);
            call(c, 0, RwStreamRead, s, f.addr(), 8u);
            u32 t = call<u32>(c, 0, RwTextureCreate, 0u);
            wr8(c, t + T::name, rd8(c, f.addr(4)));
            // Ends the name after its one letter, so it reads back as a string.
            wr8(c, t + T::name + 1, 0);
            wr32(c, out, t);
            ret(c, 1u);
        });
    }
    // Slots are 0x40 bytes apart; a longer text would run into the next one.
    u32 s(const std::string& t, u32 slot = 0) {
        put_text(TXT + 0x40 * slot, t);
        return TXT + 0x40 * slot;
    }
    u32 texture(const std::string& name, u32 raster = 0) {
        u32 t = call<u32>(c, 0, RwTextureCreate, raster);
        // Slot 9 is rewritten on each call. Textures made one after another still keep different
        // names, because the name is held in the texture's own field.
        call(c, 0, RwTextureSetName, t, s(name, 9));
        return t;
    }
    // Reads four bytes, lowest first. The top byte is widened to unsigned before the shift, so a
    // value of 0x80 or more does not reach the sign bit of an int.
    static u32 w(const std::vector<u8>& b, size_t o) { return b[o] | b[o + 1] << 8 | b[o + 2] << 16 | (u32)b[o + 3] << 24; }
    // Lays out a TEXTURE chunk: STRUCT with the filter word, the name, an empty mask name and an
    // empty extension. The body is built first because the outer header needs its size. A
    // struct_size below 4 changes the STRUCT's stated length only; the four bytes of the word are
    // still written.
    std::vector<u8> texture_chunk(u32 word, const std::string& name, u32 struct_size = 4) {
        std::vector<u8> b;
        std::vector<u8> body;
        chunk(body, rwID_STRUCT, struct_size);
        word_(body, word);
        // Filler that would show up in a word or a name if a reader failed to skip it.
        for (u32 i = 4; i < struct_size; i++) body.push_back(0xEE);
        auto string = [&](const std::string& t) {
            // Length with the terminator, rounded up to a multiple of 4: "rock" gives (4 + 1 + 3)
            // & ~3 = 8, and an empty text gives 4.
            u32 n = ((u32)t.size() + 1 + 3) & ~3u;
            chunk(body, rwID_STRING, n);
            for (u32 i = 0; i < n; i++) body.push_back(i < t.size() ? (u8)t[i] : 0);
        };
        string(name);
        string("");
        chunk(body, rwID_EXTENSION, 0);
        chunk(b, rwID_TEXTURE, (u32)body.size());
        b.insert(b.end(), body.begin(), body.end());
        return b;
    }
    // Inside texture_chunk the parameter called word hides the fixture's function of that name;
    // this wrapper makes it reachable there.
    static void word_(std::vector<u8>& b, u32 v) { word(b, v); }
    // Returns the stream with the outer header already consumed, which is where the chunk readers
    // expect to start.
    u32 reader(const std::vector<u8>& b, u32 type) {
        u32 st = open_memory_read(b);
        EXPECT_EQ(call<u32>(c, 0, RwStreamFindChunk, st, type, 0u, 0u), 1u);
        return st;
    }
    std::vector<u8> write_dict(u32 d) {
        u32 ws = open_memory_write();
        EXPECT_EQ(call<u32>(c, 0, RwTexDictionaryStreamWrite, d, ws), d);
        return written(ws);
    }
    // The dictionary's list head is at +8 and the link is 8 bytes into a texture. Returns the
    // members front first, with a cap in case the ring does not close.
    std::vector<u32> members(u32 d) {
        std::vector<u32> v;
        for (u32 l = rd32(c, d + 8); l != d + 8 && v.size() < 100; l = rd32(c, l)) v.push_back(l - 8);
        return v;
    }
};

TEST_F(RwTextureStreamTest, TextureChunkWordAndSize) {
    u32 auto_r = call<u32>(c, 0, RwRasterCreate, 4, 4, 32, 0x1004), plain_r = call<u32>(c, 0, RwRasterCreate, 4, 4, 32, 4);
    RwRaster::cFormat.set(c, auto_r, 0x10);
    struct Case { u32 raster; u32 bit16; };
    const Case cases[] = {{0, 0}, {auto_r, 0}, {plain_r, 0x10000}};
    for (auto& k : cases) {
        u32 t = texture("stone", k.raster);
        // The upper half is set to show that it does not get into the file: just 0x3302 and bit 16
        // are expected there.
        T::filterAddressing.set(c, t, 0xABCD3302);
        u32 ws = open_memory_write();
        EXPECT_EQ(call<u32>(c, 0, RwTextureStreamWrite, t, ws), t);
        auto b = written(ws);
        // The computed size is that of the body; the 12 bytes of the chunk's own header come on
        // top.
        EXPECT_EQ(w(b, 4), call<u32>(c, 0, RwTextureStreamGetSize, t));
        EXPECT_EQ(b.size(), 12 + w(b, 4));
        // The word follows two 12-byte headers, TEXTURE and STRUCT. Bit 16 appears for a raster
        // without the 0x10 format bit, giving 0x13302, and stays clear for one with it or for no
        // raster.
        EXPECT_EQ(w(b, 24), 0x3302u | k.bit16);
        T::raster.set(c, t, 0);
    }
}

TEST_F(RwTextureStreamTest, ReadingTakesTheWordsModes) {
    // V 0, U 3: V becomes 3; the chunk info reports V 0.
    u32 t = call<u32>(c, 0, RwTextureStreamRead, reader(texture_chunk(0x0302, "rock"), rwID_TEXTURE));
    ASSERT_NE(t, 0u);
    EXPECT_EQ(T::filterAddressing.get(c, t), 0x3302u);
    u32 info = SCRATCH + 0x800;
    EXPECT_EQ(call<u32>(c, 0, _rwTextureChunkInfoRead, reader(texture_chunk(0x0302, "rock"), rwID_TEXTURE), info, info + 12), info);
    EXPECT_EQ(rd32(c, info), 2u);
    EXPECT_EQ(rd32(c, info + 4), 3u);
    EXPECT_EQ(rd32(c, info + 8), 0u);
    // 16 is the STRUCT's 12-byte header plus its 4-byte word.
    EXPECT_EQ(rd32(c, info + 12), 16u);
    // A STRUCT shorter than the word is refused, not skipped by its length - 4.
    for (u32 size : {0u, 3u})
        EXPECT_EQ(call<u32>(c, 0, _rwTextureChunkInfoRead, reader(texture_chunk(0x0302, "rock", size), rwID_TEXTURE), info,
                            info + 12),
                  0u)
            << size;
    // The mipmap flags during the load, restored after.
    call(c, 0, RwTextureSetMipmapping, 7);
    // 7 and 9 differ from the 0 and 1 a load sets, so a flag that was not put back would be
    // noticed.
    call(c, 0, RwTextureSetAutoMipmapping, 9);
    // Removes the entry left by the earlier load of "rock", so index i below belongs to mode i.
    mip_flags_at_read.clear();
    // Filter 6 turns mipmapping on, and bit 16 then takes away the automatic flag alone; filters 1
    // and 2 leave both off whatever bit 16 says.
    const std::pair<u32, std::pair<s32, s32>> modes[] = {
        {0x10002, {0, 0}}, {0x00006, {1, 1}}, {0x10006, {1, 0}}, {0x00001, {0, 0}}};
    int n = 0;
    // A new name for each load forces it through the read callback; a name already loaded would be
    // shared without calling it.
    for (auto& m : modes) call(c, 0, RwTextureStreamRead, reader(texture_chunk(m.first | 0x1100, "m" + std::to_string(n++)), rwID_TEXTURE));
    ASSERT_EQ(mip_flags_at_read.size(), 4u);
    for (size_t i = 0; i < 4; i++) EXPECT_EQ(mip_flags_at_read[i], modes[i].second) << i;
    EXPECT_EQ(call<s32>(c, 0, RwTextureGetMipmapping), 7);
    EXPECT_EQ(call<s32>(c, 0, RwTextureGetAutoMipmapping), 9);
    // A texture found again is shared and keeps its word.
    u32 again = call<u32>(c, 0, RwTextureStreamRead, reader(texture_chunk(0x2206, "rock"), rwID_TEXTURE));
    EXPECT_EQ(again, t);
    EXPECT_EQ(T::refCount.get(c, t), 2);
    // The second chunk asked for 0x2206, but the texture found by name keeps the word of its first
    // load.
    EXPECT_EQ(T::filterAddressing.get(c, t), 0x3302u);
}

TEST_F(RwTextureStreamTest, LongStructsAndNamesStayInTheirBuffers) {
    u32 st = reader(texture_chunk(0x1102, "wide", 12), rwID_TEXTURE);
    u32 t = call<u32>(c, 0, RwTextureStreamRead, st);
    ASSERT_NE(t, 0u);
    EXPECT_EQ(T::filterAddressing.get(c, t), 0x1102u);
    // The name can be right only if the 8 filler bytes after the word were skipped.
    EXPECT_EQ(text(t + T::name), "wide");
    // A 200-character name reaches the texture module cut to its field.
    std::string longname(200, 'q');
    t = call<u32>(c, 0, RwTextureStreamRead, reader(texture_chunk(0x1102, longname), rwID_TEXTURE));
    ASSERT_NE(t, 0u);
    // 31 characters and the terminator remain of the 200.
    EXPECT_EQ(text(t + T::name), std::string(31, 'q'));
    error();
}

TEST_F(RwTextureStreamTest, DictionariesOfZeroOneAndFive) {
    // Zero is included because an empty dictionary must still come back as a dictionary, not as a
    // failure.
    for (int n : {0, 1, 5}) {
        SCOPED_TRACE(n);
        u32 d = call<u32>(c, 0, RwTexDictionaryCreate);
        for (int i = 0; i < n; i++) call(c, 0, RwTexDictionaryAddTexture, d, texture(std::string(1, (char)('a' + i))));
        auto b = write_dict(d);
        EXPECT_EQ(w(b, 4), call<u32>(c, 0, RwTexDictionaryStreamGetSize, d));
        EXPECT_EQ(b.size(), 12 + w(b, 4));
        // The low half of the word is the number of textures; the high half carries the device id.
        EXPECT_EQ(w(b, 24) & 0xFFFF, (u32)n);
        u32 back = call<u32>(c, 0, RwTexDictionaryStreamRead, reader(b, rwID_TEXDICTIONARY));
        ASSERT_NE(back, 0u);
        std::string names;
        // With five, the list written is e d c b a; each texture read goes to the front, so the
        // new list reads a b c d e.
        for (u32 t : members(back)) names += text(t + T::name);
        std::string want;
        for (int i = 0; i < n; i++) want += (char)('a' + i);
        EXPECT_EQ(names, want);  // written newest first, read back in reverse
    }
}

// A STRUCT longer than its 4-byte payload: the first 4 bytes count, the
// rest is skipped and the textures that follow are still found.
TEST_F(RwTextureStreamTest, DictionaryStructLongerThanItsPayload) {
    u32 d = call<u32>(c, 0, RwTexDictionaryCreate);
    call(c, 0, RwTexDictionaryAddTexture, d, texture("z"));
    auto b = write_dict(d);
    // 28 bytes are the outer header, the STRUCT header and the 4-byte payload: 12 + 12 + 4. The
    // filler goes in right after them.
    std::vector<u8> longer(b.begin(), b.begin() + 28);
    for (int i = 0; i < 8; i++) longer.push_back(0xEE);
    longer.insert(longer.end(), b.begin() + 28, b.end());
    // Patches both lengths to match the 8 added bytes, lowest byte first: the outer one at offset
    // 4 grows by 8 and the STRUCT's at 16 becomes 12. The old length is taken from the unchanged
    // b.
    for (int k = 0; k < 4; k++) longer[4 + (size_t)k] = (u8)((w(b, 4) + 8) >> (8 * k)), longer[16 + (size_t)k] = (u8)(12u >> (8 * k));
    u32 st = reader(longer, rwID_TEXDICTIONARY);
    u32 back = call<u32>(c, 0, RwTexDictionaryStreamRead, st);
    ASSERT_NE(back, 0u);
    ASSERT_EQ(members(back).size(), 1u);
    EXPECT_EQ(text(members(back)[0] + T::name), "z");
    // The reader has to end exactly at the end of the data, with the filler and all chunks
    // consumed.
    EXPECT_EQ(RwStream::position.get(c, st), (u32)longer.size());
}

TEST_F(RwTextureStreamTest, DeviceIdsAndFailures) {
    u32 d = call<u32>(c, 0, RwTexDictionaryCreate);
    for (int i = 0; i < 5; i++) call(c, 0, RwTexDictionaryAddTexture, d, texture(std::string(1, (char)('a' + i))));
    device_id = 0x106;  // only the low byte travels
    auto b = write_dict(d);
    // 0x106 is cut to 6, so the word is 0x00060005 for five textures.
    EXPECT_EQ(w(b, 24) >> 16, 6u);
    // The file carries id 6: a device with id 5 refuses it, one with id 6 accepts it, and id 0
    // accepts it as well.
    for (u16 id : {5, 6, 0}) {
        device_id = id;
        u32 r = call<u32>(c, 0, RwTexDictionaryStreamRead, reader(b, rwID_TEXDICTIONARY));
        EXPECT_EQ(r != 0, id != 5) << id;
    }
    device_id = 0;
    // The third of five failing: nothing of the read is left.
    native_fail_at = 2;
    natives_read = 0;
    u32 st = reader(b, rwID_TEXDICTIONARY);
    // Taken after the stream is opened, so that the comparison covers just what the read itself
    // allocates.
    size_t live = live_entries.size();
    EXPECT_EQ(call<u32>(c, 0, RwTexDictionaryStreamRead, st), 0u);
    // Two textures had already been delivered when the third failed; they and the new dictionary
    // must all have been released.
    EXPECT_EQ(live_entries.size(), live);
    native_fail_at = -1;
    // A delivered texture whose extension cannot be read goes too.
    std::vector<u8> cut(b.begin(), b.begin() + 12 + 16 + 12 + 8);  // the first native data, no extension
    // The outer header is still whole, so the chunk is found, and the failure comes later, inside
    // the dictionary read.
    st = reader(cut, rwID_TEXDICTIONARY);
    live = live_entries.size();
    EXPECT_EQ(call<u32>(c, 0, RwTexDictionaryStreamRead, st), 0u);
    EXPECT_EQ(live_entries.size(), live);
    error();
}

}  // namespace

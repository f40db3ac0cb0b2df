/*
 * Builds the guest memory state that the engine-core tests start from, and gives them helpers for
 * errors, streams and chunk bytes. The core set-up writes the constants and class registries,
 * installs a counting allocator and then opens the core modules, whose calls depend on those being
 * in place. The engine set-up runs on top of it: it replaces the registries, adds more game data
 * and puts a scripted device behind the system function. Fakes read their budgets, refusals and
 * results from fixture fields at call time, so a test can change them after set-up.
 */
#include "support/game/main/rw/rw_fixture.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/main/rw/ps2/rwsky.h"
#include "game/main/rw/raster/rwraster.h"

// Hands out the constants one byte at a time through put, so the caller decides where they are
// stored; RwFixture::SetUp writes them to guest memory.
void rw_core_constant_bytes(const std::function<void(u32 at, u8 b)>& put) {
    // Low byte first: 1.0f is 0x3F800000 and goes out as 00 00 80 3F.
    auto word = [&](u32 at, u32 w) {
        for (u32 i = 0; i < 4; i++) put(at + i, (u8)(w >> (8 * i)));
    };
    auto real = [&](u32 at, float f) { word(at, std::bit_cast<u32>(f)); };
    // The terminating zero is written too, so an empty string still puts one byte.
    auto text = [&](u32 at, const char* s) {
        for (u32 i = 0;; i++) {
            put(at + i, (u8)s[i]);
            if (!s[i]) break;
        }
    };
    for (u32 t = 1; t <= 26; t++) {
        // Containers: extension, camera, texture, material, material list,
        // sectors, world, matrix, frame list, geometry, clump, light,
        // atomic, native texture, dictionary, image, geometry list.
        bool complex = t == 3 || (t >= 5 && t <= 11) || (t >= 13 && t <= 16) || t == 18 || t == 20 || t == 21 ||
                       t == 22 || t == 24 || t == 26;
        // Entry t - 1 belongs to chunk type t, so type 1 is at offset 0 and type 26 at offset 100.
        // Plain types alternate between the two plain exits by parity, which brings both into use:
        // type 1 gets A, type 2 gets B.
        word(rwChunkTypeComplexTable + 4 * (t - 1),
             complex ? RW_CHUNK_COMPLEX_EXIT : (t & 1) ? RW_CHUNK_PLAIN_EXIT_A : RW_CHUNK_PLAIN_EXIT_B);
    }
    text(rwStreamModeRead, "rb");
    text(rwStreamModeWrite, "wb");
    text(rwStreamModeAppend, "ab");
    text(rwFileExistsMode, "rb");
    text(rwEmptyString, "");
    for (u32 i = 0; i < 3; i++) real(rwMatrixDefaultTolerances + 4 * i, 0.01f);
    real(rwRadToDeg.addr, (float)(180.0 / M_PI));
    real(rwHalfTurnTolerance.addr, 0.001f);
    real(rwDegToRad.addr, (float)(M_PI / 180.0));
    // The character classes: bit 0 upper-case, bit 1 lower-case, bit 2 digit.
    for (u32 ch = 0; ch < 256; ch++)
        put(rwCharClassTable + ch, ch >= 'A' && ch <= 'Z' ? 1 : ch >= 'a' && ch <= 'z' ? 2 : ch >= '0' && ch <= '9' ? 4 : 0);
}

// The order matters: constants and registries first, then module offsets, then allocators, then
// the opens that use them.
void RwFixture::SetUp() {
    GameFixture::SetUp();
    // Constants of the executable image.
    rw_core_constant_bytes([this](u32 at, u8 b) { wr8(c, at, b); });
    // This pair and the three after it are free-list parameters, {entries per block, blocks}.
    put_words(0x3C9368, {50, 1});          // matrices
    put_words(0x3C9380, {8, 1});           // streams
    put_words(0x3C93A4, {20, 1});          // plugin entries
    put_words(0x3C958C, {5, 1});           // chunk groups
    // Class registries {current, starting, maximum, static, first, last}.
    const u32 regs[7][2] = {{rwCameraRegistry, 0x60},  {rwEngineRegistry, 0x160}, {rwFrameRegistry, 0xA0},
                            {rwImageRegistry, 0x28},   {rwRasterRegistry, 0x40},  {rwTextureRegistry, 0x58},
                            {rwTexDictionaryRegistry, 0x14}};
    // Current and starting size are equal and the list ends are null, so each class begins with no
    // plugin registered.
    for (auto& r : regs) put_words(r[0], {r[1], r[1], 0, 0, 0, 0});

    // The counting allocator.
    fake(FIXTURE_ALLOC, [this](EeCtx* c) {
        u32 size = arg(c, 0);
        // A budget of 0 refuses, a positive one is used up by successes, and a negative one never
        // runs out. With 2, two requests succeed and the third gets 0. Refusals are not counted in
        // alloc_count.
        if (alloc_budget == 0) return ret(c, 0u);
        if (alloc_budget > 0) alloc_budget--;
        alloc_count++;
        ret(c, call<u32>(c, 0, libc::malloc, size));
    }, "fixture_alloc");
    // The engine-instance count the engine keeps.
    fake(
        addr_of::_rwGetNumEngineInstances, [](EeCtx* c) { ret(c, ld<s32>(c, 0x3C93B8)); }, "_rwGetNumEngineInstances");

    // The vector and chunk-group offsets are set here as well, although those modules are opened
    // only by open_vector and open_chunk_group.
    RwCoreModuleRec::globalsOffset.set(c, rwErrorModule, OFF_ERROR);
    RwCoreModuleRec::globalsOffset.set(c, rwStreamModule, OFF_STREAM);
    RwCoreModuleRec::globalsOffset.set(c, rwMatrixModule, OFF_MATRIX);
    RwCoreModuleRec::globalsOffset.set(c, rwVectorModule, OFF_VECTOR);
    RwCoreModuleRec::globalsOffset.set(c, rwResourcesModule, OFF_RESOURCES);
    RwCoreModuleRec::globalsOffset.set(c, rwChunkGroupModule, OFF_CHUNKGROUP);

    call(c, 0, _rwStringOpen);
    ASSERT_EQ(call<u32>(c, 0, _rwMemoryOpen, 0u), 1u);
    call(c, 0, _rwFileSystemOpen);
    // Set after _rwMemoryOpen, so nothing that call installs can displace the counting allocator.
    rwAllocFn.set(c, FIXTURE_ALLOC);
    rwFreeListAllocFn.set(c, addr_of::_rwFreeListAllocReal);
    rwFreeListFreeFn.set(c, addr_of::_rwFreeListFreeReal);
    call(c, 0, _rwFreeListEnable, 1);
    // Must come before _rwResourcesOpen below, so that the size is already in place when the
    // module opens.
    rwResArenaSizeNext.set(c, (s32)ARENA_SIZE);
    // An open that succeeds gives back the instance it was passed, hence the comparison with
    // RW_ENGINE.
    ASSERT_EQ(call<u32>(c, 0, _rwErrorOpen, RW_ENGINE, OFF_ERROR, 8), RW_ENGINE);
    ASSERT_EQ(call<u32>(c, 0, _rwStreamModuleOpen, RW_ENGINE, OFF_STREAM, 4), RW_ENGINE);
    ASSERT_EQ(call<u32>(c, 0, _rwMatrixOpen, RW_ENGINE, OFF_MATRIX, 24), RW_ENGINE);
    ASSERT_EQ(call<u32>(c, 0, _rwResourcesOpen, RW_ENGINE, OFF_RESOURCES, 40), RW_ENGINE);
    // Forgets the set-up's own calls and allocations, so a test counts from zero.
    calls.clear();
    alloc_count = 0;
}

// The error record is two words in a temporary guest frame: plugin at +0, code at +4. raise()
// fills the same layout.
RwError RwFixture::error() {
    GuestFrame f(c, 8);
    call(c, 0, RwErrorGet, f.addr());
    return {ld<s32>(c, f.addr()), ld<s32>(c, f.addr(4))};
}

void RwFixture::raise(s32 plugin, s32 code) {
    GuestFrame f(c, 8);
    st<s32>(c, f.addr(), plugin);
    st<s32>(c, f.addr(4), code);
    call(c, 0, RwErrorSet, f.addr());
}

// A failed ASSERT leaves only this helper; the calling test runs on unless it checks for the
// failure.
void RwFixture::open_registry() { ASSERT_EQ(call<s32>(c, 0, _rwPluginRegistryOpen), 1); }
void RwFixture::open_vector() { call(c, 0, _rwVectorOpen, RW_ENGINE, OFF_VECTOR, 24); }
void RwFixture::open_chunk_group() {
    ASSERT_EQ(call<u32>(c, 0, _rwChunkGroupOpen, RW_ENGINE, OFF_CHUNKGROUP, 4), RW_ENGINE);
}

u32 RwFixture::block_of(const std::vector<u8>& b) {
    // One byte more than the data, so an empty vector still asks for a block of nonzero size. The
    // request goes through rwAllocFn, so with the counting allocator it adds to alloc_count and
    // uses up one unit of a positive alloc_budget.
    u32 a = call<u32>(c, 0, rwAllocFn.get(c), (u32)b.size() + 1, 0u);
    for (size_t i = 0; i < b.size(); i++) wr8(c, a + (u32)i, b[i]);
    return a;
}

// With QORVEL_SEED_DIR set, every stream a test reads is also written there
// (named for the test and a count): the fuzz targets' seeds are made so.
static void dump_seed(const std::vector<u8>& b) {
    // Counts over the whole process, not per test, so a test that opens several streams gets a
    // separate file for each.
    static int n = 0;
    const char* dir = std::getenv("QORVEL_SEED_DIR");
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!dir || !t) return;
    std::string path = std::string(dir) + "/" + t->test_suite_name() + "." + t->name() + "." + std::to_string(n++);
    // A file that cannot be opened is skipped without failing the test, and the directory is not
    // created here.
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    }
}

u32 RwFixture::open_memory_read(const std::vector<u8>& b) {
    dump_seed(b);
    // The {address, length} descriptor sits at a fixed scratch address, so each call overwrites
    // the one before.
    u32 desc = SCRATCH + 0xFF00;
    put_words(desc, {block_of(b), (u32)b.size()});
    return call<u32>(c, 0, RwStreamOpen, (u32)rwSTREAMMEMORY, (u32)rwSTREAMREAD, desc);
}

u32 RwFixture::open_memory_write() {
    // Passes a null descriptor, as there is no block to start from. Use written() to read back
    // what the stream holds.
    return call<u32>(c, 0, RwStreamOpen, (u32)rwSTREAMMEMORY, (u32)rwSTREAMWRITE, 0u);
}

u32 RwFixture::open_custom_read(const std::vector<u8>& b) {
    constexpr u32 READ = 0x000F0C00, SKIP = 0x000F0C10;
    // The bytes and the position belong to the fixture, not to the stream, so only one custom
    // stream can be in use at a time: opening another restarts both.
    custom_bytes_ = b;
    custom_pos_ = 0;
    custom_skips.clear();
    fake(READ, [this](EeCtx* c) {
        u32 buf = arg(c, 1), n = arg(c, 2);
        u32 left = (u32)(custom_bytes_.size() - custom_pos_);
        // A read past the end is cut short and the count answered says so: with 10 bytes, position
        // 8 and a request for 4, it copies 2 and answers 2. The position therefore never passes
        // the size, and the subtraction above cannot wrap.
        if (n > left) n = left;
        for (u32 i = 0; i < n; i++) wr8(c, buf + i, custom_bytes_[custom_pos_ + i]);
        custom_pos_ += n;
        ret(c, n);
    });
    fake(SKIP, [this](EeCtx* c) {
        u32 off = arg(c, 1);
        custom_skips.push_back(off);
        // Refuses offsets that are negative as signed values or that pass the end, and leaves the
        // position alone; the offset has been recorded by then. From position 4 of 10 bytes, a
        // skip of 6 lands exactly on the end and succeeds, while 7 fails.
        if ((off & 0x80000000u) || off > custom_bytes_.size() - custom_pos_) return ret(c, 0);
        custom_pos_ += off;
        ret(c, 1);
    });
    u32 desc = SCRATCH + 0xFF10;
    // The read function is the second word and the skip function the fourth; the others stay null.
    put_words(desc, {0, READ, 0, SKIP, 0});
    return call<u32>(c, 0, RwStreamOpen, (u32)rwSTREAMCUSTOM, (u32)rwSTREAMREAD, desc);
}

// Takes the bytes from the start of the block up to the current position, so the stream record
// must still be valid.
std::vector<u8> RwFixture::written(u32 s) { return bytes(RwStream::block.get(c, s), RwStream::position.get(c, s)); }

std::vector<u8> RwFixture::bytes(u32 a, u32 n) {
    std::vector<u8> out(n);
    for (u32 i = 0; i < n; i++) out[i] = rd8(c, a + i);
    return out;
}

void RwFixture::word(std::vector<u8>& out, u32 w) {
    for (int i = 0; i < 4; i++) out.push_back((u8)(w >> (8 * i)));
}

// Twelve bytes of header. The size is written as given and counts only what follows the header.
void RwFixture::chunk(std::vector<u8>& out, u32 type, u32 size, u32 stamp) {
    word(out, type);
    word(out, size);
    word(out, stamp);
}

std::vector<u8> RwFixture::image_chunk(s32 w, s32 h, s32 d, u32 stored, u32 pixel_bytes, u32 pal_bytes) {
    std::vector<u8> b;
    // The 28 covers the struct chunk's 12-byte header and its 16 bytes of fields. With 4 pixel
    // bytes and a 1024-byte palette the size is 1056 and the whole vector 1068 bytes. None of the
    // arguments is checked against another, so a test can build a chunk that contradicts itself.
    chunk(b, rwID_IMAGE, 28 + pixel_bytes + pal_bytes);
    chunk(b, rwID_STRUCT, 16);
    for (u32 v : {(u32)w, (u32)h, (u32)d, stored}) word(b, v);
    // Payload bytes run 1, 2, 3 and on, wrapping from 255 to 0, so a shifted copy shows up.
    for (u32 i = 0; i < pixel_bytes + pal_bytes; i++) b.push_back((u8)(i + 1));
    return b;
}

#include <algorithm>

#include "runtime/host/widescreen.h"
#include "game/main/rw/engine/rw_camera_wide.h"
#include "game/main/rw/engine/rwengine.h"

void RwEngineFixture::SetUp() {
    RwFixture::SetUp();
    // The engine's cameras as the game's code sets them: the widescreen
    // patch (its own tests) stays off.
    setenv("QORVEL_WIDESCREEN", "0", 1);
    widescreen_reload();
    rw_camera_wide_reset();
    // Class registries at their starting sizes.
    const u32 regs[7][2] = {{rwCameraRegistry, 388}, {rwEngineRegistry, 344}, {rwFrameRegistry, 164},
                            {rwImageRegistry, 28},   {rwRasterRegistry, 52},  {rwTextureRegistry, 88},
                            {rwTexDictionaryRegistry, 24}};
    // Replaces the sizes the core set-up wrote: the camera, for one, goes from 96 to 388.
    for (auto& r : regs) put_words(r[0], {r[1], r[1], 0, 0, 0, 0});
    // Free-list parameters {entries per block, blocks} of cameras to
    // dictionaries.
    for (u32 a : {0x3C93B0u, 0x3C93BCu, 0x3C93C4u, 0x3C93CCu, 0x3C93D4u, 0x3C93F8u, 0x3C9400u}) put_words(a, {16, 1});
    put_text(rwDefaultSubSystemName, "PS2 video");
    // Reals of the game's data: the frame-list reader's determinant
    // threshold and tolerance, the camera's default near plane, its Z-range
    // insets and the sum and difference of its default reciprocals.
    st<float>(c, 0x3C8CFC, 0.5f);
    st<float>(c, 0x3C8D00, 0.01f);
    st<float>(c, 0x3C8D04, 0.05f);
    for (u32 a : {0x3C8D08u, 0x3C8D14u, 0x3C8D18u, 0x3C8D1Cu, 0x3C8D20u}) st<float>(c, a, 1.0f / 1024);
    // 0.1 - 20 = -19.9 here, and the sum on the next line is 20.1. The 0.05 must match the value
    // stored at 0x3C8D04 above.
    st<float>(c, 0x3C8D0C, fpu_sub(fpu_div(1.0f, 10.0f), fpu_div(1.0f, 0.05f)));
    st<float>(c, 0x3C8D10, fpu_add(fpu_div(1.0f, 10.0f), fpu_div(1.0f, 0.05f)));
    put_text(0x3BBD70, "invalid projection");
    // The resampler's byte scales.
    for (u32 a : {0x3C8D28u, 0x3C8D2Cu, 0x3C8D30u}) st<float>(c, a, 1.0f / 255.0f);
    // The quantiser's scales: colours in byte units, red and blue unweighted.
    for (u32 a = 0x3C8D34; a <= 0x3C8D54; a += 4) st<float>(c, a, 1.0f);
    st<s32>(c, 0x3C9408, 8);
    // The mip level characters of the mipmap names: 1 to 9, then a to f.
    put_text(0x3BC008, "0123456789abcdef");
    put_words(rwDeviceDefaultTable, {0x1B9E88, 0x1B9E98, 0x1B9EC0, 0x1B9EC4, 0x1B9ECC, 0x1B9ECC});
    // Every standard function succeeds until a test changes its entry.
    for (auto& r : std_result) r = 1;

    // The device record: gamma 1, the system function, Z near and far.
    st<float>(c, RwSkyDevice, 1.0f);
    wr32(c, RwSkyDevice + 4, DEVICE_SYSTEM);
    st<float>(c, RwSkyDevice + 8, 16777215.0f);
    st<float>(c, RwSkyDevice + 12, 0.0f);
    // Each remaining word holds 0xD0000000 plus its own offset, so the word at 16 is 0xD0000010
    // and a misplaced copy can be recognised.
    for (u32 i = 16; i < RW_DEVICE_RECORD_SIZE; i += 4) wr32(c, RwSkyDevice + i, 0xD0000000u + i);
    fake(
        addr_of::_rwDeviceGetHandle, [](EeCtx* c) { ret(c, RwSkyDevice); }, "_rwDeviceGetHandle");
    fake(DEVICE_SYSTEM, [this](EeCtx* c) {
        s32 req = arg<s32>(c, 0);
        u32 out = arg(c, 1), inout = arg(c, 2);
        s32 number = arg<s32>(c, 3);
        requests.push_back({req, out, inout, number});
        // Bit n of refuse makes request n answer 0 and leave its output untouched, though the
        // request is already recorded. The range check keeps the shift defined, so a number
        // outside 0 to 31 cannot be refused.
        if (req >= 0 && req < 32 && (refuse >> req & 1)) return ret(c, 0);
        switch (req) {
        case rwDEVICESYSTEMREGISTER:
            // Copies the seeded record word for word, filler included.
            for (u32 i = 0; i < RW_DEVICE_RECORD_SIZE; i += 4) wr32(c, out + i, rd32(c, RwSkyDevice + i));
            break;
        case rwDEVICESYSTEMSTANDARDS:
            // Hands out addresses 16 bytes apart, which are those of the fakes installed below.
            // Only numbers 0 to 28 have one.
            for (s32 i = 0; i < number; i++) wr32(c, out + 4 * (u32)i, STD_BASE + 16 * (u32)i);
            break;
        case rwDEVICESYSTEMGETNUMMODES: st<s32>(c, out, 3); break;
        case rwDEVICESYSTEMGETMODE: st<s32>(c, out, 2); break;
        case rwDEVICESYSTEMGETTEXMEMSIZE: st<s32>(c, out, 0x400000); break;
        case rwDEVICESYSTEMGETMAXTEXTURESIZE: st<s32>(c, out, 1024); break;
        case rwDEVICESYSTEMGETNUMSUBSYSTEMS: st<s32>(c, out, 2); break;
        case rwDEVICESYSTEMGETCURRENTSUBSYSTEM: st<s32>(c, out, 1); break;
        case rwDEVICESYSTEMGETSUBSYSTEMINFO: put_text(out, "device " + std::to_string(number)); break;
        // This answer is a halfword, where the numeric ones above are full words.
        case 22: st<u16>(c, out, device_id); break;
        // Any other request succeeds without writing an output.
        default: break;
        }
        ret(c, 1);
    }, "device system");
    for (u32 i = 0; i < 29; i++)
        fake(STD_BASE + 16 * i, [this, i](EeCtx* c) {
            // i is captured by value, so each fake records its own number with its first three
            // arguments.
            std_calls.push_back({i, {arg(c, 0), arg(c, 1), arg(c, 2)}});
            ret(c, std_result[i]);
        }, "standard function");
    // This fake and the two after it report success and do nothing else.
    fake(
        addr_of::_rwDeviceRegisterPlugin, [](EeCtx* c) { ret(c, 1); }, "_rwDeviceRegisterPlugin");
    fake(
        addr_of::_rwPipeAttach, [](EeCtx* c) { ret(c, 1); }, "_rwPipeAttach");
    fake(
        addr_of::RwImageSetGamma, [](EeCtx* c) { ret(c, 1); }, "RwImageSetGamma");
    calls.clear();
}

// Replaces the open and close functions of the 14 core modules with fakes that only log, numbered
// from 1 in table order. An open answers its first argument, or 0 if it is the one named by
// refuse_module: with 3, "open 3" is logged and then fails. Closes do not refuse.
void RwEngineFixture::stub_core_modules() {
    for (int i = 0; i < 14; i++) {
        const RwCoreModuleDesc& m = rwCoreModules[i];
        fake(m.open, [this, i](EeCtx* c) {
            module_log.push_back("open " + std::to_string(i + 1));
            ret(c, refuse_module == i + 1 ? 0u : arg(c, 0));
        }, "module open");
        fake(m.close, [this, i](EeCtx* c) {
            module_log.push_back("close " + std::to_string(i + 1));
            ret(c, arg(c, 0));
        }, "module close");
    }
}

// Puts tracking wrappers around the real free-list functions and then opens the frame module, so
// that entries taken during the open are tracked too.
void RwEngineFixture::open_frames() {
    fake(SLOT_ALLOC, [this](EeCtx* c) {
        // The same scheme as alloc_budget: 0 refuses, a negative value has no limit.
        if (slot_budget == 0) return ret(c, 0u);
        if (slot_budget > 0) slot_budget--;
        u32 e = call<u32>(c, 0, addr_of::_rwFreeListAllocReal, arg(c, 0), arg(c, 1));
        if (e) live_entries.push_back(e);
        ret(c, e);
    }, "free-list alloc");
    fake(SLOT_FREE, [this](EeCtx* c) {
        u32 e = arg(c, 1);
        // Catches an entry released twice or never handed out by the wrapper. EXPECT records the
        // failure and lets the release go on to the real function.
        auto it = std::find(live_entries.begin(), live_entries.end(), e);
        EXPECT_NE(it, live_entries.end()) << "released an entry that was not taken: " << std::hex << e;
        if (it != live_entries.end()) live_entries.erase(it);
        ret(c, call<u32>(c, 0, addr_of::_rwFreeListFreeReal, arg(c, 0), e));
    }, "free-list free");
    rwFreeListAllocFn.set(c, SLOT_ALLOC);
    rwFreeListFreeFn.set(c, SLOT_FREE);
    ASSERT_EQ(call<u32>(c, 0, _rwFrameOpen, RW_ENGINE, OFF_FRAME, 4), RW_ENGINE);
    calls.clear();
}

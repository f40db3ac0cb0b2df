// Our ADX layer: the decoder against ffmpeg's own decoding of files the
// ffmpeg command made, the header and table-of-contents readers on damaged
// input, non-blocking AFS reads into guest memory, and a player's life from
// memory data through its states, clock and output.
#include <cstring>

#include "support/game/main/lib/disc_fixture.h"
#include "support/tools/iso_image.h"
// (after the fixture: gtest before the game library's names)
#include "game/main/lib/cri_adx.h"
#include "runtime/iop/cdvd.h"

namespace {

struct Files {
    TempDir dir;
    std::string mono, stereo, iso;
};
Files* files = nullptr;

bool have_ffmpeg() { return have_tool("ffmpeg"); }

class Adx : public DiscFixture {
protected:
    static void SetUpTestSuite() {
        if (files || !have_ffmpeg() || !have_iso_tools()) return;
        files = new Files;
        files->mono = adx_by_ffmpeg(files->dir, "mono", "sine=frequency=330:duration=1.3", 1, 44100);
        files->stereo = adx_by_ffmpeg(files->dir, "stereo", "aevalsrc=sin(440*2*PI*t)|0.5*sin(97*2*PI*t)+0.3*random(0)-0.15:d=2", 2, 48000);
        std::string log;
        ASSERT_TRUE(disc_image(files->dir, {files->stereo, std::string(3000, 'x')}, {}, &files->iso, &log)) << log;
    }
    void SetUp() override {
        DiscFixture::SetUp();
        if (!files || files->mono.empty() || files->stereo.empty()) GTEST_SKIP() << "ffmpeg or xorriso is missing";
    }
    static std::vector<s16> decode_all(const std::string& adx) {
        AdxHeader h;
        EXPECT_TRUE(adx_parse_header((const u8*)adx.data(), adx.size(), &h));
        AdxDecoder d;
        adx_decoder_init(&d, h);
        std::vector<s16> out((size_t)h.samples * h.channels);
        u32 got = 0, step = 777;  // odd pieces: block boundaries fall inside calls
        while (u32 n = adx_decode(&d, (const u8*)adx.data(), adx.size(), out.data() + (size_t)got * h.channels, step))
            got += n;
        out.resize((size_t)got * h.channels);
        return out;
    }
    void put_bytes(u32 at, const std::string& b) {
        for (size_t i = 0; i < b.size(); i++) wr8(c, at + (u32)i, (u8)b[i]);
    }
};

TEST_F(Adx, DecodingMatchesFfmpegsDecodingOfTheSameFile) {
    for (const std::string* f : {&files->mono, &files->stereo}) {
        std::vector<s16> ours = decode_all(*f), theirs = adx_decoded_by_ffmpeg(files->dir, *f);
        ASSERT_FALSE(theirs.empty());
        ASSERT_EQ(ours.size(), theirs.size());
        int worst = 0;
        for (size_t i = 0; i < ours.size(); i++) worst = std::max(worst, std::abs(ours[i] - theirs[i]));
        EXPECT_LE(worst, 1);
    }
    AdxHeader h;
    ASSERT_TRUE(adx_parse_header((const u8*)files->stereo.data(), files->stereo.size(), &h));
    EXPECT_EQ(h.channels, 2u);
    EXPECT_EQ(h.rate, 48000u);
    EXPECT_EQ(h.samples, 96000u);
}

TEST_F(Adx, DamagedHeadersAreRefusedAndShortDataEndsTheStream) {
    const std::string& good = files->mono;
    struct Case { size_t at; u8 value; } bad[] = {
        {0, 0x7F}, {2, 0xFF}, {4, 4}, {5, 19}, {6, 8}, {7, 0}, {7, 3}, {8, 0xFF}, {9, 0}};
    for (auto& k : bad) {
        std::string d = good;
        d[k.at] = (char)k.value;
        if (k.at == 9) d[8] = d[9] = d[10] = d[11] = 0;  // rate 0
        AdxHeader h;
        EXPECT_FALSE(adx_parse_header((const u8*)d.data(), d.size(), &h)) << "byte " << k.at;
    }
    AdxHeader h;
    EXPECT_FALSE(adx_parse_header((const u8*)good.data(), 0x20, &h));  // data offset beyond the bytes given
    // Cut inside the data: decoding stops at the last whole block.
    std::string cut = good.substr(0, good.size() / 2);
    ASSERT_TRUE(adx_parse_header((const u8*)cut.data(), cut.size(), &h));
    AdxDecoder d;
    adx_decoder_init(&d, h);
    std::vector<s16> out(h.samples);
    u32 got = adx_decode(&d, (const u8*)cut.data(), cut.size(), out.data(), h.samples);
    EXPECT_EQ(got, (cut.size() - h.data_offset) / 18 * 32);
    EXPECT_EQ(adx_decode(&d, (const u8*)cut.data(), cut.size(), out.data(), h.samples), 0u);
}

TEST_F(Adx, TheTableOfContentsReaderKeepsEntriesInsideTheArchive) {
    std::string afs = afs_build({std::string(100, 'a'), std::string(5000, 'b')});
    std::vector<AfsEntry> e;
    u32 dropped = 9;
    ASSERT_TRUE(afs_parse_toc((const u8*)afs.data(), afs.size(), afs.size(), 100, &e, &dropped));
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(dropped, 0u);
    EXPECT_EQ(e[1].offset, 4096u);
    EXPECT_EQ(e[1].size, 5000u);
    auto set = [](std::string& s, size_t at, u32 v) { std::memcpy(&s[at], &v, 4); };
    struct Case { size_t at; u32 value; bool parses; u32 dropped; } cases[] = {
        {4, 101, false, 0},          // more files than allowed
        {4, 0x10000000, false, 0},   // a count beyond the bytes
        {16, 0xFFFFF800, true, 1},   // offset beyond the archive
        {20, 0xFFFFFFFF, true, 1},   // size beyond the archive
        {16, 4097, true, 1},         // not on a sector boundary
        {8, 0, true, 1},             // over the table itself
    };
    for (auto& k : cases) {
        std::string d = afs;
        set(d, k.at, k.value);
        bool ok = afs_parse_toc((const u8*)d.data(), d.size(), d.size(), 100, &e, &dropped);
        EXPECT_EQ(ok, k.parses) << k.at;
        if (ok) EXPECT_EQ(dropped, k.dropped) << k.at;
    }
    EXPECT_FALSE(afs_parse_toc((const u8*)"AFS", 3, 3, 100, &e, &dropped));
}

TEST_F(Adx, AfsReadsWaitForTheServerAndLandInGuestMemory) {
    ASSERT_EQ(cdvd_open(files->iso.c_str()), 0);
    constexpr u32 INFO = 0x300000, BUF = 0x400000;
    put_text(0x280000, "DATA.AFS");
    EXPECT_EQ(call<s32>(c, 0, ADXF_LoadPartitionNw, 0, 0x280000, 0, INFO), 0);
    EXPECT_EQ(call<s32>(c, 0, ADXF_GetPtStat, 0), ADXF_PT_LOADING);
    EXPECT_EQ(call<u32>(c, 0, ADXF_OpenAfs, 0, 0), 0u);  // not loaded yet
    call(c, 0, ADXM_ExecMain);
    EXPECT_EQ(call<s32>(c, 0, ADXF_GetPtStat, 0), ADXF_PT_LOADED);
    EXPECT_EQ(rd32(c, INFO + 8), 2u);
    EXPECT_EQ(rd16(c, INFO + 282), (files->stereo.size() + 2047) / 2048);
    EXPECT_EQ(rd16(c, INFO + 284), 2u);
    u32 f = call<u32>(c, 0, ADXF_OpenAfs, 0, 0);
    ASSERT_NE(f, 0u);
    EXPECT_EQ(call<u32>(c, 0, ADXF_OpenAfs, 0, 2), 0u);
    EXPECT_EQ(call<u32>(c, 0, ADXF_OpenAfs, 1, 0), 0u);
    u32 sectors = rd16(c, INFO + 282);
    EXPECT_EQ(call<s32>(c, 0, ADXF_ReadNw, f, sectors + 5, BUF), (s32)sectors);  // capped at the file
    EXPECT_EQ(call<s32>(c, 0, ADXF_GetStat, f), ADXF_STAT_READING);
    call(c, 0, ADXM_ExecMain);
    EXPECT_EQ(call<s32>(c, 0, ADXF_GetStat, f), ADXF_STAT_READEND);
    EXPECT_EQ(std::memcmp(rt_ptr(BUF), files->stereo.data(), files->stereo.size()), 0);
    call(c, 0, ADXF_Close, f);
    // A stopped read, and a buffer that is no guest memory.
    f = call<u32>(c, 0, ADXF_OpenAfs, 0, 0);
    call(c, 0, ADXF_ReadNw, f, 1, BUF);
    call(c, 0, ADXF_StopNw, f);
    EXPECT_EQ(call<s32>(c, 0, ADXF_GetStat, f), ADXF_STAT_STOP);
    EXPECT_EQ(call<s32>(c, 0, ADXF_ReadNw, f, 1, 0x01FFFC00), -1);
    EXPECT_EQ(call<s32>(c, 0, ADXF_GetStat, f), ADXF_STAT_ERROR);
    EXPECT_EQ(call<s32>(c, 0, ADXF_ReadNw, 99, 1, BUF), -1);
}

struct Heard {
    std::vector<s16> pcm;
    u32 frames = 0;
};
void listen(u32, const s16* pcm, u32 frames, u32 channels, void* user) {
    Heard* h = (Heard*)user;
    h->pcm.insert(h->pcm.end(), pcm, pcm + (size_t)frames * channels);
    h->frames += frames;
}

TEST_F(Adx, APlayerFromMemoryPreparesPlaysAndEnds) {
    constexpr u32 WORK = 0x500000, DATA = 0x600000;
    put_bytes(DATA, files->stereo);
    Heard heard;
    cri_adx_set_sink(listen, &heard);
    EXPECT_EQ(call<u32>(c, 0, ADXT_Create, 2, WORK, 0x100), 0u);  // work area too small
    EXPECT_EQ(call<u32>(c, 0, ADXT_Create, 3, WORK, 0x301E4), 0u);
    u32 p = call<u32>(c, 0, ADXT_Create, 2, WORK, 0x301E4);
    ASSERT_NE(p, 0u);
    EXPECT_EQ(call<u32>(c, 0, ADXT_Create, 2, WORK, 0x301E4), 0u);  // the same work area twice
    EXPECT_EQ(call<s32>(c, 0, ADXT_GetStat, p), ADXT_STAT_STOP);
    call(c, 0, ADXT_StartMem, p, DATA);
    EXPECT_EQ(call<s32>(c, 0, ADXT_GetStat, p), ADXT_STAT_DECINFO);
    EXPECT_EQ(call<s32>(c, 0, ADXT_IsReadyPlayStart, p), 0);
    call(c, 0, ADXM_ExecMain);
    EXPECT_EQ(call<s32>(c, 0, ADXT_GetStat, p), ADXT_STAT_PREP);
    EXPECT_NE(call<s32>(c, 0, ADXT_IsReadyPlayStart, p), 0);
    EXPECT_EQ(heard.frames, 24000u);  // half a second ahead
    call(c, 0, ADXM_ExecMain);
    EXPECT_EQ(call<s32>(c, 0, ADXT_GetStat, p), ADXT_STAT_PLAYING);
    // One and a half seconds of fields, then a pause holds the clock.
    for (int i = 0; i < 90; i++) call(c, 0, ADXM_ExecVint), call(c, 0, ADXM_ExecMain);
    EXPECT_EQ(call<s32>(c, 0, ADXT_GetTimeReal, p), 150);
    call(c, 0, ADXT_Pause, p, 1);
    for (int i = 0; i < 30; i++) call(c, 0, ADXM_ExecVint);
    EXPECT_EQ(call<s32>(c, 0, ADXT_GetTimeReal, p), 150);
    call(c, 0, ADXT_Pause, p, 0);
    for (int i = 0; i < 40 && call<s32>(c, 0, ADXT_GetStat, p) == ADXT_STAT_PLAYING; i++)
        call(c, 0, ADXM_ExecVint), call(c, 0, ADXM_ExecMain);
    EXPECT_EQ(call<s32>(c, 0, ADXT_GetStat, p), ADXT_STAT_PLAYEND);
    EXPECT_EQ(call<s32>(c, 0, ADXT_GetTimeReal, p), 200);
    // Everything was handed on once, in order, as the decoder gives it.
    EXPECT_EQ(heard.pcm, decode_all(files->stereo));
    // Volumes stay within -960..0; pans by channel.
    call(c, 0, ADXT_SetOutVol, p, 50);
    EXPECT_EQ(call<s32>(c, 0, ADXT_GetOutVol, p), 0);
    call(c, 0, ADXT_SetOutVol, p, -2000);
    EXPECT_EQ(call<s32>(c, 0, ADXT_GetOutVol, p), -960);
    // No ADX data: an error.
    call(c, 0, ADXT_StartMem, p, 0x700000);
    call(c, 0, ADXM_ExecMain);
    EXPECT_EQ(call<s32>(c, 0, ADXT_GetStat, p), ADXT_STAT_ERROR);
    call(c, 0, ADXT_Destroy, p);
    EXPECT_EQ(call<s32>(c, 0, ADXT_GetStat, p), ADXT_STAT_STOP);
    EXPECT_NE(call<u32>(c, 0, ADXT_Create, 2, WORK, 0x301E4), 0u);  // the work area is free again
}

TEST_F(Adx, ALoopedPlayerWrapsAtItsLoopEnd) {
    // A version-4 header with a loop record, over the ffmpeg file's blocks.
    const std::string& src = files->mono;
    AdxHeader h;
    ASSERT_TRUE(adx_parse_header((const u8*)src.data(), src.size(), &h));
    std::string head(0x40, '\0');
    std::memcpy(&head[0], src.data(), 0x12);
    head[2] = 0;
    head[3] = 0x3C;  // data at 0x40
    head[0x12] = 4;
    auto be = [&](size_t at, u32 v) { for (int i = 0; i < 4; i++) head[at + i] = (char)(v >> (24 - 8 * i)); };
    be(0x24, 1);
    be(0x28, 3200);  // loop start sample
    be(0x30, 6400);  // loop end sample
    std::memcpy(&head[0x3A], "(c)CRI", 6);
    std::string looped = head + src.substr(h.data_offset);
    AdxHeader lh;
    ASSERT_TRUE(adx_parse_header((const u8*)looped.data(), looped.size(), &lh));
    ASSERT_TRUE(lh.loop);
    constexpr u32 WORK = 0x500000, DATA = 0x600000;
    put_bytes(DATA, looped);
    Heard heard;
    cri_adx_set_sink(listen, &heard);
    u32 p = call<u32>(c, 0, ADXT_Create, 1, WORK, 0x301E4);
    call(c, 0, ADXT_SetLpFlg, p, 1);
    call(c, 0, ADXT_StartMem, p, DATA);
    for (int i = 0; i < 200; i++) call(c, 0, ADXM_ExecVint), call(c, 0, ADXM_ExecMain);
    EXPECT_EQ(call<s32>(c, 0, ADXT_GetStat, p), ADXT_STAT_PLAYING);  // past the file's length
    ASSERT_GT(heard.pcm.size(), 6400u + 3200u * 3);
    std::vector<s16> plain = decode_all(src);
    // The first 6400 samples are the stream's; then the loop body repeats
    // from the decoder's running history, close to the first pass.
    EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + 6400, heard.pcm.begin()));
    int worst = 0;
    for (u32 i = 0; i < 3200; i++) worst = std::max(worst, std::abs(heard.pcm[6400 + 3200 + i] - heard.pcm[6400 + i]));
    EXPECT_LT(worst, 2000);
}

}  // namespace

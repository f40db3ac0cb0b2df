// Our ADX players' feed of the IOP's voice server, against a stand-in
// server that answers the set-up calls as the voice server does: what is
// asked for at set-up, the samples that reach the IOP rings with the chunk
// lists that name them, the voice commands and when they are sent, and the
// flow control by the server's consumption reports.
#include <cstring>

#include "support/game/main/lib/disc_fixture.h"
// (after the fixture: gtest before the game library's names)
#include "game/main/lib/cri_adx.h"
#include "runtime/iop/iop.h"
#include "runtime/iop/sif.h"
#include "runtime/iop/cri_adxi.h"

namespace {

struct Server {
    u32 slot_ee[2] = {}, slot_iop[2] = {}, slot_size[2] = {};
    std::vector<std::array<u32, 3>> streams;  // remote id, word 2, tag
    std::vector<std::array<u32, 2>> voices;   // the two streams' remote ids
    u32 next = 0x180000;
    int freed = 0;
} server;

u32 word(const u8* req, int i) {
    u32 w;
    std::memcpy(&w, req + 4 * i, 4);
    return w;
}

u32 fake_adxi(EeCtx*, u32 fn, u8* req, u32, u8* reply, u32 reply_size) {
    u32 w0 = word(req, 0), w1 = word(req, 1), w2 = word(req, 2), w3 = word(req, 3), r = 0;
    if (fn == 2 && w0 <= 1) {
        server.slot_ee[w0] = w1, server.slot_iop[w0] = w2, server.slot_size[w0] = w3;
        r = 0x170000 + w0;
    } else if (fn == 1024) {
        r = 0x190000 + 16 * (u32)server.streams.size();
        server.streams.push_back({w1, w2, w3});
    } else if (fn == 1032) {
        r = server.next += 0x100;
        server.voices.push_back({w2, w3});
    } else if (fn == 1033) {
        server.freed++;
    }
    if (reply_size == 4) std::memcpy(reply, &r, 4);
    return reply_size;
}

struct Files {
    TempDir dir;
    std::string stereo;
};
Files* files = nullptr;

class AdxVoice : public DiscFixture {
protected:
    static constexpr u32 WORK = 0x500000, DATA = 0x600000;
    static void SetUpTestSuite() {
        if (files || !have_tool("ffmpeg")) return;
        files = new Files;
        files->stereo = adx_by_ffmpeg(files->dir, "stereo", "aevalsrc=sin(440*2*PI*t)|0.5*sin(97*2*PI*t):d=3", 2, 48000);
    }
    void SetUp() override {
        DiscFixture::SetUp();
        if (!files || files->stereo.empty()) GTEST_SKIP() << "ffmpeg is missing";
        server = Server();
        iop_register_server(0x90000200, "cri-adxi", fake_adxi);
        call(c, 0, ADXPS2_SetupVoice, 2, 0);
        for (size_t i = 0; i < files->stereo.size(); i++) wr8(c, DATA + (u32)i, (u8)files->stereo[i]);
    }
    void TearDown() override {
        iop_register_server(0x90000200, "cri-adxi", srv_cri_adxi);
        DiscFixture::TearDown();
    }
    // The last list in slot 0's IOP buffer: {stream id, IOP address, bytes}.
    std::vector<std::array<u32, 3>> list() {
        const u8* b = iop_mem(server.slot_iop[0], server.slot_size[0]);
        std::vector<std::array<u32, 3>> out;
        for (u32 k = 0; k < word(b, 0); k++) out.push_back({word(b, 4 * k + 5), word(b, 4 * k + 6), word(b, 4 * k + 7)});
        return out;
    }
    // The last commands in slot 1's IOP buffer: {command, voice, value}.
    std::vector<std::array<u32, 3>> commands() {
        const u8* b = iop_mem(server.slot_iop[1], server.slot_size[1]);
        std::vector<std::array<u32, 3>> out;
        for (u32 k = 0; k < word(b, 0); k++) out.push_back({word(b, 4 * k + 4) & 0xFFFF, word(b, 4 * k + 5), word(b, 4 * k + 6)});
        return out;
    }
};

TEST_F(AdxVoice, SetUpMakesSlotsStreamsAndAVoiceAPlayer) {
    EXPECT_EQ(server.slot_ee[0], CRI_ADX_AREA + 0x100);
    EXPECT_GE(server.slot_iop[0], 0x200000u);
    EXPECT_EQ(server.slot_size[0], 0x800u);
    EXPECT_NE(server.slot_iop[1], 0u);
    ASSERT_EQ(server.streams.size(), 2 * ADXT_MAX_PLAYERS);
    for (auto& s : server.streams) EXPECT_EQ(s[0], s[2]);  // the tag is the remote id
    u32 p = call<u32>(c, 0, ADXT_Create, 2, WORK, 0x301E4);
    ASSERT_EQ(server.voices.size(), 1u);
    EXPECT_EQ(server.voices[0][0], server.streams[0][0]);
    EXPECT_EQ(server.voices[0][1], server.streams[1][0]);
    call(c, 0, ADXT_Destroy, p);
    EXPECT_EQ(server.freed, 1);
}

TEST_F(AdxVoice, SamplesReachTheRingsNamedByChunkListsAndCommandsFollowTheStream) {
    u32 p = call<u32>(c, 0, ADXT_Create, 2, WORK, 0x301E4);
    u32 voice = server.next;
    call(c, 0, ADXT_SetOutVol, p, -60);
    call(c, 0, ADXT_StartMem, p, DATA);
    call(c, 0, ADXM_ExecMain);  // prepared: told the stream's form, and the first samples
    std::vector<std::array<u32, 3>> want = {{3, voice, 2}, {4, voice, 48000}, {5, voice, (u32)-60}};
    EXPECT_EQ(commands(), want);
    auto l = list();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0][0], 0x190000u);  // channel 0's stream, then channel 1's
    EXPECT_EQ(l[1][0], 0x190010u);
    EXPECT_EQ(l[0][2], l[1][2]);
    // The ring holds each channel's samples as our decoder gives them.
    AdxHeader h;
    ASSERT_TRUE(adx_parse_header((const u8*)files->stereo.data(), files->stereo.size(), &h));
    AdxDecoder d;
    adx_decoder_init(&d, h);
    std::vector<s16> pcm(2 * 24000);
    adx_decode(&d, (const u8*)files->stereo.data(), files->stereo.size(), pcm.data(), 24000);
    const u8* ring0 = iop_mem(l[0][1], l[0][2]);  // the last chunk of channel 0
    u32 first_frame = 24000 - l[0][2] / 2;
    for (u32 i = 0; i < l[0][2] / 2; i++) {
        s16 v, w;
        std::memcpy(&v, ring0 + 2 * i, 2);
        std::memcpy(&w, iop_mem(l[1][1], l[1][2]) + 2 * i, 2);
        ASSERT_EQ(v, pcm[2 * (first_frame + i)]) << i;
        ASSERT_EQ(w, pcm[2 * (first_frame + i) + 1]) << i;
    }
    call(c, 0, ADXM_ExecMain);  // playing
    want = {{2, voice, 1}};
    EXPECT_EQ(commands(), want);
    call(c, 0, ADXT_Pause, p, 1);
    want = {{2, voice, 0}};
    EXPECT_EQ(commands(), want);
    call(c, 0, ADXT_Pause, p, 0);
    call(c, 0, ADXT_Stop, p);
    want = {{2, voice, 0}, {8, voice, 1}};
    EXPECT_EQ(commands(), want);
}

TEST_F(AdxVoice, TheRingsFillUntilTheServerReportsWhatItConsumed) {
    u32 sent = 0;
    u32 p = call<u32>(c, 0, ADXT_Create, 2, WORK, 0x301E4);
    cri_adx_set_sink([](u32, const s16*, u32 frames, u32, void* u) { *(u32*)u += frames; }, &sent);
    call(c, 0, ADXT_StartMem, p, DATA);
    for (int i = 0; i < 120; i++) call(c, 0, ADXM_ExecVint), call(c, 0, ADXM_ExecMain);
    EXPECT_EQ(sent, CRI_ADX_RING / 2);  // full, nothing consumed
    // The server reports 4096 bytes of each channel consumed.
    u32 rep = CRI_ADX_AREA + 0x100;
    wr32(c, rep, 2);
    for (u32 k = 0; k < 2; k++) {
        wr32(c, rep + 16 + 16 * k + 4, server.streams[k][2]);
        wr32(c, rep + 16 + 16 * k + 12, 4096);
    }
    call(c, 0, ADXM_ExecMain);
    EXPECT_EQ(sent, CRI_ADX_RING / 2 + 2048);
    EXPECT_EQ(rd32(c, rep), 0u);  // taken
}

}  // namespace

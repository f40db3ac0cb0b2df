// The CRI ADX voice server without an audio device (QORVEL_AUDIO=0): its
// RPC answers, the chunk and command lists, the consumption reports, the
// drain by wall-clock time, and the voice mix the callback runs.
#include <cmath>
#include <cstdlib>
#include <string>

#include "runtime/ee/cpu.h"
#include "runtime/ee/platform.h"
#include "runtime/iop/iop.h"
#include "support/runtime/iop/adxi_fixture.h"
#include "support/runtime/iop/sif_ee.h"
#include "support/tools/stderr_capture.h"

namespace {

class CriAdxiTest : public AdxiTest {
protected:
    void SetUp() override {
        setenv("QORVEL_AUDIO", "0", 1);
        AdxiTest::SetUp();
        saved_verbose = rt_verbose;
    }
    void TearDown() override { rt_verbose = saved_verbose; }
    std::vector<float> mix(int frames) {
        std::vector<float> out(2 * frames, 99.0f);
        cri_audio_mix(out.data(), frames);
        return out;
    }
    // A playing one-voice setup over streams of the given left/right samples.
    u32 play_voice(const std::vector<s16>& left, const std::vector<s16>& right, u32 rate = 48000) {
        make_slots();
        u32 l = make_stream(0x1000, 0xA1), r = make_stream(0x2000, 0xA2);
        u32 v = make_voice(0x1000, 0x2000);
        put_pcm(PCM, left);
        put_pcm(PCM + 0x10000, right);
        chunks({{l, PCM, (u32)(2 * left.size())}, {r, PCM + 0x10000, (u32)(2 * right.size())}});
        commands({{4, v, rate}, {2, v, 1}});
        return v;
    }
    int saved_verbose = 1;
};

TEST_F(CriAdxiTest, RpcAnswers) {
    EXPECT_EQ(rpc(2, {1, EE_CMD, IOP_CMD, SLOT_SIZE}), 0x170001u);
    // Functions without a special meaning, and slot numbers past 3, hand out handles in order.
    EXPECT_EQ(rpc(7, {}), 0x180000u);
    EXPECT_EQ(rpc(2, {4, 0, 0, 0}), 0x180100u);
    EXPECT_EQ(rpc(1033, {0x12345678}), 0x180200u);
    EXPECT_EQ(rpc(1280, {}), 0x180300u);
    EXPECT_EQ(rpc(1032, {0, 0, 1, 2}), 0x180400u);
    // Without a 4-byte reply nothing is written and no handle is used.
    u32 written = 9;
    EXPECT_EQ(rpc(7, {}, 8, &written), 0u);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(rpc(7, {}), 0x180500u);
    // 32 stream buffers, then 0.
    for (u32 i = 0; i < 32; i++) EXPECT_EQ(make_stream(i, i), 0x190000u + 16 * i);
    EXPECT_EQ(make_stream(99, 99), 0u);
}

TEST_F(CriAdxiTest, CallsAreLoggedOnceAndHighFunctionsStayInsideTheTable) {
    std::string log;
    {
        StderrCapture cap;
        rpc(7, {1, 2, 3, 4});
        rpc(7, {1, 2, 3, 4});
        rpc(5000, {});  // the short road: not logged
        rt_verbose = 2;
        rpc(5000, {});  // logged, and counted nowhere past the table
        rpc(0xFFFFFFFF, {});
        log = cap.text();
    }
    EXPECT_NE(log.find("fn 7 (16 bytes in, 4 out) 00000001 00000002 00000003 00000004"), std::string::npos);
    EXPECT_EQ(log.find("fn 7", log.find("fn 7") + 1), std::string::npos);
    EXPECT_NE(log.find("fn 5000 (0 bytes in, 4 out)"), std::string::npos);
    EXPECT_EQ(log.find("fn 5000", log.find("fn 5000") + 1), std::string::npos);
    EXPECT_NE(log.find("fn 4294967295"), std::string::npos);
}

TEST_F(CriAdxiTest, ServedThroughSifRpc) {
    SifEe ee(c);
    iop_init();
    ee.init();
    auto reply = ee.rpc(0x90000200, 2, le_words({0, EE_DATA, IOP_DATA, SLOT_SIZE}), 4);
    EXPECT_EQ(le_word(reply, 0), 0x170000u);
    // A SIF transfer into the slot's IOP buffer is read as a list and acknowledged.
    std::vector<u8> list(SLOT_SIZE, 0);
    list[SLOT_SIZE - 4] = 9;
    ee.dma_bytes(list.data(), SLOT_SIZE, IOP_DATA);
    EXPECT_EQ(ee_word(EE_DATA + SLOT_SIZE - 4), 10u);
}

TEST_F(CriAdxiTest, AcknowledgesEveryListWithTheNextSequenceNumber) {
    make_slots();
    chunks({}, 41);
    EXPECT_EQ(ee_word(EE_DATA + SLOT_SIZE - 4), 42u);
    EXPECT_EQ(ee_word(EE_DATA), 0u);
    commands({}, 0xFFFFFFFF);
    EXPECT_EQ(ee_word(EE_CMD + SLOT_SIZE - 4), 0u);
    EXPECT_EQ(ee_word(EE_CMD), 0u);
    // A transfer elsewhere is not a list.
    rt_ram[EE_DATA + SLOT_SIZE - 4] = 7;
    cri_adxi_dma(c, IOP_DATA + 16, 64);
    EXPECT_EQ(ee_word(EE_DATA + SLOT_SIZE - 4), 7u);
}

TEST_F(CriAdxiTest, TheTwoHundredFiftySeventhChunkIsDropped) {
    make_slots();
    u32 s = make_stream(0x1000, 0xA1);
    std::string log;
    {
        StderrCapture cap;
        for (u32 batch = 0; batch < 3; batch++) {
            std::vector<Chunk> list;
            for (u32 i = 0; i < 100; i++) list.push_back({s, PCM + 0x1000 * (100 * batch + i), 0x1000});
            chunks(list);
        }
        log = cap.text();
    }
    ASSERT_NE(log.find("SJX 00190000: too many chunks"), std::string::npos);
    int lines = 0;
    for (size_t at = log.find("too many chunks"); at != std::string::npos; at = log.find("too many chunks", at + 1)) lines++;
    EXPECT_EQ(lines, 44);
}

TEST_F(CriAdxiTest, ChunksForStreamsThatDoNotExistAreIgnored) {
    make_slots();
    make_stream(0x1000, 0xA1);
    u32 v = make_voice(0x1000, 0x1000);
    put_pcm(PCM, {5000, 5000});
    // An id between two buffers' ids is no buffer's, nor is an unused one.
    chunks({{0x190008, PCM, 4}, {0x190000 + 16 * 5, PCM, 4}, {0x12345678, PCM, 4}});
    commands({{3, v, 1}, {2, v, 1}, {2, 0x180900, 1}});
    auto out = mix(2);
    EXPECT_EQ(out, std::vector<float>(4, 0.0f));
}

TEST_F(CriAdxiTest, ASlotSmallerThanItsHeaderReportsNothing) {
    for (u32 size : {16u, 79u}) {
        cri_adxi_reset();
        make_slots(size);
        u32 v0 = make_stream(0x1000, 0xA1);
        u32 v = make_voice(0x1000, 0x1000);
        put_pcm(PCM, {1, 2, 3, 4});
        commands({{3, v, 1}, {2, v, 1}});
        chunks({{v0, PCM, 8}});
        mix(4);
        EXPECT_TRUE(chunks({}).empty()) << size;
        EXPECT_EQ(ee_word(EE_DATA), 0u);
    }
}

TEST_F(CriAdxiTest, VolumeCommands) {
    struct Row {
        s32 value;
        float volume;
    } rows[] = {{-60, (float)std::pow(10.0, -0.3)}, {-960, 0.0f}, {10, 1.0f}, {0, 1.0f}, {-959, (float)std::pow(10.0, -959 / 200.0)}};
    for (auto& row : rows) {
        cri_adxi_reset();
        u32 v = play_voice({16384}, {-16384});
        commands({{5, v, (u32)row.value}});
        auto out = mix(1);
        EXPECT_FLOAT_EQ(out[0], 0.5f * row.volume) << row.value;
        EXPECT_FLOAT_EQ(out[1], -0.5f * row.volume) << row.value;
    }
    EXPECT_NEAR(std::pow(10.0, -0.3), 0.501, 0.0005);
}

TEST_F(CriAdxiTest, AVoiceAtHalfTheRateInterpolatesHalfway) {
    play_voice({1000, 2000, 3000, 4000}, {-1000, -2000, -3000, -4000}, 24000);
    auto out = mix(8);
    // A fresh first sample is held, then each new pair is reached every
    // second frame with the frame between halfway.
    const float l[8] = {1000, 1000, 1000, 1500, 2000, 2500, 3000, 3500};
    for (int f = 0; f < 8; f++) {
        EXPECT_FLOAT_EQ(out[2 * f], l[f] / 32768) << f;
        EXPECT_FLOAT_EQ(out[2 * f + 1], -l[f] / 32768) << f;
    }
}

TEST_F(CriAdxiTest, OneChannelPlaysTheFirstStreamOnBothSides) {
    u32 v = play_voice({3000, 5000, 1}, {-7, -7, -7});
    commands({{3, v, 0}});
    // After the first sample each frame sits between the previous sample and
    // the newest, so at the output rate the second frame repeats the first.
    auto out = mix(3);
    EXPECT_FLOAT_EQ(out[0], 3000.0f / 32768);
    EXPECT_FLOAT_EQ(out[1], 3000.0f / 32768);
    EXPECT_FLOAT_EQ(out[4], 5000.0f / 32768);
    EXPECT_FLOAT_EQ(out[5], 5000.0f / 32768);
}

TEST_F(CriAdxiTest, VoicesAddAndTheSumIsClamped) {
    make_slots();
    u32 a = make_stream(0x1000, 1), b = make_stream(0x2000, 2);
    u32 v1 = make_voice(0x1000, 0x1000), v2 = make_voice(0x2000, 0x2000);
    put_pcm(PCM, {30000, -30000, 100, 0});
    put_pcm(PCM + 0x100, {30000, -30000, 200, 0});
    chunks({{a, PCM, 8}, {b, PCM + 0x100, 8}});
    commands({{3, v1, 1}, {3, v2, 1}, {2, v1, 1}, {2, v2, 1}});
    EXPECT_EQ(cri_voices_playing(), 2);
    auto out = mix(4);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_FLOAT_EQ(out[4], -1.0f);
    EXPECT_FLOAT_EQ(out[6], 300.0f / 32768);
}

TEST_F(CriAdxiTest, ConsumedSamplesAreReportedAsMergedRanges) {
    play_voice({1, 2}, {5, 6});
    mix(2);
    // Two contiguous 2-byte takes are one 4-byte range; odd-sized and empty
    // chunks are given back as they are.
    auto rep = chunks({});
    ASSERT_EQ(rep.size(), 2u);
    EXPECT_EQ(rep[0].tag, 0xA1u);
    EXPECT_EQ(rep[0].addr, PCM);
    EXPECT_EQ(rep[0].bytes, 4u);
    EXPECT_EQ(rep[1].tag, 0xA2u);
    EXPECT_EQ(rep[1].addr, PCM + 0x10000);
    EXPECT_EQ(rep[1].bytes, 4u);
    EXPECT_TRUE(chunks({}).empty());  // reported ranges leave the lists
}

TEST_F(CriAdxiTest, ChunksWrapAtTheEndOfIopMemory) {
    make_slots();
    u32 s = make_stream(0x1000, 0xA1);
    u32 v = make_voice(0x1000, 0x1000);
    // Three samples from 0x7FFFFD on: the second is split by the end.
    const u8 bytes[6] = {0x01, 0x10, 0x02, 0x20, 0x03, 0x30};
    for (u32 i = 0; i < 6; i++) iop_ram[(0x7FFFFD + i) & IOP_RAM_MASK] = bytes[i];
    chunks({{s, 0x7FFFFD, 6}, {s, 0x100, 3}});
    commands({{3, v, 1}, {2, v, 1}});
    auto out = mix(5);
    const float want[5] = {0x1001, 0x1001, 0x2002, 0x3003, 0};
    for (int f = 0; f < 5; f++) EXPECT_FLOAT_EQ(out[2 * f], want[f] / 32768) << f;
    // The odd-sized chunk's last byte is given back and the voice runs dry.
    auto rep = chunks({});
    ASSERT_EQ(rep.size(), 2u);
    EXPECT_EQ(rep[0].addr, 0x7FFFFDu);
    EXPECT_EQ(rep[0].bytes, 6u);
    EXPECT_EQ(rep[1].addr, 0x100u);
    EXPECT_EQ(rep[1].bytes, 3u);
}

TEST_F(CriAdxiTest, StopFlushesAndFreeingForgetsTheVoice) {
    u32 v = play_voice({1, 2, 3, 4}, {5, 6, 7, 8});
    mix(1);
    commands({{8, v, 1}});
    EXPECT_EQ(cri_voices_playing(), 0);
    auto rep = chunks({});
    // The taken sample and the rest of each chunk, given back whole and merged.
    ASSERT_EQ(rep.size(), 2u);
    EXPECT_EQ(rep[0].bytes, 8u);
    EXPECT_EQ(rep[1].bytes, 8u);
    // A freed voice takes no commands.
    rpc(1033, {v});
    commands({{2, v, 1}});
    EXPECT_EQ(cri_voices_playing(), 0);
}

TEST_F(CriAdxiTest, WithoutOutputStreamsDrainAtTheSampleRate) {
    make_slots();
    u32 s = make_stream(0x1000, 0xA1);
    make_voice(0x1000, 0x1000);  // tries the output, which QORVEL_AUDIO=0 keeps closed
    EXPECT_EQ(cri_audio_state(), -1);
    std::vector<Chunk> list;
    for (u32 i = 0; i < 100; i++) list.push_back({s, PCM + 0x8000 * i, 0x8000});
    u64 before = platform_now_ns();
    EXPECT_TRUE(chunks(list).empty());  // the first drain has no time behind it
    u64 after_first = platform_now_ns();
    platform_sleep_ns(100000000);
    u64 before_second = platform_now_ns();
    auto rep = chunks({});
    u64 after = platform_now_ns();
    u32 got = 0;
    for (auto& r : rep) got += r.bytes;
    ASSERT_EQ(rep.size(), 1u);
    EXPECT_EQ(rep[0].addr, PCM);
    EXPECT_EQ(got % 2, 0u);
    EXPECT_GE(got, (u32)((before_second - after_first) * 96000 / 1000000000) - 2);
    EXPECT_LE(got, (u32)((after - before) * 96000 / 1000000000) + 2);
    // A long pause counts as a quarter of a second.
    platform_sleep_ns(400000000);
    rep = chunks({});
    ASSERT_EQ(rep.size(), 1u);
    EXPECT_EQ(rep[0].addr, PCM + got);
    EXPECT_EQ(rep[0].bytes, 24000u);
}

TEST_F(CriAdxiTest, AnEmptyChunkDoesNotStallTheDrain) {
    make_slots();
    u32 s = make_stream(0x1000, 0xA1);
    chunks({{s, PCM, 0}, {s, PCM + 0x100, 0x10000}});
    platform_sleep_ns(20000000);
    auto rep = chunks({});
    ASSERT_EQ(rep.size(), 1u);
    EXPECT_EQ(rep[0].addr, PCM + 0x100);
    EXPECT_GT(rep[0].bytes, 0u);
}

}  // namespace

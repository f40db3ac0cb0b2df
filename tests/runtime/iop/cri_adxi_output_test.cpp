// The audio output through SDL's disk driver, which writes every sample the
// device plays to a file: the exact mix of CRI voices as it leaves the
// callback, and the WAV dump beside it.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "runtime/ee/platform.h"
#include "support/runtime/iop/adxi_fixture.h"
#include "support/tools/tools.h"

namespace {

class AudioOutputTest : public AdxiTest {
protected:
    void SetUp() override {
        // Set before the output opens: the device opens once per process.
        setenv("SDL_AUDIO_DRIVER", "disk", 1);
        setenv("SDL_AUDIO_DISK_OUTPUT_FILE", (tmp / "out.raw").c_str(), 1);
        setenv("SDL_AUDIO_DISK_TIMESCALE", "4", 1);
        setenv("QORVEL_AUDIO_DUMP", (tmp / "dump.wav").c_str(), 1);
        unsetenv("QORVEL_AUDIO");
        AdxiTest::SetUp();
        base = read_file(tmp / "out.raw").size() / 8 * 2;
    }

    // Plays `left`/`right` on a new voice until the callback has consumed
    // every sample (reported back through slot 0); the bytes reported.
    u32 play(const std::vector<s16>& left, const std::vector<s16>& right, u32 rate, s32 volume) {
        u32 l = make_stream(0x1000, 0xA1), r = make_stream(0x2000, 0xA2);
        u32 v = make_voice(0x1000, 0x2000);
        EXPECT_EQ(cri_audio_state(), 1);
        put_pcm(PCM, left);
        put_pcm(PCM + 0x10000, right);
        std::vector<Chunk> list;
        for (u32 off = 0; off < 2 * left.size(); off += 2400)
            list.push_back({l, PCM + off, std::min<u32>(2400, 2 * (u32)left.size() - off)});
        for (u32 off = 0; off < 2 * right.size(); off += 2400)
            list.push_back({r, PCM + 0x10000 + off, std::min<u32>(2400, 2 * (u32)right.size() - off)});
        for (auto& rep : chunks(list)) reported += rep.bytes;
        commands({{4, v, rate}, {5, v, (u32)volume}, {2, v, 1}});
        return wait_consumed(2 * (u32)(left.size() + right.size()));
    }
    u32 wait_consumed(u32 want) {
        for (int i = 0; i < 2000 && reported < want; i++) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            for (auto& rep : chunks({})) {
                reported += rep.bytes;
                ranges++;
            }
        }
        return reported;
    }
    // The disk driver's file as float frames, once it holds `frames` more.
    std::vector<float> output(size_t min_floats) {
        std::string raw;
        for (int i = 0; i < 400; i++) {
            raw = read_file(tmp / "out.raw");
            if (raw.size() / 4 >= min_floats) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::vector<float> f(raw.size() / 4);
        std::memcpy(f.data(), raw.data(), f.size() * 4);
        return f;
    }
    // The first sounding frame (as a float index) from `from`, or from where
    // this test began.
    size_t first_sound(const std::vector<float>& f, size_t from = SIZE_MAX) {
        size_t i = from == SIZE_MAX ? base : from;
        while (i < f.size() && f[i] == 0.0f) i++;
        return i & ~(size_t)1;
    }
    static std::vector<s16> ramp(size_t n, int base) {
        std::vector<s16> v(n);
        for (size_t i = 0; i < n; i++) v[i] = (s16)(base + (int)(i * 37 % 20000));
        return v;
    }

    // One folder for the process: the output opens once and keeps its files.
    static inline TempDir tmp;
    size_t base = 0;
    u32 reported = 0;
    u32 ranges = 0;
};

TEST_F(AudioOutputTest, PcmAtTheOutputRateComesOutScaledByTheVolume) {
    make_slots();
    const size_t n = 4800;
    auto left = ramp(n, 100), right = ramp(n, -20200);
    ASSERT_EQ(play(left, right, 48000, -60), 4 * n);
    // Merged as they were consumed: far fewer ranges than samples.
    EXPECT_LT(ranges, 200u);
    auto f = output(base + 2 * n + 20000);
    size_t at = first_sound(f);
    ASSERT_LE(at + 2 * n + 2, f.size());
    double vol = (double)(float)std::pow(10.0, -0.3);
    // Each frame lies on the previous sample: the first is held once, the
    // last consumed sample would need one more to be reached.
    for (size_t k = 0; k < n; k++) {
        size_t s = k ? k - 1 : 0;
        ASSERT_EQ(f[at + 2 * k], (float)(left[s] / 32768.0 * vol)) << k;
        ASSERT_EQ(f[at + 2 * k + 1], (float)(right[s] / 32768.0 * vol)) << k;
    }
    EXPECT_EQ(f[at + 2 * n], 0.0f);
    EXPECT_EQ(f[at + 2 * n + 1], 0.0f);
}

TEST_F(AudioOutputTest, HalfRateInterpolatesAndADryStreamRestartsFresh) {
    make_slots();
    const size_t n = 1200;
    auto a = ramp(n, 500), b = ramp(n, 9000);
    ASSERT_EQ(play(a, a, 24000, 0), 4 * n);
    // New chunks for the dried-up voice: it starts again from their first
    // sample, not from the stale last one.
    put_pcm(PCM + 0x20000, b);
    put_pcm(PCM + 0x30000, b);
    chunks({{0x190000, PCM + 0x20000, 2 * (u32)n}, {0x190010, PCM + 0x30000, 2 * (u32)n}});
    ASSERT_EQ(wait_consumed(8 * n), 8 * n);
    auto f = output(base + 8 * n + 20000);
    // The expected frames of one run of n samples at half the output rate.
    auto run = [](const std::vector<s16>& s) {
        std::vector<float> out;
        double pos = 0;
        size_t cur = 0, prev = 0;
        for (;;) {
            while (pos >= 1) {
                prev = cur++;
                pos -= 1;
            }
            if (cur >= s.size()) break;
            out.push_back((float)((s[prev] + (s[cur] - s[prev]) * pos) / 32768.0));
            pos += 0.5;
        }
        return out;
    };
    auto want_a = run(a), want_b = run(b);
    ASSERT_EQ(want_a.size(), 2 * n);
    EXPECT_EQ(want_a[3], (float)((a[0] + a[1]) / 2.0 / 32768.0));
    size_t at = first_sound(f);
    ASSERT_LE(at + 2 * want_a.size(), f.size());
    for (size_t k = 0; k < want_a.size(); k++) {
        ASSERT_EQ(f[at + 2 * k], want_a[k]) << k;
        ASSERT_EQ(f[at + 2 * k + 1], want_a[k]) << k;
    }
    size_t again = first_sound(f, at + 2 * want_a.size());
    ASSERT_LE(again + 2 * want_b.size(), f.size());
    for (size_t k = 0; k < want_b.size(); k++) ASSERT_EQ(f[again + 2 * k], want_b[k]) << k;
}

TEST_F(AudioOutputTest, TheWavDumpHoldsTheOutputWithAFinalHeader) {
    make_slots();
    const size_t n = 2400;
    auto left = ramp(n, 100), right = ramp(n, -20200);
    ASSERT_EQ(play(left, right, 48000, 0), 4 * n);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    dump_close();
    dump_close();  // a second close finds nothing to do
    std::string wav = read_file(tmp / "dump.wav");
    ASSERT_GE(wav.size(), 44u + 4 * n);
    u32 riff, data;
    std::memcpy(&riff, wav.data() + 4, 4);
    std::memcpy(&data, wav.data() + 40, 4);
    EXPECT_EQ(data, wav.size() - 44);
    EXPECT_EQ(riff, data + 36);
    // The tool reads the header as 48 kHz 16-bit stereo of that length.
    if (have_tool("soxi")) {
        std::string out;
        ASSERT_EQ(run_tool({"soxi", "-r", tmp / "dump.wav"}, &out), 0);
        EXPECT_EQ(out, "48000\n");
        ASSERT_EQ(run_tool({"soxi", "-c", tmp / "dump.wav"}, &out), 0);
        EXPECT_EQ(out, "2\n");
        ASSERT_EQ(run_tool({"soxi", "-b", tmp / "dump.wav"}, &out), 0);
        EXPECT_EQ(out, "16\n");
        ASSERT_EQ(run_tool({"soxi", "-s", tmp / "dump.wav"}, &out), 0);
        EXPECT_EQ(out, std::to_string(data / 4) + "\n");
    }
    // The samples are the played ones times 32767, the fraction dropped.
    // The device may play silence before the output resumes, so both are
    // compared from their first sound on.
    std::vector<s16> pcm((wav.size() - 44) / 2);
    std::memcpy(pcm.data(), wav.data() + 44, pcm.size() * 2);
    size_t from = 0;
    while (from < pcm.size() && pcm[from] == 0) from++;
    from &= ~(size_t)1;
    auto played = output(0);
    size_t at = first_sound(played, 0);
    for (int i = 0; i < 400 && played.size() - at < pcm.size() - from; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        played = output(0);
    }
    ASSERT_GE(pcm.size() - from, 2 * n);
    ASSERT_GE(played.size() - at, pcm.size() - from);
    size_t sounding = 0;
    for (size_t i = 0; from + i < pcm.size(); i++) {
        ASSERT_EQ(pcm[from + i], (s16)(played[at + i] * 32767.0f)) << i;
        sounding += pcm[from + i] != 0;
    }
    EXPECT_GE(sounding, 2 * n - 2);
}

// Ended the way the program ends (platform_exit, which skips the handlers
// of std::exit), the dump gets its final header and every byte while the
// audio thread still runs.
TEST(AudioDumpAtExit, TheHeaderIsFinalAfterExit) {
    if (cri_audio_state() != 0) GTEST_SKIP() << "the output is already open in this process";
    TempDir dir;
    std::string wav = dir / "exit.wav";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("SDL_AUDIO_DRIVER", "disk", 1);
        setenv("SDL_AUDIO_DISK_OUTPUT_FILE", (dir / "exit.raw").c_str(), 1);
        setenv("QORVEL_AUDIO_DUMP", wav.c_str(), 1);
        unsetenv("QORVEL_AUDIO");
        cri_audio_start();
        platform_sleep_ns(200000000);
        platform_exit(cri_audio_state() == 1 ? 0 : 3);
    }
    int status = -1;
    for (int i = 0; i < 1000; i++) {
        if (waitpid(child, &status, WNOHANG) == child) break;
        platform_sleep_ns(10000000);
        if (i == 999) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            FAIL() << "the child did not end";
        }
    }
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    std::string bytes = read_file(wav);
    ASSERT_GT(bytes.size(), 44u + 4000);
    u32 riff, data;
    std::memcpy(&riff, bytes.data() + 4, 4);
    std::memcpy(&data, bytes.data() + 40, 4);
    EXPECT_EQ(data, bytes.size() - 44);
    EXPECT_EQ(riff, data + 36);
    if (have_tool("ffprobe")) {
        std::string out;
        ASSERT_EQ(run_tool({"ffprobe", "-v", "error", "-show_entries", "stream=sample_rate,channels,duration_ts",
                            "-of", "csv=p=0", wav},
                           &out),
                  0);
        EXPECT_EQ(out, "48000,2," + std::to_string(data / 4) + "\n");
    }
}

}  // namespace

// The SPU2: ADPCM decoding against FFmpeg's decoder, voices at their pitch,
// block flags, envelopes, volumes, IRQs, reverb and the streamed input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/iop/sif.h"
#include "runtime/iop/spu2.h"
#include "runtime/iop/spu2_state.h"
#include "support/tools/tools.h"

namespace {

// Register numbers of the entries.
enum : u32 {
    R_VOLL = 0, R_VOLR = 1, R_PITCH = 2, R_ADSR1 = 3, R_ADSR2 = 4, R_ENV = 5, R_ENVXL = 6,
    R_MVOLL = 9, R_MVOLR = 10, R_EVOLL = 11, R_EVOLR = 12, R_BVOLL = 15, R_BVOLR = 16,
    // From KON to SENDR a value is a set of bits, one for each voice: bit 5 stands for voice 5.
    R_KON = 21, R_KOFF = 22, R_ENDX = 23, R_DRYL = 24, R_SENDL = 25, R_DRYR = 26, R_SENDR = 27,
    R_ESA = 28, R_EEA = 29, R_IRQA = 31, R_SSA = 32, R_LSAX = 33, R_NAX = 34,
};
// Packs the register number above bit 8, the voice from bit 1 and the core in bit 0: core 1, voice
// 5, R_ENV gives 0x500 | 0xA | 1 = 0x50B.
u32 entry(u32 core, u32 voice, u32 reg) { return reg << 8 | voice << 1 | core; }

// ---- A test-side ADPCM encoder ----
constexpr int F0[5] = {0, 60, 115, 98, 122};
// Both tables are in 64ths, which is why a prediction is shifted right by 6. Filter 1 predicts
// 60/64 of the last sample; the others from 2 up also subtract a part of the one before it.
constexpr int F1[5] = {0, 0, -52, -55, -60};

// Encodes 28 samples with the given filter, choosing the shift with the
// smallest error; `hist` follows the decoder's history and `recon` gets
// what the decoder is to make of the block.
std::vector<u8> encode_block(const s16* x, int filter, u8 flags, int hist[2], std::vector<s16>& recon) {
    std::vector<u8> best;
    std::vector<s16> best_recon, r;
    double best_err = -1;
    int best_hist[2] = {0, 0};
    // Tries 13 shifts in full, since a shift that suits the first samples may clip later ones and
    // the error feeds into later predictions.
    for (int shift = 0; shift <= 12; shift++) {
        std::vector<u8> b(16, 0);
        b[0] = (u8)(filter << 4 | shift);
        b[1] = flags;
        // Each attempt starts again from the history at the start of the block; the caller's copy
        // is not touched until a winner is known.
        int n0 = hist[0], n1 = hist[1];
        double err = 0;
        r.clear();
        for (int i = 0; i < 28; i++) {
            int pred = (n0 * F0[filter] + n1 * F1[filter] + 32) >> 6;
            // One nibble step is worth 1 << (12 - shift): 4096 at shift 0 and 1 at shift 12. A
            // small shift reaches far but is coarse, a large one is fine but clips early.
            double q = std::round((double)(x[i] - pred) / (double)(1 << (12 - shift)));
            int nib = q < -8 ? -8 : q > 7 ? 7 : (int)q;
            // Works as the decoder does: the nibble goes to the top of 16 bits, is sign-extended
            // and shifted down. For -3 at shift 4 that is 0xD000, or -12288, then -768, which is
            // -3 steps of 256.
            int s = ((s32)(s16)(u16)((nib & 15) << 12) >> shift) + pred;
            // Limited before it enters the history, because the next prediction must start from
            // the value the decoder will hold.
            s = s < -32768 ? -32768 : s > 32767 ? 32767 : s;
            err += (double)(s - x[i]) * (s - x[i]);
            // Even samples go into the low half of a byte and odd ones into the high half,
            // starting at byte 2 after the two header bytes.
            b[2 + i / 2] |= (u8)((nib & 15) << ((i & 1) * 4));
            n1 = n0;
            n0 = s;
            r.push_back((s16)s);
        }
        // A negative best_err means that nothing was tried yet. With equal errors the smaller
        // shift stays.
        if (best_err < 0 || err < best_err) {
            best_err = err;
            best = b;
            best_recon = r;
            best_hist[0] = n0;
            best_hist[1] = n1;
        }
    }
    // The winner's last two samples carry over to the next block, as they do in the decoder.
    hist[0] = best_hist[0];
    hist[1] = best_hist[1];
    recon.insert(recon.end(), best_recon.begin(), best_recon.end());
    return best;
}

// The history runs on across blocks from a silent start. 28 samples become 16 bytes, and a rest
// shorter than 28 is left out.
std::vector<u8> encode(const std::vector<s16>& x, int filter, std::vector<s16>& recon) {
    std::vector<u8> out;
    int hist[2] = {0, 0};
    for (size_t at = 0; at + 28 <= x.size(); at += 28) {
        auto b = encode_block(&x[at], filter, 0, hist, recon);
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

std::vector<s16> decode(const std::vector<u8>& data) {
    std::vector<s16> out;
    // One history for the whole stream, starting at zero just as in encode, or the first
    // predictions would differ.
    s16 hist[2] = {0, 0};
    for (size_t at = 0; at + 16 <= data.size(); at += 16) {
        s16 s[28];
        spu2_decode_block(&data[at], hist, s);
        out.insert(out.end(), s, s + 28);
    }
    return out;
}

void put_be32(std::string& s, size_t at, u32 v) {
    // VAG header fields have their highest byte first: 0x11223344 puts 0x11 at `at`.
    for (int i = 0; i < 4; i++) s[at + i] = (char)(v >> (24 - 8 * i));
}

// A mono VAG file at 48 kHz around the blocks.
std::string vag_file(const std::vector<u8>& blocks) {
    // The header is 48 bytes: the magic, a version at 4, the data size at 12, the sample rate at
    // 16 and a name from 32. The fields not set here stay zero.
    std::string f(48, '\0');
    std::memcpy(&f[0], "VAGp", 4);
    put_be32(f, 4, 0x20);
    put_be32(f, 12, (u32)blocks.size());
    put_be32(f, 16, 48000);
    std::memcpy(&f[32], "test", 4);
    f.append((const char*)blocks.data(), blocks.size());
    return f;
}

// Three tones whose peaks add up to at most 28500, below the 16-bit limit of 32767, so the input
// itself is not clipped.
std::vector<s16> test_signal(int n) {
    std::vector<s16> x(n);
    for (int i = 0; i < n; i++)
        x[i] = (s16)std::lround(20000 * std::sin(i * 0.0576) + 7000 * std::sin(i * 0.31 + 1) +
                                1500 * std::sin(i * 1.7));
    return x;
}

TEST(Spu2Adpcm, DecodesAsFfmpegDoes) {
    if (!have_tool("ffmpeg")) GTEST_SKIP() << "ffmpeg not installed";
    TempDir dir;
    // 200 full blocks, so encode drops no samples and the lengths can be compared directly.
    const std::vector<s16> x = test_signal(28 * 200);
    for (int filter = 0; filter <= 4; filter++) {
        SCOPED_TRACE("filter " + std::to_string(filter));
        std::vector<s16> recon;
        const std::vector<u8> blocks = encode(x, filter, recon);
        const std::vector<s16> ours = decode(blocks);
        // Checks the decoder against the encoder's own bookkeeping first, bit for bit, so a later
        // difference from FFmpeg is not a fault of the test blocks.
        EXPECT_EQ(ours, recon);
        write_file(dir / "a.vag", vag_file(blocks));
        std::string log;
        ASSERT_EQ(run_tool({"ffmpeg", "-v", "error", "-y", "-i", dir / "a.vag", "-f", "s16le", "-acodec",
                            "pcm_s16le", dir / "a.raw"},
                           &log),
                  0)
            << log;
        const std::string raw = read_file(dir / "a.raw");
        // Two bytes per sample; any other length would make the sample-by-sample comparison below
        // meaningless.
        ASSERT_EQ(raw.size(), ours.size() * 2);
        std::vector<s16> theirs(ours.size());
        std::memcpy(theirs.data(), raw.data(), raw.size());
        // The encoder worked: the decoded signal is close to the input.
        double sig = 0, noise = 0, enc = 0;
        for (size_t i = 0; i < ours.size(); i++) {
            sig += (double)ours[i] * ours[i];
            noise += (double)(ours[i] - theirs[i]) * (ours[i] - theirs[i]);
            enc += (double)(ours[i] - x[i]) * (ours[i] - x[i]);
        }
        // 20 dB is a power ratio of 100, so the error is on average a tenth of the signal. It
        // guards against an encoder that produces blocks of noise on which both decoders agree.
        EXPECT_GT(10 * std::log10(sig / enc), 20.0);
        if (filter == 0) {
            // Filter 0 predicts nothing, so no rounding is involved and the outputs must be
            // identical.
            EXPECT_EQ(ours, theirs);
        }
        // FFmpeg rounds the prediction differently (down where it lies
        // halfway, as at sample 3 of filter 1). The bias of half a step goes
        // through the filter's gain at DC, 64 / (64 - f0 - f1): 16 and 3 for
        // filters 1 and 3, but 64 and 32 for the steep filters 2 and 4,
        // which keeps those near 55 dB on any loud signal.
        const double min_snr[5] = {0, 60, 50, 60, 50};
        if (filter > 0) {
            EXPECT_GT(10 * std::log10(sig / noise), min_snr[filter]);
        }
    }
}

TEST(Spu2Adpcm, OutOfRangeFilterAndShiftDecodeAsTheLargest) {
    // Header bytes that must decode alike: filters 5-7 as 4, shifts 13-15 as 9.
    const std::pair<u8, u8> same[] = {{0x53, 0x43}, {0x63, 0x43}, {0x73, 0x43},
                                      {0x1D, 0x19}, {0x1E, 0x19}, {0x7F, 0x49}};
    u8 block[16];
    for (int i = 2; i < 16; i++) block[i] = (u8)(0x97 * i + 0x31);
    for (auto [odd, plain] : same) {
        // Both runs start from the same history, and a nonzero one, so that the choice of filter
        // changes the result.
        s16 ha[2] = {1200, -700}, hb[2] = {1200, -700}, a[28], b[28];
        block[0] = odd;
        spu2_decode_block(block, ha, a);
        block[0] = plain;
        spu2_decode_block(block, hb, b);
        EXPECT_EQ(0, std::memcmp(a, b, sizeof a)) << std::hex << (int)odd;
        // The history left behind must match too, or the next block would decode differently.
        EXPECT_EQ(ha[0], hb[0]);
        EXPECT_EQ(ha[1], hb[1]);
    }
}

// ---- Voices in the mixer ----
int trans_ends[2];
std::vector<int> trans_frames;
// mix sets this to the first frame of the current spu2_mix call, so a recorded frame is exact when
// mix runs with a chunk of 1.
int frame_now;
// Installed as spu2_trans_done while a test runs; counts finished halves for each core and notes
// when they ended.
void count_trans(int core) {
    trans_ends[core]++;
    trans_frames.push_back(frame_now);
}

// One over 2^30: a 16-bit sample times a 15-bit level is brought to the range of -1 to 1. A sample
// of 16384 at level 32767 gives about 0.49998.
constexpr float LEVEL_SCALE = 1.0f / 1073741824.0f;

// Drives the chip through the register functions and compares what spu2_mix adds to a buffer. The
// chip and the callback are globals, so SetUp puts both in a known state and TearDown gives the
// callback back.
class Spu2Test : public ::testing::Test {
protected:
    void SetUp() override {
        old_trans = spu2_trans_done;
        spu2_trans_done = count_trans;
        trans_ends[0] = trans_ends[1] = 0;
        trans_frames.clear();
        frame_now = 0;
        // Cleared separately because spu2_init keeps the sound memory; the reverb test relies on
        // that when it starts the chip again with its blocks in place.
        std::memset(spu2_chip.ram, 0, sizeof spu2_chip.ram);
        spu2_init();
        // Takes away an interrupt left over from an earlier test, which the IRQ test would
        // otherwise count.
        spu2_take_irq();
        for (u32 core = 0; core < 2; core++) {
            // 0xC000 is a factor of 1.0. Both cores need it, because the sound of core 0 also
            // passes through the master volume of core 1.
            spu2_set_param(entry(core, 0, R_MVOLL), 0xC000);
            spu2_set_param(entry(core, 0, R_MVOLR), 0xC000);
        }
    }
    void TearDown() override { spu2_trans_done = old_trans; }

    // Blocks of samples (filter 0, shift 0, so every sample is a nibble
    // times 4096) at `addr`; block i gets flags[i].
    std::vector<s16> put_blocks(u32 addr, const std::vector<u8>& flags, int seed = 1) {
        std::vector<s16> samples;
        for (size_t bi = 0; bi < flags.size(); bi++) {
            u8 b[16] = {0x00, flags[bi]};
            // Filler that varies with the seed, the block and the position, so a voice reading the
            // wrong block plays recognisably different samples.
            for (int i = 2; i < 16; i++) b[i] = (u8)((seed + bi * 14 + i) * 0x35 + 0x11);
            // Filter 0 does not use the history, so starting every block from zero still gives
            // what the voice will play.
            s16 hist[2] = {0, 0}, s[28];
            spu2_decode_block(b, hist, s);
            samples.insert(samples.end(), s, s + 28);
            spu2_write_ram(addr + 16 * (u32)bi, b, 16);
        }
        return samples;
    }
    // A voice that holds its level at 0x7FFF once keyed on and written.
    void voice(u32 core, u32 v, u32 addr, u32 pitch, u32 vol = 0xC000) {
        spu2_set_param(entry(core, v, R_VOLL), vol);
        spu2_set_param(entry(core, v, R_VOLR), vol);
        spu2_set_param(entry(core, v, R_PITCH), pitch);
        spu2_set_param(entry(core, v, R_ADSR1), 0x00FF);
        spu2_set_param(entry(core, v, R_ADSR2), 0x1F00);
        spu2_set_addr(entry(core, v, R_SSA), addr);
        // The switch is written as a whole, so the current bits are read first; without that, a
        // second voice would silence the first.
        spu2_set_switch(entry(core, 0, R_DRYL), spu2_get_switch(entry(core, 0, R_DRYL)) | 1u << v);
        spu2_set_switch(entry(core, 0, R_DRYR), spu2_get_switch(entry(core, 0, R_DRYR)) | 1u << v);
    }
    // The level is written after the key-on because that restarts the envelope from 0 and would
    // overwrite it. With `full` false the attack runs as programmed.
    void key_on(u32 core, u32 v, bool full = true) {
        spu2_set_switch(entry(core, 0, R_KON), 1u << v);
        if (full) spu2_set_param(entry(core, v, R_ENV), 0x7FFF);
    }
    // Mixes `n` frames one call of up to 64 at a time; returns left, right.
    std::vector<float> mix(int n, int chunk = 64) {
        // The buffer starts at zero because spu2_mix adds to what is there.
        std::vector<float> out(2 * n, 0.0f);
        for (int at = 0; at < n; at += chunk) {
            frame_now = at;
            // The last piece may be shorter than the chunk. A chunk above 256 would leave silent
            // gaps, since spu2_mix handles at most 256 frames in one call.
            spu2_mix(&out[2 * at], std::min(chunk, n - at));
        }
        return out;
    }
    void (*old_trans)(int) = nullptr;
};

TEST_F(Spu2Test, PitchOfOneSamplePerFramePlaysTheDecodedSamples) {
    const std::vector<s16> s = put_blocks(0x1000, {0, 0, 0});
    voice(0, 3, 0x1000, 4096);
    key_on(0, 3);
    // 80 frames stay inside the 84 samples of the three blocks, so no loop or end comes into play.
    const std::vector<float> out = mix(80);
    // The interpolator holds four samples and plays the second: two frames late.
    for (int i = 0; i < 80; i++) {
        // Frames 0 and 1 are silent and frame 2 plays s[0]. The comparison is exact, so the order
        // of the multiplications matters here.
        const float want = i < 2 ? 0.0f : (float)s[i - 2] * 32767.0f * LEVEL_SCALE;
        ASSERT_EQ(out[2 * i], want) << "frame " << i;
        ASSERT_EQ(out[2 * i + 1], want) << "frame " << i;
    }
}

TEST_F(Spu2Test, PitchAboveTheLimitPlaysAtTheLimit) {
    // 64 frames at nearly four samples each need about 256 samples, more than the 224 stored, so
    // the last block has flags 3 to keep the voice going.
    put_blocks(0x1000, {0, 0, 0, 0, 0, 0, 0, 3});
    std::vector<float> outs[3];
    const u32 pitches[3] = {0x4000, 0x3FFF, 0x2345};
    for (int i = 0; i < 3; i++) {
        voice(0, 0, 0x1000, pitches[i]);
        key_on(0, 0);
        outs[i] = mix(64);
    }
    EXPECT_EQ(outs[0], outs[1]);
    // Shows that the pitch matters at all; two silent outputs would pass the check above as well.
    EXPECT_NE(outs[1], outs[2]);
}

TEST_F(Spu2Test, EndWithoutRepeatStopsTheVoiceAfterItsLastSample) {
    const std::vector<s16> s = put_blocks(0x2000, {1});
    voice(1, 5, 0x2000, 4096);
    key_on(1, 5);
    const std::vector<float> out = mix(40);
    EXPECT_EQ(spu2_get_switch(entry(1, 0, R_ENDX)), 1u << 5);
    // The envelope is forced to 0 at the end block, whatever level the voice was holding.
    EXPECT_EQ(spu2_get_param(entry(1, 5, R_ENV)), 0u);
    // Frame 27 takes the last sample and stops the voice.
    EXPECT_EQ(out[2 * 26], (float)s[24] * 32767.0f * LEVEL_SCALE);
    // Because of the two-frame delay the voice is cut before its last three samples, s[25] to
    // s[27], come out.
    for (int i = 27; i < 40; i++) EXPECT_EQ(out[2 * i], 0.0f) << "frame " << i;
    // A write clears the end flags.
    spu2_set_switch(entry(1, 0, R_ENDX), 0);
    EXPECT_EQ(spu2_get_switch(entry(1, 0, R_ENDX)), 0u);
}

TEST_F(Spu2Test, RepeatJumpsToTheLoopAddress) {
    struct Case {
        const char* name;
        std::vector<u8> flags;
        u32 loop_reg;  // written before key-on; 0 = not written
        u32 loop_at;   // address the voice continues at
        int loop_block;
    };
    // Flag value 4 marks where a loop starts and 3 means end and repeat. Without a flagged block,
    // the address written to the register beforehand is the one used.
    const Case cases[] = {
        {"loop-start flag on the first block", {4, 0, 3}, 0, 0x3000, 0},
        {"loop-start flag on the middle block", {0, 4, 3}, 0, 0x3010, 1},
        {"loop address from the register", {0, 0, 3}, 0x3020, 0x3020, 2},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        const std::vector<s16> s = put_blocks(0x3000, cs.flags, 7);
        voice(0, 0, 0x3000, 4096);
        if (cs.loop_reg) spu2_set_addr(entry(0, 0, R_LSAX), cs.loop_reg);
        key_on(0, 0);
        // Cleared after the key-on, so the bit found set below must come from reaching the end
        // block in this round.
        spu2_set_switch(entry(0, 0, R_ENDX), 0);
        const int played = 28 * 3 + 2;  // through the end block, plus the delay
        const std::vector<float> out = mix(played + 28);
        EXPECT_EQ(spu2_get_switch(entry(0, 0, R_ENDX)), 1u);
        // The level is still full, unlike at an end without repeat.
        EXPECT_EQ(spu2_get_param(entry(0, 0, R_ENV)), 0x7FFFu);
        EXPECT_EQ(spu2_get_addr(entry(0, 0, R_LSAX)), cs.loop_at);
        // Frame 86 is the first one after the jump. In the second case it must play s[28], the
        // first sample of the middle block.
        for (int i = 0; i < 28; i++)
            ASSERT_EQ(out[2 * (played + i)], (float)s[28 * cs.loop_block + i] * 32767.0f * LEVEL_SCALE)
                << "sample " << i;
    }
}

TEST_F(Spu2Test, LinearAttackReachesTheTopOnTheFourthFrameThenDecays) {
    voice(0, 0, 0x1000, 4096);
    // A linear attack with the smallest shift and step bits of 3 adds 8192 on each frame.
    spu2_set_param(entry(0, 0, R_ADSR1), 0x0300);
    key_on(0, 0, false);
    // The fourth step would reach 32768 and is held at 0x7FFF. The decay begins on the next frame
    // and takes off 16384, leaving 16383.
    const u32 want[] = {8192, 16384, 24576, 0x7FFF, 0x7FFF - 16384};
    for (u32 w : want) {
        mix(1);
        EXPECT_EQ(spu2_get_param(entry(0, 0, R_ENV)), w);
    }
}

TEST_F(Spu2Test, MixedEnvelopesFollowTheOneFrameStep) {
    // Envelope shapes: exponential rises across 0x6000, slow counters, decay
    // into each kind of sustain, and releases from the middle of a call.
    const u16 words[][2] = {
        {0x8000 | 3 << 10 | 1 << 8 | 5 << 4 | 6, 0x4000 | 0x8000 | 9 << 8 | 2 << 6 | 0x20 | 7},
        {0x8000 | 14 << 10 | 0 << 8 | 12 << 4 | 2, 0x0000 | 13 << 8 | 1 << 6 | 12},
        {0x0000 | 12 << 10 | 3 << 8 | 2 << 4 | 9, 0x4000 | 11 << 8 | 3 << 6 | 0x20 | 3},
        {0x0000 | 0 << 10 | 0 << 8 | 15 << 4 | 15, 0x8000 | 31 << 8 | 0x20 | 0},
    };
    // The blocks loop, so the sample data does not end the voice and a change of phase can come
    // from the envelope alone.
    put_blocks(0x1000, {4, 0, 0, 3});
    for (const auto& w : words) {
        SCOPED_TRACE(::testing::Message() << std::hex << w[0] << " " << w[1]);
        voice(0, 7, 0x1000, 0x1800);
        spu2_set_param(entry(0, 7, R_ADSR1), w[0]);
        spu2_set_param(entry(0, 7, R_ADSR2), w[1]);
        key_on(0, 7, false);
        // A copy taken right after the key-on and then advanced one frame at a time; the mixer
        // must reach the same state however it splits up its work.
        Spu2Voice ref = spu2_chip.cores[0].voices[7];
        for (int call = 0; call < 12; call++) {
            if (call == 8) {
                // Key-off is given to the chip by its register and to the copy by hand. The
                // counter restarts too, or the two would take their first release step on
                // different frames.
                spu2_set_switch(entry(0, 0, R_KOFF), 1u << 7);
                ref.env_phase = ENV_RELEASE;
                ref.env_counter = 0;
            }
            // Calls of 50, 87 and 124 frames in turn, so that phase changes fall at different
            // places within a call. All stay below the 256-frame limit, beyond which the copy
            // would run ahead.
            const int frames = 50 + 37 * (call % 3);
            mix(frames, frames);
            for (int i = 0; i < frames && ref.env_phase != ENV_OFF; i++) spu2_envelope_step(ref);
            const Spu2Voice& v = spu2_chip.cores[0].voices[7];
            ASSERT_EQ(v.env_level, ref.env_level) << "call " << call;
            ASSERT_EQ(v.env_phase, ref.env_phase) << "call " << call;
            // Comparing the counter as well reveals a drift before it shows in the level.
            ASSERT_EQ(v.env_counter, ref.env_counter) << "call " << call;
        }
    }
}

TEST_F(Spu2Test, ReleaseEndsTheVoice) {
    voice(0, 0, 0x1000, 4096);
    spu2_set_param(entry(0, 0, R_ADSR2), 0x1F00);  // linear release, shift 0
    key_on(0, 0);
    mix(4);
    spu2_set_switch(entry(0, 0, R_KOFF), 1);
    mix(1);
    EXPECT_EQ(spu2_get_param(entry(0, 0, R_ENV)), 0x7FFFu - 16384);
    mix(1);
    // A second step would give 16383 - 16384 = -1, so the level stops at 0 and the voice is
    // switched off.
    EXPECT_EQ(spu2_get_param(entry(0, 0, R_ENV)), 0u);
    // Off now: a written level is not played.
    spu2_set_param(entry(0, 0, R_ENV), 0x7FFF);
    put_blocks(0x1000, {3});
    const std::vector<float> out = mix(8);
    for (float f : out) EXPECT_EQ(f, 0.0f);
}

TEST_F(Spu2Test, VolumesAndMasterVolumes) {
    struct Case {
        u32 vol, master0, master1;
        float factor;
        // The voice volume shows here, the master volumes do not: 0x7FFF times -1.0 is -32767,
        // which reads as 0x8001, and times 0.5 is 0x3FFF.
        u32 envx;  // level 0x7FFF times the voice factor, as u16
    };
    const Case cases[] = {
        {0xC000, 0xC000, 0xC000, 1.0f, 0x7FFF},
        {0x4000, 0xC000, 0xC000, -1.0f, 0x8001},
        {0x2000, 0xC000, 0xC000, 0.5f, 0x3FFF},
        {0xC000, 0x2000, 0xC000, 0.5f, 0x7FFF},  // core 0's master
        {0xC000, 0xC000, 0x4000, -1.0f, 0x7FFF}, // core 1's master covers core 0
    };
    const std::vector<s16> s = put_blocks(0x1000, {0, 0, 3});
    for (const Case& cs : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << cs.vol << " " << cs.master0 << " " << cs.master1);
        // The left master volumes are the ones varied, so the left channel is the one compared
        // below.
        spu2_set_param(entry(0, 0, R_MVOLL), cs.master0);
        spu2_set_param(entry(1, 0, R_MVOLL), cs.master1);
        voice(0, 0, 0x1000, 4096, cs.vol);
        key_on(0, 0);
        const std::vector<float> out = mix(20);
        EXPECT_EQ(spu2_get_param(entry(0, 0, R_ENVXL)), cs.envx);
        for (int i = 2; i < 20; i++)
            ASSERT_FLOAT_EQ(out[2 * i], (float)s[i - 2] * 32767.0f * LEVEL_SCALE * cs.factor) << i;
    }
}

TEST_F(Spu2Test, MixAddsAtMost256Frames) {
    put_blocks(0x1000, {4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3});
    voice(0, 0, 0x1000, 0x3000);
    key_on(0, 0);
    // A start value other than zero tells added sound from untouched frames, and shows that the
    // mixer does not clear the buffer. 600 floats are 300 stereo frames.
    std::vector<float> out(600, 0.25f);
    spu2_mix(out.data(), 300);
    int changed = 0;
    for (int i = 0; i < 256; i++) changed += out[2 * i] != 0.25f;
    // A sample of zero leaves 0.25 as it was, so not all 256 frames have to change.
    EXPECT_GT(changed, 200);
    for (int i = 256; i < 300; i++) ASSERT_EQ(out[2 * i], 0.25f);
}

TEST_F(Spu2Test, IrqFiresOnceWhenTheBlockHoldingItsAddressIsDecoded) {
    put_blocks(0x4000, {0, 0, 0, 3});
    for (u32 core = 0; core < 2; core++) {
        voice(core, 2, 0x4000, 4096);
        // The third block covers 0x4020 to 0x402F. An address in its middle must count, not just
        // the block's first byte.
        spu2_set_addr(entry(core, 0, R_IRQA), 0x402A);  // inside the third block
    }
    // For these calls the low bits hold the attribute number beside the core, and attribute 4
    // switches the interrupt on.
    spu2_set_core_attr(entry(1, 0, 0) | 4, 1);
    EXPECT_EQ(spu2_get_core_attr(entry(1, 0, 0) | 4), 1u);
    EXPECT_EQ(spu2_get_core_attr(entry(0, 0, 0) | 4), 0u);
    key_on(0, 2);
    key_on(1, 2);
    // 56 frames use exactly 2 * 28 samples; the next frame is the first that needs the third
    // block.
    mix(56);  // two blocks
    EXPECT_EQ(spu2_take_irq(), 0u);
    mix(1);
    // Bit 1 stands for core 1. Taking the interrupt clears it, so the second call returns 0.
    EXPECT_EQ(spu2_take_irq(), 2u);  // core 1 only: core 0's IRQ is off
    EXPECT_EQ(spu2_take_irq(), 0u);
    mix(27);
    EXPECT_EQ(spu2_take_irq(), 0u);
}

TEST_F(Spu2Test, EchoModesDeriveTheirParametersFromDelayAndFeedback) {
    Spu2Core& k = spu2_chip.cores[0];
    struct Case {
        s32 delay, feedback;
        u16 p7, p10, p11, p12, p16, p26, p27;
    };
    // The expected addresses follow (delay + 1) * 32. For delay 63 that is 0x800, giving 0x0809
    // for p12, 0x0808 for p26 and 0x0804 for p27; p10 is twice 0x800 less 3. Feedback moves p7
    // alone, up to 0x7FFE at 127.
    const Case cases[] = {
        {127, 0, 0x0000, 0x1FFD, 0x0FFD, 0x1009, 0x1009, 0x1008, 0x1004},  // the preset's own addresses
        {63, 127, 0x7FFE, 0x0FFD, 0x07FD, 0x0809, 0x0809, 0x0808, 0x0804},
    };
    for (const Case& cs : cases) {
        spu2_set_effect(0, 7, 0x1234, -0x1234, cs.delay, cs.feedback);
        EXPECT_EQ(k.rev[7], cs.p7);
        EXPECT_EQ(k.rev[10], cs.p10);
        EXPECT_EQ(k.rev[11], cs.p11);
        EXPECT_EQ(k.rev[12], cs.p12);
        EXPECT_EQ(k.rev[16], cs.p16);
        EXPECT_EQ(k.rev[26], cs.p26);
        EXPECT_EQ(k.rev[27], cs.p27);
        EXPECT_EQ(k.rev[13], 0x0009);  // underived parameters keep the preset
        EXPECT_EQ(k.effect_mode, 7);
        EXPECT_EQ(k.effect_left, 0x1234);
        EXPECT_EQ(k.effect_right, -0x1234);
        // The work area is placed back from its end: 0x1E0001 - 16 * 6148 = 0x1C7FC1. Delay and
        // feedback do not change its size.
        EXPECT_EQ(k.work_start, 0x1DFFFFu + 2 - 16 * 6148);
    }
    // Mode 12 changes nothing.
    u16 rev[32];
    // A full copy of the parameters, so that even a single one altered by the refused mode would
    // be found.
    std::memcpy(rev, k.rev, sizeof rev);
    const u32 start = k.work_start;
    spu2_set_effect(0, 12, 0, 0, 0, 0);
    EXPECT_EQ(0, std::memcmp(rev, k.rev, sizeof rev));
    EXPECT_EQ(k.work_start, start);
    EXPECT_EQ(k.effect_mode, 7);
}

TEST_F(Spu2Test, EffectSetUpClearsTheWorkAreaOnRequest) {
    // Covers 0x1D0000 to the end of sound memory, so both edges of the cleared area lie inside
    // known bytes.
    std::vector<u8> junk(0x30000, 0x5A);
    spu2_write_ram(0x1D0000, junk.data(), (u32)junk.size());
    spu2_set_effect(0, 2, 0, 0, 0, 0);
    u8 b = 0;
    spu2_read_ram(0x1DFFFF, &b, 1);
    EXPECT_EQ(b, 0x5A);
    // 0x100 added to the mode asks for the clearing; the same mode without it, just above, left
    // the bytes alone.
    spu2_set_effect(0, 0x102, 0, 0, 0, 0);
    const u32 start = 0x1E0001 - 16 * 500;
    // Reads one byte beyond the area. It starts at 0x1DE0C1 and 8000 bytes are read, of which the
    // first 7999, up to 0x1DFFFF, must be zero.
    std::vector<u8> area(0x1E0000 - start + 1);
    spu2_read_ram(start, area.data(), (u32)area.size());
    for (size_t i = 0; i + 1 < area.size(); i++) ASSERT_EQ(area[i], 0) << i;
    EXPECT_EQ(area.back(), 0x5A);  // core 1's side of the end
    spu2_read_ram(start - 1, &b, 1);
    EXPECT_EQ(b, 0x5A);
}

TEST_F(Spu2Test, ReverbImpulseResponsesDecay) {
    // One loud block, then silence that repeats.
    u8 impulse[16] = {0x00, 0x00, 0x07};
    // Flags 7 combine end, repeat and loop start, so this block loops onto itself and the voice
    // stays on in silence.
    u8 silence[16] = {0x00, 0x07};
    spu2_write_ram(0x1000, impulse, 16);
    spu2_write_ram(0x1010, silence, 16);
    struct Case {
        u32 mode;
        s32 delay, feedback;
    };
    const Case cases[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0},
                          {6, 0, 0}, {7, 40, 64}, {8, 20, 0}, {9, 0, 0}};
    for (const Case& cs : cases) {
        SCOPED_TRACE("mode " + std::to_string(cs.mode));
        // Starting the chip again resets the registers, including the master volumes set in SetUp,
        // so these are written again below. The two sample blocks remain in memory.
        spu2_init();
        for (u32 core = 0; core < 2; core++) {
            spu2_set_param(entry(core, 0, R_MVOLL), 0xC000);
            spu2_set_param(entry(core, 0, R_MVOLR), 0xC000);
        }
        // The work area is cleared as well, or the tail of the previous mode would be heard in
        // this one.
        spu2_set_effect(0, cs.mode | 0x100, 0x7FFF, 0x7FFF, cs.delay, cs.feedback);
        spu2_set_core_attr(entry(0, 0, 0) | 2, 1);
        voice(0, 0, 0x1000, 4096);
        // voice() connected the dry path; it is taken off again so that the output holds nothing
        // but the reverb.
        spu2_set_switch(entry(0, 0, R_DRYL), 0);
        spu2_set_switch(entry(0, 0, R_DRYR), 0);
        spu2_set_switch(entry(0, 0, R_SENDL), 1);
        spu2_set_switch(entry(0, 0, R_SENDR), 1);
        key_on(0, 0);
        // 4800 frames are a tenth of a second, which makes 60 windows in six seconds.
        const int seconds = 6, window = 4800;
        const std::vector<float> out = mix(48000 * seconds, 256);
        std::vector<double> energy(out.size() / 2 / window, 0.0);
        for (size_t i = 0; i < out.size(); i++) {
            ASSERT_TRUE(std::isfinite(out[i])) << "sample " << i;
            // i counts floats, two per frame, so it is halved before the window is worked out.
            energy[i / 2 / window] += (double)out[i] * out[i];
        }
        double peak = 0;
        for (double e : energy) peak = std::max(peak, e);
        // Without this a reverb that stays silent would pass the decay check.
        EXPECT_GT(peak, 1e-6);
        // The last window must lie 40 dB below the loudest one, so a network that keeps ringing or
        // grows fails.
        EXPECT_LT(energy.back(), peak * 1e-4) << "last " << energy.back() << " peak " << peak;
    }
}

TEST_F(Spu2Test, LoopingBlockInputSignalsTwoEndsPerPass) {
    // 2048 bytes: left 0-511, right 512-1023, left 1024-1535, right 1536-2047.
    const u32 iop = 0x40000;
    // Fills twice the 2048 bytes that are to be played. Each half is 300 louder than the one
    // before, so reading past the end of the loop would give values that no check expects.
    for (u32 i = 0; i < 1024; i++) {
        const u32 half = i / 256, j = i % 256;
        s16 l = (s16)(1000 + j + 300 * half), r = (s16)(-2000 - j - 300 * half);
        std::memcpy(iop_ram + iop + 1024 * half + 2 * j, &l, 2);
        std::memcpy(iop_ram + iop + 1024 * half + 512 + 2 * j, &r, 2);
    }
    spu2_set_param(entry(1, 0, R_BVOLL), 0xC000);
    spu2_set_param(entry(1, 0, R_BVOLR), 0xC000);
    // Mode 0x10 loops. A pass is 2048 bytes, or 512 stereo frames, in two halves of 256.
    spu2_block_trans(1, 0x10, iop, 2048 + 100);  // size rounds down
    EXPECT_EQ(spu2_block_status(1), iop);
    // One frame per call, so that the callback records the exact frame on which a half ended.
    const std::vector<float> out = mix(1024, 1);
    EXPECT_EQ(trans_ends[1], 4);
    EXPECT_EQ(trans_ends[0], 0);
    EXPECT_EQ(trans_frames, (std::vector<int>{255, 511, 767, 1023}));
    EXPECT_EQ(out[0], 1000 / 32768.0f);
    EXPECT_EQ(out[1], -2000 / 32768.0f);
    // Frame 300 is sample 44 of the second half: 1000 + 44 + 300 = 1344. Frame 600 is sample 88 of
    // the second pass, back in the first half.
    EXPECT_EQ(out[2 * 300], (1000 + 44 + 300) / 32768.0f);
    EXPECT_EQ(out[2 * 300 + 1], (-2000 - 44 - 300) / 32768.0f);
    EXPECT_EQ(out[2 * 600], (1000 + 88) / 32768.0f);  // the second pass
    mix(300, 1);
    // Bit 24 gives the half being played and the low bits the read address: 300 frames into the
    // third pass is sample 44 of the second half, 2 * 44 bytes into its left part.
    EXPECT_EQ(spu2_block_status(1), (1u << 24) | (iop + 1024 + 2 * 44));
}

TEST_F(Spu2Test, OneShotBlockInputEndsAtItsSize) {
    spu2_block_trans(0, 0, 0x50000, 1024);
    // 1024 bytes last for 256 frames, so the transfer ends within these 300 and the status returns
    // to 0.
    mix(300);
    EXPECT_EQ(trans_ends[0], 2);  // the middle and the end, on the same frame
    EXPECT_EQ(spu2_block_status(0), 0u);
    spu2_block_trans(0, 0, 0x50000, 1024);
    // Mode 2 stops a running transfer at once, without any frame being mixed.
    spu2_block_trans(0, 2, 0, 0);
    EXPECT_EQ(spu2_block_status(0), 0u);
}

TEST_F(Spu2Test, EntryDecodingAndAddressRegisters) {
    // Voices 24-31 of an entry are voices 0-7.
    spu2_set_param(entry(1, 25, R_PITCH), 0x1234);
    EXPECT_EQ(spu2_get_param(entry(1, 1, R_PITCH)), 0x1234u);
    // The same voice of the other core keeps its value, so the core bit is not lost when the voice
    // number is reduced.
    EXPECT_EQ(spu2_get_param(entry(0, 1, R_PITCH)), 0u);
    // Addresses keep 21 bits; the work-area end gets its low 17 bits set.
    spu2_set_addr(entry(0, 4, R_SSA), 0xFE12345);
    // The low 21 bits of 0xFE12345 are 0x12345.
    EXPECT_EQ(spu2_get_addr(entry(0, 4, R_SSA)), 0x12345u);
    spu2_set_addr(entry(0, 0, R_EEA), 0x1C0000);
    // 0x1C0000 | 0x1FFFF = 0x1DFFFF, so the end always falls on the last byte of a 128 KiB step.
    EXPECT_EQ(spu2_get_addr(entry(0, 0, R_EEA)), 0x1DFFFFu);
    // Entries outside the address range and above the readable parameters.
    spu2_set_addr(0x2300, 0x1000);
    // Register 0x23 is 35, one past R_NAX; the write is ignored and the read gives 0.
    EXPECT_EQ(spu2_get_addr(0x2300), 0u);
    spu2_set_param(entry(0, 0, R_EVOLL), 0x1111);
    EXPECT_EQ(spu2_get_param(entry(0, 0, R_EVOLL)), 0u);
    // The effect volume is stored although reading it back gives 0, so the check has to look into
    // the chip's state.
    EXPECT_EQ(spu2_chip.cores[0].effect_left, 0x1111);
    // Switch values keep 24 bits.
    spu2_set_switch(entry(0, 0, R_SENDL), 0xFFFFFFFF);
    EXPECT_EQ(spu2_get_switch(entry(0, 0, R_SENDL)), 0xFFFFFFu);
}

TEST_F(Spu2Test, SoundMemoryCopiesWrapAt2MiB) {
    const u8 data[4] = {1, 2, 3, 4};
    spu2_write_ram(0x1FFFFE, data, 4);
    u8 back[4] = {};
    // 0x3FFFFE is the same place as 0x1FFFFE, 2 MiB further on, so the read has to reduce its
    // address just as the write wraps.
    spu2_read_ram(0x3FFFFE, back, 4);
    EXPECT_EQ(0, std::memcmp(data, back, 4));
    // Two bytes fit at the end of the memory, so the third one written lands at address 0.
    EXPECT_EQ(spu2_chip.ram[0], 3);
}

}  // namespace

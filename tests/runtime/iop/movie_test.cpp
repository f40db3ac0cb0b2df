// Movie playback from an AFS archive on a disc image made at test time:
// clips from the ffmpeg command, pictures and sound checked against
// ffmpeg's own conversion, the slot states the game sees, START, the stops,
// damaged entries, and the reader the decoder reads through.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <sys/stat.h>
#include <thread>

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
}

#include "runtime/ee/platform.h"
#include "runtime/iop/cdvd.h"
#include "runtime/iop/movie.h"
#include "runtime/iop/pad.h"
#include "support/runtime/ee/guest_fixture.h"
#include "support/tools/iso_image.h"
#include "support/tools/stderr_capture.h"
#include "support/tools/tools.h"

namespace {

// Entries of the archive.
enum {
    WITH_SOUND, SKIP_STREAMS, NO_SOUND, LONG, DAMAGED, NOT_VIDEO, MISALIGNED, OTHER_FORMAT, OTHER_CODEC, ODD_SIZE,
    ENTRIES
};

struct Disc {
    TempDir dir;
    std::string clips[ENTRIES];
    bool ok = false;
    std::string why;
};

bool ffmpeg(const std::vector<std::string>& args, std::string* why) {
    std::vector<std::string> argv = {"ffmpeg", "-v", "error", "-y"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string out;
    if (run_tool(argv, &out) == 0) return true;
    *why = out;
    return false;
}

void put32(std::string& s, size_t at, u32 v) { std::memcpy(&s[at], &v, 4); }

// Clips, the archive (entries 2048-aligned, one misaligned on purpose) and
// the image, made once per test program.
Disc* disc() {
    static Disc* d = [] {
        Disc* d = new Disc;
        if (!have_tool("ffmpeg") || !have_tool("ffprobe") || !have_tool("xorriso")) {
            d->why = "ffmpeg, ffprobe or xorriso missing";
            return d;
        }
        std::string src = d->dir / "src", tree = d->dir / "tree";
        mkdir(src.c_str(), 0755);
        mkdir(tree.c_str(), 0755);
        for (int i = 0; i < ENTRIES; i++) d->clips[i] = src + "/clip" + std::to_string(i);
        write_file(src + "/s.srt", "1\n00:00:00,000 --> 00:00:00,500\nhi\n");
        bool ok = ffmpeg({"-f", "lavfi", "-i", "testsrc=size=96x64:rate=30", "-f", "lavfi", "-i",
                          "sine=frequency=440:sample_rate=44100", "-t", "1", "-ac", "2", "-c:v", "mpeg2video",
                          "-q:v", "3", "-c:a", "mp2", "-f", "mpeg", d->clips[WITH_SOUND]},
                         &d->why) &&
                  // A subtitle stream first and the sound before the picture.
                  ffmpeg({"-i", src + "/s.srt", "-f", "lavfi", "-i", "sine=frequency=300:sample_rate=48000", "-f",
                          "lavfi", "-i", "testsrc=size=80x48:rate=25", "-t", "0.6", "-map", "0", "-map", "1", "-map",
                          "2", "-c:v", "mpeg2video", "-c:a", "mp2", "-c:s", "srt", "-f", "matroska",
                          d->clips[SKIP_STREAMS]},
                         &d->why) &&
                  ffmpeg({"-f", "lavfi", "-i", "testsrc=size=64x32:rate=30", "-t", "0.3", "-c:v", "mpeg2video", "-f",
                          "mpeg", d->clips[NO_SOUND]},
                         &d->why) &&
                  ffmpeg({"-f", "lavfi", "-i", "testsrc=size=32x32:rate=30", "-f", "lavfi", "-i",
                          "sine=frequency=440:sample_rate=48000", "-t", "4", "-c:v", "mpeg2video", "-c:a", "mp2",
                          "-f", "mpeg", d->clips[LONG]},
                         &d->why) &&
                  // Readable movies of kinds the game's never are: a transport
                  // stream, and Matroska with MPEG-4 pictures.
                  ffmpeg({"-f", "lavfi", "-i", "testsrc=size=32x32:rate=30", "-t", "0.3", "-c:v", "mpeg2video", "-f",
                          "mpegts", d->clips[OTHER_FORMAT]},
                         &d->why) &&
                  ffmpeg({"-f", "lavfi", "-i", "testsrc=size=32x32:rate=30", "-t", "0.3", "-c:v", "mpeg4", "-f",
                          "matroska", d->clips[OTHER_CODEC]},
                         &d->why) &&
                  // A picture width that is no multiple of 16.
                  ffmpeg({"-f", "lavfi", "-i", "testsrc=size=34x18:rate=30", "-t", "0.5", "-c:v", "mpeg2video",
                          "-f", "mpeg", d->clips[ODD_SIZE]},
                         &d->why);
        if (!ok) return d;
        // Garbage over the middle of the clip with sound.
        std::string bad = read_file(d->clips[WITH_SOUND]);
        u32 seed = 12345;
        for (size_t i = bad.size() / 5; i < bad.size() * 3 / 5; i++) {
            seed = seed * 1103515245u + 12345u;
            bad[i] = (char)(seed >> 24);
        }
        write_file(d->clips[DAMAGED], bad);
        write_file(d->clips[NOT_VIDEO], std::string(5000, '\x5A'));
        write_file(d->clips[MISALIGNED], std::string(100, '\0'));

        std::string afs(2048, '\0');
        std::memcpy(&afs[0], "AFS", 4);
        put32(afs, 4, ENTRIES);
        for (int i = 0; i < ENTRIES; i++) {
            std::string data = read_file(d->clips[i]);
            u32 off = (u32)afs.size();
            put32(afs, 8 + 8 * i, i == MISALIGNED ? off + 16 : off);
            put32(afs, 12 + 8 * i, (u32)data.size());
            afs += data;
            afs.resize((afs.size() + 2047) / 2048 * 2048, '\0');
        }
        write_file(tree + "/AFSLIST0.AFS", afs);
        ok = make_iso(tree, d->dir / "disc.iso", &d->why);
        d->ok = ok;
        return d;
    }();
    return d;
}

int probe_frames(const std::string& clip) {
    std::string out;
    if (run_tool({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                  "stream=nb_read_frames", "-of", "csv=p=0", clip},
                 &out) != 0)
        return -1;
    return std::atoi(out.c_str());
}

class MovieTest : public GuestTest {
protected:
    void SetUp() override {
        GuestTest::SetUp();
        setenv("QORVEL_AUDIO", "0", 1);
        d = disc();
        if (!d->ok) GTEST_SKIP() << d->why;
        ASSERT_EQ(cdvd_open((d->dir / "disc.iso").c_str()), 0);
        pad_buttons[0].store(0);
    }
    void TearDown() override {
        hle_MOVIE_StopAll(c);
        movie_controls_reset();
        pad_buttons[0].store(0);
    }
    u32 start(u32 entry) {
        c->r[R_A0].d[0] = entry;
        c->r[R_A1].d[0] = 1;
        c->r[R_A2].d[0] = 2;
        c->r[R_A3].d[0] = 0xABCD;
        hle_MOVIE_PlayStart(c);
        return (u32)c->r[R_V0].d[0];
    }
    u8 stat(u32 slot) {
        c->r[R_A0].d[0] = slot;
        hle_MOVIE_GetStat(c);
        return (u8)c->r[R_V0].d[0];
    }
    u8& state(u32 slot) { return rt_ram[MOVIE_SLOTS + MOVIE_SLOT_SIZE * slot]; }

    // Plays the slot to its end as the host would: pictures taken every
    // millisecond, sound pulled as the callback does, the state polled.
    struct Run {
        std::vector<std::vector<u8>> pictures;  // by picture number - 1; empty when missed
        int w = 0, h = 0;
        u32 last = 0;
        std::vector<float> sound;
    };
    Run play_out(u32 slot) {
        return play_while([&] { return stat(slot) == MOVIE_PLAYING; });
    }
    // The same while `playing` says so.
    template <typename F>
    Run play_while(F playing) {
        Run r;
        std::vector<u8> buf(0x100000 * 4);
        for (int i = 0; i < 30000 && playing(); i++) {
            int w = 0, h = 0;
            u32 before = r.last;
            bool active = movie_active();
            if (movie_take(buf.data(), 0x100000, &w, &h, &r.last) && r.last != before) {
                r.w = w;
                r.h = h;
                if (r.pictures.size() < r.last) r.pictures.resize(r.last);
                r.pictures[r.last - 1].assign(buf.begin(), buf.begin() + (size_t)w * h * 4);
            }
            float mix[2048] = {};
            int got = movie_audio(mix, 1024);
            r.sound.insert(r.sound.end(), mix, mix + 2 * got);
            // Decoding finished: the final picture number.
            if (!active) movie_take(buf.data(), 0x100000, &w, &h, &r.last);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return r;
    }
    Disc* d = nullptr;
};

// ffmpeg's own RGBA pictures of a clip.
std::string ffmpeg_rgba(Disc* d, int entry) {
    std::string out = d->dir / ("rgba" + std::to_string(entry));
    std::string why;
    if (!ffmpeg({"-i", d->clips[entry], "-map", "0:v:0", "-sws_flags", "bilinear", "-f", "rawvideo", "-pix_fmt",
                 "rgba", out},
                &why))
        return "";
    return read_file(out);
}

void expect_pictures(const MovieTest* t, Disc* d, int entry, const std::vector<std::vector<u8>>& pics, int w, int h) {
    (void)t;
    std::string ref = ffmpeg_rgba(d, entry);
    size_t frame = (size_t)w * h * 4;
    ASSERT_GT(frame, 0u);
    ASSERT_EQ(ref.size() % frame, 0u);
    int compared = 0;
    for (size_t k = 0; k < pics.size(); k++) {
        if (pics[k].empty()) continue;
        ASSERT_LE((k + 1) * frame, ref.size());
        int worst = 0;
        for (size_t i = 0; i < frame; i++) worst = std::max(worst, std::abs((int)pics[k][i] - (u8)ref[k * frame + i]));
        EXPECT_LE(worst, 2) << "picture " << k;
        compared++;
    }
    EXPECT_GT(compared, 0);
}

TEST_F(MovieTest, PlaysPicturesAndSoundAsFfmpegDecodesThem) {
    std::string log;
    Run r;
    {
        StderrCapture cap;
        u32 slot = start(WITH_SOUND);
        EXPECT_EQ(slot, 0u);
        EXPECT_EQ(state(0), MOVIE_PLAYING);
        r = play_out(slot);
        log = cap.text();
    }
    EXPECT_EQ(state(0), MOVIE_ENDED);
    EXPECT_NE(log.find("MOVIE_PlayStart(0, 1, 2, 0000ABCD), slot 0"), std::string::npos) << log;
    EXPECT_NE(log.find("96x64 mpeg2video, with sound"), std::string::npos) << log;
    // Times are the stream's own: this container starts at half a second.
    EXPECT_NE(log.find("ended at 1.5 s"), std::string::npos) << log;
    EXPECT_EQ((int)r.last, probe_frames(d->clips[WITH_SOUND]));
    EXPECT_EQ(r.w, 96);
    EXPECT_EQ(r.h, 64);
    expect_pictures(this, d, WITH_SOUND, r.pictures, 96, 64);

    // The sound: ffmpeg's own 48 kHz stereo float conversion.
    std::string out = d->dir / "sound.f32", why;
    ASSERT_TRUE(ffmpeg({"-i", d->clips[WITH_SOUND], "-map", "0:a:0", "-f", "f32le", "-ac", "2", "-ar", "48000", out}, &why));
    std::string raw = read_file(out);
    std::vector<float> ref(raw.size() / 4);
    std::memcpy(ref.data(), raw.data(), ref.size() * 4);
    ASSERT_GT(ref.size(), 90000u);
    EXPECT_NEAR((double)r.sound.size(), (double)ref.size(), 2 * 1024.0);
    size_t n = std::min(ref.size(), r.sound.size());
    double worst = 0;
    for (size_t i = 0; i < n; i++) worst = std::max(worst, (double)std::fabs(ref[i] - r.sound[i]));
    EXPECT_LT(worst, 1e-3);
}

// ffmpeg's own 48 kHz stereo float sound of a clip.
std::vector<float> ffmpeg_sound(Disc* d, int entry) {
    std::string out = d->dir / ("sound" + std::to_string(entry) + ".f32"), why;
    if (!ffmpeg({"-i", d->clips[entry], "-map", "0:a:0", "-f", "f32le", "-ac", "2", "-ar", "48000", out}, &why))
        return {};
    std::string raw = read_file(out);
    std::vector<float> ref(raw.size() / 4);
    std::memcpy(ref.data(), raw.data(), ref.size() * 4);
    return ref;
}

// The controls as the movie library sets them before its start: the sound
// the audio callback takes is the clip's at the speed (every other frame at
// double speed), with the volume's gain and each channel sent where its pan
// says; the movie still ends at its own last time.
TEST_F(MovieTest, SpeedVolumeAndPanShapeTheSound) {
    std::vector<float> ref = ffmpeg_sound(d, WITH_SOUND);
    ASSERT_GT(ref.size(), 90000u);
    struct Row {
        int speed, volume, pan0, pan1;
        u32 step;              // clip frames per output frame
        float ll, lr, rl, rr;  // output left from (left, right), output right from (left, right)
    } rows[] = {
        {2000, 0, -15, 15, 2, 1, 0, 0, 1},
        {1000, -200, 15, -15, 1, 0, 0.1f, 0.1f, 0},  // -20 dB, the channels crossed
        {1000, 0, 0, 0, 1, 1, 1, 1, 1},              // both channels to both outputs
        {1000, -960, -15, 15, 1, 0, 0, 0, 0},        // silent
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.speed * 10000 + row.volume);
        movie_set_speed(row.speed);
        movie_set_volume(row.volume);
        movie_set_pan(0, row.pan0);
        movie_set_pan(1, row.pan1);
        std::string log;
        Run r;
        {
            StderrCapture cap;
            ASSERT_EQ(movie_start_entry(WITH_SOUND), 1);
            r = play_while([] { return movie_active() != 0; });
            movie_stop_entry();
            log = cap.text();
        }
        EXPECT_NE(log.find("ended at 1.5 s"), std::string::npos) << log;
        size_t frames = ref.size() / 2 / row.step;
        EXPECT_NEAR((double)r.sound.size() / 2, (double)frames, 1024.0);
        size_t n = std::min(frames, r.sound.size() / 2);
        double worst = 0;
        for (size_t k = 0; k < n; k++) {
            float l = ref[2 * k * row.step], rt = ref[2 * k * row.step + 1];
            worst = std::max(worst, (double)std::fabs(row.ll * l + row.lr * rt - r.sound[2 * k]));
            worst = std::max(worst, (double)std::fabs(row.rl * l + row.rr * rt - r.sound[2 * k + 1]));
        }
        EXPECT_LT(worst, 1e-3);
    }
    // A served start plays at normal speed and volume again.
    Run r = play_out(start(WITH_SOUND));
    EXPECT_NEAR((double)r.sound.size(), (double)ref.size(), 2 * 1024.0);
    EXPECT_LT(std::fabs(r.sound[2 * 1000] - ref[2 * 1000]), 1e-3);
}

// The movie clock the pictures are paced by: it runs at the speed (kept
// within 1..4000 thousandths), stands still while paused and goes on from
// where it stood.
TEST_F(MovieTest, TheMovieClockFollowsSpeedAndPause) {
    struct Row {
        int speed;
        double rate;
    } rows[] = {{1000, 1}, {2000, 2}, {500, 0.5}, {0, 0.001}, {99999, 4}};
    for (const Row& row : rows) {
        movie_set_speed(row.speed);
        u64 t = platform_now_ns();
        EXPECT_NEAR(movie_clock(t + 2000000000) - movie_clock(t), 2 * row.rate, 1e-6) << row.speed;
    }
    movie_set_speed(1000);
    movie_set_paused(1);
    u64 t = platform_now_ns();
    double held = movie_clock(t);
    EXPECT_EQ(movie_clock(t + 5000000000), held);
    movie_set_paused(0);
    t = platform_now_ns();
    EXPECT_NEAR(movie_clock(t + 1000000000) - held, 1.0, 0.01);
    movie_controls_reset();
}

// A pause holds the pictures and the sound until the resume; the movie goes
// on from there.
TEST_F(MovieTest, APauseHoldsThePictureAndTheSound) {
    u32 slot = start(LONG);
    int w, h;
    for (int i = 0; i < 5000 && movie_picture(&w, &h) < 3; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GE(movie_picture(&w, &h), 3u);
    movie_set_paused(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // a picture on its way lands
    float mix[2048] = {};
    u32 held = movie_picture(&w, &h);
    for (int i = 0; i < 20; i++) {
        EXPECT_EQ(movie_audio(mix, 1024), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(movie_picture(&w, &h), held);
    EXPECT_EQ(stat(slot), MOVIE_PLAYING);
    movie_set_paused(0);
    int got = 0;
    for (int i = 0; i < 5000 && (movie_picture(&w, &h) <= held + 2 || got == 0); i++) {
        got += movie_audio(mix, 1024);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GT(movie_picture(&w, &h), held + 2);
    EXPECT_GT(got, 0);
}

TEST_F(MovieTest, TheBestStreamsAreChosenAndOthersSkipped) {
    std::string log;
    Run r;
    {
        StderrCapture cap;
        r = play_out(start(SKIP_STREAMS));
        log = cap.text();
    }
    EXPECT_NE(log.find("80x48 mpeg2video, with sound"), std::string::npos) << log;
    EXPECT_EQ((int)r.last, probe_frames(d->clips[SKIP_STREAMS]));
    expect_pictures(this, d, SKIP_STREAMS, r.pictures, 80, 48);
    EXPECT_GT(r.sound.size(), 40000u);
}

TEST_F(MovieTest, AMovieWithoutSoundPlaysItsPictures) {
    std::string log;
    Run r;
    {
        StderrCapture cap;
        r = play_out(start(NO_SOUND));
        log = cap.text();
    }
    EXPECT_NE(log.find("64x32 mpeg2video\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("with sound"), std::string::npos);
    EXPECT_EQ((int)r.last, probe_frames(d->clips[NO_SOUND]));
    EXPECT_TRUE(r.sound.empty());
}

// A picture whose width is no multiple of 16: the converter writes whole
// blocks of pixels, and its buffer has room for them. Played through, then
// started, partly decoded and stopped over and over (the memory checker's
// builds see any write past the buffer's end freed with the decoders).
TEST_F(MovieTest, PicturesOfAnOddWidthConvertInsideTheirBuffer) {
    Run r = play_out(start(ODD_SIZE));
    EXPECT_EQ(r.w, 34);
    EXPECT_EQ(r.h, 18);
    EXPECT_EQ((int)r.last, probe_frames(d->clips[ODD_SIZE]));
    expect_pictures(this, d, ODD_SIZE, r.pictures, 34, 18);
    movie_set_speed(4000);  // the clip's first picture is half a second in
    for (int i = 0; i < 12; i++) {
        ASSERT_EQ(movie_start_entry(ODD_SIZE), 1);
        int w, h;
        for (int k = 0; k < 2000 && movie_picture(&w, &h) < 2 && movie_active(); k++)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_GE(movie_picture(&w, &h), 2u) << i;
        movie_stop_entry();
        EXPECT_FALSE(movie_active());
    }
}

TEST_F(MovieTest, SlotChoiceAndMissingEntries) {
    struct Row {
        u8 states[4];
        u32 entry;
        u32 slot;
        const char* log;
    } rows[] = {
        {{1, 1, 1, 1}, 99, 0, "AFS entry 99 not found"},
        {{1, 0, 1, 1}, MISALIGNED, 1, "AFS entry 6 not found"},
        {{1, 1, 3, 0}, 0xFFFFFFFF, 2, "AFS entry 4294967295 not found"},
    };
    for (auto& row : rows) {
        for (u32 s = 0; s < 4; s++) {
            state(s) = row.states[s];
            rt_ram[MOVIE_SLOTS + MOVIE_SLOT_SIZE * s + 1] = 0x77;
        }
        std::string log;
        u32 slot;
        {
            StderrCapture cap;
            slot = start(row.entry);
            log = cap.text();
        }
        EXPECT_EQ(slot, row.slot);
        EXPECT_NE(log.find(row.log), std::string::npos) << log;
        EXPECT_EQ(state(slot), MOVIE_ENDED);
        EXPECT_EQ(rt_ram[MOVIE_SLOTS + MOVIE_SLOT_SIZE * slot + 1], 0);
        EXPECT_FALSE(movie_active());
    }
}

TEST_F(MovieTest, StartSkipsOnlyOnANewPress) {
    pad_buttons[0].store(0x8);  // held from before the start
    u32 slot = start(LONG);
    state(3) = 1;
    for (int i = 0; i < 20; i++) {
        EXPECT_EQ(stat(slot), MOVIE_PLAYING);
        EXPECT_EQ(stat(3), 1);  // another slot's state is only read
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(movie_active());
    pad_buttons[0].store(0);
    EXPECT_EQ(stat(slot), MOVIE_PLAYING);
    pad_buttons[0].store(0x8);
    std::string log;
    {
        StderrCapture cap;
        EXPECT_EQ(stat(slot), MOVIE_ENDED);
        log = cap.text();
    }
    EXPECT_NE(log.find("skipped (START)"), std::string::npos);
    EXPECT_FALSE(movie_active());
    u8 pic[16];
    int w, h;
    u32 last = 0;
    EXPECT_EQ(movie_take(pic, 4, &w, &h, &last), 0);
}

TEST_F(MovieTest, StopsAndANewStartEndTheRunningMovie) {
    u32 slot = start(LONG);
    EXPECT_EQ(slot, 0u);
    // Stopping another slot changes nothing.
    c->r[R_A0].d[0] = 2;
    hle_MOVIE_Stop(c);
    EXPECT_EQ(state(0), MOVIE_PLAYING);
    // A new start ends the old movie first and takes the slot it freed.
    EXPECT_EQ(start(LONG), 0u);
    EXPECT_EQ(state(0), MOVIE_PLAYING);
    c->r[R_A0].d[0] = 0x100;  // the low byte names the slot
    hle_MOVIE_Stop(c);
    EXPECT_EQ(state(0), MOVIE_ENDED);
    EXPECT_FALSE(movie_active());
    start(LONG);
    hle_MOVIE_StopAll(c);
    EXPECT_EQ(state(0), MOVIE_ENDED);
}

TEST_F(MovieTest, TakingPictures) {
    u32 slot = start(LONG);
    std::vector<u8> buf(32 * 32 * 4, 0);
    int w = 0, h = 0;
    u32 last = 0;
    for (int i = 0; i < 5000 && !movie_take(buf.data(), 32 * 32, &w, &h, &last); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GT(last, 0u);
    EXPECT_EQ(w, 32);
    // The same picture number copies nothing and still answers 1.
    std::fill(buf.begin(), buf.end(), 0xCC);
    u32 same = last;
    int w2 = -1;
    EXPECT_EQ(movie_take(buf.data(), 32 * 32, &w2, &h, &same), 1);
    if (same == last) {  // no newer picture came meanwhile
        EXPECT_EQ(buf[0], 0xCC);
        EXPECT_EQ(w2, -1);
    }
    // Too little room: nothing copied.
    u32 none = 0;
    w2 = -1;
    EXPECT_EQ(movie_take(buf.data(), 32 * 32 - 1, &w2, &h, &none), 1);
    EXPECT_EQ(none, 0u);
    EXPECT_EQ(w2, -1);
    EXPECT_EQ(stat(slot), MOVIE_PLAYING);
}

TEST_F(MovieTest, AStopDuringTheFinalWaitIsHonoured) {
    // Nobody pulls the sound: after its last picture the thread waits for
    // the ring to empty, and a stop must not sit that wait out.
    u32 frames = (u32)probe_frames(d->clips[SKIP_STREAMS]);
    u32 slot = start(SKIP_STREAMS);
    for (int i = 0; i < 10000 && movie_active(); i++) {
        u32 last = 0;
        int w, h;
        std::vector<u8> buf(80 * 48 * 4);
        movie_take(buf.data(), 80 * 48, &w, &h, &last);
        if (last >= frames) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(movie_active());  // in the final wait
    auto t0 = std::chrono::steady_clock::now();
    c->r[R_A0].d[0] = slot;
    hle_MOVIE_Stop(c);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_EQ(state(slot), MOVIE_ENDED);
    EXPECT_LT(ms, 500.0);  // the wait lasts a second when it ignores the stop
}

TEST_F(MovieTest, DamagedAndUnreadableEntriesEndTheMovie) {
    struct Row {
        int entry;
        const char* log;
    } rows[] = {{DAMAGED, "damaged sound data skipped"},
                {NOT_VIDEO, "not a video FFmpeg can read"},
                {OTHER_FORMAT, "not a video FFmpeg can read"},
                {OTHER_CODEC, "no decoder for stream 0"}};
    for (auto& row : rows) {
        std::string log;
        {
            StderrCapture cap;
            play_out(start(row.entry));
            log = cap.text();
        }
        EXPECT_EQ(state(0), MOVIE_ENDED);
        EXPECT_NE(log.find(row.log), std::string::npos) << log;
    }
}

TEST_F(MovieTest, TheReaderStaysInsideItsEntry) {
    u32 lsn, size;
    ASSERT_TRUE(cdvd_find("\\AFSLIST0.AFS;1", &lsn, &size));
    std::string afs = read_file(d->dir / "tree/AFSLIST0.AFS");
    // An entry read in odd-sized pieces across the 64 KiB chunks.
    u32 off, bytes;
    std::memcpy(&off, &afs[8 + 8 * LONG], 4);
    std::memcpy(&bytes, &afs[12 + 8 * LONG], 4);
    ASSERT_GT(bytes, 65536u + 5000);
    MovieReader* r = new MovieReader;
    movie_reader_init(r, lsn + off / 2048, bytes);
    std::string got;
    std::vector<u8> buf(7777);
    for (int n; (n = movie_io_read(r, buf.data(), (int)buf.size())) > 0;) got.append((char*)buf.data(), n);
    EXPECT_EQ(got, afs.substr(off, bytes));
    EXPECT_EQ(movie_io_read(r, buf.data(), 10), AVERROR_EOF);
    EXPECT_EQ(movie_io_read(r, buf.data(), 0), AVERROR_EOF);

    struct Seek {
        s64 offset;
        int whence;
        s64 result;
    } seeks[] = {
        {0, AVSEEK_SIZE, bytes},
        {100, SEEK_SET, 100},
        {50, SEEK_CUR, 150},
        {-10, SEEK_END, bytes - 10},
        {20, SEEK_SET | AVSEEK_FORCE, 20},
        {1, SEEK_END, -1},
        {-21, SEEK_CUR, -1},
        {0, 7, -1},
    };
    for (auto& s : seeks) EXPECT_EQ(movie_io_seek(r, s.offset, s.whence), s.result) << s.offset << " " << s.whence;
    ASSERT_EQ(movie_io_read(r, buf.data(), 4), 4);
    EXPECT_EQ(std::memcmp(buf.data(), &afs[off + 20], 4), 0);

    // An entry past the end of the disc is an input/output error.
    movie_reader_init(r, 0x7FFFFFF0, 100);
    EXPECT_EQ(movie_io_read(r, buf.data(), 10), AVERROR(EIO));
    delete r;
}

}  // namespace

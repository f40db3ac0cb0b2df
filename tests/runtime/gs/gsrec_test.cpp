// GS recordings: synthetic recordings replayed by the real program into
// pictures, malformed files, and the recorder's files, names and ring.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <xxhash.h>

#include "runtime/ee/cpu.h"
#include "runtime/dma/dmac.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/gs_frame.h"
#include "runtime/gs/gsrec.h"
#include "runtime/ee/memory.h"
#include "runtime/dma/vif.h"
#include "runtime/dma/vu.h"
#include "support/runtime/gs/gsrec_builder.h"
#include "support/tools/tools.h"

namespace {

constexpr u32 W = 64, H = 32;
// Block addresses, 32 blocks to a page: the texture starts at page 128 and the palette at page
// 136, clear of the frame buffer at page 0 and of the depth page 100.
constexpr u32 TEX_BP = 0x1000, PAL_BP = 0x1100;

// No two entries share a colour, so a wrong index shows up as a wrong pixel. Entry 16 gives red
// 16, green 239, blue 8.
u32 pal_colour(u32 k) { return k | (255 - k) << 8 | (k / 2) << 16 | 0x80u << 24; }

// The count given to tag_ad() must equal the number of ad() calls after it, here six. The GS keeps
// these registers, so synthetic() sends them with its first picture only.
GifPacket setup_packet() {
    GifPacket p;
    p.tag_ad(6);
    p.ad(0x4C, gs_frame_reg(0, 1, PSMCT32));
    p.ad(0x4E, (u64)100 | 1ull << 32);  // ZBUF: page 100, no depth writes
    // Scissor bounds are inclusive, hence the W - 1 and H - 1.
    p.ad(0x40, gs_scissor_reg(0, W - 1, 0, H - 1));
    p.ad(0x18, 0);
    p.ad(0x47, 0);
    p.ad(0x3B, 0);
    return p;
}

// Draws a sprite over the whole picture. It leaves the primitive type at 6 and the vertex colour
// at its own, so whatever is drawn next has to set the registers it depends on.
void clear(GifPacket& p, u32 r, u32 g, u32 b) {
    p.tag_ad(4);
    p.ad(0x00, 6);
    p.ad(0x01, gs_rgbaq(r, g, b, 0x80));
    p.ad(0x05, gs_xyz(0, 0, 0));
    p.ad(0x05, gs_xyz(W, H, 0));
}

// Three pictures: a clear, a Gouraud triangle, and a sprite textured from
// an uploaded PSMT8 texture with a 256-entry palette.
GsrecBuilder synthetic() {
    // Changing any value here changes the pictures and the draw records, and with them the fixed
    // hashes in PicturesAndHashAreTheSameOnEverySystem and the pixels tested in
    // SyntheticFramesBecomePictures.
    GsrecBuilder b;
    u64 fb = gsrec_dispfb(0, 1), disp = gsrec_display(W, H);
    GifPacket p = setup_packet();
    clear(p, 200, 10, 20);
    b.path3(p).picture(fb, disp);

    GifPacket t;
    clear(t, 0, 0, 0);
    t.tag_ad(7);
    t.ad(0x00, 3 | 8);  // triangle, Gouraud
    t.ad(0x01, gs_rgbaq(255, 0, 0, 0x80));
    t.ad(0x05, gs_xyz(0, 0, 0));
    t.ad(0x01, gs_rgbaq(0, 255, 0, 0x80));
    t.ad(0x05, gs_xyz(60, 0, 0));
    t.ad(0x01, gs_rgbaq(0, 0, 255, 0x80));
    t.ad(0x05, gs_xyz(0, 30, 0));
    b.path3(t).picture(fb, disp);

    u8 idx[256];
    // The low four bits are the column and the high four the row, so all 256 palette entries are
    // used once.
    for (u32 i = 0; i < 256; i++) idx[i] = (u8)i;  // texel (x, y) = y * 16 + x
    u32 pal[256];
    // The palette is uploaded as a 16 x 16 image whose entries do not run in row order: entry 16
    // sits at (8, 0), so its colour goes to pal[8] and not to pal[16].
    for (u32 k = 0; k < 256; k++) {
        u32 x, y;
        gs_clut_pos(k, &x, &y);
        pal[y * 16 + x] = pal_colour(k);
    }
    GifPacket u;
    // Both uploads come before the sprite in the packet, so texels and palette are in GS memory
    // when it is drawn.
    u.upload(TEX_BP, 2, PSMT8, 0, 0, 16, 16, idx, sizeof idx);
    u.upload(PAL_BP, 1, PSMCT32, 0, 0, 16, 16, pal, sizeof pal);
    clear(u, 0, 0, 0);
    u.tag_ad(7);
    // The two 4s are log2 sizes, 16 x 16 texels. The vertex colour is still the black set by
    // clear(), so the expected picture holds only if texels replace that colour instead of being
    // multiplied by it.
    u.ad(0x06, gs_tex0_reg(TEX_BP, 2, PSMT8, 4, 4, 1, 1, PAL_BP, 0, 1));
    u.ad(0x08, 0);
    u.ad(0x00, 6 | 0x10 | 0x100);  // sprite, textured, UV
    // Sixteen texels go over sixteen pixels, so texel (tx, ty) lands exactly on pixel (8 + tx, 8 +
    // ty) with no scaling.
    u.ad(0x03, gs_uv(0, 0));
    u.ad(0x05, gs_xyz(8, 8, 0));
    u.ad(0x03, gs_uv(16, 16));
    u.ad(0x05, gs_xyz(24, 24, 0));
    b.path3(u).picture(fb, disp);
    return b;
}

struct Ppm {
    int w = 0, h = 0;
    std::string px;
    // Red ends up in the low byte, as in pal_colour(). There is no bounds check, and a failed read
    // leaves px empty, so tests assert the size before they call this.
    u32 at(int x, int y) const {
        const u8* p = (const u8*)px.data() + 3 * ((size_t)y * w + x);
        return p[0] | p[1] << 8 | p[2] << 16;
    }
};
Ppm read_ppm(const std::string& path) {
    Ppm p;
    std::string s = read_file(path);
    int n = 0;
    // sscanf does not count %n in its result. A return of 2 with n still 0 therefore means that
    // the text after the sizes did not match. Either failure gives an empty 0 x 0 picture.
    if (std::sscanf(s.c_str(), "P6\n%d %d\n255\n%n", &p.w, &p.h, &n) != 2 || n == 0) return Ppm{};
    p.px = s.substr((size_t)n);
    return p;
}

// Runs the built program on a recording written to a temporary directory. The settings go through
// the environment, so a test that wants another path through the program unsets variables before
// calling replay().
class ReplayProgram : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QORVEL_REPLAY_SHOTS", dir.path.c_str(), 1);
        setenv("QORVEL_REPLAY_EVERY", "1", 1);
        setenv("QORVEL_REPLAY_SW", "1", 1);
    }
    void TearDown() override {
        unsetenv("QORVEL_REPLAY_SHOTS");
        unsetenv("QORVEL_REPLAY_EVERY");
        unsetenv("QORVEL_REPLAY_SW");
    }
    // Returns the program's exit status. The count is the number of leading pictures left out of
    // the timing: with three pictures, "0" times all three and "1" times two. Each call overwrites
    // the same rec.gsrec.
    int replay(const std::string& file_bytes, std::string* out, const char* count = "0") {
        std::string f = dir / "rec.gsrec";
        write_file(f, file_bytes);
        return run_tool({QORVEL_PROGRAM_PATH, "--gs-replay", f, count}, out);
    }
    TempDir dir;
};

TEST_F(ReplayProgram, SyntheticFramesBecomePictures) {
    std::string out;
    ASSERT_EQ(replay(synthetic().file(), &out), 0) << out;
    EXPECT_NE(out.find("3 pictures shown (3 timed)"), std::string::npos) << out;

    Ppm a = read_ppm(dir / "sw_0000.ppm");
    ASSERT_EQ(a.w, (int)W);
    ASSERT_EQ(a.h, (int)H);
    for (int y = 0; y < (int)H; y += 7)
        for (int x = 0; x < (int)W; x += 9) EXPECT_EQ(a.at(x, y), 200u | 10u << 8 | 20u << 16);

    Ppm g = read_ppm(dir / "sw_0001.ppm");
    ASSERT_EQ(g.w, (int)W);
    EXPECT_EQ(g.at(0, 0), 0x0000FFu);   // red corner, on the top and the left edge
    // Half of 255 is 127.5, which the expected value has as 0x80 in both channels.
    EXPECT_EQ(g.at(30, 0), 0x008080u);  // halfway to the green corner
    EXPECT_EQ(g.at(0, 15), 0x800080u);  // halfway to the blue corner
    // The green and the blue corner lie on the slanted edge, a right edge,
    // whose pixels belong to the triangle beyond it.
    EXPECT_EQ(g.at(60, 0), 0u);
    EXPECT_EQ(g.at(0, 30), 0u);
    EXPECT_EQ(g.at(20, 10), 0x555555u); // equal thirds: 85 each
    // 40/60 + 25/30 is 1.5, and a point of the triangle has a sum of at most 1.
    EXPECT_EQ(g.at(40, 25), 0u);        // outside

    Ppm t = read_ppm(dir / "sw_0002.ppm");
    ASSERT_EQ(t.w, (int)W);
    // The mask drops the palette's alpha of 0x80, since a PPM pixel holds only three colour bytes.
    for (u32 ty = 0; ty < 16; ty += 3)
        for (u32 tx = 0; tx < 16; tx += 5)
            EXPECT_EQ(t.at(8 + tx, 8 + ty), pal_colour(ty * 16 + tx) & 0xFFFFFF) << tx << "," << ty;
    // The sprite covers pixels 8 to 23 both ways. These two lie just before its left edge and just
    // past its lower right corner.
    EXPECT_EQ(t.at(7, 8), 0u);
    EXPECT_EQ(t.at(24, 24), 0u);
}

// One recording gives the same pictures on the software path, and the same
// draw-record hash, on every system the program is built for: the values
// are those of the Linux build.
TEST_F(ReplayProgram, PicturesAndHashAreTheSameOnEverySystem) {
    std::string out;
    ASSERT_EQ(replay(synthetic().file(), &out), 0) << out;
    const char* const pictures[] = {"sw_0000.ppm", "sw_0001.ppm", "sw_0002.ppm"};
    // The hashes cover the whole PPM file, header included, so a change in how the file is written
    // alters them as much as a changed pixel does.
    const unsigned long long want[] = {0xc26c007eb87c3c5dull, 0x96c121db034f4304ull, 0xe3a792d9ec46d540ull};
    for (int i = 0; i < 3; i++) {
        std::string px = read_file(dir / pictures[i]);
        EXPECT_EQ((unsigned long long)XXH64(px.data(), px.size(), 0), want[i]) << pictures[i];
    }
    // Without the software setting the program takes the draw-record path and prints a hash. The
    // shots directory has to go too, because pictures on that path need a GPU.
    unsetenv("QORVEL_REPLAY_SW");
    unsetenv("QORVEL_REPLAY_SHOTS");
    ASSERT_EQ(replay(synthetic().file(), &out, "1"), 0) << out;
    size_t h = out.find("hash ");
    ASSERT_NE(h, std::string::npos) << out;
    // "hash " is five characters long and the value after it is 16 hex digits.
    EXPECT_EQ(out.substr(h + 5, 16), "a3709ff1d5e446e6") << out;
}

TEST_F(ReplayProgram, MalformedFilesEndWithAMessage) {
    std::string good = synthetic().file();
    std::string out;
    // Damage in the leading state blocks fails the whole replay with status 1, whereas damage in a
    // later record only ends it early with status 0.
    EXPECT_EQ(replay(good.substr(0, 2000000), &out), 1);  // inside the state blocks
    EXPECT_NE(out.find("cut short"), std::string::npos) << out;
    EXPECT_EQ(replay("not a recording at all", &out), 1);
    EXPECT_NE(out.find("not a GS recording"), std::string::npos) << out;
    EXPECT_EQ(run_tool({QORVEL_PROGRAM_PATH, "--gs-replay", dir / "missing.gsrec"}, &out), 1);
    EXPECT_NE(out.find("not a GS recording"), std::string::npos) << out;
}

// A recording cut by a crash shows every complete picture and succeeds.
TEST_F(ReplayProgram, CutRecordingShowsItsCompletePictures) {
    std::string good = synthetic().file();
    struct Case {
        size_t cut;  // bytes taken off the end
        const char* want;
        const char* why;  // in the message, or null for none
    } cases[] = {
        {8, "3 pictures shown", nullptr},                      // only the last record's padding
        {40, "2 pictures shown", "run past the end"},          // inside the last picture's data
        {48 + 8, "2 pictures shown", "header is cut short"},   // inside its header
    };
    // A picture record takes 64 bytes, as the size sum in EnvironmentRecordingReplays shows. A cut
    // of 40 leaves 24 bytes of it, and a cut of 56 leaves 8.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.cut);
        std::string out;
        EXPECT_EQ(replay(good.substr(0, good.size() - k.cut), &out), 0) << out;
        EXPECT_NE(out.find(k.want), std::string::npos) << out;
        if (k.why) EXPECT_NE(out.find(k.why), std::string::npos) << out;
        else EXPECT_EQ(out.find("stops there"), std::string::npos) << out;
    }
    EXPECT_TRUE(read_ppm(dir / "sw_0001.ppm").w == (int)W);
}

// Without QORVEL_REPLAY_SW the draw records are hashed, with no GPU.
TEST_F(ReplayProgram, PlainReplayPrintsTheHash) {
    unsetenv("QORVEL_REPLAY_SW");
    unsetenv("QORVEL_REPLAY_SHOTS");
    std::string out;
    ASSERT_EQ(replay(synthetic().file(), &out, "1"), 0) << out;
    EXPECT_NE(out.find("3 pictures shown (2 timed): 2 frames, "), std::string::npos) << out;
    size_t h = out.find("hash ");
    ASSERT_NE(h, std::string::npos) << out;
    EXPECT_NE(out.substr(h + 5, 16), "cbf29ce484222325") << "frames were hashed";
}

// ---- In-process replays ----

int replay_mem(const std::string& f, std::string* err, int count = 0) {
    // Runs the replay inside the test process and returns its result, with stderr followed by
    // stdout in *err so that callers search one string. Googletest allows one capture per stream
    // at a time, so a caller must not be capturing already. Globals changed by the replay stay
    // changed for the tests after it.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    int rc = gsrec_replay_mem("rec", (const u8*)f.data(), f.size(), count, 0);
    *err = testing::internal::GetCapturedStderr();
    std::string out = testing::internal::GetCapturedStdout();
    *err += out;
    return rc;
}

// Works on its own copy and stores v with the low byte first: 0x50000001 becomes 01 00 00 50. A
// position that does not fit in the file leaves the copy unchanged.
std::string patch(std::string f, size_t at, u32 v) {
    if (at + 4 <= f.size())
        for (int i = 0; i < 4; i++) f[at + i] = (char)(v >> (8 * i));
    return f;
}

TEST(ReplayFile, BadFieldsAreRefused) {
    unsetenv("QORVEL_REPLAY_SHOTS");
    GsrecBuilder base;
    base.picture(gsrec_dispfb(0, 1), gsrec_display(W, H));
    const std::string good = base.file();
    // The temporary string lives until the end of the full expression, so its pointer stays good
    // through the vif1() call.
    const std::string vif_short_direct = GsrecBuilder(base).vif1(std::string(16, '\0').data(), 16).file();
    // The GS block follows 16 bytes of magic. Its last 12 bytes begin with the current path, then
    // the pending transfer's length at tail + 4.
    const size_t gs_at = 16, tail = gs_at + GSREC_GS_FIXED - 12;
    // Three path states of 24 bytes each end where the tail begins, so path 2 is at paths_at + 24.
    // A change to the layout of the GS block has to be carried over to these offsets.
    const size_t paths_at = tail - 72, vif_at = gs_at + GSREC_GS_FIXED, vu_at = vif_at + GSREC_VIF_BYTES;
    // Each case spoils one part of a good file and names the text expected in the refusal. The two
    // transfer lengths test different checks: 0xFFFFFFF0 is refused as a length, while 0x1000000
    // gets past that and is then found to be more than the file holds.
    struct Case {
        const char* what;
        std::string file;
        const char* msg;
    } cases[] = {
        {"queued vertices", patch(good, gs_at + offsetof(GsRegisters, nverts), 7), "7 queued vertices"},
        {"vertex position", patch(good, gs_at + offsetof(GsRegisters, queue), 0x7F800000u), "outside the GS plane"},
        {"path register", patch(good, paths_at + offsetof(GifPathState, reg), 16), "path 1 at register 16"},
        {"path loops", patch(good, paths_at + 24 + offsetof(GifPathState, loops), 0xFFFFFFFFu), "path 2"},
        {"current path", patch(good, tail, 4), "current path 4"},
        {"transfer size", patch(good, gs_at + offsetof(GsRegisters, rrw), 0x1000), "a transfer of 4096x0"},
        {"huge transfer", patch(good, tail + 4, 0xFFFFFFF0u), "pending transfer"},
        {"transfer past the end", patch(good, tail + 4, 0x1000000u), "cut short"},
        {"VIF pending", patch(patch(good, vif_at + 4, 0x6C000000u), vif_at + 8, 0), "pending command"},
        // DIRECT with IMM 0 takes 65536 quadwords: a pending one that claims
        // four words would hand the GIF far more than the collected data.
        {"VIF pending DIRECT", patch(patch(vif_short_direct, vif_at + 4, 0x50000000u), vif_at + 8, 4),
         "pending command"},
        {"VIF BASE", patch(good, vif_at + offsetof(VifState, BASE), 0x400), "BASE"},
        {"VU pc", patch(good, vu_at + offsetof(Vu, pc), 0x4000), "bad VU1 state"},
        {"VU flag slot", patch(good, vu_at + offsetof(Vu, fl_pos), 4), "flag slot 4"},
        {"truncated state", good.substr(0, 5000), "cut short"},
    };
    std::string err;
    // The unpatched file has to pass first, or the refusals below would prove nothing about the
    // patched fields.
    ASSERT_EQ(replay_mem(good, &err), 0) << err;
    for (const Case& c : cases) {
        EXPECT_EQ(replay_mem(c.file, &err), 1) << c.what;
        EXPECT_NE(err.find(c.msg), std::string::npos) << c.what << ": " << err;
    }
    // A DIRECT of one quadword caught halfway is a state a recording can hold.
    EXPECT_EQ(replay_mem(patch(patch(vif_short_direct, vif_at + 4, 0x50000001u), vif_at + 8, 4), &err), 0)
        << err;
}

// A record that cannot be used stops the walk after the pictures before it,
// with a message naming the record and why, and the replay succeeds.
TEST(ReplayFile, UnusableRecordsStopTheWalkAndKeepThePicturesBefore) {
    unsetenv("QORVEL_REPLAY_SHOTS");
    GsrecBuilder base;
    base.picture(gsrec_dispfb(0, 1), gsrec_display(W, H));
    // The next record starts where the base file ends, which is the byte position the message must
    // name. The base picture is record 0, so the bad one is record 1.
    const size_t at = base.file().size();
    struct Case {
        const char* what;
        GsrecBuilder b;
        // raw() takes the length to declare apart from the bytes, so a record can claim far more
        // data than it brings.
        const char* msg;
    } cases[] = {
        {"huge length", GsrecBuilder(base).raw(GSREC_PATH3, 0xFFFFFFF0u, ""), "run past the end"},
        {"short tag", GsrecBuilder(base).raw(GSREC_VIF1_TAG, 4, std::string(4, '\0')), "holds no tag"},
        {"unknown type", GsrecBuilder(base).raw(9, 0, ""), "type 9"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.b.picture(gsrec_dispfb(0, 1), gsrec_display(W, H));  // after the bad record: not shown
        std::string err;
        EXPECT_EQ(replay_mem(c.b.file(), &err), 0) << err;
        EXPECT_NE(err.find("rec: record 1 at byte " + std::to_string(at) + ": "), std::string::npos) << err;
        EXPECT_NE(err.find(c.msg), std::string::npos) << err;
        EXPECT_NE(err.find("1 pictures shown"), std::string::npos) << err;
    }
}

// VIF1 and PATH3 records of a ragged length feed their whole quadwords and
// the walk goes on.
TEST(ReplayFile, RaggedDataRecordsFeedTheirWholeQuadwords) {
    unsetenv("QORVEL_REPLAY_SHOTS");
    setenv("QORVEL_REPLAY_SW", "0", 1);
    GifPacket p = setup_packet();
    clear(p, 9, 8, 7);
    // The elements of qw are 8 bytes each, two to a quadword.
    std::string bytes((const char*)p.qw.data(), p.qw.size() * 8);
    GsrecBuilder whole, ragged;
    whole.path3(p).vif1(std::string(16, '\0').data(), 16).picture(gsrec_dispfb(0, 1), gsrec_display(W, H));
    // Eight stray bytes follow the packet, and the VIF1 record has 24 bytes, of which one quadword
    // is whole. Feeding the leftover halves to the GIF or VIF could change the draws and so the
    // hash compared below.
    ragged.raw(GSREC_PATH3, (u32)bytes.size() + 8, bytes + std::string(8, '\x77'))
        .raw(GSREC_VIF1, 24, std::string(24, '\0'))
        .picture(gsrec_dispfb(0, 1), gsrec_display(W, H));
    std::string a, b;
    ASSERT_EQ(replay_mem(whole.file(), &a), 0) << a;
    ASSERT_EQ(replay_mem(ragged.file(), &b), 0) << b;
    unsetenv("QORVEL_REPLAY_SW");
    EXPECT_EQ(b.find("stops there"), std::string::npos) << b;
    ASSERT_NE(a.find("1 pictures shown (1 timed): 1 frames, 1 draws"), std::string::npos) << a;
    EXPECT_NE(b.find("1 frames, 1 draws"), std::string::npos) << b;
    EXPECT_EQ(b.substr(b.find("hash ")), a.substr(a.find("hash "))) << b;
    gpu_on = 1;
}

TEST(ReplayFile, ShortPictureRecordKeepsTheDisplayRegisters) {
    unsetenv("QORVEL_REPLAY_SHOTS");
    GsrecBuilder b;
    // The second record is too short to hold a full picture's data. The 0x55 filler would turn up
    // in the register read at the end if any of it were taken.
    b.picture(gsrec_dispfb(3, 1), gsrec_display(W, H)).raw(GSREC_PICTURE, 16, std::string(16, '\x55'));
    std::string err;
    // Leaving out five pictures when there are only two gives no timed frame, and the average must
    // then print as 0.000.
    ASSERT_EQ(replay_mem(b.file(), &err, 5), 0) << err;
    EXPECT_NE(err.find("2 pictures shown (0 timed): 0 frames, 0 draws, 0.000 ms per frame"), std::string::npos)
        << err;
    EXPECT_EQ(gs_priv_read(0x70), gsrec_dispfb(3, 1));
}

// The GPU path without pictures: frames are sealed, hashed and released.
TEST(ReplayFile, DrawRecordPathHashesFrames) {
    unsetenv("QORVEL_REPLAY_SHOTS");
    setenv("QORVEL_REPLAY_SW", "0", 1);
    std::string err;
    std::string f = synthetic().file();
    ASSERT_EQ(replay_mem(f, &err, 1), 0) << err;
    EXPECT_NE(err.find("3 pictures shown (2 timed): 2 frames, "), std::string::npos) << err;
    size_t h = err.find("hash ");
    ASSERT_NE(h, std::string::npos);
    // 21 characters are "hash " and its 16 digits.
    std::string first = err.substr(h, 21);
    // The second run starts in the state the first one left in this process, so an equal hash also
    // shows that none of that state leaks into the result.
    ASSERT_EQ(replay_mem(f, &err, 1), 0);
    EXPECT_NE(err.find(first), std::string::npos) << "the hash is repeatable";
    // Another picture gives another hash; the dump lists a frame's draws.
    GsrecBuilder other = synthetic();
    GifPacket extra;
    clear(extra, 1, 2, 3);
    other.path3(extra).picture(gsrec_dispfb(0, 1), gsrec_display(W, H));
    // Selects the added picture, the one cleared with colour 1, 2, 3. Its sprite is listed with
    // six vertices, two triangles.
    setenv("QORVEL_REPLAY_DUMP", "3", 1);
    setenv("QORVEL_REPLAY_DUMP_ALL", "1", 1);
    ASSERT_EQ(replay_mem(other.file(), &err, 1), 0) << err;
    unsetenv("QORVEL_REPLAY_DUMP");
    unsetenv("QORVEL_REPLAY_DUMP_ALL");
    EXPECT_EQ(err.find(first), std::string::npos) << err;
    EXPECT_NE(err.find("draw 0: tex -1 0x0 verts 6 at 0-64 x 0-32 rgba 1,2,3,128"), std::string::npos) << err;
    setenv("QORVEL_REPLAY_SHOTS", "/tmp", 1);
    EXPECT_EQ(replay_mem(f, &err), 1);
    EXPECT_NE(err.find("no GPU for QORVEL_REPLAY_SHOTS"), std::string::npos);
    unsetenv("QORVEL_REPLAY_SHOTS");
    unsetenv("QORVEL_REPLAY_SW");
    gpu_on = 1;
}

// ---- Recorder ----

class Recorder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(memory_init());
        setenv("QORVEL_DATA", dir.path.c_str(), 1);
        // Settings left by the shell or by an earlier test would otherwise start recordings of
        // their own.
        for (const char* e : {"QORVEL_GSREC", "QORVEL_GSREC_BACK", "QORVEL_F9_AT", "QORVEL_GSREC_FROM",
                              "QORVEL_GSREC_FRAMES", "QORVEL_REPLAY_SHOTS", "QORVEL_REPLAY_SW"})
            unsetenv(e);
        // After a reset the next flip picks up the settings again, which is why tests set their
        // variables between the reset and the first flip.
        gsrec_reset();
        gs_reset();
        vif_reset(1);
    }
    void TearDown() override {
        // The recorder is reset while its directory still exists, since dir is destroyed only
        // after TearDown.
        gsrec_reset();
        unsetenv("QORVEL_DATA");
    }
    // A flip with one VIF1 and one PATH3 block before it.
    void flip() {
        // Zeros are four NOPs to the VIF and an empty tag to the GIF, so the blocks replay without
        // drawing anything.
        u64 nop[2] = {0, 0};
        gsrec_data(1, 0, nop, 16);
        gsrec_data(2, 0, nop, 16);
        gsrec_data(4, 0, nop, 16);  // another channel: not recorded
        gsrec_flip();
    }
    // Gives the number printed before " pictures shown", or -1 if the replay fails or prints no
    // such text. It walks back over the digits: for "70 pictures shown" it stops two characters
    // before the blank.
    int pictures_in(const std::string& path) {
        std::string err;
        std::string f = read_file(path);
        if (replay_mem(f, &err) != 0) return -1;
        size_t p = err.find(" pictures shown");
        if (p == std::string::npos) return -1;
        size_t b = p;
        while (b > 0 && isdigit((unsigned char)err[b - 1])) b--;
        return std::atoi(err.substr(b, p - b).c_str());
    }
    TempDir dir;
};

TEST_F(Recorder, EnvironmentRecordingReplays) {
    std::string f = dir / "env.gsrec";
    setenv("QORVEL_GSREC", f.c_str(), 1);
    setenv("QORVEL_GSREC_FROM", "0", 1);
    setenv("QORVEL_GSREC_FRAMES", "4", 1);
    // More flips than the four asked for, so the size also shows that recording stops by itself.
    for (int i = 0; i < 8; i++) flip();
    std::string bytes = read_file(f);
    // magic, three state blocks, then 4 x (VIF1 + PATH3 + picture)
    size_t state = 16 + GSREC_GS_FIXED + GSREC_VIF_BYTES + GSREC_VU_BYTES;
    // A 16-byte block takes 32 bytes in the file. Had the block on channel 4 been recorded, each
    // picture would add 32 more.
    EXPECT_EQ(bytes.size(), state + 4 * (32 + 32 + 64));
    EXPECT_EQ(pictures_in(f), 4);
}

TEST_F(Recorder, OverlongPathIsNotCut) {
    // The length is always 1101, two over the limit, whatever the temporary directory is called:
    // the run of letters makes up the difference, and the slash and "/rec.gsrec" add 11.
    std::string f = dir.path + "/" + std::string(1090 - dir.path.size(), 'a') + "/rec.gsrec";
    setenv("QORVEL_GSREC", f.c_str(), 1);
    setenv("QORVEL_GSREC_FROM", "0", 1);
    int verbose = rt_verbose;
    rt_verbose = 1;
    testing::internal::CaptureStderr();
    flip();
    flip();
    std::string log = testing::internal::GetCapturedStderr();
    rt_verbose = verbose;
    EXPECT_NE(log.find("longer than 1099 characters: not recording"), std::string::npos) << log;
    EXPECT_EQ(log.find("recording 150"), std::string::npos) << log;
}

TEST_F(Recorder, F9NamesSkipTakenFiles) {
    write_file(dir / "gsrec_0.gsrec", "x");
    // Numbering goes from the bare name straight to _2, so with _5 taken the next free name is _6.
    for (int n = 2; n <= 5; n++) write_file(dir / ("gsrec_0_" + std::to_string(n) + ".gsrec"), "x");
    gsrec_request();
    flip();
    flip();
    // The placeholders are one byte long, so a size above the GS state block means a real
    // recording was written.
    EXPECT_GT(read_file(dir / "gsrec_0_6.gsrec").size(), GSREC_GS_FIXED);
    gsrec_reset();
    // With every name up to _99 taken, the last one is used again and its placeholder overwritten.
    for (int n = 6; n <= 99; n++) write_file(dir / ("gsrec_0_" + std::to_string(n) + ".gsrec"), "x");
    gsrec_request();
    flip();
    EXPECT_GT(read_file(dir / "gsrec_0_99.gsrec").size(), GSREC_GS_FIXED);
}

TEST_F(Recorder, RingSavesThePastAndThirtyLivePictures) {
    setenv("QORVEL_GSREC_BACK", "1", 1);
    // Segments hold 30 pictures and are reused in turn. After 70 flips segment 0 has been refilled
    // with pictures 61 to 70 and segment 1 holds 31 to 60, so the file starts with the older
    // segment 1.
    for (int i = 0; i < 70; i++) flip();
    gsrec_request();
    for (int i = 0; i < 31; i++) flip();
    // Segment 1 (30 pictures), segment 0 (10), then 30 live ones.
    EXPECT_EQ(pictures_in(dir / "gsrec_0.gsrec"), 70);
}

TEST_F(Recorder, RingSettings) {
    struct {
        const char* back;
        // -1 means that the ring stays off and no message is expected. Zero and negative settings
        // do that, and 50 is held to 20.
        int kept;
    } cases[] = {{"0", -1}, {"-3", -1}, {"50", 20}, {"2", 2}};
    for (auto& c : cases) {
        gsrec_reset();
        setenv("QORVEL_GSREC_BACK", c.back, 1);
        int verbose = rt_verbose;
        rt_verbose = 1;
        testing::internal::CaptureStderr();
        flip();
        std::string log = testing::internal::GetCapturedStderr();
        rt_verbose = verbose;
        std::string want = c.kept < 0 ? "" : "keeping the last " + std::to_string(c.kept) + " seconds";
        EXPECT_EQ(log.find("keeping") != std::string::npos, c.kept >= 0) << c.back << ": " << log;
        if (c.kept >= 0) {
            EXPECT_NE(log.find(want), std::string::npos) << c.back << ": " << log;
        }
    }
}

TEST_F(Recorder, F9BeforeTheRingFilledRecordsLive) {
    setenv("QORVEL_GSREC_BACK", "3", 1);
    // The request comes before the first flip, when there is no past to save. The recording is
    // then 150 live pictures long, not the 30 that follow a filled ring.
    gsrec_request();
    flip();  // starts the ring and records from here at once
    for (int i = 0; i < 200; i++) flip();
    EXPECT_EQ(pictures_in(dir / "gsrec_0.gsrec"), 150);
}

}  // namespace

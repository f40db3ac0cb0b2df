// The whole boot on a synthetic disc, run as the real program (the test's
// build of it, with the synthetic overlay's module record): headless, in
// shot mode, on the software GS and SDL's dummy audio driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "support/game/main/boot/boot_disc.h"
#include "support/game/main/boot/boot_path_disc.h"
#include "support/game/main/boot/boot_game_over.h"
#include "support/game/main/boot/game_over_shot.h"
#include "support/game/main/boot/results_shot.h"
#include "support/game/main/boot/boot_shots.h"
#include "support/game/main/boot/boot_overlay.h"
#include "support/tools/iso_image.h"
#include "support/tools/program_run.h"
#include "game/main/b3d/b3d.h"
#include "game/main/fsf/fsf.h"
#include "game/main/core/glb_data.h"
#include "game/title/title_layout.h"
#include "game/tmap/town/input_name_layout.h"
#include "game/tmap/town/town_records.h"
#include "support/game/tmap/town/input_name_data.h"
#include "support/game/main/boot/boot_title.h"
#include "support/game/main/boot/glb_area_compare.h"
#include "support/game/main/boot/stack_use_log.h"
#include "support/game/fmap/events/evmf_data.h"
#include "support/game/fmap/field_image.h"
#include "support/game/sento/battle_leg_fixture.h"
#include "support/game/fmap/map_leg_fixture.h"
#include "support/game/fmap/messages/msf_data.h"
#include "support/game/common/save/save_image_data.h"
#include "support/game/sub/sub_image.h"
#include "support/game/tmap/town_image.h"
#include "support/tools/tools.h"
#include "support/tools/xvfb.h"
#include "game/fmap/field/field_records.h"
#include "game/fmap/map_screens/map_screen_rows.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/fmap/messages/msf_text.h"
#include "game/main/core/game_boot.h"
#include "game/main/core/game_main.h"
#include "game/main/core/sys_dll.h"
#include "game/main/core/sys_dllbuf.h"
#include "game/main/core/sys_task.h"
#include "game/sento/sento_layout.h"
#include "game/common/save/save_layout.h"
#include "game/common/save/save_records.h"

// The images the test's disc carries, numbered as the program numbers
// them; the title's, the field map's (the map fixture's) and the sub-game
// menu's known, as they are in the program, so that the field image's
// call words bind as the program's build of it binds them.
static title_image::Rows title_rows MODULE_IMAGE_FIRST;
static sub_image::Rows sub_rows MODULE_IMAGE_FIRST;
static module_image::KnownImage title_known{"title", &title_registry, &dll_title_base, boot_title_image};
static module_image::KnownImage sub_known{"sub", &sub_registry, &dll_sub_base, sub_image::build};
static town_image::Rows town_rows MODULE_IMAGE_FIRST;
static module_image::KnownImage town_known{"tmap", &tmap_registry, &dll_tmap_base, town_image::build};

namespace {

// Each of `lines` in the program's output, after the one before it.
template <size_t N>
void expect_in_order(const std::string& out, const std::string (&lines)[N]) {
    size_t at = 0;
    for (const std::string& line : lines) {
        size_t next = out.find(line, at);
        ASSERT_NE(next, std::string::npos) << line << "\n" << out;
        at = next + line.size();
    }
}

namespace fs = std::filesystem;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The shots of one run moved into a folder of the work area (below).
void keep_shots(const fs::path& from, const fs::path& folder);

class BootDisc : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(work / "data");
        fs::create_directories(work / "cwd/build");
    }
    Result boot(const BootDiscOptions& opt, const std::string& shots, unsigned limit,
                std::map<std::string, std::string> env = {}, const std::string& presses = "") {
        std::string iso, log;
        env["QORVEL_DATA"] = work / "data";
        env["QORVEL_GS"] = renderer;
        if (renderer == "gpu") {
            // The GPU renderer on the test's own X server, at the GS's own
            // resolution and 4:3, as the software GS draws.
            env["SDL_VIDEO_DRIVER"] = "x11";
            if (const char* d = std::getenv("DISPLAY")) env["DISPLAY"] = d;
            env["QORVEL_SCALE"] = "1";
            env["QORVEL_WIDESCREEN"] = "0";
            env["QORVEL_FXAA"] = "0";
        }
        EXPECT_TRUE(make_boot_disc(disc, opt, &iso, &log)) << log;
        std::vector<std::string> args = {"--iso", iso, "-v", "--shot", shots};
        if (!presses.empty()) args.insert(args.end(), {"--press", presses});
        return run_program(args,
                           env, work / "cwd", Err::pipe, "",
                           limit, QORVEL_BOOT_DISC_PROGRAM);
    }
    // The run's log and pictures kept for a look in `folder` beside the
    // program; copies of the test run at once may take turns at the folder,
    // which fails no check.
    void keep_run(const Result& r, const char* folder) {
        const fs::path keep = fs::path(QORVEL_BOOT_DISC_PROGRAM).parent_path() / folder;
        std::error_code ec;
        fs::remove_all(keep, ec);
        fs::create_directories(keep, ec);
        std::ofstream(keep / "run.log") << r.out;
        for (const auto& e : fs::directory_iterator(work / "cwd/build"))
            if (e.path().extension() == ".ppm")
                fs::copy_file(e.path(), keep / e.path().filename(), fs::copy_options::overwrite_existing, ec);
    }
    // Turns the fixture to the GPU renderer for a second run of the same
    // road: the software GS's shots kept in `kept` of the work area, the
    // test's own X server started, a new card folder and shot folder. False,
    // saying why, without an X server: the renderer is not there to compare.
    bool gpu_run_ready(const fs::path& dumps, const char* kept) {
        keep_shots(dumps, work / kept);
        std::string why;
        if (!xvfb_start(&why)) {
            std::printf("the GPU renderer's run left out: %s\n", why.c_str());
            return false;
        }
        renderer = "gpu";
        fs::remove_all(work / "data/memcard1");
        fs::remove_all(work / "data/memcard1.kept");
        fs::remove_all(work / "cwd/build");
        fs::create_directories(work / "cwd/build");
        return true;
    }
    TempDir work, disc;
    std::string renderer = "sw";  // QORVEL_GS of the runs: "sw" or "gpu"
};

std::string shot_name(unsigned at);

// How far the GPU renderer's pictures may stand from the software GS's,
// compared on the means of 8 x 8 blocks: at most GPU_BLOCKS_APART blocks
// whose mean differs by more than GPU_LEVELS in a channel. Pixel by pixel
// the two stand further apart by their own rules: the GPU samples a pixel
// at its centre, half a pixel from the GS's sample point, so edges move by
// a pixel; and where the GS asks for bilinear filtering (TEX1.MMAG) the GPU
// filters, through its anisotropic sampler, while the software GS samples
// nearest, which changes the card screens' striped backdrop picture (up to
// 31 levels on a block's mean, where its texels' alpha scales their
// colour). A missing window, band or line, or an element of another
// colour, moves a block's mean by more.
constexpr int GPU_BLOCK = 8;
constexpr int GPU_LEVELS = 40;
constexpr long GPU_BLOCKS_APART = 16;

// The shots of one run moved into `folder` of the work area, for a later
// run's to be compared with.
void keep_shots(const fs::path& from, const fs::path& folder) {
    fs::create_directories(folder);
    for (const auto& e : fs::directory_iterator(from))
        if (e.path().extension() == ".ppm") fs::rename(e.path(), folder / e.path().filename());
}

// A GPU run's shots against the software GS's of the same frames: each of
// the same size and the same on block means.
void expect_same_pictures(const fs::path& sw, const fs::path& gpu, const std::vector<unsigned>& shots) {
    for (unsigned at : shots) {
        const std::string name = shot_name(at);
        const Shot a = read_shot((sw / name).string()), b = read_shot((gpu / name).string());
        ASSERT_TRUE(a.read) << name;
        ASSERT_TRUE(b.read) << name << " of the GPU run";
        EXPECT_EQ(b.width, a.width) << name;
        EXPECT_EQ(b.height, a.height) << name;
        const long off = shot_blocks_apart(a, b, GPU_BLOCK, GPU_LEVELS);
        std::printf("%s: %ld blocks apart on the GPU renderer (%ld pixels)\n", name.c_str(), off,
                    shot_difference(a, b, GPU_LEVELS));
        EXPECT_LE(off, GPU_BLOCKS_APART) << name;
    }
}

bool starts_with_file(const std::string& path, const std::string& head) {
    std::ifstream f(path, std::ios::binary);
    std::string got(head.size(), '\0');
    return f.read(got.data(), (std::streamsize)got.size()) && got == head;
}

// The GPU comparison's grain: filtering that blurs a striped picture
// leaves the block means alone, while a missing window, a missing line or
// a window of another colour moves them; a rectangle left out is not looked
// at, and a size that differs counts every block.
TEST(BootShots, BlockMeansSeeMissingElementsButNotFiltering) {
    auto shot = [](int w, int h) {
        Shot s;
        s.width = w, s.height = h, s.read = true;
        s.rgb.assign((size_t)w * h * 3, '\0');
        return s;
    };
    auto paint = [](Shot& s, ShotRect r, u8 v) {
        for (int y = r.y0; y < r.y1; y++)
            for (int x = r.x0; x < r.x1; x++)
                for (int k = 0; k < 3; k++) s.rgb[3 * ((size_t)y * s.width + x) + k] = (char)v;
    };
    Shot ref = shot(64, 64);
    for (int y = 0; y < 48; y++) paint(ref, {0, y, 64, y + 1}, y % 2 ? 200 : 20);  // a picture
    paint(ref, {16, 16, 48, 40}, 30);                                                // a window on it
    paint(ref, {0, 48, 64, 64}, 10);                                                 // a dark band
    paint(ref, {0, 56, 64, 58}, 190);                                                // a line on it
    Shot blurred = ref;
    for (int y = 0; y + 1 < 64; y++)
        for (int x = 0; x < 64; x++)
            for (int k = 0; k < 3; k++) {
                const size_t i = 3 * ((size_t)y * 64 + x) + k, j = i + 64 * 3;
                blurred.rgb[i] = (char)(((u8)ref.rgb[i] + (u8)ref.rgb[j]) / 2);
            }
    EXPECT_EQ(shot_blocks_apart(ref, blurred, 8, 40), 0);
    Shot no_window = ref;
    for (int y = 16; y < 40; y++) paint(no_window, {16, y, 48, y + 1}, y % 2 ? 200 : 20);
    EXPECT_EQ(shot_blocks_apart(ref, no_window, 8, 40), 12);
    EXPECT_EQ(shot_blocks_apart(ref, no_window, 8, 40, {{16, 16, 48, 40}}), 0);
    Shot other_colour = ref;
    paint(other_colour, {16, 16, 48, 40}, 150);
    EXPECT_EQ(shot_blocks_apart(ref, other_colour, 8, 40), 12);
    Shot no_line = ref;
    paint(no_line, {0, 56, 64, 58}, 10);
    EXPECT_EQ(shot_blocks_apart(ref, no_line, 8, 40), 8);
    EXPECT_EQ(shot_blocks_apart(ref, shot(64, 56), 8, 40), 64);
    EXPECT_EQ(shot_blocks_apart(ref, Shot{}, 8, 40), -1);
}

// The boot from the executable's entry: the start-up, the IOP with its
// twelve modules, pads, card, sound driver and system sound bank, the disc
// layer on the game's archive, the graphics engine opened and started on
// the driver's data, the fonts, then GAME_Main's boot states up to the
// mode start (state 14), which loads and links the overlay, enters it
// through the call words and, once its end check reports the mode
// finished, unloads it and loads mode 1's. Shot mode writes the picture.
TEST_F(BootDisc, RunsFromTheEntryThroughTheBootIntoTheOverlayAndOut) {
    Result r = boot({}, "300", 60);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(has(r.out, "loaded " + work / "data" + "/KXBT_603.92, entry 00100008")) << r.out;
    EXPECT_TRUE(has(r.out, "thread 1 starts at 00100008 (_start)")) << r.out;
    EXPECT_TRUE(has(r.out, "SetupHeap(0115D000, FFFFFFFF) -> end 01FC0000")) << r.out;
    EXPECT_TRUE(has(r.out, "IOP reboot with cdrom0:\\MODULES\\IOPRP.IMG;1")) << r.out;
    // Each module is loaded by its own path, which ends where its field does.
    for (const char* path : BOOT_MODULE_PATHS)
        EXPECT_TRUE(has(r.out, std::string("LoadModule ") + path + "\n")) << path << "\n" << r.out;
    EXPECT_TRUE(has(r.out, "port 1 opened, buffer 004387C0")) << r.out;
    EXPECT_TRUE(has(r.out, "bind to server 00007073")) << r.out;
    EXPECT_TRUE(has(r.out, "AddIntcHandler(cause 2, 00011020 DISC_VsyncCbFunc)")) << r.out;
    // The engine started: the driver's vertical-blank and DMA handlers are
    // in, and the 3-D layer's own handler after them.
    EXPECT_TRUE(has(r.out, "AddIntcHandler(cause 2, 001C5088 _rwDMAVSyncHandler)")) << r.out;
    EXPECT_TRUE(has(r.out, "AddIntcHandler(cause 2, 00120F10 B3D_VblankHandler)")) << r.out;
    EXPECT_TRUE(has(r.out, "AddIntcHandler(cause 2, 0010F800 SYS_VsyncHandler)")) << r.out;
    // The mode: loaded at the overlay heap's range, constructed, started,
    // polled to its end, destructed and dropped; then mode 1's load.
    const std::string order[] = {"bootdisc loaded at 00516A80 (4 functions)", "constructor ran",
                                 "mode started, counter at +80", "mode finished after 3 checks",
                                 "destructor ran", "bootdisc unloaded from 00516A80",
                                 "bootdisc loaded at 00516A80 (4 functions)"};
    ASSERT_NO_FATAL_FAILURE(expect_in_order(r.out, order));
    for (const char* stop : {"could not be loaded", "no heap yet", "not translated yet", "FATAL", "GAME STOP",
                             "runtime error:"})
        EXPECT_FALSE(has(r.out, stop)) << stop;
    EXPECT_TRUE(has(r.out, "build/shot_0300.ppm (512x448)")) << r.out;
    EXPECT_TRUE(starts_with_file(work / "cwd/build/shot_0300.ppm", "P6")) << r.out;
}

// A shot and a dump that cannot be written (here: no build folder to write
// them in) leave no file and are named in the log; the run goes on.
TEST_F(BootDisc, AShotThatCannotBeWrittenIsNamedAndLeavesNoFile) {
    fs::remove_all(work / "cwd/build");
    Result r = boot(BootDiscOptions{}, "300", 60, {{"QORVEL_RAM_DUMP", "1"}});
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(has(r.out, "build/shot_0300.ppm could not be written")) << r.out;
    EXPECT_TRUE(has(r.out, "build/ram_0300.bin could not be written")) << r.out;
    EXPECT_FALSE(fs::exists(work / "cwd/build/shot_0300.ppm"));
}

// One byte of the overlay image changed: the loader refuses the image and
// the overlay manager stops the program with the link error and its result;
// the stop ends the shot run at once with exit code 1.
TEST_F(BootDisc, AChangedOverlayByteStopsWithTheLinkError) {
    BootDiscOptions opt;
    opt.change_overlay_byte = true;
    Result r = boot(opt, "300", 60);
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_FALSE(has(r.out, "shot_0300.ppm")) << r.out;
    EXPECT_TRUE(has(r.out, "GAME STOP (thread 1) PS2_SysError3 from 00000000 (?): DLL link error -1")) << r.out;
    EXPECT_FALSE(has(r.out, "constructor ran")) << r.out;
    EXPECT_FALSE(has(r.out, "mode started")) << r.out;
}

// A movie on the disc's movie archive, played by the overlay as the game's
// overlays do: MOVIE_PlayStart opens the audio output and its pictures
// take the game picture's place on the screen until MOVIE_Stop; then the
// seamless start, whose pictures the movie control's frame pass converts
// into the slot's picture; its pause holds the player's pictures, the
// resume at double speed runs the movie clock at twice the rate, and
// MOVIE_Stop ends the seamless movie at once.
TEST_F(BootDisc, AMovieOnTheDiscPlaysToTheScreenAndThroughTheFramePass) {
#ifdef _WIN32
    GTEST_SKIP() << "the clip is made by ffmpeg, a program of the Linux build machine that a Windows test program "
                    "cannot start";
#endif
    if (!have_tool("ffmpeg")) GTEST_SKIP() << "ffmpeg is missing";
    const std::string size = std::to_string(BOOT_MOVIE_W) + "x" + std::to_string(BOOT_MOVIE_H);
    const std::string clip = work / "clip.mpg";
    ASSERT_EQ(run_tool({"ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                        "testsrc=size=" + size + ":rate=30", "-f", "lavfi", "-i", "sine=sample_rate=44100", "-t",
                        "3.5", "-c:v", "mpeg2video", "-c:a", "mp2", "-f", "mpeg", clip}),
              0);
    BootDiscOptions opt;
    opt.movie = read_file(clip);
    // Shots every ten frames while the mode runs, and one after it.
    std::string shots;
    for (unsigned f = 20; f <= 400; f += 10) shots += std::to_string(f) + ",";
    Result r = boot(opt, shots + "800", 60, {{"QORVEL_BOOTDISC_MOVIE", "1"}});
    EXPECT_EQ(r.code, 0) << r.out;
    const std::string order[] = {"mode started", "] playing AFS entry 0 (", "] sound through SDL (dummy)",
                                 "] movie started in slot 0", "] " + size + " mpeg2video, with sound",
                                 "] movie stopped, slot 0 state 3", "] playing AFS entry 0 (",
                                 "] seamless movie started in slot 0", "] frame pass picture at ",
                                 "] seamless movie paused at picture ", "] pause held: picture ",
                                 "] resumed at 2.0 times the speed", "] pictures go on: ",
                                 "] seamless movie stopped, slot 0 state 3, run mode 0, decoding 0",
                                 "] mode finished after ",
                                 "destructor ran", "bootdisc unloaded from 00516A80"};
    ASSERT_NO_FATAL_FAILURE(expect_in_order(r.out, order));
    for (const char* stop : {"ended early", "not found", "FATAL", "GAME STOP", "runtime error:"})
        EXPECT_FALSE(has(r.out, stop)) << stop << "\n" << r.out;
    // The frame pass's picture is the clip's: most of its pixels are lit.
    unsigned lit = 0, pixels = 0;
    ASSERT_EQ(std::sscanf(r.out.c_str() + r.out.find("frame pass picture at "), "frame pass picture at %*x, %u of %u",
                          &lit, &pixels),
              2);
    EXPECT_EQ(pixels, BOOT_MOVIE_W * BOOT_MOVIE_H);
    EXPECT_GT(lit, pixels / 2);
    // Between MOVIE_PlayStart and MOVIE_Stop the screen shows the movie's
    // picture in place of the game's: a shot of the clip's size, not black.
    auto frame_of = [&](const std::string& line) {
        size_t e = r.out.find(line);
        size_t b = r.out.rfind('[', e);
        return e == std::string::npos ? 0u : (unsigned)std::atoi(r.out.c_str() + r.out.find_first_of("0123456789", b + 1));
    };
    unsigned from = frame_of("] movie started in slot 0"), to = frame_of("] movie stopped");
    bool shown = false;
    for (unsigned f = 20; f <= 400 && !shown; f += 10) {
        char name[32];
        std::snprintf(name, sizeof name, "shot_%04u.ppm", f);
        if (f <= from || f >= to || !has(r.out, std::string(name) + " (" + size + ")")) continue;
        std::string ppm = read_file(work / ("cwd/build/" + std::string(name)));
        const std::string head = "P6\n" + std::to_string(BOOT_MOVIE_W) + " " + std::to_string(BOOT_MOVIE_H) + "\n255\n";
        ASSERT_EQ(ppm.compare(0, head.size(), head), 0) << name;
        size_t bright = 0;
        for (size_t i = head.size(); i < ppm.size(); i++) bright += (unsigned char)ppm[i] > 32;
        shown = bright > (ppm.size() - head.size()) / 4;
    }
    EXPECT_TRUE(shown) << "no shot between frames " << from << " and " << to << " shows the movie\n" << r.out;
}

// The first leg of the game on the disc, driven by a scripted pad: the
// boot into the title image as mode 0's overlay, the card check, the three
// logos each cut short with START, START on the title picture, DOWN to the
// menu's new-game line and CROSS on it, the new game's data set up and the
// hero's name entry opened; on the name keyboard the hero's name typed
// letter by letter (the cursor moved along the grid and round through the
// command column), START to end it, "no" to the question whether it is
// right (the keyboard comes back with the name kept), START again, UP to
// "yes" and CROSS; the name stored, the opening (no movie on this disc)
// over, and the title module's end handing on to the new game's mode. Each
// step is read from the game's own state in a dump of its memory at a
// picture: the title task's step word and menu line (the task's work,
// through the task record the image's own variable holds), the keyboard's
// work (through the task word its own relocated pair names), and the
// global game data. The functions on the path whose code the program
// does not have are stood in for by the one list of boot_disc_title.cpp,
// in the program the test runs. The run's log and its pictures are kept in title_leg/
// beside the test program.
constexpr u32 TITLE_BASE = 0x516A80;  // where the overlay heap puts the image

// A dump of guest memory: words, bytes and texts, and the address a
// relocated pair of the loaded title image names.
struct Ram {
    std::string bytes;
    u32 word(u32 a) const {
        u32 v = 0;
        a &= 0x1FFFFFF;
        if (a + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + a, 4);
        return v;
    }
    u8 byte(u32 a) const {
        a &= 0x1FFFFFF;
        return a < bytes.size() ? (u8)bytes[a] : 0;
    }
    u16 half(u32 a) const { return (u16)(byte(a) | byte(a + 1) << 8); }
    std::string text(u32 a, size_t n) const {
        std::string t;
        for (size_t i = 0; i < n && byte(a + (u32)i); i++) t += (char)byte(a + (u32)i);
        return t;
    }
    u32 pair(const Off& hi, const Off& lo) const {
        return (word(TITLE_BASE + hi.off) << 16) + (u32)(s32)(s16)word(TITLE_BASE + lo.off);
    }
};

// The dump of `frame`; a dump the program could not write (it says so in
// its log) fails here, not as a wrong state in every check after it.
Ram dump_at(const fs::path& dir, unsigned frame) {
    char name[32];
    std::snprintf(name, sizeof name, "ram_%04u.bin", frame);
    Ram ram{read_file((dir / name).string())};
    EXPECT_EQ(ram.bytes.size(), (size_t)RT_RAM_SIZE) << "the dump of frame " << frame << " is missing or cut short";
    return ram;
}

struct TitleState {
    bool task = false;
    u32 step = 0, cursor = 0;
    std::string image_head;
};

TitleState title_state(const Ram& ram) {
    TitleState t;
    t.image_head = ram.bytes.size() > TITLE_BASE + 4 ? ram.bytes.substr(TITLE_BASE, 4) : "";
    u32 rec = ram.word(TITLE_BASE + title_layout.TitleTaskHandle.off);
    t.task = rec != 0;
    if (!rec) return t;
    u32 w = ram.word(rec + 4);
    t.step = ram.word(w + 0);
    t.cursor = ram.word(w + 16);
    return t;
}

// The name keyboard: its task record through the task word the keyboard's
// own pair names, and its work.
struct KeyboardState {
    bool open = false;
    u32 state = 0, column = 0, cursor = 0;
    s32 result = 0;
    std::string name;  // the name field (the hero's: 12 characters)
    std::pair<s32, s32> textures;  // the keyboard graphics' and the picture's
};

KeyboardState keyboard_state(const Ram& ram) {
    using W = INPUTNAME_Work;
    const InputNameLayout& K = title_input_name;
    KeyboardState k;
    u32 rec = ram.word(ram.pair(K.INPUTNAME_TaskRec_INPUTNAME_IsEnd_hi, K.INPUTNAME_TaskRec_INPUTNAME_IsEnd_lo));
    k.open = rec != 0;
    if (!rec) return k;
    u32 w = ram.word(rec + 4);
    k.state = ram.byte(w + W::state.off);
    k.column = (u16)ram.word(w + W::column.off);
    k.cursor = (u16)ram.word(w + W::cursor.off);
    k.result = (s32)ram.word(w + W::result.off);
    k.name = ram.text(w + W::name.off, (size_t)input_name_data::MAX_LEN[0]);
    k.textures = {(s32)ram.word(w + W::keyTexture.off), (s32)ram.word(w + W::picTexture.off)};
    return k;
}

// A shot of the game's screen (512 x 448); a missing shot or one of
// another size reads as not read.
Shot screen_shot(const fs::path& ppm) {
    Shot s = read_shot(ppm.string());
    if (s.width != BOOT_SCREEN_W || s.height != BOOT_SCREEN_H) s.read = false;
    return s;
}

// The pixels of a shot inside the rectangle from (x0, y0) to (x1, y1)
// that are not black, or (white) whose three colours are all above 200; -1
// when the file is no picture of the screen's size.
long lit_pixels(const fs::path& ppm, unsigned x0, unsigned y0, unsigned x1, unsigned y1, bool white = false) {
    return shot_count(screen_shot(ppm), (int)x0, (int)y0, (int)x1, (int)y1, [white](u8 r, u8 g, u8 b) {
        return white ? r > 200 && g > 200 && b > 200 : r || g || b;
    });
}
std::string shot_name(unsigned at) {
    char name[32];
    std::snprintf(name, sizeof name, "shot_%04u.ppm", at);
    return name;
}

// What the run's log says of the display: the game's picture shown on read
// circuit 2 at the screen's size, never a set-up that shows nothing once it
// has been shown, and every shot taken at a frame wait (a late shot says
// so).
void expect_display_shown(const std::string& out) {
    const std::string shown = "display: circuit 2, 512x448 from page ";
    const size_t first = out.find(shown);
    ASSERT_NE(first, std::string::npos) << "the display never showed the game's screen";
    EXPECT_EQ(out.find("display shows nothing", first), std::string::npos) << "a black frame after the first picture";
    EXPECT_EQ(out.find("no frame wait by blank"), std::string::npos) << "a shot taken late";
}

// Each of a run's shots of the screen's size, and lit in every column: no
// part of the screen that no layer covers.
void expect_screen_shots(const fs::path& dir, const std::vector<unsigned>& shots) {
    for (unsigned at : shots) {
        const Shot s = read_shot((dir / shot_name(at)).string());
        ASSERT_TRUE(s.read) << shot_name(at);
        EXPECT_EQ(s.width, BOOT_SCREEN_W) << shot_name(at);
        EXPECT_EQ(s.height, BOOT_SCREEN_H) << shot_name(at);
        int bare = 0;
        for (int x = 0; x < s.width; x++)
            bare += shot_count(s, x, 0, x + 1, s.height, [](u8 r, u8 g, u8 b) { return r || g || b; }) == 0;
        EXPECT_EQ(bare, 0) << shot_name(at) << ": columns with nothing drawn";
    }
}

// A card screen's backdrop at its place: its bands, their lines and the
// picture between them (a fifth of it at least: the screen's windows, dark
// inside, cover the rest).
void expect_card_backdrop(const fs::path& ppm) {
    const CardBackdrop k = card_backdrop(screen_shot(ppm));
    const std::string name = ppm.filename().string();
    EXPECT_GE(k.band_top, 511 * 60 * 9 / 10) << name << ": the top band";
    EXPECT_GE(k.band_bottom, 511 * 16 * 9 / 10) << name << ": the bottom band";
    EXPECT_GE(k.line_top, 512 * 2 * 9 / 10) << name << ": the top line";
    EXPECT_GE(k.line_bottom, 512 * 2 * 9 / 10) << name << ": the bottom line";
    EXPECT_GE(k.picture, 512 * 342 / 5) << name << ": the backdrop picture";
}

// The battle's results window at its place, with two members' rows:
// each of its elements in its colour, or absent where it is hidden.
void expect_results_window(const fs::path& ppm) {
    const Shot s = screen_shot(ppm);
    ASSERT_TRUE(s.read) << ppm;
    for (const ResultsElement& e : results_screen_elements(s, 2)) {
        if (e.want == 0.0) EXPECT_EQ(e.share, 0.0) << ppm.filename().string() << ": " << e.what << " shows";
        else EXPECT_GE(e.share, e.want) << ppm.filename().string() << ": " << e.what;
    }
}

// The title legs check the game's state at fixed vertical blanks, against
// presses at fixed blanks: a shot run's scripted clock makes blank N the
// game's frame N however fast the program runs, the sanitizer build's (at
// about a sixth of the console's frame rate) and a busy machine's alike.
// Those take longer: the time limit of a leg's run.
#ifdef QORVEL_SANITIZED_PROGRAM
constexpr unsigned LEG_LIMIT = 1000;
#else
constexpr unsigned LEG_LIMIT = 300;
#endif

// The title menu's first line, the load: the title fades out and the load
// screen reads its backdrop's picture file from the disc and makes the
// three textures of its pictures, then examines the card (which holds no
// save). The name entry's leg comes here too when its DOWN lands before
// the menu is open.
TEST_F(BootDisc, TheTitleMenusLoadLineOpensTheLoadScreenOnItsBackdrop) {
    BootDiscOptions opt;
    opt.title = boot_title_image().bytes;
    const std::string presses = "100:START,180:START,260:START,400:START,520:CROSS";
    Result r = boot(opt, "440,800", LEG_LIMIT, {{"QORVEL_RAM_DUMP", "1"}}, presses);
    ASSERT_EQ(r.code, 0) << r.out;
    for (const char* stop : {"FATAL", "GAME STOP", "not a known function", "runtime error:"})
        EXPECT_FALSE(has(r.out, stop)) << stop << "\n" << r.out;
    const fs::path dumps = work / "cwd/build";
    TitleState t = title_state(dump_at(dumps, 440));
    ASSERT_TRUE(t.task);
    EXPECT_EQ(t.step, 16u);
    EXPECT_EQ(t.cursor, 0u);
    // The backdrop's three textures made in slots 64-66 from the file's
    // pictures.
    const Ram ram = dump_at(dumps, 800);
    const u32 pool = ram.word(B3D_TexturePool.addr);
    for (u32 n = 64; n <= 66; n++) {
        EXPECT_NE(ram.word(pool + B3D_TEXTURE_SIZE * n + B3DTexture::raster.off), 0u) << n;
        EXPECT_NE(ram.word(pool + B3D_TEXTURE_SIZE * n + B3DTexture::texture.off), 0u) << n;
    }
}

TEST_F(BootDisc, TheTitleLegThroughTheNameEntryIntoTheNewGame) {
    BootDiscOptions opt;
    opt.title = boot_title_image().bytes;
    opt.opening_movie = opening_movie_clip();
    // The presses by vertical blank: the logos, the title, the menu; then
    // on the keyboard, each press 8 blanks long and 30 apart: RIGHT three
    // times to D and CROSS; LEFT three times to A and CROSS; LEFT round
    // through the command column to O and on to N, CROSS; START; CROSS on
    // the question's "no"; START; UP to "yes", CROSS.
    std::string presses = boot_path_title_presses();
    presses.pop_back();
    const std::string BLANKS(12, ' ');
    struct Shot {
        unsigned at;
        u32 step;  // the title task's step then
        u32 cursor;
        const char* what;
        // The keyboard then, when it is open.
        bool keyboard = false;
        u32 state = 0, column = 0, name_cursor = 0;
        s32 result = -1;
        std::string name = {};
    };
    const Shot shots[] = {
        {90, 4, 0, "the first logo, the card checked"},
        {380, 11, 0, "the title picture, the logos passed"},
        {440, 16, 0, "the menu on its first line"},
        {500, 16, 1, "the menu on the new-game line"},
        {540, 17, 1, "the new game chosen, the screen fading out"},
        {640, 19, 1, "the new game's data set up, the hero's name entry open"},
        {780, 19, 1, "the keyboard open for editing, the name blank", true, 6, 0, 0, -1, BLANKS},
        {910, 19, 1, "D entered from the fourth column", true, 6, 3, 1, -1, "D" + BLANKS.substr(1)},
        {1030, 19, 1, "A entered from the first", true, 6, 0, 2, -1, "DA" + BLANKS.substr(2)},
        {1150, 19, 1, "N entered, reached through the command column", true, 6, 13, 3, -1, "DAN" + BLANKS.substr(3)},
        {1180, 19, 1, "the name ended, the question asked", true, 7, 13, 3, 10, "DAN" + BLANKS.substr(3)},
        {1220, 19, 1, "no: back on the keyboard, the name kept", true, 6, 13, 3, -1, "DAN" + BLANKS.substr(3)},
    };
    // The opening movie on the screen; after yes and the title's end.
    constexpr unsigned MOVIE = 1370, AFTER = 1500;
    std::string list;
    for (const Shot& k : shots) list += std::to_string(k.at) + ",";
    list += std::to_string(MOVIE) + "," + std::to_string(AFTER);
    Result r = boot(opt, list, LEG_LIMIT, {{"QORVEL_RAM_DUMP", "1"}}, presses);
    keep_run(r, "title_leg");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(has(r.out, "title loaded at 00516A80")) << r.out;
    EXPECT_TRUE(has(r.out, "boot mode: second start call")) << r.out;
    EXPECT_TRUE(has(r.out, "getdir //SAVEDATA*")) << r.out;
    for (const char* stop : {"FATAL", "GAME STOP", "not a known function", "runtime error:"})
        EXPECT_FALSE(has(r.out, stop)) << stop;
    const fs::path dumps = work / "cwd/build";
    for (const Shot& k : shots) {
        const Ram ram = dump_at(dumps, k.at);
        TitleState t = title_state(ram);
        EXPECT_EQ(t.image_head, "SNR1") << k.what;
        ASSERT_TRUE(t.task) << k.what;
        EXPECT_EQ(t.step, k.step) << k.what;
        EXPECT_EQ(t.cursor, k.cursor) << k.what;
        if (!k.keyboard) continue;
        KeyboardState kb = keyboard_state(ram);
        ASSERT_TRUE(kb.open) << k.what;
        EXPECT_EQ(kb.state, k.state) << k.what;
        EXPECT_EQ(kb.column, k.column) << k.what;
        EXPECT_EQ(kb.cursor, k.name_cursor) << k.what;
        EXPECT_EQ(kb.result, k.result) << k.what;
        EXPECT_EQ(kb.name, k.name) << k.what;
    }
    // The pictures, each taken at a frame wait and so of a whole frame. The
    // logos', the title picture's and the menu's 2-D prims, 512 units wide
    // on the screen of 512, fill it with the pictures' texels to its right
    // edge.
    for (unsigned at : {90u, 380u, 440u, 500u}) {
        const std::string name = shot_name(at);
        EXPECT_GT(lit_pixels(dumps / name, 0, 0, 512, 448), 512 * 448 * 9 / 10) << name;
        EXPECT_GT(lit_pixels(dumps / name, 500, 0, 512, 448), 12 * 448 * 9 / 10) << name << ": the right edge";
    }
    // The keyboard on its window: the grid's 45 characters printed in
    // white cells in its three blocks, and the name field above it showing
    // the letters entered so far, one more cell at each.
    long name_before = -1;
    for (const Shot& k : shots) {
        const std::string name = shot_name(k.at);
        std::printf("%s: %ld of the prims' pixels lit, %ld white in the grid, %ld in the name\n", name.c_str(),
                    lit_pixels(dumps / name, 0, 0, 512, 448), lit_pixels(dumps / name, 20, 160, 400, 260, true),
                    lit_pixels(dumps / name, 180, 80, 340, 112, true));
        if (!k.keyboard || k.state != 6) continue;
        EXPECT_GT(lit_pixels(dumps / name, 0, 0, 512, 448), 512 * 448 * 9 / 10) << name;
        EXPECT_GE(lit_pixels(dumps / name, 20, 160, 400, 260, true), 45 * BOOT_FONT_GLYPH_W * BOOT_FONT_GLYPH_H) << name;
        const long in_name = lit_pixels(dumps / name, 180, 80, 340, 112, true);
        const size_t letters = k.name.find(' ');
        if (letters == 0) {
            EXPECT_EQ(in_name, 0) << name;
        } else if (name_before >= 0 && k.name != shots[&k - shots - 1].name) {
            EXPECT_GT(in_name, name_before) << name;
        }
        name_before = in_name;
    }
    // The new game's global data, as the title's set-up left them: the
    // initial-data file's pilots, the starting money and inventory, the
    // hero as the party's first member; the name entry's task running.
    const Ram ram = dump_at(dumps, 640);
    ASSERT_GT(ram.bytes.size(), 0x1FFF600u);
    EXPECT_NE(ram.word(TITLE_BASE + title_layout.InputCharaNameHandle.off), 0u);
    EXPECT_EQ(ram.text(GlbPilotRec::at(0), 14), BOOT_TITLE_PILOTS[0]);
    EXPECT_EQ(ram.text(GlbPilotRec::at(1), 14), BOOT_TITLE_PILOTS[1]);
    EXPECT_EQ((s32)ram.word(GlbMoney.addr), 200);
    for (size_t i = 0; i < BOOT_TITLE_INVENTORY.size(); i++) {
        auto [item, count] = BOOT_TITLE_INVENTORY[i];
        EXPECT_EQ(ram.byte(GlbInventoryItem.addr + 2 * (u32)i) | ram.byte(GlbInventoryItem.addr + 2 * (u32)i + 1) << 8,
                  item);
        EXPECT_EQ(ram.byte(GlbInventoryNum.addr + item), (u8)count);
    }
    EXPECT_EQ(ram.byte(GlbPartyMemberRec::at(0)), 0u);

    // The keyboard's graphics and the hero's picture (the first of the
    // kind-0 picture file) made textures in the keyboard's two slots.
    const u32 slots = input_name_data::TEX_SLOT_BASE;
    EXPECT_EQ(keyboard_state(dump_at(dumps, 780)).textures, (std::pair<s32, s32>{slots + 79, slots + 80}));
    // No wrote nothing: the first pilot keeps the initial data's name.
    EXPECT_EQ(dump_at(dumps, 1220).text(GlbPilotRec::at(0), 14), BOOT_TITLE_PILOTS[0]);
    // Yes: the hero's name in the first pilot record without the
    // keyboard's trailing blanks, the second pilot untouched. The name
    // entry decided, the title plays the opening movie from the movie
    // archive, its pictures on the screen in place of the game's, until
    // START cuts it short; it sets the new game's first map and entry,
    // ends its task and is unloaded; the game core starts the new game's
    // mode, 4, whose overlay on this disc is the synthetic one. (By then
    // the synthetic overlay lies where the title did: the rest is read
    // from the global data.)
    const Ram after = dump_at(dumps, AFTER);
    EXPECT_EQ(after.text(GlbPilotRec::at(0), 14), "DAN");
    EXPECT_EQ(after.text(GlbPilotRec::at(1), 14), BOOT_TITLE_PILOTS[1]);
    EXPECT_EQ(after.word(GlbMapNo.addr) & 0xFFFF, 722u);
    EXPECT_EQ(after.word(GlbMapEntryNo.addr) & 0xFFFF, 0xFFFEu);
    const std::string order[] = {"MOVIE_PlayStart(25753", "playing AFS entry 25753", "64x48 mpeg2video, with sound",
                                 "build/shot_1370.ppm (64x48)", "skipped (START)", "title unloaded from 00516A80",
                                 "bootdisc loaded at 00516A80", "mode started, counter at +80, mode 4"};
    ASSERT_NO_FATAL_FAILURE(expect_in_order(r.out, order));
    // The movie's picture: the test picture's colours over most of it.
    const std::string ppm = read_file((dumps / shot_name(MOVIE)).string()), head = "P6\n64 48\n255\n";
    ASSERT_EQ(ppm.compare(0, head.size(), head), 0) << shot_name(MOVIE);
    size_t bright = 0;
    for (size_t i = head.size(); i < ppm.size(); i++) bright += (unsigned char)ppm[i] > 32;
    EXPECT_GT(bright, (ppm.size() - head.size()) / 2) << "the opening movie's picture";
}

// The new game into the field map, its event and a battle, and back to
// the map: the title leg's presses, then the game core reads the field
// image (the new game's mode, 4) from the disc into its overlay buffer,
// links it and starts the map through its start call word; the map's boot
// requests its companion overlay, the sub-game menu's image, which the
// overlay manager reads and links after it, and reads the map's pictures
// and its message file; the map's entry events run (the plain one joins
// the party's second member by the story's party command) and the field
// task's opening reads the map's area file and object file from the disc
// and puts the player at the entrance; then the stick pushed right walks
// the player towards +x, into the event area, whose script shows the
// area's message, sets the story variable and asks for a battle; the map's
// exit runs (its read-ahead has the robot loader build the party's two
// robots from their parts and reads the battle's background, opening
// camera, animations, effects and menu pictures; its screen switch goes through the field image's
// stand-ins), the core reads the battle image from the disc and links it,
// and the battle runs on the pad: the first member's weapon attack, the
// second's technique, the enemy AI's answer; won, its results paid, the core reads
// the field image anew and the map boots and walks again; the player walks
// back to the save point and talks to it: the party is restored through
// the town image's inn stay (the town module, which the field image's
// constructor asks for, lies in block memory beside the map), the save's
// confirmation is answered yes and the save screen writes the game to the
// first slot of the card folder; the map walks again and the program ends.
// Then a second process of the program over the same card folder: the
// logos cut short, the title's load line, the load screen's port and slot;
// the loaded game data is the saved (every field the save keeps), and the
// core starts the map the save was made on, the player where the save
// found it. Each step is
// read from a dump of the game's memory at a fixed frame: the core's state
// and the overlay buffer's records, the map main task's state and step,
// the player's place, the message window, the event variables, the
// battle's flow, menus and commands, the game data; and the pictures.
// Everything the path reads is on the disc: the executable's (the mode
// tables, the event variables' definitions, the event machine's, the
// screen switch's and the end effect's tables, the sound driver's file
// table, the robot loader's file and node tables), the images' own data
// (the field image's boot, events, scene, field task, exit and read-ahead
// data; the battle's), the map's, the robots' and the battle's files, the
// initial-data file's records of the battle's two sides. The path's
// stand-ins: the boot mode's of the title leg
// (support/game/main/boot/boot_title_standins.h), the field image's exit hook and screen
// switch calls, and its constructor and destructor that load the town
// beside the map and let it go (support/game/main/boot/field_standins.h), and the message
// windows' key words (support/game/main/boot/key_word_standin.h). The field image's
// imports of the window toolkit and the party's common functions go to the
// companion overlay's copies in this program, the inn stay and the save's
// packing to the town's (see boot_disc_field.cpp). The run's log and its
// pictures are kept in map_leg/ beside the test program, the second
// process's in load_leg/.

// The game core's task's work in a dump: the task list's record of
// GAME_Main.
u32 core_work(const Ram& ram) {
    for (u32 r = ram.word(SYS_TaskUseTop.addr), n = 0; r && n < SYS_TASK_RECS; r = ram.word(r), n++)
        if (ram.word(r + SYS_TaskRec::func.off) == addr_of::GAME_Main) return ram.word(r + SYS_TaskRec::work.off);
    return 0;
}

// The overlay manager's records in a dump: {file, place, state, where
// (the overlay buffer or block memory)} each.
struct Overlay {
    u32 file, addr;
    u8 stat, mode;
};
std::vector<Overlay> overlays(const Ram& ram) {
    std::vector<Overlay> out;
    for (u32 r = ram.word(SYS_DllUseTop.addr); r && out.size() < SYS_DLL_FILES; r = ram.word(r))
        out.push_back({ram.word(r + SYS_DllRec::fileNo.off), ram.word(r + SYS_DllRec::addr.off),
                       ram.byte(r + SYS_DllRec::stat.off), ram.byte(r + SYS_DllRec::mode.off)});
    return out;
}

// The pixels of a shot of colour (r, g, b), each within 8.
long pixels_of(const fs::path& ppm, u8 r, u8 g, u8 b) {
    const u32 rgb = (u32)r << 16 | (u32)g << 8 | b;
    return shot_count(screen_shot(ppm), 0, 0, BOOT_SCREEN_W, BOOT_SCREEN_H,
                      [rgb](u8 pr, u8 pg, u8 pb) { return colour_near(pr, pg, pb, rgb); });
}

// The pixels of a picture of the screen of the floor's hue (red over green
// over blue, lit), all of them and those in its top third; -1 each for a
// file that is no such picture.
struct FloorPixels {
    long floor = -1, high = -1;
};
FloorPixels floor_pixels_of(const fs::path& ppm) {
    const Shot s = screen_shot(ppm);
    auto floor = [](u8 r, u8 g, u8 b) { return r > g && g > b && r > 20; };
    return {shot_count(s, 0, 0, BOOT_SCREEN_W, BOOT_SCREEN_H, floor),
            shot_count(s, 0, 0, BOOT_SCREEN_W, BOOT_SCREEN_H / 3, floor)};
}

// The pixels of a picture of the screen inside the rectangle from (x0, y0)
// to (x1, y1) in which colour `k` (0 red, 1 green, 2 blue) is lit and
// stands out over the other two (the battle floor's green, the enemy's
// red); -1 for a file that is no such picture.
long hue_pixels(const fs::path& ppm, u32 k, unsigned x0 = 0, unsigned y0 = 0, unsigned x1 = BOOT_SCREEN_W,
                unsigned y1 = BOOT_SCREEN_H) {
    return shot_count(screen_shot(ppm), (int)x0, (int)y0, (int)x1, (int)y1, [k](u8 r, u8 g, u8 b) {
        const u8 p[3] = {r, g, b};
        const u8 v = p[k], o1 = p[(k + 1) % 3], o2 = p[(k + 2) % 3];
        return v > 60 && v > o1 + 30 && v > o2 + 30;
    });
}

// The map in a dump: the core's state and mode, the overlay buffer's
// records, the map main task's state, step and entry marks, the field
// task's state and area file, whether the encounter radar's pictures are
// in, the player's place.
struct MapState {
    u8 core = 0xFF, mode = 0xFF;
    u32 core_file = 0;
    std::vector<Overlay> overlays;
    std::string field_head;
    u32 field_size = 0;
    bool map_task = false;
    s16 state = -1;
    u16 step = 0;
    u32 flags = 0;
    bool field_task = false;
    u8 field_state = 0;
    u16 area_file = 0;
    s32 radar_ready = 0;
    float pos[3] = {};
    // The map main task's exit reason, the map's first message window
    // (open or not, its message), the story variable; the battle asked
    // for (its kind and first enemy) and the next mode.
    s16 exit_reason = -1;
    bool message_open = false;
    s32 message = -1;
    u32 story = 0;
    u8 battle_kind = 0, next_mode = 0xFF;
    u16 enemy = 0;
};

constexpr u32 FIELD_BASE = SYS_DllBuf + SYS_DllBufHdr::SIZE;  // the overlay buffer's first block
// The core's poll of the map's end check, the new game's mode; the map
// main task's walk (its state and step); its boot's marks for the two
// entry events, which the event state clears as it starts each.
constexpr u8 CORE_MAP_POLL = 22, CORE_BATTLE_POLL = 25, NEW_GAME_MODE = 4;
// The new game's money; the battle's main flow's command input and turn
// states.
constexpr s32 NEW_GAME_MONEY = 200;
constexpr u8 BATTLE_COMMAND_INPUT = 5, BATTLE_TURN = 13;
// The results window's task waiting for the decide key that closes it.
constexpr u8 RESULTS_WAIT_DECIDE = 8;
constexpr s16 MAP_WALK = 2, MAP_SAVE_POINT = 5;
// The card screens' steps: the save screen's slot list and its notice
// that the save is written; the load screen's port choice and slot list.
constexpr s32 SAVE_SLOT_LIST = 18, SAVE_WRITTEN = 22, LOAD_PORT_CHOICE = 5, LOAD_SLOT_LIST = 13;
// The title's poll of the core.
constexpr u8 CORE_TITLE_POLL = 20;
constexpr u16 WALK_STEP = 5;
constexpr u32 ENTRY_EVENT_MARKS = 0x06000000;

MapState map_state(const Ram& ram) {
    MapState m;
    if (u32 core = core_work(ram)) {
        m.core = ram.byte(core + GAME_MainWork::stat.off);
        m.core_file = ram.word(core + GAME_MainWork::dllNo.off);
    }
    m.mode = ram.byte(GAME_ModeNow.addr);
    m.overlays = overlays(ram);
    m.field_head = ram.text(FIELD_BASE, 4);
    m.field_size = ram.word(FIELD_BASE + 32);
    if (u32 rec = ram.word(FIELD_BASE + fmap_map_state.CMMF_MainTaskRec.off)) {
        const u32 w = ram.word(rec + SYS_TaskRec::work.off);
        m.map_task = true;
        m.state = (s16)ram.word(w + CMMF_MainWork::state.off);
        m.step = (u16)(ram.word(w) >> 16);
        m.flags = ram.word(w + CMMF_MainWork::flags.off);
        m.exit_reason = (s16)ram.half(w + CMMF_MainWork::exit_reason.off);
    }
    const u32 wnd = FIELD_BASE + fmap_msf.windows.off;
    m.message_open = ram.half(wnd + MSF_MsgWnd::status.off) != 0;
    m.message = (s32)ram.word(wnd + MSF_MsgWnd::msgNo.off);
    m.story = ram.word(GlbEventWords.addr + 4 * field_image::VAR_STORY);
    m.battle_kind = ram.byte(GlbBattleSetup::ADDR + GlbBattleSetup::kind.off);
    m.enemy = ram.half(GlbBattleSetup::ADDR + GlbBattleSetup::enemyNo.off);
    m.next_mode = ram.byte(GAME_ModeNext.addr);
    if (u32 rec = ram.word(FIELD_BASE + field_image::global("FMAP_taskRecPtr"))) {
        const u32 w = ram.word(rec + SYS_TaskRec::work.off);
        m.field_task = true;
        m.field_state = ram.byte(w + FMAP_TaskWork::state.off);
        m.area_file = (u16)ram.word(w + FMAP_TaskWork::areaFileNo.off);
    }
    m.radar_ready = (s32)ram.word(FIELD_BASE + fmap_map_screen.ENCRADAR_DataReady.off);
    const u32 pw = FIELD_BASE + field_image::global("FMAP_PlayerWork");
    for (u32 k = 0; k < 3; k++) {
        const u32 v = ram.word(pw + FMAP_PlayerWork::pos.off + 4 * k);
        std::memcpy(&m.pos[k], &v, 4);
    }
    return m;
}

// The battle's presses: the decide key every 12 blanks (through the
// opening's message, the first member's command menu, where the attack is
// the first row, its target and its confirmation), then in the second
// member's menu the cursor moved down twice to the technique and decided,
// then the decide key every 12 blanks again (its target, the confirmation,
// the results). The game runs a frame every two blanks; each press is held
// for two frames.
std::string battle_presses() {
    std::string p;
    for (unsigned f = 2400; f <= 2448; f += 12) p += std::to_string(f) + ":CROSS:4,";
    p += "2458:DOWN:4,2466:DOWN:4,2474:CROSS:4";
    for (unsigned f = 2488; f <= 3600; f += 12) p += "," + std::to_string(f) + ":CROSS:4";
    return p;
}

// The save at the save point, after the battle: the stick pushed left for
// 60 blanks, out of the event area to the save point in front of the
// player; the decide key talks to it; on the confirmation UP to "yes" and
// the decide key; on the save screen the decide key on the first port and
// on the first slot, UP to "yes" and the decide key on the question, the
// decide key on the notice that the save is written.
std::string save_presses() {
    return "3950:LLEFT:60,4040:CROSS:4,4100:UP:4,4124:CROSS:4,4170:CROSS:4,4220:CROSS:4,4250:UP:4,4270:CROSS:4,"
           "4720:CROSS:4";
}
// The second process: the logos and the title picture cut short with
// START, the decide key on the menu's first line, the load; on the load
// screen the decide key on the first port, on the first slot and on the
// notice that the game is loaded.
std::string load_presses() {
    return "100:START,180:START,260:START,400:START,460:CROSS,540:CROSS:4,600:CROSS:4,900:CROSS:4";
}

// The step of a card screen's task, whose record the image's cell at
// `base` + `cell` holds; -1 with no task.
s32 card_screen_step(const Ram& ram, u32 base, const Off& cell) {
    const u32 rec = ram.word(base + cell.off);
    return rec ? (s32)ram.word(ram.word(rec + SYS_TaskRec::work.off) + SL_LoadWork::step.off) : -1;
}
// The words of the game data the save keeps, in a dump.
std::vector<u32> kept_words(const Ram& ram) {
    std::vector<u32> out;
    for (const save_image_data::Kept& k : save_image_data::KEPT)
        for (u32 i = 0; i < k.words; i++) out.push_back(ram.word(k.at + 4 * i));
    return out;
}
// Every word the save keeps in `ram` as it was in `saved`, field by field.
void expect_kept_as_saved(const Ram& ram, const std::vector<u32>& saved) {
    const std::vector<u32> loaded = kept_words(ram);
    ASSERT_EQ(loaded.size(), saved.size());
    size_t i = 0;
    for (const save_image_data::Kept& k : save_image_data::KEPT)
        for (u32 j = 0; j < k.words; j++, i++) EXPECT_EQ(loaded[i], saved[i]) << k.what << " word " << j;
}

// The battle in a dump (its image in the overlay buffer's first block): the
// main flow's state and command input step, the command menus of the two
// front-line members taking input (each with its cursor's row), the turn's
// commands (the records of the eleven units').
struct BattleState {
    u8 state = 0xFF, input_step = 0;
    bool menu_open[2] = {};
    u8 cursor[2] = {};
    struct Command {
        u8 unit, kind;
        u16 id;
    };
    std::vector<Command> commands;
};
BattleState battle_state(const Ram& ram) {
    BattleState b;
    const u32 task = ram.word(FIELD_BASE + sento_flow.sento_main_task.off);
    if (!task) return b;
    const u32 w = ram.word(task + SYS_TaskRec::work.off);
    b.state = ram.byte(w + SentoMainWork::state.off);
    b.input_step = ram.byte(w + SentoMainWork::input_step.off);
    for (u32 k = 0; k < 2; k++)
        if (const u32 menu = ram.word(FIELD_BASE + sento_flow.SNTCMD_TaskHandle.off + 4 * k)) {
            const u32 mw = ram.word(menu + SYS_TaskRec::work.off);
            b.menu_open[k] = ram.byte(mw) == 1;
            b.cursor[k] = ram.byte(mw + 3);
        }
    for (u32 u = 0; u < SENTO_UNITS; u++) {
        const u32 r = SentoCommandRec::at(FIELD_BASE + sento_flow.commands.off, u);
        if (ram.byte(r + SentoCommandRec::unit.off) != 0xFF)
            b.commands.push_back({ram.byte(r + SentoCommandRec::unit.off), ram.byte(r + SentoCommandRec::kind.off),
                                  ram.half(r + SentoCommandRec::id.off)});
    }
    return b;
}

TEST_F(BootDisc, TheNewGameRunsThroughTheMapsEventAndABattleToASaveThatASecondProcessLoads) {
    const BootDiscOptions opt = boot_path_disc(title_known.bytes(), sub_known.bytes(), town_known.bytes());
    // The title leg's presses (the name entry's, "no" then "yes"); then on
    // the map the stick pushed right twice, 30 blanks each, then 130 more
    // into the event area; then the battle's (battle_presses); then the
    // save's (save_presses).
    const std::string presses = boot_path_title_presses() + "1800:LRIGHT:30,1900:LRIGHT:30,2000:LRIGHT:130," +
                                battle_presses() + "," + save_presses();
    // The dumps: the map walking at its entrance, still there just before
    // the first press, after the first and after the second; in the event
    // area with its message shown; the exit under way; the battle's first
    // command menu; the turn's commands entered; the battle's results
    // window waiting for the decide key; the map again after the
    // battle; back at the save point; its confirmation open (drawn, before
    // the first press on it); the save
    // screen's slot list; the save written; the map walking after it (the
    // last: the program ends there).
    constexpr unsigned ENTERED = 1500, BEFORE = 1790, FIRST = 1850, SECOND = 1950, EVENT = 2150, EXIT = 2250,
                       MENU = 2420, TURN = 2508, RESULTS = 2894, MAP_AGAIN = 3900, WALKED_BACK = 4030, CONFIRM = 4099,
                       SAVE_SLOTS = 4210, WRITTEN = 4700, SAVED = 4800;
    Result r = boot(opt, "1500,1790,1850,1950,2150,2250,2420,2508,2894,3900,4030,4099,4210,4700,4800", LEG_LIMIT,
                    {{"QORVEL_RAM_DUMP", "1"}}, presses);
    keep_run(r, "map_leg");
    ASSERT_EQ(r.code, 0) << r.out.substr(r.out.size() > 20000 ? r.out.size() - 20000 : 0);
    for (const char* stop : {"FATAL", "GAME STOP", "not a known function", "runtime error:", "could not be loaded"})
        EXPECT_FALSE(has(r.out, stop)) << stop;
    // The opening movie played and cut short; the title let go, the field
    // image read into its place and linked, then its companion overlay
    // after it.
    const std::string order[] = {"playing AFS entry 25753", "skipped (START)", "title unloaded from 00516A80",
                                 "fmap loaded at 00516A80", "sub loaded at "};
    ASSERT_NO_FATAL_FAILURE(expect_in_order(r.out, order));
    const fs::path dumps = work / "cwd/build";
    expect_display_shown(r.out);
    // (The confirmation's dark backdrop covers the map: its checks are its
    // own, below.)
    expect_screen_shots(dumps, {ENTERED, BEFORE, FIRST, SECOND, EVENT, EXIT, MENU, TURN, MAP_AGAIN, WALKED_BACK,
                                SAVE_SLOTS, WRITTEN, SAVED});
    const u32 companion_at = ((FIELD_BASE + field_image::memory_end() + 127) & ~127u) + SYS_DllBufHdr::SIZE;
    const float entrance[3] = {5.0f, 0.0f, 10.0f};
    float x_before = 0.0f;
    for (unsigned at : {ENTERED, BEFORE, FIRST, SECOND}) {
        const MapState m = map_state(dump_at(dumps, at));
        const std::string when = "frame " + std::to_string(at);
        // The core polls the map's end check in the new game's mode; its
        // overlay the field image's file.
        EXPECT_EQ(m.core, CORE_MAP_POLL) << when;
        EXPECT_EQ(m.mode, NEW_GAME_MODE) << when;
        EXPECT_EQ(m.core_file, BOOT_FIELD_FILE) << when;
        // The overlay buffer: the field image in the first block, the
        // companion overlay in the block after the field module's memory;
        // the town image in block memory (the field image's constructor
        // asked for it); all three linked.
        ASSERT_EQ(m.overlays.size(), 3u) << when;
        std::vector<std::pair<u32, u32>> places;
        for (const Overlay& o : m.overlays) {
            EXPECT_EQ(o.stat, DLL_LINK) << when << ", file " << o.file;
            if (o.file != BOOT_TOWN_FILE) {
                places.push_back({o.file, o.addr});
                EXPECT_EQ(o.mode, DLL_IN_HEAP) << when << ", file " << o.file;
                continue;
            }
            EXPECT_EQ(o.mode, DLL_IN_FIFO) << when;
            EXPECT_GE(o.addr, SYS_FIFO_BASE) << when;
            EXPECT_LE(o.addr + town_image::memory_end(), SYS_FIFO_BASE + SYS_FIFO_SIZE) << when;
        }
        std::sort(places.begin(), places.end());
        EXPECT_EQ(places, (std::vector<std::pair<u32, u32>>{{BOOT_FIELD_FILE, FIELD_BASE}, {BOOT_SUB_FILE, companion_at}}))
            << when;
        EXPECT_EQ(m.field_head, "SNR1") << when;
        EXPECT_EQ(m.field_size, field_image::SIZE) << when;
        // The map main task walking (state 2 at step 5), both entry events
        // run (the boot's marks for them cleared); the field task opened on
        // the map's area file.
        ASSERT_TRUE(m.map_task) << when;
        EXPECT_EQ(m.state, MAP_WALK) << when;
        EXPECT_EQ(m.step, WALK_STEP) << when;
        EXPECT_EQ(m.flags & ENTRY_EVENT_MARKS, 0u) << when << ", the entry events' marks";
        ASSERT_TRUE(m.field_task) << when;
        EXPECT_EQ(m.field_state, FMAP_TaskWork::ST_RUN) << when;
        EXPECT_EQ(m.area_file, field_image::AREA_FILE) << when;
        EXPECT_EQ(m.radar_ready, 1) << when << ", the boot's read of the radar's pictures";
        // The player: at the entrance until the stick is pushed, then
        // further towards +x after each push, on the floor and short of the
        // event area (x 20).
        if (at == ENTERED || at == BEFORE) {
            for (u32 k = 0; k < 3; k++) EXPECT_EQ(m.pos[k], entrance[k]) << when << ", axis " << k;
        } else {
            EXPECT_GT(m.pos[0], x_before + 1.0f) << when;
            EXPECT_LT(m.pos[0], 20.0f) << when;
            EXPECT_EQ(m.pos[1], 0.0f) << when;
        }
        x_before = m.pos[0];
    }
    // The event area: its script, the image's subject event, shows the
    // area's message in the map's first message window (which takes no
    // pad keys: it closes once its page has been shown), sets the story
    // variable and asks for a battle with the area's team (the kind the
    // script asks for, the team's first enemy); the map main task in its
    // event state, the player in the area.
    {
        const MapState m = map_state(dump_at(dumps, EVENT));
        EXPECT_EQ(m.state, 7) << "the event state";
        EXPECT_GT(m.pos[0], 20.0f) << "the player in the event area";
        EXPECT_TRUE(m.message_open);
        EXPECT_EQ(m.message, (s32)field_image::AREA_MESSAGE);
        EXPECT_EQ(m.story, 7u);
        EXPECT_EQ(m.battle_kind, 1u);
        EXPECT_EQ(m.enemy, MapLegFiles::BATTLE_ENEMY);
    }
    // The message read, the map main task's exit under way for the battle
    // (exit reason 7), the core still polling the map: the exit's hook and
    // the screen switch's calls ran through the image's stand-ins (the
    // run's log names the hook).
    {
        const MapState m = map_state(dump_at(dumps, EXIT));
        EXPECT_EQ(m.core, CORE_MAP_POLL);
        EXPECT_EQ(m.state, 1) << "the exit state";
        EXPECT_EQ(m.exit_reason, 7);
        EXPECT_FALSE(m.message_open);
        EXPECT_EQ(m.story, 7u);
        EXPECT_TRUE(has(r.out, "the map exit's hook"));
        // The switch's grab quad: the free quad its call asks for, the
        // grabbed frame's texture on the effect's camera.
        const Ram ram = dump_at(dumps, EXIT);
        const u32 grab = ram.word(B3D_PrimPool.addr) + B3D_PRIM_SIZE * (u32)SWEF_PRIM_GRAB;
        EXPECT_EQ(ram.half(grab + B3D2DPrim::flags.off) >> 13, 2u) << "a free quad";
        EXPECT_EQ((s16)ram.half(grab + B3D2DQuad::texture.off), SWEF_GRAB_TEXTURE);
        EXPECT_EQ((s8)ram.byte(grab + B3D2DPrim::camera.off), SWEF_EFFECT_CAMERA);
    }
    // The battle: the core read the battle image into the overlay buffer's
    // first block (the field image and its companion let go) and linked it,
    // and polls its end check in the battle mode; the opening's message
    // read, the first member's command menu takes input at its first row.
    // The party is two: the map's plain entry event joined the second
    // member.
    {
        const Ram ram = dump_at(dumps, MENU);
        const MapState m = map_state(ram);
        EXPECT_EQ(m.core, CORE_BATTLE_POLL);
        EXPECT_EQ(m.mode, field_image::BATTLE_MODE);
        EXPECT_EQ(m.core_file, BOOT_BATTLE_FILE);
        ASSERT_EQ(m.overlays.size(), 1u);
        EXPECT_EQ(m.overlays[0].file, BOOT_BATTLE_FILE);
        EXPECT_EQ(m.overlays[0].addr, FIELD_BASE);
        const BattleState b = battle_state(ram);
        EXPECT_EQ(b.state, BATTLE_COMMAND_INPUT);
        EXPECT_TRUE(b.menu_open[0]);
        EXPECT_EQ(b.cursor[0], 0u);
        EXPECT_EQ(ram.byte(GlbPartyMemberRec::at(1) + GlbPartyMemberRec::chara.off), (u8)field_image::JOIN_CHARA);
        EXPECT_EQ(ram.byte(GlbBattleSlot.addr + 1), 1u);
        EXPECT_EQ(ram.word(GlbEventWords.addr + 4 * field_image::VAR_JOINED), 1u);
        EXPECT_EQ(ram.half(GlbEventFlagBits.addr), 1u | 1u << field_image::JOIN_CHARA) << "the joined mask";
        EXPECT_GT(lit_pixels(dumps / shot_name(MENU), 0, 0, BOOT_SCREEN_W, BOOT_SCREEN_H), BOOT_SCREEN_W * BOOT_SCREEN_H / 100) << "the battle's windows";
        // The battle's scene: the background the map exit's read-ahead
        // registered, its floor seen through the battle camera's command
        // view, and the enemy standing on it in the middle of the picture
        // (its body, a red box two units wide and three high, 27 by about
        // 50 pixels from 33 units off).
        EXPECT_GT(hue_pixels(dumps / shot_name(MENU), 1), BOOT_SCREEN_W * BOOT_SCREEN_H / 3) << "the battle's floor";
        EXPECT_GT(hue_pixels(dumps / shot_name(MENU), 0, 224, 120, 288, 220), 1000) << "the enemy's body";
        // The party's two robots in front of it, seen from behind: the robot
        // loader built them on the map exit's read-ahead (the bone model
        // the boot read, each unit's body, head and arms, blue boxes on the
        // bone's node, attached by the executable's node tables), and the
        // battle stands its front line's models on their places. Each is
        // about 80 by 95 pixels, on either side of the picture's middle.
        EXPECT_GT(hue_pixels(dumps / shot_name(MENU), 2, 200, 190, 305, 320), 4000) << "the first member's robot";
        EXPECT_GT(hue_pixels(dumps / shot_name(MENU), 2, 305, 190, 410, 320), 4000) << "the second member's robot";
        EXPECT_LT(hue_pixels(dumps / shot_name(MENU), 2, 0, 190, 200, 320), 200) << "nothing blue beside them";
        EXPECT_EQ(ram.byte(LDVREK_Cloned.addr), 1u) << "the first robot's model, a clone of the bone model";
        EXPECT_EQ(ram.byte(LDVREK_Cloned.addr + 1), 1u) << "the second robot's";
        EXPECT_EQ(ram.byte(LDVREK_Cloned.addr + 2), 0u) << "no third member";
        // The read-ahead's effect job holds the battle effects' file.
        EXPECT_EQ(ram.byte(LDBE_Loaded.addr), 1u);
        // Its camera job read one of the five opening cameras at random
        // into animation slot 2, which the battle's opening played.
        const s32 op = (s32)ram.word(SLCState::opCamera.addr);
        EXPECT_GE(op, 0);
        EXPECT_LT(op, 5);
        EXPECT_EQ((s32)ram.word(SLCState::camFileNo.addr), (s32)SLC_CAM_FILE_BASE + op);
        EXPECT_EQ((s32)ram.word(SLCState::camAnmSlot.addr), (s32)SLC_CAM_SLOT);
        EXPECT_NE(ram.word(ram.word(B3D_AnimPool.addr) + 4 * SLC_CAM_SLOT), 0u) << "the opening camera";
        // Its menu-picture job registered the battle menu's 57 pictures and
        // the two members' two each in their slots (16 by 16 pictures).
        std::vector<s32> menu_slots = field_image::menu_texture_slots();
        for (s32 m = 0; m < 2; m++)
            for (s32 t : {field_image::MENU_MEMBER_TEXTURES + m, field_image::MENU_MEMBER_TEXTURES_2 + 6 + m})
                menu_slots.push_back(t);
        for (s32 t : menu_slots) {
            const u32 rec = ram.word(B3D_TexturePool.addr) + B3D_TEXTURE_SIZE * (u32)t;
            EXPECT_NE(ram.word(rec + B3DTexture::raster.off), 0u) << "texture slot " << t;
            EXPECT_EQ(ram.half(rec + B3DTexture::width.off), 16u) << "texture slot " << t;
        }
    }
    // The turn's commands as the player entered them and the enemy AI
    // answered: the first member's weapon attack, the second's technique,
    // the enemy's weapon.
    {
        const BattleState b = battle_state(dump_at(dumps, TURN));
        EXPECT_EQ(b.state, BATTLE_TURN);
        ASSERT_EQ(b.commands.size(), 3u);
        EXPECT_EQ(b.commands[0].kind, CMD_WEAPON);
        EXPECT_EQ(b.commands[0].id, BattleLegFiles::WEAPON);
        EXPECT_EQ(b.commands[1].kind, CMD_TECH);
        EXPECT_EQ(b.commands[1].id, BattleLegFiles::TECH);
        EXPECT_EQ(b.commands[2].unit, 6u) << "the enemy AI's command";
        EXPECT_EQ(b.commands[2].kind, CMD_WEAPON);
    }
    // The results window after the battle won, faded in, its count skipped
    // by the first decide key and waiting for the next: its frame, the
    // texts over its boxes, the two members' rows with their faces and
    // pictures, the four empty rows, the hidden bands and labels.
    {
        const Ram ram = dump_at(dumps, RESULTS);
        const u32 task = ram.word(FIELD_BASE + sento_flow.SNTEND_handle.off);
        ASSERT_NE(task, 0u) << "the results window's task";
        EXPECT_EQ(ram.byte(ram.word(task + SYS_TaskRec::work.off) + SntEndWork::state.off), RESULTS_WAIT_DECIDE);
        expect_results_window(dumps / shot_name(RESULTS));
    }
    // The battle won and its results paid (the enemy's money and the
    // leader's experience); the core read the field image anew and started
    // the map again, which booted, ran its entry events (the party command
    // not again) and walks where the battle was asked for; the variable
    // kept.
    {
        const Ram ram = dump_at(dumps, MAP_AGAIN);
        const MapState m = map_state(ram);
        EXPECT_EQ(m.core, CORE_MAP_POLL);
        EXPECT_EQ(m.mode, NEW_GAME_MODE);
        EXPECT_EQ(m.field_head, "SNR1");
        ASSERT_TRUE(m.map_task);
        EXPECT_EQ(m.state, MAP_WALK);
        EXPECT_EQ(m.story, 7u);
        EXPECT_EQ((s32)ram.word(GlbMoney.addr), NEW_GAME_MONEY + 50);
        EXPECT_EQ(ram.word(GlbPilotRec::at(0) + GlbPilotRec::exp.off), 30u);
        EXPECT_EQ(ram.word(GlbPilotRec::at(field_image::JOIN_CHARA) + GlbPilotRec::exp.off),
                  dump_at(dumps, MENU).word(GlbPilotRec::at(field_image::JOIN_CHARA) + GlbPilotRec::exp.off) + 30u)
            << "the second member's experience";
        EXPECT_EQ(ram.byte(GlbPartyMemberRec::at(2) + GlbPartyMemberRec::chara.off), 0xFFu) << "joined once";
        EXPECT_GT(m.pos[0], 20.0f);
    }
    // The map's picture: the scene's background colour, which the field
    // image's scene data set, over much of the screen, and the floor of the
    // map's streamed cell lit in its hue (red over green over blue) below
    // the horizon: the cell, seen from the camera's offset behind the
    // player, fills about a fourteenth of the picture, none of its top
    // third.
    auto expect_map_picture = [&](unsigned at) {
        const long bg = pixels_of(dumps / shot_name(at), 40, 60, 120);
        EXPECT_GT(bg, BOOT_SCREEN_W * BOOT_SCREEN_H / 3) << shot_name(at);
        const FloorPixels f = floor_pixels_of(dumps / shot_name(at));
        EXPECT_GT(f.floor, BOOT_SCREEN_W * BOOT_SCREEN_H / 20) << shot_name(at) << ": the floor lit in its colour";
        EXPECT_EQ(f.high, 0) << shot_name(at) << ": the floor drawn above the horizon";
    };
    expect_map_picture(ENTERED);
    expect_map_picture(SECOND);
    // The whole global work area across the frames at the entrance, before
    // the stick is pushed: the game writes only its play time.
    EXPECT_TRUE(glb_area::kept_across_frames(dump_at(dumps, ENTERED).bytes, dump_at(dumps, BEFORE).bytes));

    // Back out of the event area, short of it, facing the save point; the
    // battle left the leader below its unit's maximum HP.
    const u16 max_hp[2] = {dump_at(dumps, WALKED_BACK).half(GlbVrekRec::at(0) + GlbVrekRec::maxHp.off),
                           dump_at(dumps, WALKED_BACK).half(GlbVrekRec::at(1) + GlbVrekRec::maxHp.off)};
    auto member_hp = [](const Ram& ram, u32 m) {
        return (s16)ram.half(GlbPartyMemberRec::at(m) + GlbPartyMemberRec::hp.off);
    };
    {
        const Ram ram = dump_at(dumps, WALKED_BACK);
        const MapState m = map_state(ram);
        EXPECT_EQ(m.state, MAP_WALK);
        EXPECT_LT(m.pos[0], 15.0f);
        EXPECT_LT(member_hp(ram, 0), (s16)max_hp[0]) << "the leader after the battle";
        EXPECT_EQ(m.overlays.size(), 3u) << "the field, its companion and the town, read anew";
    }
    // The talk reached the map main task's save point state: the party
    // restored by the town's inn stay, at no cost; its confirmation open.
    {
        const Ram ram = dump_at(dumps, CONFIRM);
        const MapState m = map_state(ram);
        EXPECT_EQ(m.state, MAP_SAVE_POINT);
        EXPECT_EQ(m.step, 3u) << "the confirmation";
        // Its picture: the dark backdrop over the map, the two blue lines
        // framing the question across the screen (rows 106-107 and
        // 266-267, brightest in the middle), the question's letters.
        const fs::path shot = dumps / shot_name(CONFIRM);
        for (unsigned y : {106u, 266u})
            EXPECT_GT(hue_pixels(shot, 2, 0, y, BOOT_SCREEN_W, y + 2), 512) << "the line at row " << y;
        EXPECT_GT(lit_pixels(shot, 100, 132, 512, 156, true), 0) << "the question";
        EXPECT_EQ(lit_pixels(shot, 0, 0, BOOT_SCREEN_W, 100), 0) << "the dark backdrop above the lines";
        for (u32 k = 0; k < 2; k++) EXPECT_EQ(member_hp(ram, k), (s16)max_hp[k]) << "member " << k << " restored";
        EXPECT_EQ((s32)ram.word(GlbMoney.addr), NEW_GAME_MONEY + 50);
    }
    // The save screen's slot list, on its backdrop; the game data the save
    // keeps as it opened.
    const Ram at_save = dump_at(dumps, SAVE_SLOTS);
    EXPECT_EQ(card_screen_step(at_save, FIELD_BASE, fmap_save.SL_SaveTaskRec), SAVE_SLOT_LIST);
    EXPECT_GT(lit_pixels(dumps / shot_name(SAVE_SLOTS), 0, 0, BOOT_SCREEN_W, BOOT_SCREEN_H), BOOT_SCREEN_W * BOOT_SCREEN_H / 4) << "the save screen";
    expect_card_backdrop(dumps / shot_name(SAVE_SLOTS));
    const std::vector<u32> saved = kept_words(at_save);
    EXPECT_EQ(at_save.byte(GLB_SaveIdent.addr), 0xFFu) << "the new game's save identity, kept to the save";
    // The save written to the card folder, the screen's notice of it; then
    // the map walking again, no save task, the place kept.
    EXPECT_EQ(card_screen_step(dump_at(dumps, WRITTEN), FIELD_BASE, fmap_save.SL_SaveTaskRec), SAVE_WRITTEN);
    const fs::path save = work / "data/memcard1/QORVEL-SAVEDATA00/QORVEL-SAVEDATA00";
    EXPECT_TRUE(fs::exists(save)) << save;
    const Ram after_save = dump_at(dumps, SAVED);
    const MapState walking = map_state(after_save);
    EXPECT_EQ(walking.state, MAP_WALK);
    EXPECT_EQ(card_screen_step(after_save, FIELD_BASE, fmap_save.SL_SaveTaskRec), -1);
    EXPECT_EQ(kept_words(after_save), saved) << "the game data changed after the save";
    EXPECT_TRUE(glb_area::kept_over_the_save(at_save.bytes, after_save.bytes));
    EXPECT_TRUE(has(r.out, "tmap loaded at ")) << "the town beside the map";
    EXPECT_TRUE(stack_use_logged(r.out)) << "the first process's log";

    // The second process over the same card folder (its pictures and log
    // kept in load_leg/).
    keep_shots(dumps, work / "sw_map");
    fs::remove_all(work / "cwd/build");
    fs::create_directories(work / "cwd/build");
    constexpr unsigned PORTS = 520, LOAD_SLOTS = 600, LOADED = 920, MAP_LOADED = 1000;
    Result l = boot(opt, "520,600,920,1000", LEG_LIMIT, {{"QORVEL_RAM_DUMP", "1"}}, load_presses());
    keep_run(l, "load_leg");
    ASSERT_EQ(l.code, 0) << l.out.substr(l.out.size() > 20000 ? l.out.size() - 20000 : 0);
    expect_display_shown(l.out);
    // (The frame of LOADED lies between the title's end and the map's
    // start, a black screen.)
    expect_screen_shots(dumps, {PORTS, LOAD_SLOTS, MAP_LOADED});
    for (const char* stop : {"FATAL", "GAME STOP", "not a known function", "runtime error:", "could not be loaded"})
        EXPECT_FALSE(has(l.out, stop)) << stop;
    // The title's load screen: the port choice, then the slot list on its
    // backdrop.
    {
        const Ram ram = dump_at(dumps, PORTS);
        EXPECT_EQ(map_state(ram).core, CORE_TITLE_POLL);
        EXPECT_EQ(card_screen_step(ram, TITLE_BASE, title_save.SL_LoadTaskRec), LOAD_PORT_CHOICE);
        EXPECT_EQ((s32)ram.word(GlbMoney.addr), 0) << "a fresh start's game data";
        EXPECT_EQ(card_screen_step(dump_at(dumps, LOAD_SLOTS), TITLE_BASE, title_save.SL_LoadTaskRec), LOAD_SLOT_LIST);
        EXPECT_GT(lit_pixels(dumps / shot_name(LOAD_SLOTS), 0, 0, BOOT_SCREEN_W, BOOT_SCREEN_H), BOOT_SCREEN_W * BOOT_SCREEN_H / 4) << "the load screen";
        expect_card_backdrop(dumps / shot_name(LOAD_SLOTS));
    }
    // The title ended, the core about to read the mode the load resumes:
    // every field the save keeps as it was at the save (the money, the
    // items, the party, the pilots' names and experience, the place, the
    // event words, field by field).
    {
        const Ram ram = dump_at(dumps, LOADED);
        EXPECT_EQ(ram.byte(GAME_ModeNext.addr), NEW_GAME_MODE) << "the mode the load resumes";
        expect_kept_as_saved(ram, saved);
        EXPECT_EQ(ram.text(GlbPilotRec::at(0), 14), at_save.text(GlbPilotRec::at(0), 14)) << "the hero's name";
        EXPECT_EQ(ram.word(GlbPilotRec::at(0) + GlbPilotRec::exp.off), 30u);
        EXPECT_TRUE(glb_area::kept_over_the_load(dump_at(dumps, LOAD_SLOTS).bytes, ram.bytes, at_save.bytes, 0));
    }
    // The map the save was made on, read and started by the core: walking,
    // the player where the save found it, the story variable and the money
    // as saved, the three overlays in; its picture shows the floor.
    {
        const Ram ram = dump_at(dumps, MAP_LOADED);
        const MapState m = map_state(ram);
        EXPECT_EQ(m.core, CORE_MAP_POLL);
        EXPECT_EQ(m.mode, NEW_GAME_MODE);
        EXPECT_EQ(m.state, MAP_WALK);
        EXPECT_EQ(m.overlays.size(), 3u);
        for (u32 k = 0; k < 3; k++) EXPECT_EQ(m.pos[k], walking.pos[k]) << "axis " << k;
        EXPECT_EQ(m.story, 7u);
        EXPECT_EQ((s32)ram.word(GlbMoney.addr), NEW_GAME_MONEY + 50);
        for (u32 k = 0; k < 2; k++) EXPECT_EQ(member_hp(ram, k), (s16)max_hp[k]);
        expect_map_picture(MAP_LOADED);
        EXPECT_TRUE(stack_use_logged(l.out)) << "the second process's log";
        EXPECT_TRUE(glb_area::kept_over_the_map_start(dump_at(dumps, LOADED).bytes, ram.bytes));
    }

    // Both runs again on the GPU renderer (on the test's own X server and
    // Mesa's software Vulkan, over a new card folder): the same pictures as
    // the software GS's, within a few per cent of pixels, each of the
    // display's size. Without an X server or a Vulkan device the renderer
    // is not there to compare.
    if (!gpu_run_ready(dumps, "sw_load")) return;
    Result g = boot(opt, "1500,1790,1850,1950,2150,2250,2420,2508,2894,3900,4030,4099,4210,4700,4800", LEG_LIMIT, {},
                    presses);
    keep_run(g, "map_leg_gpu");
    if (!has(g.out, "read display: rect")) {
        xvfb_stop();
        std::printf("the GPU renderer's run left out: no Vulkan device\n");
        return;
    }
    ASSERT_EQ(g.code, 0) << g.out.substr(g.out.size() > 20000 ? g.out.size() - 20000 : 0);
    expect_display_shown(g.out);
    expect_same_pictures(work / "sw_map", dumps,
                         {ENTERED, BEFORE, FIRST, SECOND, EVENT, EXIT, MENU, TURN, RESULTS, MAP_AGAIN, WALKED_BACK,
                          CONFIRM, SAVE_SLOTS, WRITTEN, SAVED});
    expect_results_window(dumps / shot_name(RESULTS));
    fs::remove_all(work / "cwd/build");
    fs::create_directories(work / "cwd/build");
    Result gl = boot(opt, "520,600,920,1000", LEG_LIMIT, {}, load_presses());
    keep_run(gl, "load_leg_gpu");
    xvfb_stop();
    ASSERT_EQ(gl.code, 0) << gl.out.substr(gl.out.size() > 20000 ? gl.out.size() - 20000 : 0);
    expect_display_shown(gl.out);
    expect_same_pictures(work / "sw_load", dumps, {PORTS, LOAD_SLOTS, LOADED, MAP_LOADED});
}

// The game over in the program, on one disc whose battle the party cannot
// win (support/game/main/boot/boot_game_over.h): the title leg into the new
// game; on the map, before the event, the save at the save point (the
// party restored by the inn stay, the save screen writing the first slot);
// then into the event area, whose event sets the story variable and asks
// for the battle; the enemy's attack fells both members in the first turn
// (their defeat steps end through the battle image's stand-in,
// support/game/sento/sento_image.h), the battle's defeat sequence
// runs the game over: the picture read into its texture, the backdrop
// darkening the battle while the eight letters zoom in, brighten and send
// out their echoes; a decide key during the animation is not taken, one
// after it fades the screen out; the battle ends lost with the title as the
// next mode, the core lets the battle image go, reads the title and starts
// it again as after the boot, past the card check and the logos at the
// title picture; the title menu's load line, the load screen's port and
// slot; every field the save keeps is as it was at the save, and the core
// starts the map the save was made on, the player where the save found
// him, the story variable as before the event. All in one process; the
// run's log and pictures are kept in game_over_leg/ beside the test
// program.
TEST_F(BootDisc, ASaveBeforeTheEventLoadsFromTheTitleAfterABattleLostAndTheGameOver) {
    namespace G = game_over_picture;
    const BootDiscOptions opt = boot_game_over_disc(title_known.bytes(), sub_known.bytes(), town_known.bytes());
    // The dumps: the title picture and its menu at the first start; the
    // save screen's slot list, the save written, the map
    // walking after it; the map's exit for the battle; the battle's first
    // command menu; the turn played, both members down; the game over's
    // letters coming in after the early decide key, and all in; the screen
    // faded out; the core back at the title's start; the title picture; its
    // menu; the load screen's port choice and slot list; the title ended;
    // the map loaded.
    constexpr unsigned FIRST_TITLE = 380, FIRST_MENU = 440, SAVE_SLOTS = 2330, WRITTEN = 2820, SAVED = 2920,
                       EXIT = 3100, MENU = 3340, LOST = 3480, COMING_IN = 3620, GAME_OVER = 3710, FADED = 3740,
                       TITLE_START = 3760, TITLE_AGAIN = 3850, TITLE_MENU = 3900, PORTS = 3980, LOAD_SLOTS = 4060,
                       LOADED = 4380, MAP_LOADED = 4460;
    const std::vector<unsigned> frames = {FIRST_TITLE, FIRST_MENU,  SAVE_SLOTS,  WRITTEN,     SAVED,  EXIT,
                                          MENU,        LOST,        COMING_IN,   GAME_OVER,   FADED,  TITLE_START,
                                          TITLE_AGAIN, TITLE_MENU,  PORTS,       LOAD_SLOTS,  LOADED, MAP_LOADED};
    std::string shots;
    for (unsigned f : frames) shots += (shots.empty() ? "" : ",") + std::to_string(f);
    Result r = boot(opt, shots, LEG_LIMIT, {{"QORVEL_RAM_DUMP", "1"}},
                    boot_path_title_presses() + boot_game_over_presses());
    keep_run(r, "game_over_leg");
    ASSERT_EQ(r.code, 0) << r.out.substr(r.out.size() > 20000 ? r.out.size() - 20000 : 0);
    for (const char* stop : {"FATAL", "GAME STOP", "not a known function", "runtime error:", "could not be loaded"})
        EXPECT_FALSE(has(r.out, stop)) << stop;
    const std::string order[] = {"fmap loaded at 00516A80", "the map exit's hook", "sento loaded at 00516A80",
                                 "a party unit's defeat step", "sento unloaded from 00516A80",
                                 "title loaded at 00516A80", "title unloaded from 00516A80",
                                 "fmap loaded at 00516A80"};
    ASSERT_NO_FATAL_FAILURE(expect_in_order(r.out, order));
    const fs::path dumps = work / "cwd/build";
    expect_display_shown(r.out);
    // (FADED is the covered screen, LOADED the black one between the
    // title's end and the map's start.)
    expect_screen_shots(dumps, {FIRST_TITLE, FIRST_MENU, SAVE_SLOTS, WRITTEN, SAVED, EXIT, MENU, LOST, COMING_IN,
                                GAME_OVER, TITLE_AGAIN, TITLE_MENU, PORTS, LOAD_SLOTS, MAP_LOADED});
    // The title after the game over shows its picture and its menu as at
    // the first start, block for block: its textures read as the title's
    // own (a wrapped 16 x 16 tile), not through the game over's picture
    // left at their place in GS memory nor the battle's texture clamp.
    for (auto [first, again] : {std::pair{FIRST_TITLE, TITLE_AGAIN}, std::pair{FIRST_MENU, TITLE_MENU}}) {
        const Shot a = screen_shot(dumps / shot_name(first)), b = screen_shot(dumps / shot_name(again));
        EXPECT_EQ(shot_blocks_apart(a, b, 8, 16), 0) << shot_name(again) << " against " << shot_name(first);
    }

    // The save, before the event: the save screen's slot list on its
    // backdrop, the save written to the card folder, the map walking again
    // with the story variable untouched.
    const Ram at_save = dump_at(dumps, SAVE_SLOTS);
    EXPECT_EQ(card_screen_step(at_save, FIELD_BASE, fmap_save.SL_SaveTaskRec), SAVE_SLOT_LIST);
    expect_card_backdrop(dumps / shot_name(SAVE_SLOTS));
    const std::vector<u32> saved = kept_words(at_save);
    EXPECT_EQ(card_screen_step(dump_at(dumps, WRITTEN), FIELD_BASE, fmap_save.SL_SaveTaskRec), SAVE_WRITTEN);
    EXPECT_TRUE(fs::exists(work / "data/memcard1/QORVEL-SAVEDATA00/QORVEL-SAVEDATA00"));
    const Ram after_save = dump_at(dumps, SAVED);
    const MapState walking = map_state(after_save);
    EXPECT_EQ(walking.state, MAP_WALK);
    EXPECT_EQ(walking.story, 0u);
    EXPECT_LT(walking.pos[0], 20.0f) << "short of the event area";
    EXPECT_EQ(kept_words(after_save), saved) << "the game data changed after the save";
    EXPECT_TRUE(glb_area::kept_over_the_save(at_save.bytes, after_save.bytes));
    // The event ran: the story variable set, the exit for the battle.
    {
        const MapState m = map_state(dump_at(dumps, EXIT));
        EXPECT_EQ(m.state, 1) << "the exit state";
        EXPECT_EQ(m.exit_reason, 7);
        EXPECT_EQ(m.story, 7u);
    }
    // The battle: the first member's command menu; the turn played, both
    // members at 0 HP, the battle's defeat sequence under way.
    {
        const Ram ram = dump_at(dumps, MENU);
        EXPECT_EQ(map_state(ram).core, CORE_BATTLE_POLL);
        const BattleState b = battle_state(ram);
        EXPECT_EQ(b.state, BATTLE_COMMAND_INPUT);
        EXPECT_TRUE(b.menu_open[0]);
    }
    auto member_hp = [](const Ram& ram, u32 m) {
        return (s16)ram.half(GlbPartyMemberRec::at(m) + GlbPartyMemberRec::hp.off);
    };
    const u32 game_over_task = FIELD_BASE + sento_flow.GAMEOVER_TaskHandle.off;
    auto game_over_state = [&](const Ram& ram) {
        const u32 t = ram.word(game_over_task);
        return t ? (s32)ram.byte(ram.word(t + SYS_TaskRec::work.off)) : -1;
    };
    {
        const Ram ram = dump_at(dumps, LOST);
        for (u32 k = 0; k < 2; k++) EXPECT_EQ(member_hp(ram, k), 0) << "member " << k;
        EXPECT_EQ(map_state(ram).core, CORE_BATTLE_POLL);
        EXPECT_EQ(ram.word(FIELD_BASE + sento_infow.INFOW_TaskHandle.off), 0u) << "the information window closed";
    }
    // The game over: its texture in its slot; the letters still coming in
    // after the decide key pressed during the animation, and once all are
    // in, waiting for the key: each letter of the picture's colour at its
    // place and nowhere else in its band, the battle darkened under the
    // backdrop to about a quarter of its brightness as the turn left it.
    {
        const Ram ram = dump_at(dumps, COMING_IN);
        EXPECT_EQ(game_over_state(ram), 3) << "the animation";
        const u32 rec = ram.word(B3D_TexturePool.addr) + B3D_TEXTURE_SIZE * (u32)(G::TEX_BASE + 79);
        EXPECT_NE(ram.word(rec + B3DTexture::raster.off), 0u) << "the game-over picture's texture";
        EXPECT_EQ(ram.half(rec + B3DTexture::width.off), (u16)G::PICTURE_W);
        EXPECT_EQ(game_over_state(dump_at(dumps, GAME_OVER)), 4) << "waiting for the key";
    }
    {
        const GameOverScreen g = game_over_screen(screen_shot(dumps / shot_name(GAME_OVER)));
        for (u32 i = 0; i < 8; i++)
            EXPECT_GE(g.letter[i], G::LETTER_W * G::LETTER_H * 95 / 100) << "letter " << i;
        EXPECT_EQ(g.stray, 0) << "the letters' colour off the letters";
        const double before = game_over_outside(screen_shot(dumps / shot_name(LOST)));
        std::printf("the battle's brightness: %.1f before the game over, %.1f under its backdrop\n", before,
                    g.outside);
        EXPECT_GT(before, 10.0);
        EXPECT_LT(g.outside, before * 0.35) << "the backdrop";
        EXPECT_GT(g.outside, before * 0.15) << "the backdrop";
        const GameOverScreen early = game_over_screen(screen_shot(dumps / shot_name(COMING_IN)));
        EXPECT_LT(early.letter[7], G::LETTER_W * G::LETTER_H / 2) << "the last letter not yet in";
    }
    // The decide key: the screen faded out, black.
    EXPECT_EQ(lit_pixels(dumps / shot_name(FADED), 0, 0, BOOT_SCREEN_W, BOOT_SCREEN_H), 0) << "the covered screen";
    // The battle lost: the core left the battle mode for the title's (mode
    // 0), read the title image into the battle's place and runs its boot
    // states again; the title starts at its picture (the card check and the
    // logos only at the first start); its menu on the load line.
    {
        const Ram ram = dump_at(dumps, TITLE_START);
        const MapState m = map_state(ram);
        EXPECT_EQ(m.next_mode, 0u) << "the title's mode";
        ASSERT_EQ(m.overlays.size(), 1u);
        EXPECT_EQ(m.overlays[0].file, BOOT_TITLE_FILE);
    }
    {
        const Ram ram = dump_at(dumps, TITLE_AGAIN);
        EXPECT_EQ(map_state(ram).core, CORE_TITLE_POLL);
        EXPECT_EQ(ram.byte(GAME_ModeNow.addr), 0u);
        const TitleState t = title_state(ram);
        ASSERT_TRUE(t.task);
        EXPECT_EQ(t.step, 11u) << "the title picture";
        const TitleState menu = title_state(dump_at(dumps, TITLE_MENU));
        EXPECT_EQ(menu.step, 16u) << "the menu";
        EXPECT_EQ(menu.cursor, 0u) << "on the load line";
    }
    // The load screen: the port choice, then the slot list on its backdrop.
    EXPECT_EQ(card_screen_step(dump_at(dumps, PORTS), TITLE_BASE, title_save.SL_LoadTaskRec), LOAD_PORT_CHOICE);
    EXPECT_EQ(card_screen_step(dump_at(dumps, LOAD_SLOTS), TITLE_BASE, title_save.SL_LoadTaskRec), LOAD_SLOT_LIST);
    expect_card_backdrop(dumps / shot_name(LOAD_SLOTS));
    // The title ended, the core about to read the mode the load resumes:
    // every field the save keeps as it was at the save, field by field (the
    // event words among them: the story variable back as before the
    // event).
    {
        const Ram ram = dump_at(dumps, LOADED);
        EXPECT_EQ(ram.byte(GAME_ModeNext.addr), NEW_GAME_MODE) << "the mode the load resumes";
        expect_kept_as_saved(ram, saved);
        EXPECT_EQ(ram.word(GlbEventWords.addr + 4 * field_image::VAR_STORY), 0u);
        // The whole work area over the load after the game over: only what
        // a load restores or sets changes.
        EXPECT_TRUE(glb_area::kept_over_the_load(dump_at(dumps, LOAD_SLOTS).bytes, ram.bytes, at_save.bytes, 0));
    }
    // The map the save was made on, read and started by the core: walking,
    // the player where the save found him, the story variable and the money
    // as saved, the members' HP as the inn stay left them, the three
    // overlays in; its picture shows the floor.
    {
        const Ram ram = dump_at(dumps, MAP_LOADED);
        const MapState m = map_state(ram);
        EXPECT_EQ(m.core, CORE_MAP_POLL);
        EXPECT_EQ(m.mode, NEW_GAME_MODE);
        EXPECT_EQ(m.state, MAP_WALK);
        EXPECT_EQ(m.overlays.size(), 3u);
        for (u32 k = 0; k < 3; k++) EXPECT_EQ(m.pos[k], walking.pos[k]) << "axis " << k;
        EXPECT_EQ(m.story, 0u);
        EXPECT_EQ((s32)ram.word(GlbMoney.addr), NEW_GAME_MONEY);
        for (u32 k = 0; k < 2; k++) EXPECT_EQ(member_hp(ram, k), GAME_OVER_PARTY_HP) << "member " << k;
        EXPECT_GT(pixels_of(dumps / shot_name(MAP_LOADED), 40, 60, 120), BOOT_SCREEN_W * BOOT_SCREEN_H / 3);
        const FloorPixels f = floor_pixels_of(dumps / shot_name(MAP_LOADED));
        EXPECT_GT(f.floor, BOOT_SCREEN_W * BOOT_SCREEN_H / 20) << "the floor lit in its colour";
        EXPECT_EQ(f.high, 0) << "the floor drawn above the horizon";
    }

    // The same road on the GPU renderer (the test's own X server, Mesa's
    // software Vulkan, a new card folder): every shot the software GS's
    // picture within the comparison's allowance, of the display's size, and
    // the game over's letters at their places. Without an X server or a
    // Vulkan device the renderer is not there to compare.
    if (!gpu_run_ready(dumps, "sw_game_over")) return;
    Result g = boot(opt, shots, LEG_LIMIT, {}, boot_path_title_presses() + boot_game_over_presses());
    keep_run(g, "game_over_leg_gpu");
    xvfb_stop();
    if (!has(g.out, "read display: rect")) {
        std::printf("the GPU renderer's run left out: no Vulkan device\n");
        return;
    }
    ASSERT_EQ(g.code, 0) << g.out.substr(g.out.size() > 20000 ? g.out.size() - 20000 : 0);
    expect_display_shown(g.out);
    expect_same_pictures(work / "sw_game_over", dumps, frames);
    const GameOverScreen go = game_over_screen(screen_shot(dumps / shot_name(GAME_OVER)));
    for (u32 i = 0; i < 8; i++)
        EXPECT_GE(go.letter[i], G::LETTER_W * G::LETTER_H * 95 / 100) << "letter " << i << " on the GPU renderer";
    EXPECT_EQ(go.stray, 0) << "the letters' colour off the letters on the GPU renderer";
}

}  // namespace

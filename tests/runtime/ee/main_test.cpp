// Start-up, run as the real program: the image sources in order, the
// executable's copy and its size limits, the command line and where the
// output goes. The fixture's executable names an entry outside the game's
// code and data, where no start-up is bound, so every start that gets
// through ends at once at the fatal stop for the entry, which is no known
// function.
#include <algorithm>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "runtime/ee/cpu.h"
#include "runtime/iop/cdvd.h"
#include "support/runtime/gs/gsrec_builder.h"
#include "support/tools/iso_image.h"
#include "support/tools/program_run.h"
#include "support/tools/tools.h"

namespace {

namespace fs = std::filesystem;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

const std::string MSG_NO_EXE = "The game's executable (KXBT_603.92) is not on this disc image:\n";
const std::string NOT_KNOWN = "call to 01000000, which is not a known function";
constexpr u32 FIXTURE_ENTRY = 0x1000000;

// The executable's bytes with another entry address.
std::string with_entry(std::string elf, u32 at) {
    for (int i = 0; i < 4; i++) elf[24 + i] = (char)(at >> (8 * i));
    return elf;
}

// Images built once: the executable, images holding it at several sizes, an
// image without it, and a file that is no image.
struct Fixtures {
    TempDir dir;
    std::string exe, good, good2, none, junk;
    int functions = 0;
};
Fixtures* fx = nullptr;

std::string make_image_with(const std::string& name, const std::string& exe_data) {
    std::string tree = fx->dir / (name + "_tree");
    fs::create_directories(tree + "/MODULES");
    write_file(tree + "/MODULES/OTHER.IRX", "module");
    if (!exe_data.empty()) write_file(tree + "/KXBT_603.92", exe_data);
    std::string out = fx->dir / (name + ".iso");
    std::string log;
    EXPECT_TRUE(make_iso(tree, out, &log)) << log;
    fs::remove_all(tree);
    return out;
}

class Startup : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (fx || !have_iso_tools()) return;
        fx = new Fixtures;
        std::string log;
        fx->exe = fx->dir / "KXBT_603.92";
        ASSERT_TRUE(make_mips_exe(fx->dir.path, fx->exe, 6000, &log)) << log;
        ASSERT_EQ(elf_entry(fx->exe), 0x100000u);
        write_file(fx->exe, with_entry(read_file(fx->exe), FIXTURE_ENTRY));
        std::string data = read_file(fx->exe);
        fx->good = make_image_with("good", data);
        fx->good2 = fx->dir / "second copy.iso";
        fs::copy_file(fx->good, fx->good2);
        fx->none = make_image_with("none", "");
        fx->junk = fx->dir / "junk.iso";
        write_file(fx->junk, std::string(100000, 'j'));
        rt_functab_build();
        fx->functions = rt_game_functab_count;
    }
    void SetUp() override {
        if (!fx) GTEST_SKIP() << "xorriso or the MIPS cross compiler is missing";
        data = work / "data";
        cwd = work / "cwd";
        fs::create_directories(data);
        fs::create_directories(cwd);
    }
    Result run(std::vector<std::string> args, std::map<std::string, std::string> env = {}, Err err = Err::pipe,
               const std::string& err_file = "", unsigned limit = 60) {
        env.emplace("QORVEL_DATA", data);
        return run_program(args, env, cwd, err, err_file, limit);
    }
    std::string loaded(const std::string& path) {
        return "loaded " + path + ", entry 01000000, " + std::to_string(fx->functions) + " functions";
    }
    std::string copied() { return "KXBT_603.92 copied from the disc image to " + data + "/KXBT_603.92"; }
    TempDir work;
    std::string data, cwd;
};

TEST_F(Startup, CopiesTheExecutableLoadsItAndRunsTheGameThread) {
    Result r = run({"--iso", fx->good});
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_TRUE(has(r.out, "disc image " + fx->good + "\n")) << r.out;
    EXPECT_TRUE(has(r.out, copied())) << r.out;
    EXPECT_TRUE(has(r.out, loaded(data + "/KXBT_603.92"))) << r.out;
    EXPECT_TRUE(has(r.out, "*** FATAL")) << r.out;
    EXPECT_TRUE(has(r.out, NOT_KNOWN)) << r.out;
    EXPECT_EQ(read_file(data + "/KXBT_603.92"), read_file(fx->exe));
    // Nothing else is left in the settings folder but the log: no
    // half-written copy.
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(data)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"KXBT_603.92", "qorvel.log"}));

    // The second start finds the copy and does not copy again.
    r = run({"--iso", fx->good});
    EXPECT_FALSE(has(r.out, "copied")) << r.out;
    EXPECT_TRUE(has(r.out, loaded(data + "/KXBT_603.92"))) << r.out;
}

// An executable whose entry lies in its code: the start-up is bound there,
// sets up thread 1 and the heap, and `main` runs the boot, which starts the
// sound driver against the runtime's stand-in for the sound module and stops
// in the disc layer's start-up, which finds no game archive on this image. A
// game stop holds the program (as on the console), so the run is ended from
// outside after a bound.
TEST_F(Startup, TheStartUpAtTheEntryRunsTheBoot) {
    std::string log, exe = work / "exe";
    ASSERT_TRUE(make_mips_exe(work.path, exe, 6000, &log)) << log;
    std::string iso = make_image_with("boot", read_file(exe));
    Result r = run({"--iso", iso, "-v"}, {}, Err::pipe, "", 10);
    fs::remove(iso);
    EXPECT_TRUE(has(r.out, "thread 1 starts at 00100000 (_start)")) << r.out;
    EXPECT_TRUE(has(r.out, "SetupThread(gp=003D0870, stack=01FC0000, size=10000) -> sp 01FCFFC0")) << r.out;
    EXPECT_TRUE(has(r.out, "SetupHeap(0115D000, FFFFFFFF) -> end 01FC0000")) << r.out;
    EXPECT_FALSE(has(r.out, "no heap yet")) << r.out;
    size_t loads = 0;
    for (size_t at = 0; (at = r.out.find("LoadModule", at)) != std::string::npos; at++) loads++;
    EXPECT_EQ(loads, 12u) << r.out;
    EXPECT_TRUE(has(r.out, "bind to server 00007073")) << r.out;
    EXPECT_TRUE(has(r.out, "the game's AFS archive (partition 0) could not be loaded")) << r.out;
    EXPECT_FALSE(has(r.out, "not translated yet")) << r.out;
    EXPECT_FALSE(has(r.out, "not a known function")) << r.out;
}

TEST_F(Startup, ImageSourcesInOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        std::string iso_txt;      // written first when not empty
        bool disc_game_iso;       // cwd/disc/game.iso present
        std::string want;         // the image that is opened
    };
    std::string good = fx->good, good2 = fx->good2;
    Case cases[] = {
        {"--iso before everything", {"--iso", good}, {{"QORVEL_ISO", good2}}, good2 + "\n", true, good},
        {"--game is --iso", {"--game", good}, {{"QORVEL_ISO", good2}}, "", false, good},
        {"QORVEL_ISO before iso.txt", {}, {{"QORVEL_ISO", good}}, good2 + "\n", true, good},
        {"an empty QORVEL_ISO is unset", {}, {{"QORVEL_ISO", ""}}, good + "\r\nignored\n", true, good},
        {"iso.txt before disc/game.iso", {}, {}, good2, true, good2},
        {"an unreadable iso.txt entry is passed over and kept", {}, {}, "/no/such.iso\n", true, "disc/game.iso"},
        {"a folder in iso.txt is no image", {}, {}, "/tmp\n", true, "disc/game.iso"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fs::remove_all(data);
        fs::remove_all(cwd);
        fs::create_directories(data);
        fs::create_directories(cwd + "/disc");
        if (!k.iso_txt.empty()) write_file(data + "/iso.txt", k.iso_txt);
        if (k.disc_game_iso) fs::copy_file(good, cwd + "/disc/game.iso");
        Result r = run(k.args, k.env);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(has(r.out, "disc image " + k.want + "\n")) << r.out;
        EXPECT_TRUE(has(r.out, NOT_KNOWN)) << r.out;
        if (!k.iso_txt.empty()) {
            EXPECT_EQ(read_file(data + "/iso.txt"), k.iso_txt);
        }
    }
}

TEST_F(Startup, WithoutAnySourceNoImageIsChosen) {
    const std::string msg = "No disc image was chosen. Start the program again, or give it with --iso <file>.";
    // SDL's video cannot start; or it starts and the file dialog fails.
    for (const char* video : {"no-such-driver", "dummy"}) {
        SCOPED_TRACE(video);
        Result r = run({}, {{"SDL_VIDEO_DRIVER", video}});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(has(r.out, msg)) << r.out;
        EXPECT_FALSE(fs::exists(data + "/iso.txt"));
    }
}

TEST_F(Startup, AnImageThatDoesNotOpenDeletesIsoTxt) {
    for (const std::string& bad : {fx->junk, fx->dir / "missing.iso"}) {
        write_file(data + "/iso.txt", fx->good + "\n");
        Result r = run({"--iso", bad});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(has(r.out, "Cannot read the disc image:\n" + bad +
                                   "\n\nStart the program again to choose another one.\n"))
            << r.out;
        EXPECT_FALSE(fs::exists(data + "/iso.txt"));
    }
    // Also when iso.txt itself named the image.
    write_file(data + "/iso.txt", fx->junk + "\n");
    Result r = run({});
    EXPECT_TRUE(has(r.out, "Cannot read the disc image:\n" + fx->junk)) << r.out;
    EXPECT_FALSE(fs::exists(data + "/iso.txt"));
}

TEST_F(Startup, ExecutableSizeLimits) {
    struct Case { size_t size; bool accepted; } cases[] = {
        {4095, false}, {4096, true}, {0x2000000, true}, {0x2000001, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.size);
        fs::remove(data + "/KXBT_603.92");
        std::string log, exe = work / "exe";
        ASSERT_TRUE(make_mips_exe(work.path, exe, k.size, &log)) << log;
        std::string iso = make_image_with("size_" + std::to_string(k.size), with_entry(read_file(exe), FIXTURE_ENTRY));
        Result r = run({"--iso", iso});
        fs::remove(iso);
        EXPECT_EQ(r.code, 1);
        if (k.accepted) {
            EXPECT_TRUE(has(r.out, copied())) << r.out;
            EXPECT_TRUE(has(r.out, NOT_KNOWN)) << r.out;
            EXPECT_EQ(fs::file_size(data + "/KXBT_603.92"), k.size);
        } else {
            EXPECT_TRUE(has(r.out, MSG_NO_EXE + iso + "\n\nIs it Qorvel (USA)?\n")) << r.out;
            EXPECT_FALSE(fs::exists(data + "/KXBT_603.92"));
        }
    }
    Result r = run({"--iso", fx->none});
    EXPECT_TRUE(has(r.out, MSG_NO_EXE + fx->none)) << r.out;
}

// An image cut inside the executable: the start names the truncation and
// the bytes the image lacks, not a missing executable, and leaves no copy.
TEST_F(Startup, AnImageCutInsideTheExecutableSaysItIsTruncated) {
    ASSERT_EQ(cdvd_open(fx->good.c_str()), 0);
    u32 lsn = 0, size = 0;
    ASSERT_TRUE(cdvd_find("\\KXBT_603.92;1", &lsn, &size));
    std::string whole = read_file(fx->good);
    u32 volume = 0;
    std::memcpy(&volume, &whole[16 * 2048 + 80], 4);
    size_t cut = (size_t)lsn * 2048 + size / 2;
    std::string iso = work / "cut.iso";
    write_file(iso, whole.substr(0, cut));
    Result r = run({"--iso", iso});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(has(r.out, "The game's executable (KXBT_603.92) cannot be read from this disc image:\n" + iso +
                               "\n\nThe disc image is " + std::to_string((u64)volume * 2048 - cut) +
                               " bytes shorter than its volume: is it truncated?\n"))
        << r.out;
    EXPECT_FALSE(has(r.out, MSG_NO_EXE)) << r.out;
    EXPECT_FALSE(fs::exists(data + "/KXBT_603.92"));
}

TEST_F(Startup, ACachedCopyOfTheSameSizeIsUsedUnchanged) {
    // Same size, other contents: taken as it is, so it fails to load.
    std::string same(fs::file_size(fx->exe), 'x');
    write_file(data + "/KXBT_603.92", same);
    Result r = run({"--iso", fx->good});
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(has(r.out, "copied")) << r.out;
    EXPECT_TRUE(has(r.out, "Cannot load the game's executable:\n" + data + "/KXBT_603.92\n")) << r.out;
    EXPECT_EQ(read_file(data + "/KXBT_603.92"), same);

    // Another size: replaced by the image's.
    write_file(data + "/KXBT_603.92", "short");
    r = run({"--iso", fx->good});
    EXPECT_TRUE(has(r.out, copied())) << r.out;
    EXPECT_TRUE(has(r.out, NOT_KNOWN)) << r.out;
    EXPECT_EQ(read_file(data + "/KXBT_603.92"), read_file(fx->exe));
}

TEST_F(Startup, AnExecutableGivenOrBesideNeedsNoCopy) {
    // As a bare word.
    Result r = run({fx->exe, "--iso", fx->good});
    EXPECT_TRUE(has(r.out, loaded(fx->exe))) << r.out;
    EXPECT_FALSE(has(r.out, "copied"));
    EXPECT_FALSE(fs::exists(data + "/KXBT_603.92"));
    // In disc/ of the working folder.
    fs::create_directories(cwd + "/disc");
    fs::copy_file(fx->exe, cwd + "/disc/KXBT_603.92");
    r = run({"--iso", fx->none});  // an image without it will do
    EXPECT_TRUE(has(r.out, loaded("disc/KXBT_603.92"))) << r.out;
    EXPECT_TRUE(has(r.out, NOT_KNOWN)) << r.out;
    // A later bare word replaces an earlier one.
    r = run({"first.elf", fx->exe, "--iso", fx->good});
    EXPECT_TRUE(has(r.out, loaded(fx->exe))) << r.out;
}

TEST_F(Startup, CommandLineWords) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        std::vector<std::string> want;
        std::vector<std::string> not_want;
    };
    std::string good = fx->good;
    std::map<std::string, std::string> iso_env = {{"QORVEL_ISO", good}};
    Case cases[] = {
        {"--gs-replay with a file", {"--gs-replay", "rec.gsrec"}, {}, {"rec.gsrec: not a GS recording\n"}, {"disc image"}},
        {"--gs-replay with a count", {"--gs-replay", "rec.gsrec", "5"}, {}, {"rec.gsrec: not a GS recording\n"}, {}},
        {"--gs-replay alone is the executable", {"--gs-replay"}, iso_env,
         {"Cannot load the game's executable:\n--gs-replay\n"}, {"not a GS recording"}},
        {"--iso as the last word is the executable", {"--iso"}, iso_env,
         {"disc image " + good + "\n", "Cannot load the game's executable:\n--iso\n"}, {}},
        {"--vsync maybe", {"--vsync", "maybe", "--iso", good}, {}, {"--vsync takes on or off, not maybe\n"}, {"disc image"}},
        {"--discord x", {"--discord", "x"}, iso_env, {"--discord takes on or off, not x\n"}, {}},
        {"--widescreen ON", {"--widescreen", "ON"}, iso_env, {"--widescreen takes on or off, not ON\n"}, {}},
        {"on and off pass", {"--vsync", "on", "--widescreen", "off", "--discord", "on", "--window", "800x600"}, iso_env,
         {NOT_KNOWN}, {"takes on or off"}},
        {"three shots", {"-v", "--shot", "1,2,3"}, iso_env, {"shot mode: 3 shots at vertical blanks 1,2,3\n", NOT_KNOWN}, {}},
        {"an empty item is 0", {"-v", "--shot", "5,,7"}, iso_env, {"shot mode: 3 shots at vertical blanks 5,0,7\n"}, {}},
        {"-q is quiet", {"-q", "--iso", good}, {}, {NOT_KNOWN}, {"disc image", "loaded"}},
        {"--gen-vu without the executable", {"--gen-vu", "out"}, iso_env,
         {"--gen-vu needs the game's executable (disc/KXBT_603.92)\n"}, {"disc image"}},
        {"--gen-vu with an executable", {"--gen-vu", "out", fx->exe}, {}, {"--gen-vu: the sources are needed"}, {"disc image"}},
        {"--gen-vu with a bad executable", {"--gen-vu", "out", good}, {}, {"cannot load " + good + "\n"}, {"Cannot load"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Result r = run(k.args, k.env);
        EXPECT_EQ(r.code, 1);
        for (const std::string& w : k.want) EXPECT_TRUE(has(r.out, w)) << w << "\n---\n" << r.out;
        for (const std::string& w : k.not_want) EXPECT_FALSE(has(r.out, w)) << w << "\n---\n" << r.out;
    }
}

// The count after the recording's path: 30 when none is given. The replay
// times the pictures after the first `count`, so its summary shows it.
TEST_F(Startup, GsReplayTakesTheCountOr30) {
    GsrecBuilder b;
    for (int i = 0; i < 40; i++) b.picture(gsrec_dispfb(0, 1), gsrec_display(64, 64));
    std::string rec = work / "forty.gsrec";
    write_file(rec, b.file());
    struct Case {
        std::vector<std::string> args;
        std::string want;
    } cases[] = {
        {{"--gs-replay", rec}, "40 pictures shown (10 timed)"},
        {{"--gs-replay", rec, "5"}, "40 pictures shown (35 timed)"},
    };
    for (const Case& k : cases) {
        Result r = run(k.args, {{"QORVEL_REPLAY_SW", "1"}});
        EXPECT_EQ(r.code, 0) << r.out;
        EXPECT_TRUE(has(r.out, k.want)) << k.want << "\n---\n" << r.out;
    }
}

TEST_F(Startup, SixtyFourShotsAtMost) {
    std::string a, b, want;
    for (int i = 1; i <= 40; i++) a += (i > 1 ? "," : "") + std::to_string(i);
    for (int i = 41; i <= 70; i++) b += (i > 41 ? "," : "") + std::to_string(i);
    for (int i = 1; i <= 64; i++) want += (i > 1 ? "," : "") + std::to_string(i);
    Result r = run({"-v", "--shot", a, "--shot", b, "--shot", "99"}, {{"QORVEL_ISO", fx->good}});
    EXPECT_TRUE(has(r.out, "shot mode: 64 shots at vertical blanks " + want + "\n")) << r.out;
}

TEST_F(Startup, DataOptionNamesTheSettingsFolder) {
    std::string other = work / "other";
    Result r = run({"--data", other, "--iso", fx->good});
    EXPECT_TRUE(has(r.out, "KXBT_603.92 copied from the disc image to " + other + "/KXBT_603.92")) << r.out;
    EXPECT_TRUE(fs::exists(other + "/KXBT_603.92"));
    EXPECT_FALSE(fs::exists(data + "/KXBT_603.92"));
}

TEST_F(Startup, OutputAlwaysGoesToTheLogAndStaysOnAUsefulStandardError) {
    std::string file = work / "stderr.txt";
    for (Err err : {Err::null, Err::closed, Err::pipe, Err::file}) {
        SCOPED_TRACE((int)err);
        write_file(data + "/qorvel.log", "OLD CONTENTS\n");
        Result r = run({"--iso", fx->good}, {}, err, file);
        EXPECT_EQ(r.code, 1);
        std::string log = read_file(data + "/qorvel.log");
        EXPECT_FALSE(has(log, "OLD CONTENTS")) << log;  // emptied at every start
        EXPECT_TRUE(has(log, loaded(data + "/KXBT_603.92"))) << log;
        EXPECT_TRUE(has(log, NOT_KNOWN)) << log;  // the fatal stop's last words too
        if (err == Err::pipe) EXPECT_EQ(r.out, log);
        if (err == Err::file) EXPECT_EQ(read_file(file), log);
    }
    // Option errors come before the log is opened and reach the first
    // standard error only.
    fs::remove(data + "/qorvel.log");
    Result r = run({"--vsync", "maybe"}, {}, Err::null);
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(fs::exists(data + "/qorvel.log"));
    // Standard error sent to the log itself is not emptied under its writer.
    r = run({"--iso", fx->good}, {}, Err::file, data + "/qorvel.log");
    std::string log = read_file(data + "/qorvel.log");
    EXPECT_TRUE(has(log, loaded(data + "/KXBT_603.92"))) << log;
    EXPECT_EQ(log.find(loaded(data + "/KXBT_603.92")), log.rfind(loaded(data + "/KXBT_603.92"))) << log;
}

}  // namespace

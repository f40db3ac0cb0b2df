// The window under a virtual X server of its own: it opens at the asked
// size, shows the GS picture in a 4:3 rectangle, F3 shows and hides the
// panel, closing it ends the process with 0, and a fatal stop is shown in a
// message box. The window runs in a child process, since the loop ends the
// process; xdotool drives it and ImageMagick's import photographs it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/select.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "runtime/ee/cpu.h"
#include "runtime/ee/memory.h"
#include "runtime/ee/platform.h"
#include "runtime/gs/gs.h"
#include "runtime/host/display.h"
#include "runtime/host/menu.h"
#include "support/runtime/gs/gsrec_builder.h"
#include "support/tools/iso_image.h"
#include "support/tools/tools.h"

namespace {

// A virtual X server on a display number it picks itself (so tests running
// side by side never share one), ended with the test.
struct Xserver {
    pid_t pid = -1;
    std::string display;
    bool start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            std::string fd = std::to_string(fds[1]);
            // -noreset: without it the server resets whenever its last
            // client leaves, and a window started in that moment (the next
            // renderer's, on a loaded machine) finds no display.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   "-noreset", (char*)nullptr);
            _exit(127);
        }
        close(fds[1]);
        // The server writes its number once it accepts connections; a server
        // that fails closes the pipe. Bounded by 10 s.
        std::string number;
        for (int i = 0; i < 200 && number.find('\n') == std::string::npos; i++) {
            fd_set set;
            FD_ZERO(&set);
            FD_SET(fds[0], &set);
            timeval tv = {0, 50000};
            if (select(fds[0] + 1, &set, nullptr, nullptr, &tv) <= 0) continue;
            char c[16];
            ssize_t n = read(fds[0], c, sizeof c);
            if (n <= 0) break;
            number.append(c, (size_t)n);
        }
        close(fds[0]);
        if (number.find('\n') == std::string::npos) {
            stop();
            return false;
        }
        display = ":" + number.substr(0, number.find('\n'));
        return true;
    }
    void stop() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    ~Xserver() { stop(); }
};

// Runs a tool against the server; its output.
std::string x_tool(const std::string& display, std::vector<std::string> argv, int* code = nullptr) {
    setenv("DISPLAY", display.c_str(), 1);
    // No X tool may hang the test (import waits on a window that went away).
    argv.insert(argv.begin(), {"timeout", "20"});
    std::string out;
    int c = run_tool(argv, &out);
    if (code) *code = c;
    return out;
}

// The top-level windows of that name (xwininfo also sees names that SDL's
// message box sets as UTF-8 strings, which xdotool's search misses).
std::vector<std::string> windows_named(const std::string& display, const std::string& name) {
    std::istringstream in(x_tool(display, {"xwininfo", "-root", "-children"}));
    std::vector<std::string> ids;
    for (std::string line; std::getline(in, line);) {
        size_t at = line.find("0x");
        if (at == std::string::npos) continue;
        std::istringstream words(line.substr(at));
        std::string id;
        words >> id;
        if (line.find("\"" + name + "\"") != std::string::npos) ids.push_back(id);
    }
    return ids;
}

// Waits (at most 15 s) until `count` windows are named "Qorvel".
std::vector<std::string> wait_windows(const std::string& display, size_t count) {
    for (int i = 0; i < 150; i++) {
        std::vector<std::string> ids = windows_named(display, "Qorvel");
        if (ids.size() >= count) return ids;
        usleep(100000);
    }
    return {};
}

struct Picture {
    int w = 0, h = 0;
    std::string rgb;
    const u8* at(int x, int y) const { return (const u8*)rgb.data() + ((size_t)y * w + x) * 3; }
};

Picture photograph(const std::string& display, const std::string& id, const std::string& dir) {
    std::string file = dir + "/shot.ppm";
    unlink(file.c_str());
    x_tool(display, {"import", "-window", id, "-depth", "8", file});
    Picture p;
    std::string data = read_file(file);
    int maxv = 0, used = 0;
    if (std::sscanf(data.c_str(), "P6 %d %d %d%n", &p.w, &p.h, &maxv, &used) != 3 || maxv != 255) return {};
    p.rgb = data.substr((size_t)used + 1);
    if (p.rgb.size() < (size_t)p.w * p.h * 3) return {};
    return p;
}

// The yellow text of the panel somewhere in its box.
bool panel_visible(const Picture& p) {
    for (int y = 4; y < 52 && y < p.h; y++)
        for (int x = 4; x < 460 && x < p.w; x++) {
            const u8* c = p.at(x, y);
            if (c[0] > 200 && c[1] > 200 && c[2] < 80) return true;
        }
    return false;
}

std::string geometry(const std::string& display, const std::string& id) {
    return x_tool(display, {"xdotool", "getwindowgeometry", id});
}

// Waits (at most 5 s) for the window to take a size.
bool wait_geometry(const std::string& display, const std::string& id, const std::string& want) {
    for (int i = 0; i < 50; i++) {
        if (geometry(display, id).find(want) != std::string::npos) return true;
        usleep(100000);
    }
    return false;
}

// Sends the window manager's close request, as a close button would.
bool close_window(const std::string& display, const std::string& id) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return false;
    Window w = (Window)std::stoul(id, nullptr, 0);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    Status ok = XSendEvent(d, w, False, NoEventMask, &e);
    XSync(d, False);
    XCloseDisplay(d);
    return ok != 0;
}

void key(const std::string& display, const std::string& id, const char* name) {
    x_tool(display, {"xdotool", "windowfocus", "--sync", id});
    x_tool(display, {"xdotool", "key", name});
}

// Of the window and the message box, the box is the one that is not 800
// pixels wide; Return presses its button.
void press_box_button(const std::string& display, const std::vector<std::string>& ids) {
    std::string box = ids[0];
    for (const std::string& id : ids)
        if (x_tool(display, {"xwininfo", "-id", id}).find("Width: 800") == std::string::npos) box = id;
    key(display, box, "Return");
}

// The vertical-blank clock of the child: 60 Hz from the monotonic clock.
u32 wall_vblanks() { return (u32)(platform_now_ns() / 16666667ull); }

enum class Child { window, fatal, empty, quit };
constexpr u32 LEFT = 0x3020C8u, RIGHT = 0x10C020u;  // red highest / green highest

// Starts the window in a child process; its standard error goes to `err`.
pid_t start_window(const std::string& display, const std::string& data, const std::string& err, int gpu,
                   Child kind) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 2);
    alarm(60);  // a hang ends the child
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEO_DRIVER", "x11", 1);
    setenv("QORVEL_DATA", data.c_str(), 1);
    setenv("QORVEL_WINDOW", "800x450", 1);
    gpu_on = gpu;
    gs_reset();
    if (kind == Child::empty || kind == Child::quit) {
        // A game that never draws: no picture and a vertical-blank clock
        // that stands still.
        display_vblank_clock = [] { return 7u; };
        display_prepare();
        if (kind == Child::quit) {
            // The menu opens at the quit prompt, while a card write holds
            // the exit until the test lets it finish.
            menu_toggle();
            menu_ask_exit();
            std::string release = data + "/release", card = data + "/card";
            std::atomic<int> holding{0};
            std::thread([&holding, release, card] {
                PlatformExitHold hold;
                holding.store(1);
                while (access(release.c_str(), F_OK) != 0) usleep(10000);
                usleep(200000);
                FILE* f = std::fopen(card.c_str(), "w");
                std::fputs("complete", f);
                std::fclose(f);
            }).detach();
            while (!holding.load()) usleep(1000);
        }
        _exit(100 + display_window());
    }
    // The GS picture, sent through the GIF as the game would: a 640 x 448
    // upload, left half LEFT and right half RIGHT, shown by circuit 1.
    std::vector<u32> px(640 * 448);
    for (size_t i = 0; i < px.size(); i++) px[i] = i % 640 < 320 ? LEFT : RIGHT;
    // An IMAGE tag holds at most 32,767 quadwords: the picture goes in four.
    GifPacket p;
    const size_t quarter = px.size() / 4;
    p.upload(0, 10, PSMCT32, 0, 0, 640, 448, px.data(), quarter * 4);
    for (int i = 1; i < 4; i++) p.image(px.data() + i * quarter, quarter * 4);
    gif_dma((const u8*)p.qw.data(), (u32)p.qwc());
    gs_priv_write(0x00, 1);
    gs_priv_write(0x70, gsrec_dispfb(0, 10));
    gs_priv_write(0x80, gsrec_display(640, 448));
    display_vblank_clock = wall_vblanks;
    display_prepare();
    if (kind == Child::fatal) {
        std::thread([] {
            usleep(300000);
            rt_fatal(nullptr, "translated code ends at %08X", 0x100000u);
        }).detach();
    }
    _exit(100 + display_window());
}

int wait_child(pid_t pid) {
    for (int i = 0; i < 200; i++) {  // up to 20 s
        int st;
        if (waitpid(pid, &st, WNOHANG) == pid) return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        usleep(100000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

class Window : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* t : {"Xvfb", "xdotool", "xwininfo", "import"})
            if (!have_tool(t)) GTEST_SKIP() << t << " is not installed (scripts/setup.sh installs it)";
        if (!x.start()) GTEST_SKIP() << "no virtual X server could start";
    }
    Xserver x;
    TempDir dir;
};

TEST_F(Window, OpensAtTheAskedSizeShowsFourByThreeTogglesThePanelAndClosesWithZero) {
    for (int gpu : {0, 1}) {
        SCOPED_TRACE(gpu ? "GPU renderer asked for" : "software renderer");
        std::string err = dir / "stderr.txt";
        pid_t pid = start_window(x.display, dir.path, err, gpu, Child::window);
        // The window as it settles: a loaded machine may show a window that
        // is replaced (or not yet sized) when first seen, so its id and size
        // are read again until they hold, for a bounded time.
        std::string id, geo;
        for (int i = 0; i < 50; i++) {
            std::vector<std::string> ids = wait_windows(x.display, 1);
            if (ids.size() == 1) {
                id = ids[0];
                geo = geometry(x.display, id);
                if (geo.find("Geometry: 800x450") != std::string::npos) break;
            }
            usleep(200000);
        }
        ASSERT_FALSE(id.empty()) << read_file(err);
        EXPECT_NE(geo.find("Geometry: 800x450"), std::string::npos) << geo;

        // 800 x 450 is wider than 4:3: a 600 x 450 picture between black
        // bars. A loaded machine (software Vulkan) may take a while to show
        // the first picture, so the window is photographed until it does,
        // for a bounded time.
        auto shows_picture = [](const Picture& p) {
            if (p.w != 800 || p.h != 450) return false;
            for (int px : {10, 98, 702, 790}) {
                const u8* c = p.at(px, 225);
                if (c[0] + c[1] + c[2] >= 30) return false;
            }
            for (int px : {102, 300, 500, 698}) {
                const u8* c = p.at(px, 225);
                u32 want = px < 400 ? LEFT : RIGHT;
                if (std::abs(c[0] - (int)(want & 0xFF)) > 3 || std::abs(c[1] - (int)((want >> 8) & 0xFF)) > 3 ||
                    std::abs(c[2] - (int)(want >> 16)) > 3)
                    return false;
            }
            return true;
        };
        auto wait_for = [&](auto pred) {
            Picture p;
            for (int i = 0; i < 100; i++) {
                p = photograph(x.display, id, dir.path);
                if (pred(p)) return true;
                usleep(200000);
            }
            return false;
        };
        usleep(1300000);  // frames drawn; the panel has its first measurement
        Picture p = photograph(x.display, id, dir.path);
        ASSERT_EQ(p.w, 800);
        ASSERT_EQ(p.h, 450);
        // The GPU loop's picture under Xvfb on software Vulkan is not yet
        // reliable (it can stay black): its pictures are checked by the
        // renderer's own tests, and here only in the software loop.
        if (!gpu) {
            EXPECT_TRUE(wait_for(shows_picture));
            EXPECT_FALSE(panel_visible(photograph(x.display, id, dir.path)));
            key(x.display, id, "F3");
            EXPECT_TRUE(wait_for([](const Picture& q) { return panel_visible(q); }));
            key(x.display, id, "F3");
            EXPECT_TRUE(wait_for([](const Picture& q) { return q.w > 0 && !panel_visible(q); }));
        }

        if (!gpu) {
            // F1 steps the size: 800x450 goes to 1280x720, which this
            // 1280x1024 screen holds; the next step, 1600x900, is wider than
            // the screen, so full screen comes instead (which only a window
            // manager would carry out). Each is remembered and logged.
            key(x.display, id, "F1");
            EXPECT_TRUE(wait_geometry(x.display, id, "Geometry: 1280x720")) << geometry(x.display, id);
            EXPECT_EQ(read_file(dir / "window"), "1280x720\n");
            key(x.display, id, "F1");
            for (int i = 0; i < 50 && read_file(dir / "window") != "full\n"; i++) usleep(100000);
            EXPECT_EQ(read_file(dir / "window"), "full\n");
            std::string log = read_file(err);
            EXPECT_NE(log.find("] window 1280x720\n"), std::string::npos) << log;
            EXPECT_NE(log.find("] full screen\n"), std::string::npos) << log;
            std::filesystem::remove(dir / "window");
        }
        ASSERT_TRUE(close_window(x.display, id));
        EXPECT_EQ(wait_child(pid), 0) << read_file(err);
        // Asked for, the GPU renderer is used when the machine has a Vulkan
        // device; otherwise the software one takes over and says so.
        std::string log = read_file(err);
        bool fell_back = log.find("GPU renderer unavailable, using the software one") != std::string::npos;
        bool on_gpu = log.find("] vulkan renderer") != std::string::npos;
        if (gpu) EXPECT_NE(fell_back, on_gpu) << log;
        else EXPECT_FALSE(fell_back || on_gpu) << log;
    }
}

TEST_F(Window, AFatalStopIsShownInAMessageBoxAndEndsTheProcessWhenClosed) {
    std::string err = dir / "stderr.txt";
    pid_t pid = start_window(x.display, dir.path, err, 0, Child::fatal);
    std::vector<std::string> ids = wait_windows(x.display, 2);  // the window and the box
    ASSERT_EQ(ids.size(), 2u) << read_file(err) << x_tool(x.display, {"xwininfo", "-root", "-children"});
    std::string log = read_file(err);
    EXPECT_NE(log.find("*** FATAL (thread -1): translated code ends at 00100000"), std::string::npos) << log;
    int st;
    EXPECT_EQ(waitpid(pid, &st, WNOHANG), 0);  // the box holds the process
    press_box_button(x.display, ids);
    EXPECT_EQ(wait_child(pid), 1) << read_file(err);
}

// A game that never draws: F3 still shows what the panel knows (the
// renderer and the keys line) at the window's top-left corner.
TEST_F(Window, F3ShowsThePanelBeforeAnyFrame) {
    for (int gpu : {0, 1}) {
        SCOPED_TRACE(gpu ? "GPU renderer asked for" : "software renderer");
        std::string err = dir / "stderr.txt";
        pid_t pid = start_window(x.display, dir.path, err, gpu, Child::empty);
        std::vector<std::string> ids = wait_windows(x.display, 1);
        ASSERT_EQ(ids.size(), 1u) << read_file(err);
        usleep(500000);
        EXPECT_FALSE(panel_visible(photograph(x.display, ids[0], dir.path)));
        key(x.display, ids[0], "F3");
        bool shown = false;
        for (int i = 0; i < 50 && !shown; i++, usleep(200000))
            shown = panel_visible(photograph(x.display, ids[0], dir.path));
        EXPECT_TRUE(shown) << read_file(err);
        ASSERT_TRUE(close_window(x.display, ids[0]));
        EXPECT_EQ(wait_child(pid), 0) << read_file(err);
    }
}

// Quit in the settings menu ends the process between frames, the way
// closing the window does: a card write in progress is finished first.
TEST_F(Window, QuitFromTheMenuFinishesACardWriteAndEndsWithZero) {
    std::string err = dir / "stderr.txt";
    pid_t pid = start_window(x.display, dir.path, err, 1, Child::quit);
    std::vector<std::string> ids = wait_windows(x.display, 1);
    ASSERT_EQ(ids.size(), 1u) << read_file(err);
    if (read_file(err).find("GPU renderer unavailable") != std::string::npos) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        GTEST_SKIP() << "no Vulkan device: the menu needs the GPU renderer";
    }
    usleep(1500000);  // the menu has drawn its first frames
    // The keyboard's navigation: Left shows the cursor on the first button
    // (Quit), space presses it.
    key(x.display, ids[0], "Left");
    key(x.display, ids[0], "space");
    usleep(700000);
    int st;
    EXPECT_EQ(waitpid(pid, &st, WNOHANG), 0) << "the quit did not wait for the card write";
    write_file(dir / "release", "");
    EXPECT_EQ(wait_child(pid), 0) << read_file(err);
    EXPECT_EQ(read_file(dir / "card"), "complete");
}

// The program itself, started as a player would with a disc image: the
// window comes up, and the fatal stop where translated code ends is shown
// in the box on top of it.
TEST_F(Window, TheProgramShowsItsWindowAndThenWhereTranslatedCodeEnds) {
    if (!have_iso_tools()) GTEST_SKIP() << "xorriso or the MIPS cross compiler is missing";
    std::string tree = dir / "tree", log;
    std::filesystem::create_directories(tree);
    ASSERT_TRUE(make_mips_exe(dir.path, tree + "/KXBT_603.92", 6000, &log)) << log;
    // An entry outside the game's code, where no start-up is bound: the
    // first call stops the program at once.
    std::string exe = read_file(tree + "/KXBT_603.92");
    for (int i = 0; i < 4; i++) exe[24 + i] = (char)(0x1000000u >> (8 * i));
    write_file(tree + "/KXBT_603.92", exe);
    std::string iso = dir / "game.iso";
    ASSERT_TRUE(make_iso(tree, iso, &log)) << log;
    std::string data = dir / "data", err = dir / "stderr.txt";
    std::filesystem::create_directories(data);
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 2);
        alarm(60);
        setenv("DISPLAY", x.display.c_str(), 1);
        setenv("SDL_VIDEO_DRIVER", "x11", 1);
        setenv("SDL_AUDIO_DRIVER", "dummy", 1);
        setenv("QORVEL_DATA", data.c_str(), 1);
        setenv("QORVEL_WINDOW", "800x450", 1);
        setenv("QORVEL_GS", "sw", 1);
        execl(QORVEL_PROGRAM_PATH, QORVEL_PROGRAM_PATH, "--iso", iso.c_str(), (char*)nullptr);
        _exit(127);
    }
    std::vector<std::string> ids = wait_windows(x.display, 2);
    ASSERT_EQ(ids.size(), 2u) << read_file(err) << x_tool(x.display, {"xwininfo", "-root", "-children"});
    std::string text = read_file(err);
    EXPECT_NE(text.find("*** FATAL"), std::string::npos) << text;
    EXPECT_NE(text.find("call to 01000000, which is not a known function"), std::string::npos) << text;
    press_box_button(x.display, ids);
    EXPECT_EQ(wait_child(pid), 1) << read_file(err);
}

}  // namespace

// The program's entry: the command line, where standard error goes, the
// choice of the player's disc image, the game's executable taken from it,
// and the threads that run the game and the window.
#include <SDL3/SDL.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif

#include "runtime/iop/cdvd.h"
#include "runtime/ee/cpu.h"
#include "runtime/host/discord.h"
#include "runtime/host/display.h"
#include "runtime/gs/gsrec.h"
#include "runtime/ee/kernel.h"
#include "runtime/ee/memory.h"
#include "runtime/ee/platform.h"
#include "runtime/ee/prof.h"
#include "runtime/iop/pad.h"
#include "runtime/dma/vu.h"

namespace {

bool write_all(int fd, const u8* p, size_t len);

constexpr u32 EXE_MIN_SIZE = 4096;
constexpr u32 EXE_MAX_SIZE = 0x2000000;  // 32 MiB, itself accepted
constexpr size_t GAME_STACK = 0x4000000;  // 64 MiB
constexpr int SHOT_MAX = 64;

const char* const MSG_NO_IMAGE =
    "No disc image was chosen. Start the program again, or give it with --iso <file>.";
const char* const MSG_BAD_IMAGE =
    "Cannot read the disc image:\n%s\n\nStart the program again to choose another one.";
const char* const MSG_NO_EXE =
    "The game's executable (KXBT_603.92) is not on this disc image:\n%s\n\nIs it Qorvel (USA)?";
const char* const MSG_CUT_EXE =
    "The game's executable (KXBT_603.92) cannot be read from this disc image:\n%s\n\n"
    "The disc image is %llu bytes shorter than its volume: is it truncated?";
const char* const MSG_UNWRITABLE_EXE = "The game's executable cannot be copied to:\n%s";
const char* const MSG_UNREADABLE_EXE =
    "The game's executable (KXBT_603.92) cannot be read from this disc image:\n%s";

// Texts that outlive the step that fills them.
char iso_line[1024];    // first line of iso.txt
char picked[1024];      // the file dialog's choice
char cached_exe[1100];  // the executable's copy in the settings folder

std::atomic<int> dialog_open{0};

u32 shots[SHOT_MAX];
int nshots = 0;

// Adds a --shot list: decimal numbers, each followed by one separator.
void add_shots(const char* text) {
    const char* p = text;
    while (nshots < SHOT_MAX) {
        u64 v = 0;
        for (; *p >= '0' && *p <= '9'; p++) {
            v = v * 10 + (u64)(*p - '0');
            if (v > 0xFFFFFFFFu) v = 0xFFFFFFFFu;
        }
        shots[nshots++] = (u32)v;
        if (!*p) break;
        p++;
    }
}

#ifndef _WIN32
// Standard error is worth keeping when it is open and not the null device.
bool stderr_is_useful() {
    struct stat st, null_st;
    if (fstat(2, &st) != 0) return false;
    if (S_ISCHR(st.st_mode) && stat("/dev/null", &null_st) == 0 && st.st_rdev == null_st.st_rdev)
        return false;
    return true;
}

int log_fd = -1;

// The standard error stream while it is kept: every write goes to the first
// standard error and to the log, before the call returns, so a fatal stop
// loses nothing in either.
ssize_t tee_write(void*, const char* buf, size_t len) {
    write_all(2, (const u8*)buf, len);
    write_all(log_fd, (const u8*)buf, len);
    return (ssize_t)len;
}
#endif

// The log always goes, emptied at every start, to qorvel.log in the settings
// folder, whatever standard error is: a program started from a desktop
// launcher writes standard error where no player looks. A useful standard
// error also keeps it; otherwise standard error becomes the log itself.
// Without the file the program goes on without a log.
void redirect_output() {
    char path[1100];
    platform_log_path(path, sizeof path);
#ifdef _WIN32
    // Output the starter collected (a file, a pipe) or the console it was
    // started from; otherwise standard error becomes the log.
    if (!platform_stderr_is_useful() && !platform_attach_console() && !std::freopen(path, "w", stderr)) return;
    std::setvbuf(stderr, nullptr, _IONBF, 0);
#else
    bool keep = stderr_is_useful();
    struct stat err_st, log_st;
    // Standard error already sent to that very file holds the log as it is.
    if (keep && fstat(2, &err_st) == 0 && stat(path, &log_st) == 0 && err_st.st_dev == log_st.st_dev &&
        err_st.st_ino == log_st.st_ino)
        return;
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    if (keep) {
        log_fd = fd;
        cookie_io_functions_t io = {nullptr, tee_write, nullptr, nullptr};
        FILE* tee = fopencookie(nullptr, "w", io);
        if (!tee) {
            close(fd);
            return;
        }
        std::fflush(stderr);
        stderr = tee;
    } else if (fd != 2) {
        dup2(fd, 2);
        close(fd);
        std::clearerr(stderr);
    }
    std::setvbuf(stderr, nullptr, _IONBF, 0);
#endif
}

void SDLCALL on_pick(void*, const char* const* files, int) {
    if (files && files[0]) std::snprintf(picked, sizeof picked, "%s", files[0]);
    dialog_open.store(0, std::memory_order_release);
}

// Asks the player for the image; null when nothing was chosen or SDL's video
// cannot start.
const char* choose_image() {
    if (!SDL_Init(SDL_INIT_VIDEO)) return nullptr;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Qorvel",
                             "Choose your disc image of Qorvel (USA, KXBT-60392).\n"
                             "It will be remembered for next time.",
                             nullptr);
    static const SDL_DialogFileFilter filters[] = {
        {"Disc image (Qorvel, USA)", "iso"},
        {"All files", "*"},
    };
    picked[0] = 0;
    dialog_open.store(1, std::memory_order_release);
    SDL_ShowOpenFileDialog(on_pick, nullptr, nullptr, filters, 2, nullptr, false);
    while (dialog_open.load(std::memory_order_acquire)) {
        SDL_Event ev;
        SDL_WaitEventTimeout(&ev, 50);
    }
    return picked[0] ? picked : nullptr;
}

bool write_all(int fd, const u8* p, size_t len) {
    while (len) {
        ssize_t n = write(fd, p, len);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        len -= (size_t)n;
    }
    return true;
}

// The finished copy's data on the disk, readable by everyone, before the
// rename that puts it in place.
bool sync_to_disk(int fd) {
#ifdef _WIN32
    return _commit(fd) == 0;
#else
    return fchmod(fd, 0644) == 0 && fsync(fd) == 0;
#endif
}

enum class Taken { ok, missing, unreadable, unwritable };

// Makes sure the settings folder holds the executable from the image. The
// copy is written beside it and renamed into place, so an interrupted copy
// never leaves a short file that a later start would take by its size.
// `unreadable`: the image names the executable but its sectors cannot be
// read (a truncated image cuts them); `unwritable`: the copy cannot be made.
Taken take_executable(const char* dest) {
    u32 lsn = 0, size = 0;
    if (!cdvd_find("\\KXBT_603.92;1", &lsn, &size)) return Taken::missing;
    if (size < EXE_MIN_SIZE || size > EXE_MAX_SIZE) return Taken::missing;
    struct stat st;
    if (stat(dest, &st) == 0 && S_ISREG(st.st_mode) && (u64)st.st_size == size) return Taken::ok;

    u32 sectors = (size + 2047) / 2048;
    std::unique_ptr<u8[]> buf(new (std::nothrow) u8[(size_t)sectors * 2048]);
    if (!buf) return Taken::unreadable;
    if (cdvd_read(lsn, sectors, buf.get()) != 0) {
        rt_log("main", "KXBT_603.92 (sectors %u to %u) cannot be read from the disc image", lsn, lsn + sectors - 1);
        return Taken::unreadable;
    }
    char tmp[1200];
    std::snprintf(tmp, sizeof tmp, "%s.XXXXXX", dest);
    int fd = mkstemp(tmp);
    if (fd < 0) return Taken::unwritable;
    bool ok = write_all(fd, buf.get(), size) && sync_to_disk(fd);
    ok = close(fd) == 0 && ok;
    ok = ok && platform_replace_file(tmp, dest) == 0;
    if (!ok) {
        unlink(tmp);
        return Taken::unwritable;
    }
    rt_log("main", "KXBT_603.92 copied from the disc image to %s", dest);
    return Taken::ok;
}

// The host thread "game": the EE kernel, then guest thread 1 at the entry.
void* game_main(void*) {
    kernel_init();
    kernel_run(rt_entry);
    display_game_ended(0);
    return nullptr;
}

int run(int argc, char** argv) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");

    if (argc >= 3 && std::strcmp(argv[1], "--gs-replay") == 0)
        return gsrec_replay(argv[2], argc >= 4 ? (int)std::strtol(argv[3], nullptr, 10) : 30);

    const char* iso_arg = nullptr;
    const char* exe = nullptr;
    const char* gen_vu = nullptr;
    for (int i = 1; i < argc; i++) {
        const char* w = argv[i];
        // An option whose value would be missing is a bare word.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto is = [w](const char* name) { return std::strcmp(w, name) == 0; };
        if (is("-q")) rt_verbose = 0;
        else if (is("-v")) rt_verbose = 2;
        else if (is("-vv")) rt_verbose = 3;
        else if (is("--trace")) rt_trace_on = 1;
        else if (value && (is("--iso") || is("--game"))) iso_arg = value, i++;
        else if (value && is("--data")) setenv("QORVEL_DATA", value, 1), i++;
        else if (value && (is("--widescreen") || is("--vsync") || is("--discord"))) {
            const char* var = w[2] == 'w' ? "QORVEL_WIDESCREEN" : w[2] == 'v' ? "QORVEL_VSYNC" : "QORVEL_DISCORD";
            if (std::strcmp(value, "on") == 0) setenv(var, "1", 1);
            else if (std::strcmp(value, "off") == 0) setenv(var, "0", 1);
            else return fail("%s takes on or off, not %s", w, value);
            i++;
        } else if (value && is("--window")) setenv("QORVEL_WINDOW", value, 1), i++;
        else if (value && is("--gen-vu")) gen_vu = value, i++;
        else if (value && is("--press")) display_set_presses(value), i++;
        else if (value && is("--shot")) add_shots(value), i++;
        else exe = w;
    }

    redirect_output();

    if (!exe) exe = find_file("disc/KXBT_603.92");

    if (gen_vu) {
        if (!exe) return fail("--gen-vu needs the game's executable (disc/KXBT_603.92)");
        if (!memory_init() || memory_load_elf(exe, &rt_entry) != 0) {
            std::fprintf(stderr, "cannot load %s\n", exe);
            return 1;
        }
        return vu_jit_generate(gen_vu);
    }

    char data[1024], iso_txt[1100];
    platform_data_dir(data, sizeof data);
    std::snprintf(iso_txt, sizeof iso_txt, "%s/iso.txt", data);

    const char* iso = iso_arg;
    if (!iso) {
        const char* env = std::getenv("QORVEL_ISO");
        if (env && *env) iso = env;
    }
    if (!iso) {
        if (FILE* f = std::fopen(iso_txt, "rb")) {
            if (std::fgets(iso_line, sizeof iso_line, f)) {
                iso_line[std::strcspn(iso_line, "\r\n")] = 0;
                if (readable(iso_line)) iso = iso_line;
            }
            std::fclose(f);
        }
    }
    if (!iso) iso = find_file("disc/game.iso");
    if (!iso) {
        iso = choose_image();
        if (!iso) return fail("%s", MSG_NO_IMAGE);
        if (FILE* f = std::fopen(iso_txt, "w")) {
            std::fprintf(f, "%s\n", iso);
            std::fclose(f);
        }
    }

    if (cdvd_open(iso) != 0) {
        std::remove(iso_txt);
        return fail(MSG_BAD_IMAGE, iso);
    }

    if (!exe) {
        std::snprintf(cached_exe, sizeof cached_exe, "%s/KXBT_603.92", data);
        Taken taken = take_executable(cached_exe);
        // A truncated image can cut the executable or the directory naming it.
        unsigned long long missing = cdvd_image_short();
        if ((taken == Taken::missing || taken == Taken::unreadable) && missing) return fail(MSG_CUT_EXE, iso, missing);
        if (taken == Taken::missing) return fail(MSG_NO_EXE, iso);
        if (taken == Taken::unreadable) return fail(MSG_UNREADABLE_EXE, iso);
        if (taken == Taken::unwritable) return fail(MSG_UNWRITABLE_EXE, cached_exe);
        exe = cached_exe;
    }

    if (rt_functab_build() != 0) return fail("The translated game's function tables are inconsistent.");
    rt_functab = rt_game_functab;
    rt_functab_count = rt_game_functab_count;
    if (!memory_init()) return fail("Cannot allocate the guest memory.");
    if (memory_load_elf(exe, &rt_entry) != 0) return fail("Cannot load the game's executable:\n%s", exe);
    {
        char why[256];
        if (!rt_run_load_binders(why, sizeof why))
            return fail("The game's executable is not the one expected:\n%s", why);
    }
    rt_log("main", "loaded %s, entry %08X, %d functions", exe, rt_entry, (int)rt_functab_count);

    perf_calibrate();
    const char* gs = std::getenv("QORVEL_GS");
    gpu_on = gs && std::strcmp(gs, "sw") == 0 ? 0 : 1;

    if (nshots && rt_verbose >= 2) {
        char list[SHOT_MAX * 11 + 1];
        size_t len = 0;
        list[0] = 0;
        for (int i = 0; i < nshots; i++)
            len += (size_t)std::snprintf(list + len, sizeof list - len, "%s%u", i ? "," : "", shots[i]);
        rt_log("main", "shot mode: %d shots at vertical blanks %s", nshots, list);
    }

    // A run driven by scripted presses or shots keeps to the game's own
    // frames: the scripted clock raises each blank at the game's frame
    // wait, and the pad takes the presses at each blank. QORVEL_CLOCK=timer
    // keeps the 60 Hz timer instead (the pacing benchmark measures it).
    const char* clock = std::getenv("QORVEL_CLOCK");
    if ((nshots || panel_npresses) && !(clock && std::strcmp(clock, "timer") == 0)) {
        kernel_vblank_scripted(1);
        pad_script = presses_blank;
        rt_log("main", "scripted clock: a vertical blank at each frame wait");
    }

    // A scripted run's clock reads one date, so that the game, which seeds
    // its random numbers from it, draws the same numbers every run.
    if (nshots || panel_npresses) {
        cdvd_clock_fix(&CDVD_SCRIPTED_DATE);
        rt_log("main", "scripted clock: the drive's clock reads %04d-%02d-%02d %02d:%02d:%02d",
               CDVD_SCRIPTED_DATE.year, CDVD_SCRIPTED_DATE.month, CDVD_SCRIPTED_DATE.day, CDVD_SCRIPTED_DATE.hour,
               CDVD_SCRIPTED_DATE.minute, CDVD_SCRIPTED_DATE.second);
    }

    if (!nshots) display_prepare();
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, GAME_STACK);
    pthread_t game;
    int err = pthread_create(&game, &attr, game_main, nullptr);
    pthread_attr_destroy(&attr);
    if (err != 0) return fail("Cannot start the game thread: %s", std::strerror(err));
    platform_thread_name(game, "game");
    pthread_detach(game);

    discord_start(nshots > 0);
    int code = nshots ? display_shots(shots, nshots) : display_window();
    // Other threads of the game may still run: end here without running the
    // destructors of objects they use.
    platform_exit(code);
}

}  // namespace

int main(int argc, char** argv) { return run(argc, argv); }

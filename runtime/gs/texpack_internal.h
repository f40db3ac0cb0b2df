// State shared by the texture-pack files (folder, loader threads, hooks).
#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "runtime/ee/types.h"

// A picture decoded (or to be decoded) by the loader threads.
enum : u8 { LOAD_NONE = 0, LOAD_QUEUED = 1, LOAD_DONE = 2, LOAD_FAILED = 3 };
struct LoadSlot {
    u32* px;     // RGBA8, tight rows; null unless LOAD_DONE
    u32 w, h;
    s32 frame;   // the frame it was last asked for
    u8 state;
};

// Job kinds of the loader queue (kind << 28 | index).
enum : u32 { JOB_HASHPACK = 0, JOB_REPLACEMENT = 1, JOB_HD = 2 };
constexpr u32 JOB_INDEX_MASK = 0x0FFFFFFF;

struct HdPicture {
    u64 name;
    u32 w, h;
};
struct HashEntry {
    u64 tex, pal;
    u32 format;
    u32 path;  // offset in paths
};

struct TexPackState {
    // Folder set-up (read once).
    std::atomic<bool> ready{false};
    bool off = false;      // QORVEL_TEXTURES=0
    bool dump_on = false;  // QORVEL_TEX_DUMP
    std::string dir;
    std::string real_dir;  // the folder with links resolved (scans stay inside)
    std::vector<u64> names;        // replacement names, sorted
    std::vector<std::string> rep_files;  // their file names as spelt
    std::vector<LoadSlot> rep;     // one per name (under mu)
    std::unordered_set<u64> dumped, dumped_pics;

    // Picture tables (read once, at the first picture question).
    bool pics_ready = false;
    std::vector<HdPicture> pics;   // sorted by name
    std::vector<u64> row0s;        // sorted
    std::vector<u32> widths;       // sorted by width
    std::vector<u32> width_rows;   // greatest height of each width
    std::vector<u64> hd_names;     // sorted
    std::vector<std::string> hd_files;
    std::vector<LoadSlot> hd;      // one per HD name (under mu)
    u64 kpow[1024];

    // The hash-named pack.
    std::atomic<int> hp_ready{0};
    std::atomic<int> hp_off{-1};   // -1 until first asked
    std::string hp_dir;
    std::vector<HashEntry> hp;     // sorted
    std::string hp_paths;
    std::vector<LoadSlot> hp_tex;  // one per entry (under mu)
    u64 hp_bytes = 0;              // under mu
    u64 hp_limit = 0x60000000ULL;

    // Loader threads and their queue.
    std::mutex mu;
    std::condition_variable cv;
    std::deque<u32> queue;  // jobs in the order asked; each picture at most once
    std::atomic<u32> done{0};
    bool stop = false;
    std::thread workers[2];
    bool started = false;
};
extern TexPackState texpack_state;

// Folder set-up at the first use of any entry point.
void texpack_init();
// The picture tables at the first picture question.
void texpack_pics_init();
// The job's path and its slot (under texpack_state.mu).
LoadSlot* texpack_job_slot(u32 job);
std::string texpack_job_path(u32 job);
// Queues a job whose slot was just marked LOAD_QUEUED (texpack_state.mu held).
void texpack_queue_locked(u32 job);
// Index of `name` in a sorted table or -1.
int texpack_bisect(const std::vector<u64>& v, u64 name);

// PNG files: RGBA8 pixels (R in the lowest byte) or null with the reason in
// err; alpha untouched.
u32* texpack_png_read(const char* path, u32* w, u32* h, char* err, size_t errlen);
bool texpack_png_write(const char* path, const u32* rgba, u32 w, u32 h, char* err, size_t errlen);
// PNG alpha (0-255) to the GS scale (0-128) in place.
void texpack_alpha_to_gs(u32* px, size_t n);
// 1 when `path` may be read as a pack file: a plain file, or a link that
// stays inside the pack folder.
int texpack_path_inside(const char* path, bool is_link);
// Stops and joins the loader threads.
void texpack_loader_stop();
// Empties the hooks' state (tests).
void texpack_hooks_reset();

// Texture packs: the pack folder, replacement names, PNG files, dumps and the
// HD picture tables with their recognition.
#include "runtime/gs/texpack.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <png.h>
#include <sys/stat.h>

#include "runtime/ee/cpu.h"
#include "runtime/ee/platform.h"
#include "runtime/gs/texpack_internal.h"

// Finds replacement pictures for textures by 64-bit name, decodes them from PNG, and writes dumps
// that name unknown ones. The first call through texpack_init reads the environment and lists the
// pack folder; texpack_pics_init then adds the row powers, the index of known pictures and the hd
// folder. Names come from pixel hashes: texpack_rect_name hashes a rectangle whose size is known,
// and texpack_identify searches a texture's top left corner for an indexed one with the same hash.
// The functions share texpack_state, where sorted name vectors run parallel to file names and load
// slots, so an index into one serves the others. Loaded pixels pass through texpack_alpha_to_gs
// before use, and texpack_reset empties it all for a fresh init.
TexPackState texpack_state;

namespace {

// Odd multiplier behind the row powers, the width mixing of row0s and the last step of
// texpack_name. Changing it changes every row sum, so index lines already on disk would stop
// matching.
constexpr u64 G = 0x9E3779B97F4A7C15ULL;
// Bounds a decoded picture to 8192 x 8192 x 4 bytes, which is 256 MiB.
constexpr u32 PNG_MAX_SIDE = 8192;
// Held for the whole first set-up and for texpack_reset. The load slots are guarded by
// texpack_state.mu instead.
std::mutex init_mu;

// Reads exactly n digits, high digit first, and leaves *out alone when one of them is not hex.
// With n up to 16 nothing is shifted out of the u64.
bool hex_digits(const char* s, int n, u64* out) {
    u64 v = 0;
    for (int i = 0; i < n; i++) {
        char c = s[i];
        u32 d;
        if (c >= '0' && c <= '9') d = (u32)(c - '0');
        else if (c >= 'a' && c <= 'f') d = (u32)(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') d = (u32)(c - 'A' + 10);
        else return false;
        v = v << 4 | d;
    }
    *out = v;
    return true;
}

// The names of a folder's entries that follow the replacement naming rule,
// sorted, with the file names as they are spelt (hex digits in either case).
void list_names(const std::string& folder, std::vector<u64>* names, std::vector<std::string>* files) {
    names->clear();
    files->clear();
    std::vector<std::pair<u64, std::string>> found;
    DIR* d = opendir(folder.c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        u64 name;
        if (!texpack_parse_name(e->d_name, &name)) continue;
        std::string path = folder + "/" + e->d_name;
        struct stat st;
        // lstat looks at the entry itself, so a symbolic link is recognised as one and goes
        // through the folder check below.
        if (lstat(path.c_str(), &st) != 0) continue;
        bool link = S_ISLNK(st.st_mode);
        if (!link && !S_ISREG(st.st_mode)) continue;
        if (!texpack_path_inside(path.c_str(), link)) continue;
        found.push_back({name, e->d_name});
    }
    closedir(d);
    // Sorting by name makes texpack_bisect possible. Equal names fall back to the spelling, so of
    // "AB..." and "ab..." for one value the upper-case file comes first and is the one kept.
    std::sort(found.begin(), found.end());
    for (auto& f : found) {
        // Dropping repeats keeps the names strictly ascending and both vectors the same length,
        // with files[i] belonging to names[i].
        if (!names->empty() && names->back() == f.first) continue;
        names->push_back(f.first);
        files->push_back(f.second);
    }
}

// Sum of p[k] * G^k modulo 2^64. The power depends on the column, so the same pixels in another
// order normally give another sum. n must not exceed 1024, and texpack_pics_init must have filled
// kpow first.
u64 row_sum(const u32* p, u32 n) {
    u64 s = 0;
    for (u32 k = 0; k < n; k++) s += (u64)p[k] * texpack_state.kpow[k];
    return s;
}

// Creates only the last part of the path, so callers make the parent first. A folder that is
// already there is not an error.
void make_dir(const std::string& path) {
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
        rt_log("tex", "cannot create %s: %s", path.c_str(), std::strerror(errno));
}

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Writes a picture (GS alpha) as PNG (0-255 alpha).
void dump_png(const std::string& path, const u32* px, u32 w, u32 h) {
    std::vector<u32> out((size_t)w * h);
    for (size_t i = 0; i < out.size(); i++) {
        u32 a = px[i] >> 24;
        // GS alpha counts 0x80 as opaque. 0x80 and above become 255, and 0x40 becomes 64 * 255 /
        // 128 = 127; texpack_alpha_to_gs turns those back into 0x80 and 0x40.
        a = a >= 0x80 ? 255 : (a * 255) >> 7;
        out[i] = (px[i] & 0xFFFFFF) | a << 24;
    }
    char err[256];
    if (!texpack_png_write(path.c_str(), out.data(), w, h, err, sizeof err))
        rt_log("tex", "%s: %s", path.c_str(), err);
}

// Always 16 lower-case digits with leading zeros, the form texpack_parse_name accepts once ".png"
// is added.
std::string hex_name(u64 name) {
    char b[20];
    std::snprintf(b, sizeof b, "%016llx", (unsigned long long)name);
    return b;
}

// ---- libpng with errors as messages ----------------------------------------

// Buffers live here rather than in locals: locals changed after setjmp
// are lost when an error jumps back.
struct PngErr {
    jmp_buf jb;
    char msg[200];
    u32* px;
    png_bytep* rows;
};

// libpng requires its error handler not to return. The text is copied into PngErr before the jump,
// so it can still be read after the libpng structures are destroyed. The jump runs no destructors,
// so code between setjmp and the end of the libpng calls must not create objects that need one.
void png_fail(png_structp png, png_const_charp msg) {
    PngErr* e = (PngErr*)png_get_error_ptr(png);
    std::snprintf(e->msg, sizeof e->msg, "%s", msg ? msg : "PNG error");
    longjmp(e->jb, 1);
}
// Warnings are dropped and the decode or encode goes on; only errors end it.
void png_quiet(png_structp, png_const_charp) {}

}  // namespace

// ---- Parsing ----------------------------------------------------------------

int texpack_parse_name(const char* name, u64* out) {
    // The length test comes first, so name + 16 is known to lie inside the string.
    if (std::strlen(name) != 20 || std::strcmp(name + 16, ".png") != 0) return 0;
    return hex_digits(name, 16, out) ? 1 : 0;
}

// Accepts "tex-pal-format.png" or "tex-format.png", all in hex, the second giving pal = 0. Hidden
// files are refused. The outputs are written only when 1 is returned.
int texpack_parse_hashpack_name(const char* name, u64* tex, u64* pal, u32* format) {
    size_t n = std::strlen(name);
    if (n <= 4 || std::strcmp(name + n - 4, ".png") != 0 || name[0] == '.') return 0;
    unsigned long long t = 0, p = 0;
    unsigned f = 0;
    char c = 0;
    // The %c proves that a dot follows the format directly, so trailing digits or letters are
    // refused. For "1a-2b-13.png" the four items are 1a, 2b, 13 and the dot. A two-part name stops
    // at the second dash with two items and falls to the next scan.
    if (std::sscanf(name, "%llx-%llx-%08x%c", &t, &p, &f, &c) == 4 && c == '.') {
        *tex = t, *pal = p, *format = f & ~0x4000u;
        return 1;
    }
    c = 0;
    if (std::sscanf(name, "%llx-%08x%c", &t, &f, &c) == 3 && c == '.') {
        *tex = t, *pal = 0, *format = f & ~0x4000u;
        return 1;
    }
    return 0;
}

// Takes the name in hex, width and height in decimal and the first-row hash in hex. Text after the
// fourth field is ignored, which lets the lines written by texpack_dump_picture carry a file path.
int texpack_parse_index_line(const char* line, u64* name, u32* w, u32* h, u64* row0) {
    unsigned long long n = 0, r = 0;
    unsigned pw = 0, ph = 0;
    if (std::sscanf(line, "%llx %u %u %llx", &n, &pw, &ph, &r) != 4) return 0;
    // A width above 1024 would run past the kpow table when texpack_identify sums a row of it.
    if (pw < 1 || pw > 1024 || ph < 1 || ph > 1024) return 0;
    *name = n, *w = pw, *h = ph, *row0 = r;
    return 1;
}

// Returns 0 for a usable header, -1 when it is not a PNG and -2 when a side is above 8192; in the
// last case *w and *h are still set. 24 bytes are enough: signature 0-7, chunk length 8-11, type
// 12-15, width 16-19, height 20-23.
int texpack_png_header(const u8* data, size_t len, u32* w, u32* h) {
    static const u8 sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (len < 24 || std::memcmp(data, sig, 8) != 0) return -1;
    auto be32 = [&](size_t at) {
        return (u32)data[at] << 24 | (u32)data[at + 1] << 16 | (u32)data[at + 2] << 8 | data[at + 3];
    };
    if (be32(8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) return -1;
    u32 pw = be32(16), ph = be32(20);
    if (pw == 0 || ph == 0 || pw > 0x7FFFFFFF || ph > 0x7FFFFFFF) return -1;
    *w = pw, *h = ph;
    if (pw > PNG_MAX_SIDE || ph > PNG_MAX_SIDE) return -2;
    return 0;
}

// ---- PNG files ----------------------------------------------------------------

u32* texpack_png_read(const char* path, u32* out_w, u32* out_h, char* err, size_t errlen) {
    FILE* f = std::fopen(path, "rb");
    if (!f) {
        std::snprintf(err, errlen, "%s", std::strerror(errno));
        return nullptr;
    }
    u8 head[33];
    size_t got = std::fread(head, 1, sizeof head, f);
    u32 hw = 0, hh = 0;
    int hc = texpack_png_header(head, got, &hw, &hh);
    if (hc != 0) {
        std::snprintf(err, errlen, "%s", hc == -2 ? "larger than 8192" : "not a PNG file");
        std::fclose(f);
        return nullptr;
    }
    // The header check consumed bytes that libpng expects to read itself.
    std::rewind(f);
    PngErr pe;
    pe.msg[0] = 0;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &pe, png_fail, png_quiet);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        if (png) png_destroy_read_struct(&png, nullptr, nullptr);
        std::fclose(f);
        std::snprintf(err, errlen, "out of memory");
        return nullptr;
    }
    // Both pointers must be null before setjmp, because the error path frees them even if the
    // failure comes before they are allocated.
    pe.px = nullptr;
    pe.rows = nullptr;
    // Every libpng error from here on lands in this block, including those raised below with
    // png_error. png, info and f keep their values because they are not changed after setjmp until
    // the final clean-up.
    if (setjmp(pe.jb)) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::free(pe.px);
        std::free(pe.rows);
        std::fclose(f);
        std::snprintf(err, errlen, "%s", pe.msg);
        return nullptr;
    }
    png_set_user_limits(png, PNG_MAX_SIDE, PNG_MAX_SIDE);
    png_init_io(png, f);
    png_read_info(png, info);
    u32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    int type = png_get_color_type(png, info), depth = png_get_bit_depth(png, info);
    // The file is read a second time here, so its size is compared with the one that passed the
    // limit check.
    if (w != hw || h != hh) png_error(png, "header changed while reading");
    // These steps bring every input to four bytes per pixel: palettes and grey become RGB, a tRNS
    // chunk becomes alpha, and 16-bit channels are cut to 8.
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Adds an opaque alpha byte only to pictures that have no alpha of their own.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Checked before the buffer is allocated: the rows are laid out w * 4 bytes apart, and a
    // longer row would overrun the next one.
    if (png_get_rowbytes(png, info) != (size_t)w * 4) png_error(png, "unexpected row size");
    pe.px = (u32*)std::malloc((size_t)w * h * 4);
    pe.rows = (png_bytep*)std::malloc(sizeof(png_bytep) * h);
    if (!pe.px || !pe.rows) png_error(png, "out of memory");
    for (u32 y = 0; y < h; y++) pe.rows[y] = (png_bytep)(pe.px + (size_t)y * w);
    png_read_image(png, pe.rows);
    // Reads to the end of the file, so an error after the pixel data also rejects the picture.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::free(pe.rows);
    std::fclose(f);
    *out_w = w;
    *out_h = h;
    return pe.px;
}

// Writes 8-bit RGBA. Each failure after the file was opened removes it, so no half-written PNG
// stays behind to be taken for a finished dump by a later exists() test.
bool texpack_png_write(const char* path, const u32* rgba, u32 w, u32 h, char* err, size_t errlen) {
    FILE* f = std::fopen(path, "wb");
    if (!f) {
        std::snprintf(err, errlen, "%s", std::strerror(errno));
        return false;
    }
    PngErr pe;
    pe.msg[0] = 0;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &pe, png_fail, png_quiet);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        if (png) png_destroy_write_struct(&png, nullptr);
        std::fclose(f);
        std::remove(path);
        std::snprintf(err, errlen, "out of memory");
        return false;
    }
    if (setjmp(pe.jb)) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        std::remove(path);
        std::snprintf(err, errlen, "%s", pe.msg);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (u32 y = 0; y < h; y++) png_write_row(png, (png_const_bytep)(rgba + (size_t)y * w));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    bool ok = !std::ferror(f);
    // Buffered bytes may reach the disk only at fclose, so its result counts as part of the write.
    if (std::fclose(f) != 0) ok = false;
    if (!ok) {
        std::snprintf(err, errlen, "write failed");
        std::remove(path);
    }
    return ok;
}

// Scales 0-255 to 0-0x80: 255 gives 32767 / 255 = 128, 127 gives 16383 / 255 = 64, and 0 gives 0.
// With the rounding in dump_png, each GS alpha from 0 to 0x80 survives a dump and reload
// unchanged. It must run once per picture, since a second pass would halve the alpha again.
void texpack_alpha_to_gs(u32* px, size_t n) {
    for (size_t i = 0; i < n; i++) {
        u32 a = px[i] >> 24;
        px[i] = (px[i] & 0xFFFFFF) | (((a << 7) | 0x7F) / 255) << 24;
    }
}

// Ordinary files pass at once. A link passes only if its resolved target lies under real_dir, so
// that must be set before a folder is listed.
int texpack_path_inside(const char* path, bool is_link) {
    if (!is_link) return 1;
    char real[PATH_MAX];
    if (!realpath(path, real)) return 0;
    const std::string& root = texpack_state.real_dir;
    if (root.empty()) return 0;
    size_t n = root.size();
    // The character after the prefix must end the folder name: with root /a/tex, /a/tex/x.png
    // passes and /a/tex2/x.png does not.
    return std::strncmp(real, root.c_str(), n) == 0 && (real[n] == '/' || real[n] == 0);
}

// v must be sorted ascending. Returns the position, which also indexes the parallel file and slot
// vectors, or -1.
int texpack_bisect(const std::vector<u64>& v, u64 name) {
    auto it = std::lower_bound(v.begin(), v.end(), name);
    return it != v.end() && *it == name ? (int)(it - v.begin()) : -1;
}

// ---- Folder set-up ------------------------------------------------------------

void texpack_init() {
    // The acquire here pairs with the release store at the end, so a thread that sees ready also
    // sees the finished tables and skips the mutex. The second test, under the lock, stops a
    // thread that waited from doing the set-up again.
    if (texpack_state.ready.load(std::memory_order_acquire)) return;
    std::lock_guard<std::mutex> hold(init_mu);
    if (texpack_state.ready.load(std::memory_order_relaxed)) return;
    const char* dump = std::getenv("QORVEL_TEX_DUMP");
    texpack_state.dump_on = dump && std::atoi(dump) != 0;
    const char* env = std::getenv("QORVEL_TEXTURES");
    texpack_state.off = env && std::strcmp(env, "0") == 0;
    // Exactly "0" turns replacements off, any other non-empty value is the folder, and unset or
    // empty means the data folder. When off, dir is still set to the default because dumps may be
    // on and need it.
    if (env && *env && !texpack_state.off) {
        texpack_state.dir = env;
    } else {
        char data[1024];
        platform_data_dir(data, sizeof data);
        texpack_state.dir = std::string(data) + "/textures";
    }
    if (!texpack_state.off) {
        make_dir(texpack_state.dir);
        char real[PATH_MAX];
        // Must come before list_names, which checks links against it. If it stays empty, all links
        // are refused.
        texpack_state.real_dir = realpath(texpack_state.dir.c_str(), real) ? real : "";
        list_names(texpack_state.dir, &texpack_state.names, &texpack_state.rep_files);
        texpack_state.rep.assign(texpack_state.names.size(), LoadSlot{});
        if (!texpack_state.names.empty())
            rt_log("tex", "%u replacement textures in %s", (unsigned)texpack_state.names.size(),
                   texpack_state.dir.c_str());
    }
    texpack_state.ready.store(true, std::memory_order_release);
}

// ---- Names --------------------------------------------------------------------

u64 texpack_fmix64(u64 k) {
    k ^= k >> 33;
    k *= 0xFF51AFD7ED558CCDULL;
    k ^= k >> 33;
    k *= 0xC4CEB9FE1A85EC53ULL;
    k ^= k >> 33;
    return k;
}

// Hashes a tightly packed picture in two chains, even pixels into d and odd ones into c, folded
// together at the end. The size seeds d, so 2 x 8 and 4 x 4 with the same pixels differ. With 5
// pixels the loop takes pairs 0-1 and 2-3, and the last one goes into d.
u64 texpack_name(const u32* p, int w, int h) {
    u64 n = (u64)w * (u64)h;
    u64 d = (((u64)(u32)w << 32) | (u32)h) ^ G;
    u64 e = 0x59571E95FFE0D669ULL;
    if (n >= 2) {
        u64 c = 0xC2B2AE3D27D4EB4FULL;
        for (u64 i = 0; 2 * i + 1 < n; i++) {
            d = (d ^ p[2 * i]) * 0x100000001B3ULL;
            c = (c ^ p[2 * i + 1]) * 0xFF51AFD7ED558CCDULL;
        }
        e = (c << 7) ^ (c >> 29);
    }
    if (n & 1) d = (d ^ p[n - 1]) * 0x100000001B3ULL;
    return (d ^ e) * G;
}

// Chains the row hashes from top to bottom and mixes the height in last. Because of that order
// texpack_identify can extend one chain row by row and finish it at each height; the two must stay
// in step, constants included. Beyond 1024 columns the rest does not count towards the name.
u64 texpack_rect_name(const u32* p, u32 stride, u32 x, u32 y, u32 w, u32 h) {
    texpack_pics_init();
    if (w > 1024) w = 1024;  // row sums use the 1024 powers
    u64 c = texpack_fmix64(w ^ 0x5EED);
    for (u32 i = 0; i < h; i++) {
        u64 s = row_sum(p + (size_t)(y + i) * stride + x, w);
        c = texpack_fmix64((c ^ texpack_fmix64(s)) * 0x100000001B3ULL);
    }
    return texpack_fmix64(c ^ ((u64)h << 32));
}

// ---- Replacements -------------------------------------------------------------

u32* texpack_find(u64 name, int* w, int* h) {
    texpack_init();
    if (texpack_state.off) return nullptr;
    int i = texpack_bisect(texpack_state.names, name);
    if (i < 0) return nullptr;
    // The kind sits in the top four bits and the slot index in the lower 28.
    u32 job = JOB_REPLACEMENT << 28 | (u32)i;
    {
        std::unique_lock<std::mutex> hold(texpack_state.mu);
        LoadSlot& s = texpack_state.rep[i];
        // A load the loader threads have in hand is waited for (at most 5 s).
        for (int tries = 0; s.state == LOAD_QUEUED && tries < 25000; tries++) {
            // The lock is released while sleeping so that the thread doing the load can store its
            // result.
            hold.unlock();
            platform_sleep_ns(200000);
            hold.lock();
        }
        if (s.state == LOAD_QUEUED) return nullptr;
        // A file that failed once is not tried again before a reset.
        if (s.state == LOAD_FAILED) return nullptr;
        if (s.state == LOAD_DONE) {
            u32* c = (u32*)std::malloc((size_t)s.w * s.h * 4);
            if (!c) return nullptr;
            std::memcpy(c, s.px, (size_t)s.w * s.h * 4);
            *w = (int)s.w, *h = (int)s.h;
            return c;
        }
        // Marking the slot lets this thread decode without the lock, while others asking for the
        // same name wait in the loop above.
        s.state = LOAD_QUEUED;  // taken by this thread
    }
    std::string path = texpack_job_path(job);
    char err[256];
    u32 pw = 0, ph = 0;
    u32* px = texpack_png_read(path.c_str(), &pw, &ph, err, sizeof err);
    if (!px) rt_log("tex", "%s: %s", path.c_str(), err);
    else texpack_alpha_to_gs(px, (size_t)pw * ph);
    // Copied before px is handed to the slot. If this allocation fails, the slot still becomes
    // LOAD_DONE and a later call can copy from it.
    u32* copy = px ? (u32*)std::malloc((size_t)pw * ph * 4) : nullptr;
    if (copy) std::memcpy(copy, px, (size_t)pw * ph * 4);
    std::lock_guard<std::mutex> hold(texpack_state.mu);
    LoadSlot& s = texpack_state.rep[i];
    s.px = px;
    s.w = pw, s.h = ph;
    s.state = px ? LOAD_DONE : LOAD_FAILED;
    if (!copy) return nullptr;
    rt_log("tex", "replaced %016llx (%ux%u)", (unsigned long long)name, pw, ph);
    *w = (int)pw, *h = (int)ph;
    return copy;
}

void texpack_dump(u64 name, const u32* px, int w, int h) {
    texpack_init();
    if (!texpack_state.dump_on || w <= 0 || h <= 0) return;
    // The name is recorded before writing, so each one is tried once per run or reset, even if the
    // write fails.
    if (!texpack_state.dumped.insert(name).second) return;
    make_dir(texpack_state.dir);
    make_dir(texpack_state.dir + "/dump");
    std::string path = texpack_state.dir + "/dump/" + hex_name(name) + ".png";
    if (!exists(path)) dump_png(path, px, (u32)w, (u32)h);
}

// ---- Pictures -----------------------------------------------------------------

void texpack_pics_init() {
    texpack_init();
    if (texpack_state.pics_ready) return;
    texpack_state.pics_ready = true;
    texpack_state.kpow[0] = 1;
    // kpow[k] = G^k modulo 2^64. It is filled even when the pack is off, because texpack_rect_name
    // and the dumps still need it.
    for (int i = 1; i < 1024; i++) texpack_state.kpow[i] = texpack_state.kpow[i - 1] * G;
    if (texpack_state.off) return;
    texpack_state.pics.reserve(1024);
    std::vector<std::pair<u32, u32>> widths;  // width, greatest height
    std::string index = texpack_state.dir + "/index.txt";
    if (FILE* f = std::fopen(index.c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, f)) {
            size_t len = std::strlen(line);
            if (len == sizeof line - 1 && line[len - 1] != '\n') {
                // A line longer than 511 characters: the rest is skipped.
                int ch;
                while ((ch = std::fgetc(f)) != EOF && ch != '\n') {}
            }
            u64 name, row0;
            u32 w, h;
            if (!texpack_parse_index_line(line, &name, &w, &h, &row0)) continue;
            texpack_state.pics.push_back({name, w, h});
            // Mixing in the width ties a first row to the picture width it was listed with, so the
            // same hash under another width does not match.
            texpack_state.row0s.push_back(texpack_fmix64(row0 ^ (u64)w * G));
            auto it = std::find_if(widths.begin(), widths.end(), [&](auto& p) { return p.first == w; });
            // One entry per width with its greatest height: 64 x 32 and 64 x 48 give width 64 with
            // 48 rows.
            if (it == widths.end()) widths.push_back({w, h});
            else if (h > it->second) it->second = h;
        }
        std::fclose(f);
    }
    // Ordered by name for the binary searches. Pictures that share a name end up side by side,
    // which pic_sized relies on.
    std::sort(texpack_state.pics.begin(), texpack_state.pics.end(), [](const HdPicture& a, const HdPicture& b) {
        return a.name != b.name ? a.name < b.name : a.w != b.w ? a.w < b.w : a.h < b.h;
    });
    std::sort(texpack_state.row0s.begin(), texpack_state.row0s.end());
    // texpack_identify stops at the first width that is too large, so widths must ascend.
    // width_rows is filled in the same order.
    std::sort(widths.begin(), widths.end());
    for (auto& p : widths) {
        texpack_state.widths.push_back(p.first);
        texpack_state.width_rows.push_back(p.second);
    }
    std::string hd = texpack_state.dir + "/hd";
    list_names(hd, &texpack_state.hd_names, &texpack_state.hd_files);
    texpack_state.hd.assign(texpack_state.hd_names.size(), LoadSlot{});
    rt_log("tex", "%u pictures (%u widths) in %s, %u with a replacement", (unsigned)texpack_state.pics.size(),
           (unsigned)texpack_state.widths.size(), hd.c_str(), (unsigned)texpack_state.hd_names.size());
}

// Dumping alone is enough to turn pictures on, since it needs no index. An off pack gives 0 even
// while dumping.
int texpack_pictures_on() {
    texpack_pics_init();
    const bool any = !texpack_state.pics.empty() || !texpack_state.hd_names.empty() || texpack_state.dump_on;
    return !texpack_state.off && any ? 1 : 0;
}

static const HdPicture* find_pic(u64 name) {
    auto it = std::lower_bound(texpack_state.pics.begin(), texpack_state.pics.end(), name,
                               [](const HdPicture& p, u64 n) { return p.name < n; });
    return it != texpack_state.pics.end() && it->name == name ? &*it : nullptr;
}

// 1 when a picture of that name has exactly that size.
static bool pic_sized(u64 name, u32 w, u32 h) {
    auto it = std::lower_bound(texpack_state.pics.begin(), texpack_state.pics.end(), name,
                               [](const HdPicture& p, u64 n) { return p.name < n; });
    for (; it != texpack_state.pics.end() && it->name == name; ++it)
        if (it->w == w && it->h == h) return true;
    return false;
}

int texpack_known(u64 name) {
    texpack_pics_init();
    return find_pic(name) ? 1 : 0;
}

// Tells that a file of that name was listed at set-up, not that it decodes.
int texpack_has_hd(u64 name) {
    texpack_pics_init();
    return texpack_bisect(texpack_state.hd_names, name) >= 0 ? 1 : 0;
}

// Finds the largest indexed picture at the top left of a tw x th texture stored without gaps.
// Returns its name, or 0 with pic_w and rows untouched. With 64 x 48 and 128 x 16 both present in
// a 128 x 64 texture, width 64 yields area 3072, and width 128 is then skipped because 128 * 16 =
// 2048 cannot beat it.
u64 texpack_identify(const u32* p, int tw, int th, u32* pic_w, u32* rows) {
    texpack_pics_init();
    u64 best = 0, best_area = 0;
    for (size_t k = 0; k < texpack_state.widths.size(); k++) {
        u32 cw = texpack_state.widths[k];
        if ((int)cw > tw) break;
        u32 r = std::min<u32>(texpack_state.width_rows[k], (u32)th);
        if ((u64)cw * r <= best_area) continue;
        u64 f = texpack_fmix64(row_sum(p, cw));
        // Hashing one row rules out most widths before the whole height is hashed. f has the same
        // form as the row0 of an index line and gets the same width mixing.
        if (!std::binary_search(texpack_state.row0s.begin(), texpack_state.row0s.end(),
                                texpack_fmix64(f ^ (u64)cw * G)))
            continue;
        // From here the chain repeats texpack_rect_name: c already holds row 0, the loop
        // multiplies and mixes, and name closes it at height j.
        u64 c = texpack_fmix64(cw ^ 0x5EED) ^ f;
        for (u32 j = 1; j <= r; j++) {
            c = texpack_fmix64(c * 0x100000001B3ULL);
            u64 name = texpack_fmix64(c ^ ((u64)j << 32));
            // The size is compared as well as the name, so an entry with the same hash but other
            // dimensions is not taken.
            if ((u64)cw * j > best_area && pic_sized(name, cw, j)) {
                best = name;
                best_area = (u64)cw * j;
                *pic_w = cw;
                *rows = j;
            }
            // Row j belongs to the next height. After the last height it is left out, as it could
            // lie below the texture.
            if (j != r) c ^= texpack_fmix64(row_sum(p + (size_t)j * tw, cw));
        }
    }
    return best;
}

void texpack_dump_picture(u64 name, const u32* p, u32 stride, u32 x, u32 y, u32 w, u32 h) {
    texpack_init();
    if (!texpack_state.dump_on || w == 0 || h == 0) return;
    if (!texpack_state.dumped_pics.insert(name).second) return;
    // Needed for kpow, which row_sum uses below.
    texpack_pics_init();
    // dump_png and the row hash expect rows without gaps, so the rectangle is first copied out of
    // its stride.
    std::vector<u32> tight((size_t)w * h);
    for (u32 i = 0; i < h; i++)
        std::memcpy(&tight[(size_t)i * w], p + (size_t)(y + i) * stride + x, (size_t)w * 4);
    make_dir(texpack_state.dir);
    make_dir(texpack_state.dir + "/dump");
    std::string path = texpack_state.dir + "/dump/" + hex_name(name) + ".png";
    // Leaving here also skips the index line, so a picture dumped in an earlier run is not listed
    // twice.
    if (exists(path)) return;
    dump_png(path, tight.data(), w, h);
    u64 row0 = texpack_fmix64(row_sum(tight.data(), std::min<u32>(w, 1024)));
    std::string index = texpack_state.dir + "/dump/index.txt";
    FILE* f = std::fopen(index.c_str(), "a");
    if (!f) {
        rt_log("tex", "%s: %s", index.c_str(), std::strerror(errno));
        return;
    }
    // The format matches texpack_parse_index_line. It goes to dump/index.txt, while
    // texpack_pics_init reads index.txt in the pack folder itself, so new lines do not affect
    // recognition where they are written.
    std::fprintf(f, "%016llx %u %u %016llx dump/%016llx.png\n", (unsigned long long)name, w, h,
                 (unsigned long long)row0, (unsigned long long)name);
    if (std::fclose(f) != 0) rt_log("tex", "%s: %s", index.c_str(), std::strerror(errno));
}

// Decodes from disk on each call and stores nothing in the hd slots; the caller frees the result.
// A name missing from the list is still tried under its lower-case spelling, which finds a file
// added after set-up.
u32* texpack_load_hd(u64 name, int* w, int* h) {
    texpack_pics_init();
    if (texpack_state.off) return nullptr;
    int j = texpack_bisect(texpack_state.hd_names, name);
    std::string path = texpack_state.dir + "/hd/" + (j >= 0 ? texpack_state.hd_files[j] : hex_name(name) + ".png");
    char err[256];
    u32 pw = 0, ph = 0;
    u32* px = texpack_png_read(path.c_str(), &pw, &ph, err, sizeof err);
    if (!px) {
        rt_log("tex", "%s: %s", path.c_str(), err);
        return nullptr;
    }
    texpack_alpha_to_gs(px, (size_t)pw * ph);
    *w = (int)pw, *h = (int)ph;
    return px;
}

// ---- Lifecycle ----------------------------------------------------------------

void texpack_stop() { texpack_loader_stop(); }

// The loader is stopped first because the slots it works on are freed next. texpack_state.mu is
// not taken, so no texpack_find may be running. The tables must be emptied, since
// texpack_pics_init appends to several of them.
void texpack_reset() {
    texpack_loader_stop();
    std::lock_guard<std::mutex> hold(init_mu);
    for (auto* v : {&texpack_state.rep, &texpack_state.hd, &texpack_state.hp_tex})
        for (LoadSlot& s : *v) std::free(s.px);
    texpack_state.rep.clear();
    texpack_state.hd.clear();
    texpack_state.hp_tex.clear();
    texpack_state.names.clear();
    texpack_state.rep_files.clear();
    texpack_state.hd_files.clear();
    texpack_state.dumped.clear();
    texpack_state.dumped_pics.clear();
    texpack_state.pics_ready = false;
    texpack_state.pics.clear();
    texpack_state.row0s.clear();
    texpack_state.widths.clear();
    texpack_state.width_rows.clear();
    texpack_state.hd_names.clear();
    texpack_state.hp.clear();
    texpack_state.hp_paths.clear();
    texpack_state.hp_dir.clear();
    texpack_state.hp_bytes = 0;
    texpack_state.hp_limit = 0x60000000ULL;
    texpack_state.hp_ready = 0;
    texpack_state.hp_off = -1;
    texpack_state.queue.clear();
    texpack_state.done = 0;
    texpack_state.stop = false;
    texpack_state.dir.clear();
    texpack_state.real_dir.clear();
    texpack_state.off = texpack_state.dump_on = false;
    texpack_hooks_reset();
    // Cleared last: a thread that sees false waits on init_mu and then sets up from the emptied
    // state.
    texpack_state.ready.store(false, std::memory_order_release);
}

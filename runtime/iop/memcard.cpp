// Memory card 1 kept as a folder of the host: card directories are host
// folders and card files host files, below one card folder.
//
// The card holds the player's saves, so every guest name is confined to the
// card folder: paths are normalised component by component (".." never
// climbs above the card root), names that are "/", "\", "." or "..", or that
// contain a separator where a single name is expected, are refused, a path
// that does not fit is refused rather than cut, a rename never replaces an
// existing entry, and card files are written straight to the host file (no
// user-space buffer a fatal stop could lose) and synced on flush and close.
//
// The game deletes a save's files only to write them again, so a deleted
// card file is not lost at once: it is kept aside, in a folder beside the
// card folder (the card folder's name with ".kept" appended, the same card
// path below it).
//
// A save is one card folder of files rewritten one after the other, and a
// folder holding some new files and some old ones is no save at all. So
// the first delete of a file in a folder keeps the folder's whole set
// aside: the deleted file is moved, every other file of the folder is
// copied, into one set folder of the kept folder. The set stays until
// every file of it, and every file made in the folder since, has been
// written and closed again without a failure; then the whole set goes at
// once. A write that fails, or a file that cannot be made to write again,
// puts the whole old set back at once; a rewrite that never ends (the
// program stopped) finds it put back, with its folders, when the card is
// next set up. Putting a set back removes the files the cut-short rewrite
// made that the old set did not have, so the folder holds its old files
// and nothing else.
//
// A new save that leaves a file of the old set alone (a file the game does
// not write, which only a folder holding foreign files has) never rewrites
// the whole set: once nothing of it is deleted and not written again, the
// set goes when the game begins keeping a set in another folder, and
// otherwise the old set is put back at the next set-up.
//
// A first save has no old set: its folder is made new (or found empty) and
// marked as a new save before its first file is made, and it is a save only
// once the game's save writer says that all its files are written
// (mc_save_written). A rewrite cut short before that takes the folder and
// the files made in it away, at the next set-up or at a failed write, so
// the slot holds no save rather than part of one. A file in the folder that
// the new save did not make ends the mark: the folder's files are then kept
// as any folder's are.
//
// A delete the socket library makes keeps the one file it deletes until a
// file of its path is written again (or the socket closes).
#include "runtime/iop/memcard.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "runtime/ee/cpu.h"
#include "runtime/ee/platform.h"

namespace {

constexpr int MC_FILES = 8;
constexpr size_t MC_PATH_MAX = 259;   // longest host path, characters
constexpr size_t MC_NAME_MAX = 63;    // longest path component
constexpr int MC_DEPTH_MAX = 64;      // most components in one path
constexpr u32 MC_STRING_MAX = 255;    // longest guest string read
constexpr u32 MC_ENTRY_SIZE = 64;     // directory entry record

// A file of a kept set: one of the folder's files when the set was kept
// (its old copy is in the set folder), or one made in the folder since.
enum : u8 {
    SET_KEPT,     // as it was when the set was kept
    SET_AWAY,     // deleted, not written again yet
    SET_WRITING,  // open for writing
    SET_DONE,     // written and closed again since the set was kept
};
struct McSetFile {
    std::string name;
    u8 state = SET_KEPT;
    u8 before = SET_KEPT;  // the state a write that writes nothing returns to
    bool made = false;     // made in the folder since the set was kept
};
struct McSet {
    std::string folder;  // card path of the folder, "/" the top
    std::vector<McSetFile> files;
    // A folder made new: it has no old set, and its files are a save only
    // once the game's save writer says that all of them are written.
    bool fresh = false;
};
struct McState {
    std::string root;                 // card folder; empty until set up
    std::string kept;                 // the folder of deleted files kept aside
    std::string cwd = "/";            // current card directory
    int files[MC_FILES] = {-1, -1, -1, -1, -1, -1, -1, -1};
    bool written[MC_FILES] = {};
    // A file opened for writing: its card path, and whether a write of it
    // failed (then it is no complete file and the kept one comes back).
    bool writing[MC_FILES] = {};
    bool failed[MC_FILES] = {};
    std::string paths[MC_FILES];
    int pending = 0;
    int pending_cmd = 0;
    s32 pending_result = 0;
    int first_info = 1;
    u32 told[2] = {};
    u32 skip = 0;                     // matching entries already listed
    // The socket library: its open sockets, the card paths each deleted
    // and has not written again yet, and its one finished request.
    bool sockets[MC2_SOCKETS] = {};
    std::vector<std::string> replacing[MC2_SOCKETS];
    bool pending2 = false;
    int pending2_cmd = 0;
    s32 pending2_result = 0;
    bool first_info2 = true;
    // The folders whose old set is kept aside now.
    std::vector<McSet> sets;
};

McState mc;

u32 arg(EeCtx* c, int reg) { return (u32)c->r[reg].d[0]; }
void set_v0(EeCtx* c, s64 v) { c->r[R_V0].d[0] = (u64)v; }

// Records a command's result for sceMcSync and accepts the call.
void done(EeCtx* c, int cmd, s32 result) {
    mc.pending = 1;
    mc.pending_cmd = cmd;
    mc.pending_result = result;
    if (rt_verbose >= 2) rt_log("mc", "cmd %X -> %d", cmd, result);
    set_v0(c, 0);
}

void restore_kept();

// The folder of kept files beside the card folder: the card folder's
// resolved path with ".kept" appended. Taken from the path as given, a
// trailing separator, a final "." or ".." would put it inside the card
// folder, and a link would put it beside the link, perhaps on another file
// system, where a file cannot be moved aside.
std::string kept_folder(const std::string& root) {
    char real[4096];
    std::string base = realpath(root.c_str(), real) ? std::string(real) : root;
    while (base.size() > 1 && (base.back() == '/' || base.back() == '\\')) base.pop_back();
    return base + ".kept";
}

void setup() {
    if (!mc.root.empty()) return;
    std::string root;
    const char* env = std::getenv("QORVEL_MEMCARD");
    if (env && *env) {
        root = env;
    } else {
        char data[4096];
        platform_data_dir(data, sizeof data);
        root = std::string(data) + "/memcard1";
    }
    // A root that does not fit is not cut (that would be another folder):
    // the card stays unusable and every path command fails.
    if (root.size() > MC_PATH_MAX) {
        rt_log("mc", "memory card folder too long: %s", root.c_str());
        return;
    }
    mkdir(root.c_str(), 0755);
    mc.root = root;
    mc.kept = kept_folder(root);
    rt_log("mc", "memory card in %s", mc.root.c_str());
    restore_kept();
}

// A guest string up to its zero, at most MC_STRING_MAX characters; false
// when it runs outside RAM and the scratchpad or is longer than that (cut
// short, a path could name another save).
bool guest_string(u32 addr, std::string* out) {
    out->clear();
    for (u32 i = 0; i <= MC_STRING_MAX; i++) {
        const u8* p = rt_guest_range(addr + i, 1);
        if (!p) return false;
        if (*p == 0) return true;
        out->push_back((char)*p);
    }
    return false;
}

void put_u32(u32 addr, u32 v) {
    if (addr) rt_copy_to_guest(addr, &v, 4);
}

// The host path of a card path, built from its normalised components.
struct HostPath {
    std::string host;   // root + "/" + components
    std::string card;   // the normalised card path, "/" at the root
    int depth = 0;      // components collected
    bool dot_last = false;  // the guest's last component was "." or ".."
};

bool host_path(const std::string& path, HostPath* out) {
    if (mc.root.empty()) return false;
    std::string full;
    if (!path.empty() && path[0] == '/') {
        full = path;
    } else {
        full = mc.cwd;
        if (full.empty() || full.back() != '/') full += '/';
        full += path;
    }
    // A backslash is a separator to the card's own library; on the host it
    // would be part of a name, so a path holding one names nothing here.
    if (full.find('\\') != std::string::npos) return false;
    std::string comps[MC_DEPTH_MAX];
    int n = 0;
    bool dot_last = false;
    size_t i = 0;
    while (i < full.size()) {
        size_t j = full.find('/', i);
        if (j == std::string::npos) j = full.size();
        std::string comp = full.substr(i, j - i);
        i = j + 1;
        if (comp.empty()) continue;
        dot_last = comp == "." || comp == "..";
        if (comp == ".") continue;
        if (comp == "..") {
            if (n > 0) n--;
            continue;
        }
        // A name or a depth beyond the card's limits is refused, not cut:
        // cutting would make two guest names one host file.
        if (comp.size() > MC_NAME_MAX || n == MC_DEPTH_MAX) return false;
        comps[n++] = comp;
    }
    out->host = mc.root;
    out->card.clear();
    for (int k = 0; k < n; k++) {
        out->host += '/';
        out->host += comps[k];
        out->card += '/';
        out->card += comps[k];
    }
    if (out->card.empty()) out->card = "/";
    out->depth = n;
    out->dot_last = dot_last;
    return out->host.size() <= MC_PATH_MAX;
}

// A path that must name an entry inside the card folder (not the folder
// itself, and not through a final "." or "..").
bool entry_path(const std::string& path, HostPath* out) {
    return host_path(path, out) && out->depth > 0 && !out->dot_last;
}

// The slot of a descriptor, or -1.
int slot_of(u32 fd) {
    if (fd >= (u32)MC_FILES || mc.files[fd] < 0) return -1;
    return (int)fd;
}

void card_time(u8* rec, time_t t) {
    struct tm tm;
    if (!localtime_r(&t, &tm)) return;
    rec[0] = 0;
    rec[1] = (u8)tm.tm_sec;
    rec[2] = (u8)tm.tm_min;
    rec[3] = (u8)tm.tm_hour;
    rec[4] = (u8)tm.tm_mday;
    rec[5] = (u8)(tm.tm_mon + 1);
    u16 year = (u16)(tm.tm_year + 1900);
    rec[6] = (u8)year;
    rec[7] = (u8)(year >> 8);
}

// Fills a 64-byte directory entry for `name` inside the open folder `dir`
// (at `folder`).
void make_entry(u8* rec, DIR* from, const std::string& folder, const char* name) {
    std::memset(rec, 0, MC_ENTRY_SIZE);
#ifdef _WIN32
    // The C runtime's change time is the file's creation time here.
    (void)from;
    struct _stat64 st;
    bool ok = _stat64((folder + "/" + name).c_str(), &st) == 0;
    time_t created = ok ? (time_t)st.st_ctime : 0, modified = ok ? (time_t)st.st_mtime : 0;
    bool dir = ok && S_ISDIR(st.st_mode);
    u64 length = ok ? (u64)st.st_size : 0;
#else
    (void)folder;
    struct statx sx;
    std::memset(&sx, 0, sizeof sx);
    bool ok = statx(dirfd(from), name, 0, STATX_BASIC_STATS | STATX_BTIME, &sx) == 0;
    // The card's creation time is the host's birth time where the file
    // system keeps one, else the status-change time.
    time_t created = (sx.stx_mask & STATX_BTIME) ? (time_t)sx.stx_btime.tv_sec : (time_t)sx.stx_ctime.tv_sec;
    time_t modified = (time_t)sx.stx_mtime.tv_sec;
    bool dir = S_ISDIR(sx.stx_mode);
    u64 length = sx.stx_size;
#endif
    if (ok) {
        card_time(rec + 0, created);
        card_time(rec + 8, modified);
        u32 size = dir ? 0 : (u32)length;
        std::memcpy(rec + 16, &size, 4);
        u16 attr = dir ? 0x8427 : 0x8497;
        std::memcpy(rec + 20, &attr, 2);
    }
    std::memcpy(rec + 32, name, strnlen(name, 31));
}

// Pushes a card file's data to the host's storage; false when the host
// reports that it could not (the save may be lost). A file system that
// cannot sync at all (EINVAL) has nothing more to do.
bool sync_file(int fd) {
    while (fsync(fd) != 0) {
        if (errno == EINTR) continue;
        return errno == EINVAL;
    }
    return true;
}

bool is_file(const std::string& p) {
    struct stat st;
    return lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Makes the folders of `rel` (a card path, "/A/B/FILE") below `base` up to
// the file's own folder.
void make_folders(const std::string& base, const std::string& rel) {
    for (size_t i = rel.find('/', 1); i != std::string::npos; i = rel.find('/', i + 1))
        mkdir((base + rel.substr(0, i)).c_str(), 0755);
}

// Removes the folders of `rel` below `base` that are left empty, and `base`
// itself when nothing is left in it.
void drop_empty_folders(const std::string& base, const std::string& rel) {
    for (size_t i = rel.rfind('/'); i != std::string::npos && i > 0; i = rel.rfind('/', i - 1))
        if (rmdir((base + rel.substr(0, i)).c_str()) != 0) return;
    rmdir(base.c_str());
}

// A card file about to be deleted goes aside instead. Where a copy of that
// path is kept already, that one is the last complete file and stays; the
// card's file (written since and never finished) goes.
bool keep_aside(const HostPath& hp) {
    std::string kept = mc.kept + hp.card;
    if (is_file(kept)) return remove(hp.host.c_str()) == 0;
    mkdir(mc.kept.c_str(), 0755);
    make_folders(mc.kept, hp.card);
    if (rename(hp.host.c_str(), kept.c_str()) == 0) {
        rt_log("mc", "delete %s: kept aside until the file is written again", hp.card.c_str());
        return true;
    }
    rt_log("mc", "delete %s: the file cannot be kept aside and is deleted", hp.card.c_str());
    drop_empty_folders(mc.kept, hp.card);
    return remove(hp.host.c_str()) == 0;
}

// Puts the kept file `kept` back at a card path, in place of what the card
// holds there (a file whose write did not end); false when it stays kept.
bool put_back_from(const std::string& kept, const std::string& card) {
    std::string host = mc.root + card;
    if (!is_file(kept)) return true;
    struct stat st;
    if (lstat(host.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        rt_log("mc", "%s: a folder stands where the kept file belongs; it stays kept", card.c_str());
        return false;
    }
    make_folders(mc.root, card);
    unlink(host.c_str());
    if (rename(kept.c_str(), host.c_str()) != 0) {
        rt_log("mc", "%s: the kept file cannot be put back", card.c_str());
        return false;
    }
    return true;
}

// Puts the kept file of a card path back in place of what the card holds
// there (a file whose write did not end).
void put_back(const std::string& card) {
    std::string kept = mc.kept + card;
    if (!is_file(kept) || !put_back_from(kept, card)) return;
    rt_log("mc", "%s: the file its unfinished write replaced is back", card.c_str());
    drop_empty_folders(mc.kept, card);
}

// A file of this path has been written complete: the kept one goes.
void drop_kept(const std::string& card) {
    std::string kept = mc.kept + card;
    if (!is_file(kept)) return;
    unlink(kept.c_str());
    drop_empty_folders(mc.kept, card);
}

// The names in a host folder, "." and ".." left out; none when it cannot
// be read.
std::vector<std::string> names_in(const std::string& dir) {
    std::vector<std::string> out;
    DIR* d = opendir(dir.c_str());
    if (!d) return out;
    while (struct dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") out.push_back(n);
    }
    closedir(d);
    return out;
}

// The card paths of every file kept below `folder` (a card path, "" the top).
void kept_files(const std::string& folder, std::vector<std::string>* out) {
    for (const std::string& n : names_in(mc.kept + folder)) {
        // A name no card entry can have is a set folder (below).
        if (n.size() > MC_NAME_MAX) continue;
        std::string card = folder + "/" + n;
        struct stat st;
        if (lstat((mc.kept + card).c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) kept_files(card, out);
        else if (S_ISREG(st.st_mode)) out->push_back(card);
    }
}

// ---- Whole sets ------------------------------------------------------------
//
// The set of card folder F lies in the kept folder at F's card path, in a
// folder whose name is longer than any card name can be (so no card entry
// is ever taken for it), and whose ending says what it is:
//   .open  being made: a copy of each file of F, and the file deleted;
//   .set   kept: the old files of F, one each;
//   .undo  being put back: every file in it goes back over the card's;
//   .done  F's new files are all written: it is removed;
//   .new   F was made new for a save not yet written whole: F goes.
// Each change between these is one rename, so a stop at any point leaves
// a folder the next set-up finishes as its ending says.

constexpr char SET_STEM[] = "old-files-of-this-card-folder-kept-as-one-set-until-all-are-written";
static_assert(sizeof SET_STEM - 1 > MC_NAME_MAX, "a set folder's name must be no card name");
const char* const SET_ENDINGS[] = {".open", ".set", ".undo", ".done", ".new"};
enum : int { SET_OPEN, SET_SEALED, SET_UNDO, SET_GONE, SET_FRESH };

// The card path of a card file's folder ("/" the top) and its name.
std::string folder_of(const std::string& card) {
    size_t cut = card.rfind('/');
    return cut == 0 || cut == std::string::npos ? "/" : card.substr(0, cut);
}
std::string name_of(const std::string& card) { return card.substr(card.rfind('/') + 1); }
// A card path below a folder's card path.
std::string below(const std::string& folder, const std::string& name) {
    return (folder == "/" ? "" : folder) + "/" + name;
}
std::string set_dir(const std::string& folder, int kind) {
    return mc.kept + below(folder, std::string(SET_STEM) + SET_ENDINGS[kind]);
}

// The names of the regular files in a host folder.
std::vector<std::string> files_in(const std::string& dir) {
    std::vector<std::string> out;
    for (const std::string& n : names_in(dir))
        if (is_file(dir + "/" + n)) out.push_back(n);
    return out;
}

// Removes the files of a set folder and the folder, and the kept folders
// it leaves empty.
void drop_set_dir(const std::string& folder, int kind) {
    std::string dir = set_dir(folder, kind);
    for (const std::string& n : files_in(dir)) unlink((dir + "/" + n).c_str());
    if (rmdir(dir.c_str()) == 0) drop_empty_folders(mc.kept, below(folder, SET_STEM));
}

// A copy of a host file, made new; false (and no copy) when it cannot be
// made whole.
bool copy_file(const std::string& from, const std::string& to) {
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    bool ok = out >= 0;
    char buf[16384];
    while (ok) {
        ssize_t n = read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        for (ssize_t put = 0; ok && put < n;) {
            ssize_t w = write(out, buf + put, (size_t)(n - put));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) ok = false;
            else put += w;
        }
    }
    close(in);
    if (out >= 0 && close(out) != 0 && errno != EINTR) ok = false;
    if (!ok && out >= 0) unlink(to.c_str());
    return ok;
}

McSet* set_of(const std::string& folder) {
    for (McSet& set : mc.sets)
        if (set.folder == folder) return &set;
    return nullptr;
}
McSetFile* set_file(McSet* set, const std::string& name) {
    if (!set) return nullptr;
    for (McSetFile& f : set->files)
        if (f.name == name) return &f;
    return nullptr;
}
void forget_set(const std::string& folder) {
    for (size_t i = 0; i < mc.sets.size(); i++)
        if (mc.sets[i].folder == folder) {
            mc.sets.erase(mc.sets.begin() + (long)i);
            return;
        }
}

// An undone set folder goes back, every file over the card's.
void put_back_undone(const std::string& folder) {
    std::string dir = set_dir(folder, SET_UNDO);
    for (const std::string& n : files_in(dir)) put_back_from(dir + "/" + n, below(folder, n));
    if (rmdir(dir.c_str()) == 0) drop_empty_folders(mc.kept, below(folder, SET_STEM));
}

// A folder whose save was begun with no file in it, and not written whole,
// is emptied again and goes, so that the slot holds no save rather than
// part of one; then its mark goes. The files made in it are known by name
// while the program runs; at the next set-up every file in it is the
// unfinished save's.
void drop_fresh(std::string folder) {  // a copy: the set it names goes
    std::string host = mc.root + (folder == "/" ? "" : folder);
    std::vector<std::string> made;
    if (const McSet* set = set_of(folder)) {
        for (const McSetFile& f : set->files)
            if (f.made) made.push_back(f.name);
    } else {
        made = files_in(host);
    }
    forget_set(folder);
    for (const std::string& n : made) unlink((host + "/" + n).c_str());
    if (rmdir(host.c_str()) == 0)
        rt_log("mc", "%s: made for a save that was not written whole; removed", folder.c_str());
    if (rmdir(set_dir(folder, SET_FRESH).c_str()) == 0) drop_empty_folders(mc.kept, below(folder, SET_STEM));
}

// A folder that a save begins to fill while it holds no file: marked before
// its first file is made, so that a stop before the save is written whole
// finds the mark and takes the folder away again.
bool mark_fresh(const std::string& folder) {
    mkdir(mc.kept.c_str(), 0755);
    make_folders(mc.kept, below(folder, SET_STEM));
    return mkdir(set_dir(folder, SET_FRESH).c_str(), 0755) == 0;
}
void unmark_fresh(const std::string& folder) {
    if (rmdir(set_dir(folder, SET_FRESH).c_str()) == 0) drop_empty_folders(mc.kept, below(folder, SET_STEM));
}
// A file the new save in its folder made since the folder was marked.
bool made_by_new_save(const std::string& card) {
    McSet* set = set_of(folder_of(card));
    McSetFile* f = set && set->fresh ? set_file(set, name_of(card)) : nullptr;
    return f && f->made;
}
McSet fresh_set(const std::string& folder) {
    McSet set;
    set.folder = folder;
    set.fresh = true;
    return set;
}
// A file the new save did not make is in its folder (one put there from
// outside, deleted or written over): the folder is no new save, and its
// files are kept as any folder's are.
void leave_fresh(const std::string& folder) {
    McSet* set = set_of(folder);
    if (!set || !set->fresh) return;
    forget_set(folder);
    unmark_fresh(folder);
}

// Puts a folder's whole old set back: first the files its rewrite made
// that the set does not hold go, then the set's files come back over the
// card's, so the folder holds its old files and no other.
// The set's files are known by name while the program runs (so a rewrite
// that failed for want of descriptors is still put back), and from the
// folders at the next set-up.
void put_back_set(std::string folder) {  // a copy: the set it names goes
    const McSet* known = set_of(folder);
    if (known && known->fresh) return drop_fresh(folder);
    std::string sealed = set_dir(folder, SET_SEALED), host = mc.root + (folder == "/" ? "" : folder);
    std::vector<std::string> old_files, made;
    if (const McSet* set = set_of(folder)) {
        for (const McSetFile& f : set->files) (f.made ? made : old_files).push_back(f.name);
    } else {
        old_files = files_in(sealed);
        for (const std::string& n : files_in(host))
            if (!is_file(sealed + "/" + n)) made.push_back(n);
    }
    forget_set(folder);
    for (const std::string& n : made)
        if (unlink((host + "/" + n).c_str()) == 0)
            rt_log("mc", "%s: made by a rewrite cut short; removed", below(folder, n).c_str());
    std::string undo = set_dir(folder, SET_UNDO);
    if (rename(sealed.c_str(), undo.c_str()) != 0) {
        rt_log("mc", "%s: its old files cannot be put back; they stay kept", folder.c_str());
        return;
    }
    for (const std::string& n : old_files) put_back_from(undo + "/" + n, below(folder, n));
    if (rmdir(undo.c_str()) == 0) drop_empty_folders(mc.kept, below(folder, SET_STEM));
    else put_back_undone(folder);
    rt_log("mc", "%s: its rewrite did not end; its old files are back", folder.c_str());
}

// Every file of the set is written again: the old set goes.
void drop_set(std::string folder) {  // a copy: the set it names goes
    forget_set(folder);
    if (rename(set_dir(folder, SET_SEALED).c_str(), set_dir(folder, SET_GONE).c_str()) != 0) {
        rt_log("mc", "%s: its old files cannot be dropped; the next set-up puts them back", folder.c_str());
        return;
    }
    drop_set_dir(folder, SET_GONE);
    rt_log("mc", "%s: its new files are all written; its old files go", folder.c_str());
}

// Nothing of the set is deleted and not written again, and no file of it
// is open for writing.
bool set_settled(const McSet& set) {
    for (const McSetFile& f : set.files)
        if (f.state == SET_AWAY || f.state == SET_WRITING) return false;
    return true;
}

bool set_complete(const McSet& set) {
    for (const McSetFile& f : set.files)
        if (f.state != SET_DONE) return false;
    return true;
}

// The first delete of a file in a folder: the folder's set is kept. The
// other files are copied into a new set folder, the file deleted is moved
// into it, and the set folder is then sealed; false, with the folder as it
// was, when any of it fails.
bool keep_set(const HostPath& hp) {
    std::string folder = folder_of(hp.card), name = name_of(hp.card);
    // The game has turned to another folder: a set there whose files are
    // all written or untouched is a new save that leaves some old files
    // alone, and is complete.
    for (size_t i = mc.sets.size(); i-- > 0;)
        if (!mc.sets[i].fresh && set_settled(mc.sets[i])) drop_set(mc.sets[i].folder);
    std::string open = set_dir(folder, SET_OPEN), host = hp.host.substr(0, hp.host.rfind('/'));
    mkdir(mc.kept.c_str(), 0755);
    make_folders(mc.kept, below(folder, SET_STEM));
    if (mkdir(open.c_str(), 0755) != 0) return false;
    McSet set;
    set.folder = folder;
    bool ok = true;
    for (const std::string& n : files_in(host)) {
        if (n == name) continue;
        ok = copy_file(host + "/" + n, open + "/" + n);
        if (!ok) break;
        set.files.push_back(McSetFile{n});
    }
    // A file of this path kept from an earlier delete is the last complete
    // one: it joins the set and the card's file goes.
    std::string earlier = mc.kept + hp.card, moved_from;
    if (ok && is_file(earlier)) {
        // The card's file goes first: a stop before the kept one has moved
        // finds it kept by itself, and puts it back.
        ok = remove(hp.host.c_str()) == 0;
        if (ok && rename(earlier.c_str(), (open + "/" + name).c_str()) != 0) {
            drop_set_dir(folder, SET_OPEN);
            rt_log("mc", "%s: its files cannot be kept aside as one set", folder.c_str());
            return true;  // deleted, its earlier file kept by itself
        }
        if (ok) moved_from = earlier;
    } else if (ok) {
        ok = rename(hp.host.c_str(), (open + "/" + name).c_str()) == 0;
        if (ok) moved_from = hp.host;
    }
    if (ok) ok = rename(open.c_str(), set_dir(folder, SET_SEALED).c_str()) == 0;
    if (!ok) {
        // The file moved goes back first; where it cannot, the folder being
        // made stays for the next set-up to put it back.
        if (moved_from.empty() || rename((open + "/" + name).c_str(), moved_from.c_str()) == 0)
            drop_set_dir(folder, SET_OPEN);
        rt_log("mc", "%s: its files cannot be kept aside as one set", folder.c_str());
        return false;
    }
    if (moved_from == earlier) drop_empty_folders(mc.kept, hp.card);
    McSetFile deleted{name};
    deleted.state = SET_AWAY;
    set.files.push_back(deleted);
    mc.sets.push_back(set);
    rt_log("mc", "delete %s: the files of %s kept aside until they are all written again", hp.card.c_str(),
           folder.c_str());
    return true;
}

// A delete of a card file: within a kept set its old copy is kept already
// (or it was made since, and nothing of it is kept); else the folder's set
// is kept, or, where that cannot be, the file alone.
bool delete_file(const HostPath& hp) {
    if (!made_by_new_save(hp.card)) leave_fresh(folder_of(hp.card));
    McSet* set = set_of(folder_of(hp.card));
    if (!set) return keep_set(hp) || keep_aside(hp);
    if (remove(hp.host.c_str()) != 0) return false;
    std::string name = name_of(hp.card);
    McSetFile* f = set_file(set, name);
    if (f && f->made) {
        set->files.erase(set->files.begin() + (f - set->files.data()));
    } else if (f) {
        f->state = SET_AWAY;
    }
    return true;
}

// A card file opened for writing: its set file, made one when it is new.
void writing_set_file(const std::string& card) {
    McSet* set = set_of(folder_of(card));
    if (!set) return;
    McSetFile* f = set_file(set, name_of(card));
    if (!f) {
        // Made new: closed with nothing written, it is an empty file made
        // whole.
        McSetFile made{name_of(card)};
        made.made = true;
        made.state = SET_DONE;
        set->files.push_back(made);
        f = &set->files.back();
    }
    f->before = f->state;
    f->state = SET_WRITING;
}

// A file about to be made in a folder of the card that holds no file and
// keeps no set: a new save begins there, and the folder is marked as one
// until the save writer says it is whole. (A folder that cannot be marked
// is filled all the same, as before.)
void begin_fresh(const HostPath& hp) {
    std::string folder = folder_of(hp.card);
    if (folder == "/" || set_of(folder)) return;
    std::string host = hp.host.substr(0, hp.host.rfind('/'));
    if (!files_in(host).empty() || !mark_fresh(folder)) return;
    mc.sets.push_back(fresh_set(folder));
}


// A card file whose write failed or could not begin: the whole old set of
// its folder comes back, or the file's own kept copy where no set is kept.
void write_failed(const std::string& card) {
    if (set_of(folder_of(card))) put_back_set(folder_of(card));
    else put_back(card);
}

// A card file written and closed again: its set file is done, and the set
// goes when all are; a file with no set drops its own kept copy.
void write_done(const std::string& card) {
    McSet* set = set_of(folder_of(card));
    McSetFile* f = set_file(set, name_of(card));
    if (!f) return drop_kept(card);
    f->state = SET_DONE;
    if (!set->fresh && set_complete(*set)) drop_set(set->folder);
}

// A card file opened for writing and closed with nothing written: its set
// file is as it was.
void write_none(const std::string& card) {
    McSetFile* f = set_file(set_of(folder_of(card)), name_of(card));
    if (f) f->state = f->before;
    else put_back(card);
}

// The set folders below a kept folder (a card path, "" the top): the card
// path of the folder each belongs to and its kind.
void kept_sets(const std::string& folder, std::vector<std::pair<std::string, int>>* out) {
    for (const std::string& n : names_in(mc.kept + folder)) {
        struct stat st;
        if (lstat((mc.kept + folder + "/" + n).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        if (n.size() <= MC_NAME_MAX) {
            kept_sets(folder + "/" + n, out);
            continue;
        }
        for (int kind = SET_OPEN; kind <= SET_FRESH; kind++)
            if (n == std::string(SET_STEM) + SET_ENDINGS[kind]) out->push_back({folder.empty() ? "/" : folder, kind});
    }
}

// At the card's set-up: every file still kept had its rewrite cut short;
// so had every set still kept, which comes back whole.
void restore_kept() {
    std::vector<std::pair<std::string, int>> sets;
    kept_sets("", &sets);
    for (const auto& [folder, kind] : sets) {
        if (kind == SET_SEALED) {
            put_back_set(folder);
        } else if (kind == SET_UNDO) {
            put_back_undone(folder);
        } else if (kind == SET_GONE) {
            drop_set_dir(folder, SET_GONE);
        } else if (kind == SET_FRESH) {
            drop_fresh(folder);
        } else {
            // Being made: the file deleted comes back; a copy of a file the
            // card still holds goes.
            std::string dir = set_dir(folder, SET_OPEN);
            for (const std::string& n : files_in(dir)) {
                if (is_file(mc.root + below(folder, n))) unlink((dir + "/" + n).c_str());
                else put_back_from(dir + "/" + n, below(folder, n));
            }
            if (rmdir(dir.c_str()) == 0) drop_empty_folders(mc.kept, below(folder, SET_STEM));
        }
    }
    std::vector<std::string> files;
    kept_files("", &files);
    for (const std::string& card : files) put_back(card);
}

}  // namespace

int mc_rename_by_link(const char* from, const char* to) {
    struct stat st;
    if (lstat(from, &st) != 0) return -1;
    if (S_ISDIR(st.st_mode)) {
        struct stat other;
        if (lstat(to, &other) == 0 || errno != ENOENT) return -1;
        return rename(from, to);
    }
    if (link(from, to) != 0) return -1;
    if (unlink(from) != 0) {
        unlink(to);
        return -1;
    }
    return 0;
}

int mc_rename_noreplace(const char* from, const char* to) {
#ifdef _WIN32
    // The system's own rename never replaces what is there.
    return std::rename(from, to);
#else
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    return mc_rename_by_link(from, to);
#endif
}

void mc_reset() {
    for (int i = 0; i < MC_FILES; i++) {
        if (mc.files[i] >= 0) close(mc.files[i]);
    }
    mc = McState();
}

const char* mc_root() { return mc.root.c_str(); }

void mc_save_written(u32 path) {
    PlatformExitHold hold;  // a quit waits for the sets to be settled
    std::string guest;
    HostPath hp;
    if (mc.root.empty() || !guest_string(path, &guest) || !entry_path(guest, &hp)) return;
    McSet* set = set_of(hp.card);
    if (!set) return;
    if (set->fresh) {
        std::string folder = set->folder;
        forget_set(folder);
        unmark_fresh(folder);
        rt_log("mc", "%s: the new save is written whole", folder.c_str());
    } else if (set_settled(*set)) {
        drop_set(set->folder);
    }
}

void hle_sceMcInit(EeCtx* c) {
    setup();
    set_v0(c, 0);
}

void hle_sceMcEnd(EeCtx* c) { set_v0(c, 0); }
void hle_sceMcZero(EeCtx* c) { set_v0(c, 0); }
void hle_sceMcGetSlotMax(EeCtx* c) { set_v0(c, 1); }

void hle_sceMcSync(EeCtx* c) {
    if (!mc.pending) {
        set_v0(c, -1);
        return;
    }
    mc.pending = 0;
    put_u32(arg(c, R_A1), (u32)mc.pending_cmd);
    put_u32(arg(c, R_A2), (u32)mc.pending_result);
    set_v0(c, 1);
}

void hle_sceMcGetInfo(EeCtx* c) {
    u32 port = arg(c, R_A0);
    u32 type_at = arg(c, R_A2), free_at = arg(c, R_A3), format_at = arg(c, R_T0);
    setup();
    if (port < 2 && mc.told[port]++ == 0)
        rt_log("mc", "GetInfo port %u: %s", port, port == 0 ? "a card" : "no card");
    if (port != 0) {
        put_u32(type_at, 0);
        done(c, MC_CMD_GETINFO, MC_NO_CARD);
        return;
    }
    put_u32(type_at, 2);
    put_u32(free_at, 8000);
    put_u32(format_at, 1);
    s32 result = mc.first_info ? MC_NEW_CARD : 0;
    mc.first_info = 0;
    done(c, MC_CMD_GETINFO, result);
}

void hle_sceMcOpen(EeCtx* c) {
    PlatformExitHold hold;  // a quit waits for the card command to finish
    u32 port = arg(c, R_A0), mode = arg(c, R_A3);
    setup();
    if (port != 0) return done(c, MC_CMD_OPEN, MC_NO_CARD);
    int slot = -1;
    for (int i = 0; i < MC_FILES && slot < 0; i++)
        if (mc.files[i] < 0) slot = i;
    if (slot < 0) return done(c, MC_CMD_OPEN, MC_NO_SLOT);
    std::string path;
    HostPath hp;
    if (!guest_string(arg(c, R_A2), &path) || !host_path(path, &hp)) {
        rt_log("mc", "open %s (mode %X) -> refused", path.c_str(), mode);
        return done(c, MC_CMD_OPEN, MC_NO_FILE);
    }
    struct stat st;
    bool there = stat(hp.host.c_str(), &st) == 0;
    // Written over where it stands: a file the new save did not make, so
    // its folder is no new save.
    if (there && S_ISREG(st.st_mode) && (mode & (MC_RDWR | MC_CREATE | MC_TRUNC)) && !made_by_new_save(hp.card))
        leave_fresh(folder_of(hp.card));
    int fd = -1;
    if (!there) {
        // Exclusive: never opens something that appeared meanwhile or a
        // dangling link.
        if (mode & MC_CREATE) {
            begin_fresh(hp);
            fd = open(hp.host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        }
    } else if (S_ISDIR(st.st_mode)) {
        rt_log("mc", "open %s (mode %X) -> failed", hp.card.c_str(), mode);
        return done(c, MC_CMD_OPEN, MC_IS_FOLDER);
    } else if (!S_ISREG(st.st_mode)) {
        fd = -1;  // a device or pipe is no card file
    } else if (mode & MC_TRUNC) {
        fd = open(hp.host.c_str(), O_RDWR | O_TRUNC | O_CLOEXEC);
    } else if (mode & MC_RDWR) {
        fd = open(hp.host.c_str(), O_RDWR | O_CLOEXEC);
    } else {
        fd = open(hp.host.c_str(), O_RDONLY | O_CLOEXEC);
    }
    rt_log("mc", "open %s (mode %X) -> %s", hp.card.c_str(), mode, fd >= 0 ? "ok" : "failed");
    if (fd < 0) {
        // A file that cannot be made to write again gives way to the one
        // kept from its delete, as a failed write does.
        if (mode & MC_CREATE) write_failed(hp.card);
        return done(c, MC_CMD_OPEN, MC_NO_FILE);
    }
    mc.files[slot] = fd;
    mc.written[slot] = false;
    mc.writing[slot] = (mode & (MC_RDWR | MC_CREATE | MC_TRUNC)) != 0;
    if (mc.writing[slot]) writing_set_file(hp.card);
    mc.failed[slot] = false;
    mc.paths[slot] = hp.card;
    done(c, MC_CMD_OPEN, slot);
}

void hle_sceMcClose(EeCtx* c) {
    PlatformExitHold hold;  // a quit waits for the card command to finish
    int slot = slot_of(arg(c, R_A0));
    if (slot < 0) return done(c, MC_CMD_CLOSE, MC_NO_FILE);
    // The slot is freed either way; a save the host could not keep is not
    // reported as closed cleanly.
    bool ok = !mc.written[slot] || sync_file(mc.files[slot]);
    if (close(mc.files[slot]) != 0 && errno != EINTR) ok = false;
    if (!ok) rt_log("mc", "close %d: the host could not write the file back", slot);
    // A file written complete replaces the kept one for good; one whose
    // write failed gives way to it, and its close fails too: a short write
    // the caller took for whole (the disk filled up in its last part) must
    // not end as a save reported written while the old file is back.
    if (mc.writing[slot]) {
        if (ok && mc.written[slot] && !mc.failed[slot]) write_done(mc.paths[slot]);
        else if (!ok || mc.failed[slot]) write_failed(mc.paths[slot]);
        else write_none(mc.paths[slot]);
    }
    if (mc.writing[slot] && mc.failed[slot]) ok = false;
    mc.files[slot] = -1;
    mc.written[slot] = false;
    mc.writing[slot] = false;
    mc.paths[slot].clear();
    done(c, MC_CMD_CLOSE, ok ? 0 : MC_NO_FILE);
}

void hle_sceMcSeek(EeCtx* c) {
    int slot = slot_of(arg(c, R_A0));
    if (slot < 0) return done(c, MC_CMD_SEEK, MC_NO_FILE);
    s32 offset = (s32)arg(c, R_A1);
    u32 origin = arg(c, R_A2);
    int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    off_t pos = lseek(mc.files[slot], (off_t)offset, whence);
    if (pos < 0) pos = lseek(mc.files[slot], 0, SEEK_CUR);
    done(c, MC_CMD_SEEK, (s32)pos);
}

void hle_sceMcRead(EeCtx* c) {
    int slot = slot_of(arg(c, R_A0));
    if (slot < 0) return done(c, MC_CMD_READ, MC_NO_FILE);
    u32 buf = arg(c, R_A1), size = arg(c, R_A2);
    if (size == 0) return done(c, MC_CMD_READ, 0);
    // The whole buffer must lie in guest memory before anything is read.
    u8* dst = rt_guest_range(buf, size);
    if (!dst || size > 0x7FFFFFFF) return done(c, MC_CMD_READ, MC_NO_FILE);
    u32 got = 0;
    while (got < size) {
        ssize_t n = read(mc.files[slot], dst + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (got == 0) return done(c, MC_CMD_READ, MC_NO_FILE);
            break;
        }
        if (n == 0) break;
        got += (u32)n;
    }
    done(c, MC_CMD_READ, (s32)got);
}

void hle_sceMcWrite(EeCtx* c) {
    PlatformExitHold hold;  // a quit waits for the card command to finish
    int slot = slot_of(arg(c, R_A0));
    if (slot < 0) return done(c, MC_CMD_WRITE, MC_NO_FILE);
    u32 buf = arg(c, R_A1), size = arg(c, R_A2);
    if (size == 0) return done(c, MC_CMD_WRITE, 0);
    const u8* src = rt_guest_range(buf, size);
    if (!src || size > 0x7FFFFFFF) {
        mc.failed[slot] = true;
        return done(c, MC_CMD_WRITE, MC_NO_FILE);
    }
    u32 put = 0;
    while (put < size) {
        ssize_t n = write(mc.files[slot], src + put, size - put);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A short write leaves the file short of what the game wrote.
            mc.failed[slot] = true;
            if (put == 0) return done(c, MC_CMD_WRITE, MC_NO_FILE);
            break;
        }
        put += (u32)n;
        mc.written[slot] = true;
    }
    done(c, MC_CMD_WRITE, (s32)put);
}

void hle_sceMcFlush(EeCtx* c) {
    PlatformExitHold hold;  // a quit waits for the card command to finish
    int slot = slot_of(arg(c, R_A0));
    if (slot < 0) return done(c, MC_CMD_FLUSH, MC_NO_FILE);
    if (!sync_file(mc.files[slot])) {
        rt_log("mc", "flush %d: the host could not write the file back", slot);
        return done(c, MC_CMD_FLUSH, MC_NO_FILE);
    }
    done(c, MC_CMD_FLUSH, 0);
}

void hle_sceMcMkdir(EeCtx* c) {
    PlatformExitHold hold;  // a quit waits for the card command to finish
    setup();
    if (arg(c, R_A0) != 0) return done(c, MC_CMD_MKDIR, MC_NO_CARD);
    std::string path;
    HostPath hp;
    s32 result = MC_NO_FILE;
    if (guest_string(arg(c, R_A2), &path) && entry_path(path, &hp)) {
        // A folder made new (not one an old set is kept for) is marked as a
        // save begun before it is made.
        struct stat st;
        bool fresh = !set_of(hp.card) && lstat(hp.host.c_str(), &st) != 0 && mark_fresh(hp.card);
        result = mkdir(hp.host.c_str(), 0755) == 0 ? 0 : MC_NO_FILE;
        if (fresh && result == 0) mc.sets.push_back(fresh_set(hp.card));
        else if (fresh) unmark_fresh(hp.card);
    }
    rt_log("mc", "mkdir %s -> %d", path.c_str(), result);
    done(c, MC_CMD_MKDIR, result);
}

void hle_sceMcChdir(EeCtx* c) {
    setup();
    if (arg(c, R_A0) != 0) return done(c, MC_CMD_CHDIR, MC_NO_CARD);
    u32 prev_at = arg(c, R_A3);
    if (prev_at) rt_copy_to_guest(prev_at, mc.cwd.c_str(), (u32)mc.cwd.size() + 1);
    std::string path;
    HostPath hp;
    struct stat st;
    if (!guest_string(arg(c, R_A2), &path) || !host_path(path, &hp) ||
        stat(hp.host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return done(c, MC_CMD_CHDIR, MC_NO_FILE);
    mc.cwd = hp.card;
    done(c, MC_CMD_CHDIR, 0);
}

void hle_sceMcGetDir(EeCtx* c) {
    setup();
    if (arg(c, R_A0) != 0) return done(c, MC_CMD_GETDIR, MC_NO_CARD);
    u32 more = arg(c, R_A3);
    s32 max = (s32)arg(c, R_T0);
    u32 table = arg(c, R_T1);
    if (more == 0) mc.skip = 0;
    std::string path;
    if (!guest_string(arg(c, R_A2), &path)) return done(c, MC_CMD_GETDIR, 0);
    std::string folder, pattern;
    size_t cut = path.rfind('/');
    if (cut == std::string::npos) {
        folder = "";
        pattern = path;
    } else {
        folder = cut == 0 ? "/" : path.substr(0, cut);
        pattern = path.substr(cut + 1);
    }
    HostPath hp;
    int written = 0;
    DIR* dir = host_path(folder, &hp) ? opendir(hp.host.c_str()) : nullptr;
    if (dir) {
        u32 seen = 0;
        while (struct dirent* e = readdir(dir)) {
            if (written >= max) break;
            if (!platform_match(pattern.c_str(), e->d_name)) continue;
            if (seen++ < mc.skip) continue;
            u8 rec[MC_ENTRY_SIZE];
            make_entry(rec, dir, hp.host, e->d_name);
            // A table that runs out of guest memory ends the listing there.
            if (!rt_copy_to_guest(table + MC_ENTRY_SIZE * (u32)written, rec, MC_ENTRY_SIZE)) break;
            written++;
        }
        closedir(dir);
    }
    mc.skip += (u32)written;
    rt_log("mc", "getdir %s/%s -> %d", folder.empty() ? mc.cwd.c_str() : folder.c_str(),
           pattern.c_str(), written);
    done(c, MC_CMD_GETDIR, written);
}

void hle_sceMcSetFileInfo(EeCtx* c) {
    PlatformExitHold hold;  // a quit waits for the card command to finish
    done(c, MC_CMD_SETFILEINFO, arg(c, R_A0) != 0 ? MC_NO_CARD : 0);
}

void hle_sceMcDelete(EeCtx* c) {
    PlatformExitHold hold;  // a quit waits for the card command to finish
    setup();
    if (arg(c, R_A0) != 0) return done(c, MC_CMD_DELETE, MC_NO_CARD);
    std::string path;
    HostPath hp;
    s32 result = MC_NO_FILE;
    // remove() takes files and empty folders, never the card folder itself;
    // a file is kept aside, with the rest of its folder's set.
    if (guest_string(arg(c, R_A2), &path) && entry_path(path, &hp)) {
        bool file = is_file(hp.host);
        result = (file ? delete_file(hp) : remove(hp.host.c_str()) == 0) ? 0 : MC_NO_FILE;
        // A new save's folder deleted: nothing of it is left to take away.
        if (!file && result == 0) leave_fresh(hp.card);
    }
    rt_log("mc", "delete %s -> %d", path.c_str(), result);
    done(c, MC_CMD_DELETE, result);
}

void hle_sceMcFormat(EeCtx* c) {
    PlatformExitHold hold;  // a quit waits for the card command to finish
    setup();
    done(c, MC_CMD_FORMAT, arg(c, R_A0) != 0 ? MC_NO_CARD : 0);
}

void hle_sceMcUnformat(EeCtx* c) {
    PlatformExitHold hold;  // a quit waits for the card command to finish
    done(c, MC_CMD_UNFORMAT, arg(c, R_A0) != 0 ? MC_NO_CARD : 0);
}

void hle_sceMcGetEntSpace(EeCtx* c) {
    done(c, MC_CMD_GETENTSPACE, arg(c, R_A0) != 0 ? MC_NO_CARD : 32);
}

void hle_sceMcRename(EeCtx* c) {
    PlatformExitHold hold;  // a quit waits for the card command to finish
    setup();
    if (arg(c, R_A0) != 0) return done(c, MC_CMD_RENAME, MC_NO_CARD);
    std::string path, name;
    HostPath hp;
    if (!guest_string(arg(c, R_A2), &path) || !guest_string(arg(c, R_A3), &name) ||
        !entry_path(path, &hp)) {
        rt_log("mc", "rename %s to %s -> refused", path.c_str(), name.c_str());
        return done(c, MC_CMD_RENAME, MC_NO_FILE);
    }
    // The new name is one plain name inside the same folder.
    bool plain = !name.empty() && name != "." && name != ".." && name.size() <= MC_NAME_MAX &&
                 name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
    std::string to = hp.host.substr(0, hp.host.rfind('/') + 1) + name;
    if (!plain || to.size() > MC_PATH_MAX) {
        rt_log("mc", "rename %s to %s -> refused", hp.card.c_str(), name.c_str());
        return done(c, MC_CMD_RENAME, MC_NO_FILE);
    }
    s32 result = mc_rename_noreplace(hp.host.c_str(), to.c_str()) == 0 ? 0 : MC_NO_FILE;
    rt_log("mc", "rename %s to %s -> %d", hp.card.c_str(), name.c_str(), result);
    done(c, MC_CMD_RENAME, result);
}

// ---- The socket library ----------------------------------------------------

namespace {

s32 sarg(EeCtx* c, int reg) { return (s32)(u32)c->r[reg].d[0]; }

// The slot of an open socket, or -1.
int socket_of(s32 s) { return s >= 0 && s < MC2_SOCKETS && mc.sockets[s] ? s : -1; }

// Whether a request on socket `s` may be accepted; answers the refusal
// into v0 when not.
bool accept2(EeCtx* c, s32 s) {
    if (socket_of(s) < 0) {
        set_v0(c, (s64)MC2_BAD_SOCKET);
        return false;
    }
    if (mc.pending2) {
        set_v0(c, (s64)MC2_BUSY);
        return false;
    }
    return true;
}

void finish2(EeCtx* c, int cmd, s32 result) {
    mc.pending2 = true;
    mc.pending2_cmd = cmd;
    mc.pending2_result = result;
    if (rt_verbose >= 2) rt_log("mc", "socket cmd %d -> %d", cmd, result);
    set_v0(c, 0);
}

// The host path of a request's card path (a relative one starts at the
// card root); false when the name is refused.
bool path2(u32 at, std::string* path, HostPath* hp) {
    if (!guest_string(at, path)) return false;
    std::string full = !path->empty() && (*path)[0] == '/' ? *path : "/" + *path;
    return entry_path(full, hp);
}

// Forgets a card path a socket deleted (it was written again, or put back).
void forget_replacing(const std::string& card) {
    for (std::vector<std::string>& list : mc.replacing)
        for (size_t i = 0; i < list.size(); i++)
            if (list[i] == card) {
                list.erase(list.begin() + (long)i);
                break;
            }
}

// A request's buffer: `size` bytes at `buf`, wholly in guest memory, at a
// file offset that leaves the end within 2 GB.
u8* buffer2(u32 buf, s32 offset, s32 size) {
    if (offset < 0 || size < 0 || (s64)offset + size > 0x7FFFFFFF) return nullptr;
    if (size == 0) return rt_guest_range(buf, 1);
    return rt_guest_range(buf, (u32)size);
}

}  // namespace

void hle_sceMc2CreateSocket(EeCtx* c) {
    setup();
    if (mc.root.empty()) return set_v0(c, (s64)MC2_SOCKET_NO_CARD);
    for (int s = 0; s < MC2_SOCKETS; s++)
        if (!mc.sockets[s]) {
            mc.sockets[s] = true;
            mc.replacing[s].clear();
            return set_v0(c, s);
        }
    rt_log("mc", "socket: all %d sockets are open", MC2_SOCKETS);
    set_v0(c, (s64)MC2_SOCKET_NONE_FREE);
}

void hle_sceMc2DeleteSocket(EeCtx* c) {
    PlatformExitHold hold;  // a quit waits for the files put back
    int s = socket_of(sarg(c, R_A0));
    if (s < 0) return set_v0(c, (s64)MC2_BAD_SOCKET);
    // A file this socket deleted and never wrote again comes back: the
    // access that replaced it ended short of its new write.
    std::vector<std::string> left;
    left.swap(mc.replacing[s]);
    for (const std::string& card : left) put_back(card);
    mc.sockets[s] = false;
    set_v0(c, 0);
}

void hle_sceMc2CheckAsync(EeCtx* c) {
    if (!mc.pending2) return set_v0(c, -1);
    mc.pending2 = false;
    put_u32(arg(c, R_A0), (u32)mc.pending2_cmd);
    put_u32(arg(c, R_A1), (u32)mc.pending2_result);
    set_v0(c, 1);
}

void hle_sceMc2GetInfoAsync(EeCtx* c) {
    if (!accept2(c, sarg(c, R_A0))) return;
    u32 info = arg(c, R_A1);
    if (!rt_guest_range(info, MC2_INFO_FREE + 4)) return finish2(c, MC2_CMD_GETINFO, MC2_REFUSED);
    put_u32(info + MC2_INFO_TYPE, 2);
    put_u32(info + MC2_INFO_FORMATTED, 1);
    put_u32(info + MC2_INFO_FREE, MC2_FREE_UNITS);
    s32 result = mc.first_info2 ? MC2_INFO_NEW_CARD : 0;
    mc.first_info2 = false;
    finish2(c, MC2_CMD_GETINFO, result);
}

void hle_sceMc2SearchFileAsync(EeCtx* c) {
    if (!accept2(c, sarg(c, R_A0))) return;
    std::string path;
    HostPath hp;
    if (!path2(arg(c, R_A1), &path, &hp)) return finish2(c, MC2_CMD_SEARCHFILE, MC2_REFUSED);
    finish2(c, MC2_CMD_SEARCHFILE, is_file(hp.host) ? 0 : MC2_NO_ENTRY);
}

void hle_sceMc2DeleteAsync(EeCtx* c) {
    PlatformExitHold hold;  // a quit waits for the card command to finish
    s32 s = sarg(c, R_A0);
    if (!accept2(c, s)) return;
    std::string path;
    HostPath hp;
    s32 result = MC2_REFUSED;
    struct stat st;
    if (!path2(arg(c, R_A1), &path, &hp)) {
        result = MC2_REFUSED;
    } else if (lstat(hp.host.c_str(), &st) != 0) {
        result = MC2_NO_ENTRY;
    } else if (S_ISREG(st.st_mode)) {
        // Kept aside until this path is written again or the socket closes.
        result = keep_aside(hp) ? 0 : MC2_IO;
        if (result == 0) {
            forget_replacing(hp.card);
            mc.replacing[s].push_back(hp.card);
        }
    } else if (S_ISDIR(st.st_mode)) {
        // Only an empty folder goes: one that holds other files (another
        // program's save under a colliding name) stays whole.
        result = rmdir(hp.host.c_str()) == 0 ? 0 : (errno == ENOTEMPTY || errno == EEXIST) ? MC2_NOT_EMPTY : MC2_IO;
    } else {
        result = MC2_REFUSED;  // a device or link is no card entry
    }
    rt_log("mc", "socket delete %s -> %d", path.c_str(), result);
    finish2(c, MC2_CMD_DELETE, result);
}

void hle_sceMc2MkdirAsync(EeCtx* c) {
    PlatformExitHold hold;  // a quit waits for the card command to finish
    if (!accept2(c, sarg(c, R_A0))) return;
    std::string path;
    HostPath hp;
    s32 result = MC2_REFUSED;
    if (path2(arg(c, R_A1), &path, &hp))
        result = mkdir(hp.host.c_str(), 0755) == 0 ? 0 : errno == EEXIST ? MC2_EXISTS : errno == ENOENT ? MC2_NO_ENTRY : MC2_IO;
    rt_log("mc", "socket mkdir %s -> %d", path.c_str(), result);
    finish2(c, MC2_CMD_MKDIR, result);
}

void hle_sceMc2CreateFileAsync(EeCtx* c) {
    PlatformExitHold hold;  // a quit waits for the card command to finish
    if (!accept2(c, sarg(c, R_A0))) return;
    std::string path;
    HostPath hp;
    s32 result = MC2_REFUSED;
    if (path2(arg(c, R_A1), &path, &hp)) {
        // Exclusive: an existing file is never emptied here.
        int fd = open(hp.host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        result = fd >= 0 ? 0 : errno == EEXIST ? MC2_EXISTS : errno == ENOENT ? MC2_NO_ENTRY : MC2_IO;
        if (fd >= 0 && close(fd) != 0 && errno != EINTR) result = MC2_IO;
    }
    rt_log("mc", "socket create %s -> %d", path.c_str(), result);
    finish2(c, MC2_CMD_CREATEFILE, result);
}

void hle_sceMc2WriteFileAsync(EeCtx* c) {
    PlatformExitHold hold;  // a quit waits for the card command to finish
    if (!accept2(c, sarg(c, R_A0))) return;
    u32 buf = arg(c, R_A2);
    s32 offset = sarg(c, R_A3), size = sarg(c, R_T0);
    std::string path;
    HostPath hp;
    const u8* src = buffer2(buf, offset, size);
    if (!path2(arg(c, R_A1), &path, &hp) || !src) {
        rt_log("mc", "socket write %s (%d bytes at %d) -> refused", path.c_str(), size, offset);
        return finish2(c, MC2_CMD_WRITEFILE, MC2_REFUSED);
    }
    if (!is_file(hp.host)) return finish2(c, MC2_CMD_WRITEFILE, MC2_NO_ENTRY);
    int fd = open(hp.host.c_str(), O_WRONLY | O_CLOEXEC);
    bool ok = fd >= 0 && lseek(fd, (off_t)offset, SEEK_SET) == (off_t)offset;
    s32 put = 0;
    while (ok && put < size) {
        ssize_t n = write(fd, src + put, (size_t)(size - put));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else put += (s32)n;
    }
    if (fd >= 0) {
        if (ok && !sync_file(fd)) ok = false;
        if (close(fd) != 0 && errno != EINTR) ok = false;
    }
    // A whole write replaces the kept file for good; a failed one gives way
    // to it at once, so the old save stands.
    if (ok) drop_kept(hp.card);
    else put_back(hp.card);
    forget_replacing(hp.card);
    rt_log("mc", "socket write %s (%d bytes at %d) -> %s", hp.card.c_str(), size, offset, ok ? "ok" : "failed");
    finish2(c, MC2_CMD_WRITEFILE, ok ? 0 : MC2_IO);
}

void hle_sceMc2ReadFileAsync(EeCtx* c) {
    if (!accept2(c, sarg(c, R_A0))) return;
    u32 buf = arg(c, R_A2);
    s32 offset = sarg(c, R_A3), size = sarg(c, R_T0);
    std::string path;
    HostPath hp;
    if (!path2(arg(c, R_A1), &path, &hp) || !buffer2(buf, offset, size))
        return finish2(c, MC2_CMD_READFILE, MC2_REFUSED);
    if (!is_file(hp.host)) return finish2(c, MC2_CMD_READFILE, MC2_NO_ENTRY);
    int fd = open(hp.host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return finish2(c, MC2_CMD_READFILE, MC2_IO);
    // Read on the host first: a file shorter than asked leaves the guest's
    // buffer as it was.
    std::vector<u8> data((size_t)size);
    s32 got = 0;
    if (lseek(fd, (off_t)offset, SEEK_SET) != (off_t)offset) got = -1;
    while (got >= 0 && got < size) {
        ssize_t n = read(fd, data.data() + got, (size_t)(size - got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += (s32)n;
    }
    close(fd);
    if (got < size) {
        rt_log("mc", "socket read %s: %d of %d bytes", hp.card.c_str(), got < 0 ? 0 : got, size);
        return finish2(c, MC2_CMD_READFILE, MC2_IO);
    }
    if (size > 0) rt_copy_to_guest(buf, data.data(), (u32)size);
    finish2(c, MC2_CMD_READFILE, 0);
}

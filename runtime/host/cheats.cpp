// Cheat codes. The list (built-in codes, then the player's cheats.txt) is
// read once on the UI thread and never changes shape afterwards; only the on
// flags change. The guest thread applies the cheats that are on at every
// vertical blank, reading the list without a lock: it starts only once the
// list is complete (`any_on` is published after it).
#include "runtime/host/cheats.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "runtime/ee/cpu.h"
#include "runtime/ee/memory.h"
#include "runtime/host/settings.h"

namespace {

// cheats.txt is read up to this size; a longer file loses its tail (logged).
constexpr size_t CHEATS_FILE_MAX = 1u << 20;

// Turns cheat text into a list of named code groups and writes the codes of the chosen ones into
// guest RAM. The first cheats_count call loads everything under this lock; until then the other
// index calls see no valid cheat. cheats_set changes one flag, recounts and rewrites the saved
// selection, which is kept as "group/name" lines and so survives a change in the list's order.
std::mutex load_lock;
std::atomic<int> loaded{0};
// Holds how many cheats are on, so the blank handler can leave early at zero.
std::atomic<int> any_on{0};
std::vector<Cheat> cheats;
// One flag for each cheat, by the same index. Atomics cannot be moved, so they live beside the
// vector and not in Cheat.
std::unique_ptr<std::atomic<int>[]> on_flags;
int ncheats = 0;

int hex_digit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// A code line is exactly "AAAAAAAA VVVVVVVV": eight hex digits, one space,
// eight hex digits.
bool parse_code(const char* line, size_t n, CheatCode* out) {
    // The length test comes first, so line[8] is never read from a shorter line. The second word
    // starts at column 9, hence w * 9.
    if (n != 17 || line[8] != ' ') return false;
    u32 words[2] = {0, 0};
    for (int w = 0; w < 2; w++) {
        for (int i = 0; i < 8; i++) {
            int d = hex_digit(line[w * 9 + i]);
            if (d < 0) return false;
            words[w] = words[w] << 4 | (u32)d;
        }
    }
    out->addr = words[0];
    out->value = words[1];
    return true;
}

// Cuts the text to 95 characters and always ends it with a NUL.
void copy_text(char (&dst)[96], const char* src) { std::snprintf(dst, sizeof dst, "%s", src); }

void save_on() {
    std::string text;
    for (int i = 0; i < ncheats; i++)
        if (on_flags[i].load()) text.append(cheats[i].group).append("/").append(cheats[i].name).append("\n");
    settings_write("cheats_on", text.c_str());
}

int count_on() {
    int n = 0;
    for (int i = 0; i < ncheats; i++) n += on_flags[i].load() ? 1 : 0;
    return n;
}

void read_user_file(std::vector<Cheat>* list) {
    char path[1024];
    display_config_path(path, sizeof path, "cheats.txt");
    FILE* f = std::fopen(path, "rb");
    if (!f) return;
    // One byte more than the limit tells a longer file from one of exactly the limit.
    std::string text(CHEATS_FILE_MAX + 1, '\0');
    size_t got = std::fread(text.data(), 1, text.size(), f);
    std::fclose(f);
    if (got > CHEATS_FILE_MAX) {
        // Keep whole lines only.
        got = CHEATS_FILE_MAX;
        while (got > 0 && text[got - 1] != '\n') got--;
        rt_log("cheats", "cheats.txt is larger than %zu bytes: only its first %zu bytes are read",
               CHEATS_FILE_MAX, got);
    }
    // A file cut back to no whole line leaves nothing to parse.
    if (got > 0) cheats_parse(text.data(), got, list);
}

void read_on_file() {
    char path[1024];
    display_config_path(path, sizeof path, "cheats_on");
    FILE* f = std::fopen(path, "r");
    if (!f) return;
    // Long enough for the longest line save_on writes: 95 + 1 + 95 characters and the line end.
    char line[200];
    std::string key;
    while (std::fgets(line, sizeof line, f)) {
        line[std::strcspn(line, "\r\n")] = 0;
        for (int i = 0; i < ncheats; i++) {
            key = cheats[i].group;
            key += '/';
            key += cheats[i].name;
            // No early exit: cheats that share group and name are all switched on. A line that
            // matches none is ignored, and the next save_on drops it.
            if (key == line) on_flags[i].store(1);
        }
    }
    std::fclose(f);
}

// The caller holds load_lock. The flags are sized from the finished list, the saved selection is
// applied to them, and only then are loaded and any_on published.
void load(const char* builtin) {
    std::vector<Cheat> list;
    const char* db = builtin ? builtin : cheats_db;
    cheats_parse(db, std::strlen(db), &list);
    // The built-in experience codes write a value that breaks the level-up
    // arithmetic; a smaller one gives the same result after the next battle.
    for (Cheat& ch : list)
        if (std::strcmp(ch.name, "Max EXP") == 0)
            for (CheatCode& k : ch.codes)
                if (k.addr >> 28 == 2 && k.value == 0x99999999u) k.value = 0x05000000u;
    // Read after the loop above, so the player's own codes keep their values.
    read_user_file(&list);

    cheats = std::move(list);
    ncheats = (int)cheats.size();
    on_flags.reset(new std::atomic<int>[ncheats > 0 ? ncheats : 1]);
    for (int i = 0; i < ncheats; i++) on_flags[i].store(0);
    read_on_file();
    int n = count_on();
    loaded.store(1, std::memory_order_release);
    any_on.store(n, std::memory_order_release);
    rt_log("cheats", "%d cheats, %d on", ncheats, n);
}

// loaded is checked first: its acquire load makes ncheats and the list visible.
bool valid(int index) { return loaded.load(std::memory_order_acquire) && index >= 0 && index < ncheats; }

}  // namespace

// A line that is not a code is a name. Whether it names a cheat or a group shows only at the next
// line, so it is added as a cheat first. With "Party Codes", "Max HP" and a code line, "Party
// Codes" is added, then "Max HP" finds it without codes, takes over its entry and gets the group
// "Party".
void cheats_parse(const char* text, size_t len, std::vector<Cheat>* out) {
    char group[96] = "General";
    // Starts at -1 even when out already holds cheats, so codes before this text's first name are
    // dropped and never join an earlier text's cheat.
    long cur = -1;  // the current cheat's index in out
    size_t pos = 0;
    while (pos < len) {
        size_t end = pos;
        while (end < len && text[end] != '\n') end++;
        size_t n = end - pos;
        // Longer lines are cut, while pos still moves past the real line end.
        if (n > 159) n = 159;
        char line[160];
        std::memcpy(line, text + pos, n);
        line[n] = 0;
        pos = end + 1;
        // Measured again because a NUL inside the line ends it early.
        n = std::strlen(line);
        while (n > 0 && (line[n - 1] == '\r' || line[n - 1] == ' ')) line[--n] = 0;
        if (n == 0 || line[0] == '/' || line[0] == '"') continue;

        CheatCode code;
        if (parse_code(line, n, &code)) {
            if (cur >= 0) (*out)[cur].codes.push_back(code);
            continue;
        }
        if (cur >= 0 && (*out)[cur].codes.empty()) {
            // The name line before this one named a group, not a cheat.
            Cheat& ch = (*out)[cur];
            copy_text(group, ch.name);
            // The suffix has six characters, and g > 6 keeps a group from becoming empty. "Item
            // Codes" has ten and is cut at 4 to "Item".
            size_t g = std::strlen(group);
            if (g > 6 && std::strcmp(group + g - 6, " Codes") == 0) group[g - 6] = 0;
            copy_text(ch.group, group);
            copy_text(ch.name, line);
        } else {
            Cheat ch{};
            copy_text(ch.name, line);
            copy_text(ch.group, group);
            out->push_back(std::move(ch));
            // An index and not a pointer, since push_back may move the list.
            cur = (long)out->size() - 1;
        }
    }
    // The last name got no codes, so it is no cheat.
    if (cur >= 0 && (*out)[cur].codes.empty()) out->erase(out->begin() + cur);
}

// The top four bits of the address choose the operation. Halfword and word writes round the offset
// down to their size; types without a case are skipped.
void cheats_apply_codes(const CheatCode* codes, size_t n) {
    u8* ram = rt_ram;
    if (!ram) return;
    for (size_t i = 0; i < n; i++) {
        u32 a = codes[i].addr, v = codes[i].value;
        if (a > 0xDFFFFFFFu) continue;  // types E and F
        u32 off = a & 0x1FFFFFF;
        switch (a >> 28) {
        case 0x0: ram[off] = (u8)v; break;
        case 0x1: rt_store_<u16>(ram + (off & ~1u), (u16)v); break;
        case 0x2: rt_store_<u32>(ram + (off & ~3u), v); break;
        case 0x4: {
            // Serial write: the next code holds the first word and its step.
            if (i + 1 >= n) return;
            // Codes 40100000 00030001 and 00000005 00000002 write three words one word apart: 5 at
            // 0x100000, 7 at 0x100004 and 9 at 0x100008.
            u32 word = codes[i + 1].addr, inc = codes[i + 1].value;
            // Steps over the second code, which is data and must not run by itself.
            i++;
            u32 count = v >> 16, step = v & 0xFFFF;
            u64 at = off & ~3u;
            for (u32 k = 0; k < count && at + 4 <= RT_RAM_SIZE; k++) {
                rt_store_<u32>(ram + at, word);
                word += inc;
                at += (u64)step * 4;
            }
            break;
        }
        case 0xD: {
            // Compares a halfword, unsigned. D0100000 00000005 lets the next code run only while
            // the halfword at 0x100000 equals 5.
            u32 mem = rt_load_<u16>(ram + (off & ~1u)), want = v & 0xFFFF;
            bool pass;
            switch ((v >> 16) & 0xF) {
            case 0: pass = mem == want; break;
            case 1: pass = mem != want; break;
            case 2: pass = mem < want; break;
            default: pass = mem > want; break;
            }
            if (!pass) {
                size_t skip = v >> 24;
                if (skip == 0) skip = 1;
                // Keeps the skip inside the list: at i = 3 of n = 5 a skip of 4 becomes 1, which
                // ends the loop.
                if (skip > n - 1 - i) skip = n - 1 - i;
                i += skip;
            }
            break;
        }
        default: break;
        }
    }
}

int cheats_count() {
    if (!loaded.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> hold(load_lock);
        if (!loaded.load(std::memory_order_relaxed)) load(nullptr);
    }
    return ncheats;
}

const char* cheats_name(int index) { return valid(index) ? cheats[index].name : ""; }
const char* cheats_group(int index) { return valid(index) ? cheats[index].group : ""; }
int cheats_on(int index) { return valid(index) ? on_flags[index].load() : 0; }

void cheats_set(int index, int on) {
    if (!valid(index)) return;
    on_flags[index].store(on ? 1 : 0);
    // Recounted from the flags, so setting the same state twice cannot upset the count.
    any_on.store(count_on(), std::memory_order_release);
    save_on();
    rt_log("cheats", "%s/%s %s", cheats[index].group, cheats[index].name, on ? "on" : "off");
}

// The acquire loads cover the list; a flag guards no other data, so relaxed is enough. Switching a
// cheat off only ends the writes: the last value stays in RAM.
void cheats_apply() {
    if (!loaded.load(std::memory_order_acquire) || !any_on.load(std::memory_order_acquire)) return;
    for (int i = 0; i < ncheats; i++)
        if (on_flags[i].load(std::memory_order_relaxed))
            cheats_apply_codes(cheats[i].codes.data(), cheats[i].codes.size());
}

void cheats_reload(const char* builtin) {
    std::lock_guard<std::mutex> hold(load_lock);
    // Cleared before the list is replaced, so a cheats_apply that starts now returns at once. One
    // already walking the list takes no lock, so none may be running here.
    any_on.store(0);
    loaded.store(0);
    load(builtin);
}

/*
 * Makes synthetic module images for tests and presents them to the runtime as loadable modules.
 * ImageRows first gives an offset to each layout row that has none; ModuleImage then writes words
 * at those offsets and records a link for each word that depends on where a module lies.
 * KnownImage ties such an image to a function registry, builds it once, keeps its function table
 * up to date and loads it into guest memory. Rows must be numbered before an image is built,
 * because the builder reads their offsets.
 */
#include "support/tools/module_image.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>

#include "game/main/b3d/b3d.h"
#include "game/own_addresses.h"

namespace module_image {

namespace {

// "Draw+0x88" gives "Draw" and 0x88. Parsing stops at the first character that is not a hex digit,
// so "Draw+0x88 lui" gives the same distance.
bool split_label(const std::string& name, std::string& fn, u32& distance) {
    size_t plus = name.find("+0x");
    if (plus == std::string::npos) return false;
    fn = name.substr(0, plus);
    distance = (u32)std::stoul(name.substr(plus + 3), nullptr, 16);
    return true;
}

// A bare function name: a space marks a data or instruction row, a plus marks a label inside a
// function.
bool code_like(const std::string& name) { return name.find(' ') == std::string::npos && name.find('+') == std::string::npos; }

bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A row that is one instruction word: a relocated pair's half or a call word.
bool instruction_word(const std::string& name) {
    return ends_with(name, " lui") || name.find(" low half") != std::string::npos || !call_word_function(name).empty();
}
constexpr u32 WORD_STRETCH = 16;

std::string hex(u32 v) {
    char b[16];
    std::snprintf(b, sizeof b, "0x%X", v);
    return b;
}

}  // namespace

// Places the rows in passes: fixed values, functions, labels, then data. Returns an empty string
// on success and the reason otherwise. The rows themselves are written in the last loop, so a
// failed call leaves every row as it was.
std::string ImageRows::number(u32 from, u32 end, const std::map<std::string, u32>& sizes,
                              const std::map<std::string, u32>& counts, u32 least, u32 data_least) {
    if (data_least == 0) data_least = least;
    // What the layouts know, and every name no layout knows.
    std::map<std::string, u32> known;
    // Names in the order first met, each once, so the numbering follows the order of the sets and
    // a name shared by several layouts gets one offset.
    std::vector<std::string> order;
    std::map<std::string, bool> seen;
    for (auto [rows, n] : sets_)
        for (size_t i = 0; i < n; i++) {
            const std::string name = rows[i].name;
            if (rows[i].known()) {
                auto k = known.find(name);
                if (k != known.end() && k->second != rows[i].off)
                    return "the layouts disagree on " + name + ": " + hex(k->second) + " and " + hex(rows[i].off);
                known[name] = rows[i].off;
                // A fixed offset in this stretch could collide with one handed out below.
                if (rows[i].off >= from && rows[i].off < end)
                    return name + " is known at " + hex(rows[i].off) + ", inside the stretch the unknown rows take";
            } else if (!seen[name]) {
                seen[name] = true;
                order.push_back(name);
            }
        }
    // Each function's farthest label sets its stretch.
    std::map<std::string, u32> reach;
    for (const std::string& name : order) {
        std::string fn;
        u32 d = 0;
        if (split_label(name, fn, d)) reach[fn] = std::max(reach[fn], d);
    }
    // A name some layout knows takes that offset in every layout.
    placed_.clear();
    // A row listed in `counts` holds a number rather than a place: the count itself becomes its
    // value and it takes no room.
    for (const std::string& name : order)
        if (auto k = known.find(name); k != known.end()) placed_[name] = k->second;
        else if (auto n = counts.find(name); n != counts.end()) placed_[name] = n->second;
    u32 next = from;
    for (const std::string& name : order) {
        // Functions go first, because a label's offset is worked out from its function's. A bare
        // name with an entry in `sizes` waits for the data pass.
        if (known.count(name) || placed_.count(name) || !code_like(name) || sizes.count(name)) continue;
        placed_[name] = next;
        // Leaves room past the farthest label: 0x88 gives (0x88 + 0x20) & ~0xF = 0xA0, so the
        // label still has 0x18 bytes before the next function. `least` applies when that is
        // larger.
        next += std::max(least, (reach[name] + 0x20) & ~0xFu);
    }
    // A label takes no room of its own: it lies at its function's offset plus the distance,
    // whether that offset was fixed or has just been assigned.
    for (const std::string& name : order) {
        std::string fn;
        u32 d = 0;
        if (placed_.count(name) || !split_label(name, fn, d)) continue;
        auto k = known.find(fn);
        auto p = placed_.find(fn);
        if (k != known.end()) placed_[name] = k->second + d;
        else if (p != placed_.end()) placed_[name] = p->second + d;
        else return name + " is a label of " + fn + ", which no layout of the image has";
    }
    // Data starts on a 256-byte boundary: 0x1234 moves up to 0x1300.
    data_from_ = next = (next + 0xFF) & ~0xFFu;
    for (const std::string& name : order) {
        if (placed_.count(name)) continue;
        auto s = sizes.find(name);
        placed_[name] = next;
        // A given size is rounded up to 16 bytes, so 20 takes 32; single instruction words take 16
        // and other rows `data_least`.
        next += s != sizes.end() ? (s->second + 15) & ~15u : instruction_word(name) ? WORD_STRETCH : data_least;
    }
    data_end_ = next;
    // `end` is exclusive, so rows that finish exactly on it still fit.
    if (next > end) return "the unknown rows need up to " + hex(next) + ", past the stretch's end " + hex(end);
    for (auto [rows, n] : sets_)
        for (size_t i = 0; i < n; i++)
            if (!rows[i].known()) rows[i].off = placed_[rows[i].name];
    return {};
}

std::vector<const Off*> ImageRows::all() const {
    std::vector<const Off*> out;
    for (auto [rows, n] : sets_)
        for (size_t i = 0; i < n; i++) out.push_back(&rows[i]);
    return out;
}

// The first known row of that name wins; a row not yet numbered is passed over, so before number()
// this can answer OFF_UNKNOWN for a name that is present.
u32 ImageRows::off(const std::string& name) const {
    for (auto [rows, n] : sets_)
        for (size_t i = 0; i < n; i++)
            if (name == rows[i].name && rows[i].known()) return rows[i].off;
    return OFF_UNKNOWN;
}

u32 ImageRows::past_known() const {
    u32 last = 0;
    for (const Off* o : all())
        if (o->known()) last = std::max(last, o->off);
    // The next 4 KiB boundary strictly above the last known offset: 0x1FF0 gives 0x2000, and
    // 0x2000 gives 0x3000.
    return (last + 0x1000) & ~0xFFFu;
}

// The size must be at least 36 bytes, or the write at 32 throws.
ModuleImage::ModuleImage(u32 size) : bytes(size, '\0') {
    put32(0, 0x31524E53u);  // "SNR1"
    put32(32, size);
}

// Little-endian, through at(): an offset past the image's end throws std::out_of_range and never
// grows the image.
void ModuleImage::put32(u32 off, u32 v) {
    for (int i = 0; i < 4; i++) bytes.at(off + i) = (char)(v >> (8 * i));
}

void ModuleImage::put16(u32 off, u16 v) {
    bytes.at(off) = (char)v;
    bytes.at(off + 1) = (char)(v >> 8);
}

void ModuleImage::put_text(u32 off, const std::string& s) {
    for (size_t i = 0; i <= s.size(); i++) bytes.at(off + i) = i < s.size() ? s[i] : '\0';
}

// The word holds an offset from the image's start; the link marks it for relocation.
void ModuleImage::pointer(u32 off, u32 target) {
    put32(off, target);
    links.push_back({SN_WORD, off, 0});
}

// Writes a lui and an addiu that together form `target`. Several low halves may share one lui: the
// first call records a full pair, later ones just the added low half, and all must need the same
// high half.
void ModuleImage::pair(u32 hi, u32 lo, u32 target) {
    // The addiu sign-extends its half, so the high half is rounded up to make up for it: 0x1C000
    // gives high 2 and low 0xC000, and 0x20000 - 0x4000 = 0x1C000.
    const u32 high = (target + 0x8000u) >> 16;
    auto seen = luis_.find(hi);
    if (seen != luis_.end() && seen->second != high) {
        std::fprintf(stderr, "the lui at 0x%X carries 0x%X, not the high half of 0x%X\n", hi, seen->second, target);
        std::abort();
    }
    put32(lo, 0x24420000u | (target & 0xFFFFu));
    if (seen != luis_.end()) {
        links.push_back({SN_LOW, hi, lo});
        return;
    }
    luis_[hi] = high;
    put32(hi, 0x3C020000u | high);
    links.push_back({SN_PAIR, hi, lo});
}

// Same encoding for a main executable address, which is already final, so no link is recorded.
void ModuleImage::pair_main(u32 hi, u32 lo, u32 addr) {
    put32(hi, 0x3C020000u | ((addr + 0x8000u) >> 16));
    put32(lo, 0x24420000u | (addr & 0xFFFFu));
}

// A jal holds the address divided by four: 0x100000 becomes 0x0C040000.
void ModuleImage::jal_main(u32 off, u32 addr) { put32(off, 0x0C000000u | ((addr >> 2) & 0x03FFFFFFu)); }

// The target field stays zero here; the link carries the target's offset.
void ModuleImage::jal(u32 off, u32 target) {
    put32(off, 0x0C000000u);
    links.push_back({SN_JAL, off, target});
}

// Changes no image bytes: `word` is a call word of the main executable, so it is kept in the link
// alone.
void ModuleImage::main_call(u32 word, u32 target) { links.push_back({SN_MAIN_CALL, word, target}); }

// Gathers rows by name: "Pos lui" opens a pair for Pos, and "Pos low half", "Pos clearing low
// half" and "Pos low half b" join it with the notes "", "clearing" and "b". Unknown rows are left
// out, and a repeated name keeps its first offset.
std::vector<RelocatedPair> relocated_pairs(const ImageRows& rows) {
    std::map<std::string, u32> by_name;
    for (const Off* o : rows.all())
        if (o->known()) by_name.emplace(o->name, o->off);
    std::vector<RelocatedPair> out;
    for (const auto& [name, off] : by_name) {
        if (!ends_with(name, " lui")) continue;
        RelocatedPair p{name.substr(0, name.size() - 4), off, {}};
        const std::string head = p.global + " ";
        for (const auto& [n, o] : by_name) {
            if (n.compare(0, head.size(), head) != 0 || n == name) continue;
            const std::string rest = n.substr(head.size());
            if (rest == "low half") p.lows.push_back({o, ""});
            else if (rest == "clearing low half") p.lows.push_back({o, "clearing"});
            else if (rest.compare(0, 9, "low half ") == 0) p.lows.push_back({o, rest.substr(9)});
        }
        out.push_back(p);
    }
    return out;
}

// "Draw call word" and "jal Draw" both give "Draw"; in "second Draw call word" the last word
// before the marker counts. Other names give an empty string.
std::string call_word_function(const std::string& name) {
    const size_t cw = name.find(" call word");
    const bool jal_form = name.rfind("jal ", 0) == 0 && name.find(' ', 4) == std::string::npos;
    if (!jal_form && (cw == std::string::npos || cw == 0)) return {};
    const std::string head = jal_form ? name.substr(4) : name.substr(0, cw);
    return head.substr(head.rfind(' ') == std::string::npos ? 0 : head.rfind(' ') + 1);
}

void ModuleImage::import_call(u32 off, const char* from, const std::string& name) {
    // The records hold the names for as long as the program runs.
    static std::set<std::string>* names = new std::set<std::string>;
    put32(off, 0);
    // Set nodes do not move, so the pointer stays valid as more names are added.
    links.push_back({SN_IMPORT_JAL, off, 0, from, names->insert(name).first->c_str()});
}

namespace {
bool own_address(u32 addr) { return addr >= OWN_ADDR_AREA && addr < OWN_ADDR_AREA + 0x1000; }
}  // namespace

// The function entries of a module's registered bodies known now, by name.
std::set<std::string> bodies_of(const FuncRegistry* reg) {
    std::set<std::string> out;
    if (!reg) return out;
    for (const FuncTabEntry& e : dll_registry_entries(reg))
        if (e.size != 0 && e.fn && e.name) out.insert(e.name);
    return out;
}

// Picks a target for each call word in this order: the image's own function, if `own` is null or
// has its body; the first module in `import_from` with a body; the main executable; then the own
// row even without a body. A word that matches none is left untouched.
void ModuleImage::call_words(const ImageRows& rows, const FuncRegistry* own,
                             std::initializer_list<const char*> import_from) {
    const std::set<std::string> own_bodies = bodies_of(own);
    std::vector<std::pair<const char*, std::set<std::string>>> others;
    // Names with no KnownImage are skipped.
    for (const char* name : import_from)
        if (const KnownImage* k = KnownImage::named(name)) others.push_back({name, bodies_of(k->module().registry)});
    for (const Off* o : rows.all()) {
        const std::string fn = call_word_function(o->name);
        if (!o->known() || fn.empty()) continue;
        const u32 at = rows.off(fn);
        const bool own_row = at != OFF_UNKNOWN && code_like(fn);
        if (own_row && (!own || own_bodies.count(fn))) {
            jal(o->off, at);
            continue;
        }
        const char* from = nullptr;
        for (const auto& [name, bodies] : others)
            if (!from && code_like(fn) && bodies.count(fn)) from = name;
        if (from) import_call(o->off, from, fn);
        else if (u32 addr = main_function(fn); addr && own_address(addr)) import_call(o->off, nullptr, fn);
        else if (addr) jal_main(o->off, addr);
        else if (own_row) jal(o->off, at);
    }
}

// Records with a parent are skipped, so a match is a top-level function; 0 means there is none.
u32 main_function(const std::string& name) {
    for (const FuncRecord* r = rt_game_registry.head; r; r = r->next)
        if (!r->parent && name == r->e.name) return r->e.addr;
    return 0;
}

u32 ModuleImage::crc() const { return rt_crc32((const u8*)bytes.data(), bytes.size()); }

namespace {
KnownImage*& images() {
    static KnownImage* head = nullptr;
    return head;
}
bool build_images(char*, size_t) {
    KnownImage::build_all();
    return true;
}
RT_LOAD_BINDER(build_images);
}  // namespace

// The 0x40-byte image is a placeholder that just holds the header. The builder waits for build(),
// so constructing the object needs no numbered rows.
KnownImage::KnownImage(const char* name, FuncRegistry* registry, u32* base, ModuleImage (*build)())
    : build_(build), image_(0x40), module_{name, 0, 0, registry, nullptr, 0, base}, extra_(&module_),
      link_reg_(&link_), next_(images()) {
    link_.module = &module_;
    images() = this;
}

// Runs the builder once. link_ keeps raw pointers into image_'s vectors, so links, ctors and dtors
// must not be added afterwards, and the checksum covers the bytes as they stand here.
void KnownImage::build() {
    if (built_) return;
    built_ = true;
    image_ = build_();
    module_.image_size = (u32)image_.bytes.size();
    module_.crc = image_.crc();
    link_ = SnModuleLink{&module_,
                         image_.links.data(),
                         (u32)image_.links.size(),
                         image_.ctors.data(),
                         (u32)image_.ctors.size(),
                         image_.dtors.data(),
                         (u32)image_.dtors.size()};
}

const std::string& KnownImage::bytes() {
    build();
    enter_late_rows();
    return image_.bytes;
}

// The module's table as the registry built it, with every function and
// label row its bodies registered over that is known now. Where the game's
// code is a shared library its bodies register before this program's
// objects start, so the rows numbered here were still unknown then and
// their functions are in no record; in a program linked whole they were
// numbered first and this adds nothing.
void KnownImage::enter_late_rows() {
    // The registry's tables first (once per process), so that a later build
    // does not put the records-only table back.
    rt_functab_build();
    // Copied first, because after an earlier call functab points into table_, which is replaced
    // below.
    std::vector<FuncTabEntry> t(module_.functab, module_.functab + module_.count);
    auto held = [&t](u32 addr) {
        return std::any_of(t.begin(), t.end(), [addr](const FuncTabEntry& e) { return e.addr == addr; });
    };
    // Matching by address keeps a function already in the table from being entered twice.
    for (const FuncTabEntry& e : dll_registry_entries(module_.registry))
        if (!held(e.addr)) t.push_back(e);
    std::sort(t.begin(), t.end(), [](const FuncTabEntry& a, const FuncTabEntry& b) { return a.addr < b.addr; });
    table_ = std::move(t);
    module_.functab = table_.data();
    module_.count = (u32)table_.size();
    // Comes after the pointer and count are both set, so the runtime is told of a complete table.
    rt_functab_changed();
}

// bytes() comes first so the image and its function table are ready before the guest's load
// routine runs; that routine's result is returned.
s32 KnownImage::load(EeCtx* c, u32 base) {
    const std::string& b = bytes();
    for (size_t i = 0; i < b.size(); i++) wr8(c, base + (u32)i, (u8)b[i]);
    return call<s32>(c, 0, snDllLoaded, base, 0u);
}

void KnownImage::build_all() {
    for (KnownImage* k = images(); k; k = k->next_) {
        k->build();
        k->enter_late_rows();
    }
}

// Checks imports after a load by reading each patched jal back from guest memory. A name is
// listed, once, when its target lies in a loaded range of `from` and the function found there has
// that name.
std::vector<std::string> KnownImage::imports_bound(EeCtx* c, u32 base, const char* from) {
    build();
    std::vector<std::string> out;
    for (const SnLink& k : image_.links) {
        // A link without a source module is skipped before strcmp could read its null name.
        if (k.kind != SN_IMPORT_JAL || !k.from || std::strcmp(k.from, from) != 0) continue;
        const u32 to = jal_target(c, base + k.at);
        const int n = dll_nranges.load();
        for (int i = 0; i < n; i++) {
            const DllModule* m = dll_ranges[i].module;
            if (std::strcmp(m->name, from) != 0 || to < dll_ranges[i].start || to >= dll_ranges[i].end) continue;
            const FuncTabEntry* e = rt_find(to);
            if (e && e->name && k.name == std::string(e->name) &&
                std::find(out.begin(), out.end(), k.name) == out.end())
                out.push_back(k.name);
        }
    }
    return out;
}

// Null when no image has that name.
const KnownImage* KnownImage::named(const char* name) {
    for (const KnownImage* k = images(); k; k = k->next_)
        if (std::strcmp(k->module_.name, name) == 0) return k;
    return nullptr;
}

}  // namespace module_image

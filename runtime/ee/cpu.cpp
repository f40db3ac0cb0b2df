// Calls by guest address, the function tables, traps, logging and fatal stops.
#include "runtime/ee/cpu.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <unistd.h>
#include <vector>

#include "runtime/ee/dll.h"
#include "runtime/ee/kernel.h"
#include "runtime/ee/platform.h"
#include "runtime/ee/timers.h"

int rt_verbose = 1;
int rt_trace_on = 0;
int gpu_on = 1;
u32 rt_entry = 0;

std::atomic<u32> rt_functab_gen{1};
FuncTabPtr rt_functab{nullptr};
FuncTabCount rt_functab_count{0};
const FuncTabEntry* rt_game_functab = nullptr;
int rt_game_functab_count = 0;

FuncRegistry rt_game_registry = {"game", nullptr, 0};

FuncRecord::FuncRecord(FuncRegistry* reg, u32 addr, u32 size, GuestFn fn, const char* name,
                       const FuncRecord* parent_)
    : e{addr, size, fn, name}, parent(parent_), next(reg->head) {
    reg->head = this;
    reg->count++;
}

int rt_functab_sort(FuncTabEntry* tab, int count) {
    std::stable_sort(tab, tab + count,
                     [](const FuncTabEntry& a, const FuncTabEntry& b) { return a.addr < b.addr; });
    for (int i = 1; i < count; i++)
        if (tab[i].addr == tab[i - 1].addr) return i;
    return -1;
}

// Label names ("GAME_Main+0x44") are made once and live for the whole run.
static std::deque<std::string> label_names;
static std::vector<std::vector<FuncTabEntry>> built_tables;

static int build_one(FuncRegistry* reg, const FuncTabEntry** out, int* out_count) {
    std::vector<FuncTabEntry> tab;
    tab.reserve(reg->count);
    for (FuncRecord* r = reg->head; r; r = r->next) {
        FuncTabEntry e = r->e;
        if (r->parent) {
            char off[16];
            std::snprintf(off, sizeof off, "+0x%x", r->e.addr - r->parent->e.addr);
            label_names.push_back(std::string(r->parent->e.name) + off);
            e.name = label_names.back().c_str();
        }
        tab.push_back(e);
    }
    int bad = 0;
    if (!tab.empty()) {
        std::stable_sort(tab.begin(), tab.end(),
                         [](const FuncTabEntry& a, const FuncTabEntry& b) { return a.addr < b.addr; });
        for (size_t i = 1; i < tab.size(); i++) {
            if (tab[i].addr == tab[i - 1].addr) {
                std::fprintf(stderr, "%s table: %s and %s are both registered at %08X\n", reg->name,
                             tab[i - 1].name, tab[i].name, tab[i].addr);
                bad = 1;
            }
        }
    }
    built_tables.push_back(std::move(tab));
    *out = built_tables.back().data();
    *out_count = (int)built_tables.back().size();
    return bad ? -1 : 0;
}

int rt_functab_build() {
    static int done = 0, result = 0;
    if (done) return result;
    done = 1;
    int modules = 0;
    for (DllModuleLink* x = rt_dll_module_list; x; x = x->next) modules++;
    built_tables.reserve(1 + modules);
    if (build_one(&rt_game_registry, &rt_game_functab, &rt_game_functab_count) < 0) result = -1;
    for (DllModuleLink* x = rt_dll_module_list; x; x = x->next) {
        int n = 0;
        if (build_one(x->module->registry, &x->module->functab, &n) < 0) result = -1;
        x->module->count = (u32)n;
    }
    rt_functab_changed();
    return result;
}

// ---- Entries bound from the loaded executable's data -------------------------

static LoadBinder* binders = nullptr;
static std::vector<FuncTabEntry> bound_entries;
static std::vector<FuncTabEntry> bound_table;

LoadBinder::LoadBinder(LoadBinderFn fn_) : fn(fn_), next(binders) { binders = this; }

void rt_functab_bind(u32 addr, GuestFn fn, const char* name) {
    // Size 4: the game's size of the function is not known (a 0 would make
    // the entry a label).
    bound_entries.push_back(FuncTabEntry{addr, 4, fn, name});
}

bool rt_run_load_binders(char* err, size_t n) {
    bound_entries.clear();
    for (LoadBinder* b = binders; b; b = b->next)
        if (!b->fn(err, n)) return false;
    if (bound_entries.empty()) return true;
    const FuncTabEntry* cur = rt_functab;
    std::vector<FuncTabEntry> tab(cur, cur + (int)rt_functab_count);
    tab.insert(tab.end(), bound_entries.begin(), bound_entries.end());
    const int dup = rt_functab_sort(tab.data(), (int)tab.size());
    if (dup >= 0) {
        std::snprintf(err, n, "the game's data put %s at %08X, where %s already is", tab[dup].name,
                      tab[dup].addr, tab[dup - 1].name);
        return false;
    }
    // The table in use is replaced, never grown in place: a host thread's
    // remembered answers into the old one are then simply not trusted.
    bound_table = std::move(tab);
    rt_functab = bound_table.data();
    rt_functab_count = (int)bound_table.size();
    return true;
}

static const FuncTabEntry* bisect(const FuncTabEntry* tab, int count, u32 addr) {
    int lo = 0, hi = count - 1;
    while (lo <= hi) {
        int mid = (lo + hi) >> 1;
        u32 a = tab[mid].addr;
        if (a == addr) return &tab[mid];
        if (a < addr) lo = mid + 1;
        else hi = mid - 1;
    }
    return nullptr;
}

// The last record at or below `addr`, or null.
static const FuncTabEntry* floor_entry(const FuncTabEntry* tab, int count, u32 addr) {
    int lo = 0, hi = count - 1, found = -1;
    while (lo <= hi) {
        int mid = (lo + hi) >> 1;
        if (tab[mid].addr <= addr) { found = mid; lo = mid + 1; }
        else hi = mid - 1;
    }
    return found < 0 ? nullptr : &tab[found];
}

static const DllRange* range_of(u32 addr) {
    int n = dll_nranges.load(std::memory_order_acquire);
    for (int i = 0; i < n; i++)
        if (dll_ranges[i].start <= addr && addr < dll_ranges[i].end) return &dll_ranges[i];
    return nullptr;
}

__thread RtCallSlot rt_call_slots[RT_CALL_SLOTS];

// The main table first, then the loaded overlay whose range holds the
// address. The answer goes to the address's slot under the generation read
// before the lookup, so a table that changes meanwhile leaves it untrusted.
const FuncTabEntry* rt_find_slow(u32 addr) {
    const u32 gen = rt_functab_gen.load(std::memory_order_acquire);
    const FuncTabEntry* e = bisect(rt_functab, rt_functab_count, addr);
    if (!e) {
        const DllRange* r = range_of(addr);
        if (!r) return nullptr;
        e = bisect(r->module->functab, (int)r->module->count, addr - r->start);
        if (!e) return nullptr;
    }
    rt_call_slot(addr) = RtCallSlot{e, addr, gen};
    return e;
}

// The record that names `addr` in a table: the last one at or below it,
// unless the function it belongs to (the record itself, or for a label the
// function record before it) has a known size that ends at or before the
// address. A function of unknown size names every address up to the next
// record, as nothing says where it ends.
static const FuncTabEntry* named_entry(const FuncTabEntry* tab, int count, u32 off) {
    const FuncTabEntry* e = floor_entry(tab, count, off);
    if (!e) return nullptr;
    const FuncTabEntry* f = e;
    while (f > tab && f->size == 0) f--;
    if (f->size > 4 && off - f->addr >= f->size) return nullptr;
    return e;
}

const char* rt_name_of(u32 addr) {
    if (const DllRange* r = range_of(addr)) {
        const FuncTabEntry* e = named_entry(r->module->functab, (int)r->module->count, addr - r->start);
        return e ? e->name : r->module->name;
    }
    const FuncTabEntry* e = named_entry(rt_functab, rt_functab_count, addr);
    return e ? e->name : "?";
}

void rt_not_known(EeCtx* c, u32 addr) {
    // A thread entry or a handler starts with ra 0: there is no calling
    // instruction to name (ra - 8 would name the last function of the table).
    u32 ra = c->r[R_RA].w[0];
    const char* from = ra == 0 ? "no caller, ra 0" : rt_name_of(ra - 8);
    // Inside a loaded overlay the module and the offset say which of its
    // functions is missing from its table.
    if (const DllRange* r = range_of(addr))
        rt_fatal(c, "call to %08X, which is not a known function (%s+0x%x, from %s)", addr, r->module->name,
                 addr - r->start, from);
    rt_fatal(c, "call to %08X, which is not a known function (from %s)", addr, from);
}

void rt_unimpl(EeCtx* c, u32 addr, u32 word) {
    rt_fatal(c, "unimplemented instruction %08X at %08X (%s)", word, addr, rt_name_of(addr));
}

void rt_fell_off(EeCtx* c, u32 addr) {
    rt_fatal(c, "execution fell off the end of a function at %08X (%s)", addr, rt_name_of(addr - 4));
}

void rt_break(EeCtx* c, u32 addr) {
    rt_fatal(c, "break at %08X (%s)", addr, rt_name_of(addr));
}

// ---- Logging and fatal stops ----------------------------------------------------

void rt_log(const char* tag, const char* fmt, ...) {
    if (rt_verbose == 0) return;
    char line[2048];
    int n = std::snprintf(line, sizeof line, "[%-6s %5u] ", tag, kernel_vblank_count());
    if (n < 0) n = 0;
    if (n > (int)sizeof line - 2) n = (int)sizeof line - 2;
    va_list ap;
    va_start(ap, fmt);
    int m = std::vsnprintf(line + n, sizeof line - n - 1, fmt, ap);
    va_end(ap);
    if (m < 0) m = 0;
    size_t len = std::min<size_t>((size_t)n + m, sizeof line - 2);
    line[len++] = '\n';
    line[len] = 0;
    // One write per line, so lines of different threads do not mix.
    std::fwrite(line, 1, len, stderr);
}

static const char* const reg_names[32] = {
    "zero", "at", "v0", "v1", "a0", "a1", "a2", "a3", "t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7",
    "s0",   "s1", "s2", "s3", "s4", "s5", "s6", "s7", "t8", "t9", "k0", "k1", "gp", "sp", "fp", "ra"};

void dump_ctx(EeCtx* c) {
    for (int i = 0; i < 32; i++)
        std::fprintf(stderr, "%4s=%016llX%s", reg_names[i], (unsigned long long)c->r[i].d[0],
                     (i & 3) == 3 ? "\n" : " ");
    std::fprintf(stderr, "ra is in %s\n", rt_name_of(c->r[R_RA].w[0]));
    for (int i = 1; i < 32; i++) heap_explain(reg_names[i], c->r[i].w[0]);
    std::fprintf(stderr, "stack (return addresses from sp up):\n");
    if (!rt_ram) return;
    u32 start = c->r[R_SP].w[0] & 0x1FFFFFC;
    u32 stop = std::min<u32>(start + 8192, RT_RAM_SIZE);
    int lines = 0;
    for (u32 off = start; off + 4 <= stop && lines < 24; off += 4) {
        u32 w = rt_load_<u32>(rt_ram + off);
        if (w < 0x100008 || w > 0x1FFFFFF || (w & 3)) continue;
        u32 ins = rt_load_<u32>(rt_ram + w - 8);
        if ((ins >> 26) != 3 && (ins & 0xFC00003Fu) != 9) continue;
        std::fprintf(stderr, "  sp+%04X: %08X in %s\n", off - start, w, rt_name_of(w));
        lines++;
    }
}

std::atomic<void (*)(const char*)> rt_fatal_notice{nullptr};

void rt_fatal(EeCtx* c, const char* fmt, ...) {
    char msg[2048];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(msg, sizeof msg, fmt, ap);
    va_end(ap);
    std::fprintf(stderr, "\n*** FATAL (thread %d): %s\n", kernel_token_holder(), msg);
    if (c) dump_ctx(c);
    std::fflush(stderr);
    std::fflush(stdout);
    rt_fatal_end(msg);
}

std::atomic<int> rt_stopping{0};

void rt_fatal_end(const char* msg) {
    rt_stopping.store(1);
    if (void (*notice)(const char*) = rt_fatal_notice.load()) notice(msg);
    // Also here the held card write is waited for and the dump files are
    // closed: a fatal stop must not cut them short.
    platform_exit(1);
}

// ---- Empty feature hooks ----------------------------------------------------------

void heap_explain(const char*, u32) {}
int textfont_active() { return 0; }
const u8* textfont_replace(const u8*, int, int, const u32*, int*, int*) { return nullptr; }
u16 training_pad(u16 buttons) { return buttons; }
int training_key(const void*) { return 0; }
int training_hud() { return 0; }
int fight_on() { return 0; }
void gs_set_crt(int, int, int) {}

// ---- COP0 ------------------------------------------------------------------------
// Only what the game reads back: a Count register running at 294.912 MHz from
// host time, Status with its EIE bit, and PRId. While EIE is clear the
// kernel's preemption point and its system calls leave interrupts pending.

u32 rt_cop0_status = 0x70030C13;

u32 rt_mfc0(EeCtx*, int reg) {
    switch (reg) {
    case 9: {
        u64 ns = rt_clock_ns();
        u64 sec = ns / 1000000000, rest = ns % 1000000000;
        return (u32)(sec * 294912000 + rest * 294912 / 1000000);
    }
    case 12: return rt_cop0_status;
    case 15: return 0x2E20;
    default: return 0;
    }
}

void rt_mtc0(EeCtx*, int reg, u32 value) {
    if (reg == 12) rt_cop0_status = value;
}

void rt_ei(EeCtx*) { rt_cop0_status |= 0x10000; }
void rt_di(EeCtx*) { rt_cop0_status &= ~0x10000u; }

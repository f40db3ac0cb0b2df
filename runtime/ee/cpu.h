// Function tables, calls by guest address, traps, logging and fatal stops.
#pragma once
#include <atomic>

#include "runtime/ee/memory.h"

typedef void (*GuestFn)(EeCtx* c);

// One translated function or label.
struct FuncTabEntry {
    u32 addr;          // absolute in the main table, offset from the load base in an overlay's
    u32 size;          // bytes; 0 for a label inside a function
    GuestFn fn;
    const char* name;
};

// One number for the state of every function table: each change to the
// table in use, to a loaded overlay range or to the bound entries bumps
// it, and an answer remembered under an older number is not trusted.
extern std::atomic<u32> rt_functab_gen;
inline void rt_functab_changed() { rt_functab_gen.fetch_add(1, std::memory_order_relaxed); }

// The table in use for calls by guest address (sorted, unique addresses).
// Assigning either (tests put fakes in place that way) counts as a change.
struct FuncTabPtr {
    const FuncTabEntry* p;
    FuncTabPtr& operator=(const FuncTabEntry* v) {
        p = v;
        rt_functab_changed();
        return *this;
    }
    operator const FuncTabEntry*() const { return p; }
};
struct FuncTabCount {
    int n;
    FuncTabCount& operator=(int v) {
        n = v;
        rt_functab_changed();
        return *this;
    }
    operator int() const { return n; }
};
extern FuncTabPtr rt_functab;
extern FuncTabCount rt_functab_count;

// The main executable's table, built from the registration records.
extern const FuncTabEntry* rt_game_functab;
extern int rt_game_functab_count;

extern int rt_verbose;
extern int rt_trace_on;
extern int gpu_on;
// The loaded executable's entry point.
extern u32 rt_entry;

// Calls by guest address. Each host thread remembers one answer per slot,
// stamped with the generation it was found under: a call whose address is
// a constant always lands on the same slot, so after its first lookup it
// costs two compares and an indirect call; a call through guest data
// (callbacks, jump tables) shares the same slots by address.
struct RtCallSlot {
    const FuncTabEntry* e;
    u32 addr;
    u32 gen;
};
constexpr u32 RT_CALL_SLOTS = 4096;
extern __thread RtCallSlot rt_call_slots[RT_CALL_SLOTS];
inline RtCallSlot& rt_call_slot(u32 addr) {
    return rt_call_slots[((addr >> 2) ^ (addr >> 14)) & (RT_CALL_SLOTS - 1)];
}
// The lookup behind a slot that does not hold the address's current answer.
const FuncTabEntry* rt_find_slow(u32 addr);
[[noreturn]] void rt_not_known(EeCtx* c, u32 addr);

// The function or label at `addr` (in the main table, else in the loaded
// overlay that holds it), or null.
inline const FuncTabEntry* rt_find(u32 addr) {
    const RtCallSlot& s = rt_call_slot(addr);
    if (__builtin_expect(s.addr == addr && s.gen == rt_functab_gen.load(std::memory_order_relaxed), 1))
        return s.e;
    return rt_find_slow(addr);
}
// True while the table's entry at `addr` is the function `fn`: a caller may
// then do fn's work in place of the call by that address.
inline bool rt_holds(u32 addr, GuestFn fn) {
    const FuncTabEntry* e = rt_find(addr);
    return e && e->fn == fn;
}
inline void rt_call(EeCtx* c, u32 addr) {
    const FuncTabEntry* e = rt_find(addr);
    if (__builtin_expect(e == nullptr, 0)) rt_not_known(c, addr);
    e->fn(c);
}
inline void rt_jump(EeCtx* c, u32 addr) { rt_call(c, addr); }
const char* rt_name_of(u32 addr);
[[noreturn]] void rt_unimpl(EeCtx* c, u32 addr, u32 word);
[[noreturn]] void rt_fell_off(EeCtx* c, u32 addr);
[[noreturn]] void rt_break(EeCtx* c, u32 addr);
void rt_enter(EeCtx* c, u32 addr);

void rt_log(const char* tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
[[noreturn]] void rt_fatal(EeCtx* c, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// The end of every fatal stop, once its text is on standard error: the
// window's notice shows `msg` to the player when it is set, then the exit
// steps run and the process ends with exit code 1 (platform_exit).
[[noreturn]] void rt_fatal_end(const char* msg);
// Set once a fatal stop has begun to end the process: the guest stands still
// from then on, which is no hang to report.
extern std::atomic<int> rt_stopping;
// Set by the host window while it runs: shows a fatal stop's message to the
// player (after it is on standard error) and ends the process itself.
extern std::atomic<void (*)(const char*)> rt_fatal_notice;
void dump_ctx(EeCtx* c);

// COP0 as translated code reaches it: MFC0 and MTC0 of a register number,
// EI and DI. rt_cop0_status is the Status word (EIE is bit 0x10000).
extern u32 rt_cop0_status;
u32 rt_mfc0(EeCtx* c, int reg);
void rt_mtc0(EeCtx* c, int reg, u32 value);
void rt_ei(EeCtx* c);
void rt_di(EeCtx* c);

// Console output of the guest: a1 bytes from a0 to standard error.
void hle_tty_write(EeCtx* c);

// Empty feature hooks: each does nothing and gives its neutral value.
void heap_explain(const char* reg, u32 value);
int textfont_active();
const u8* textfont_replace(const u8* texels, int w, int h, const u32* palette, int* out_w, int* out_h);
u16 training_pad(u16 buttons);
int training_key(const void* event);
int training_hud();
int fight_on();
void gs_set_crt(int interlace, int mode, int field);

// ---- Registration of translated functions --------------------------------
//
// Every translated function and label is declared with one record beside it:
//
//     GAME_FUNC(GAME_Main, 0x1003A0, 0x1C8) { ... body on c ... }
//     GAME_LABEL(GAME_Main_44, GAME_Main, 0x1003E4) { ... continues ... }
//     DLL_FUNC(fmap, FMAP_TaskOpen, 0x100, 0x40) { ... }
//
// The records collect in one registry per table at static initialisation;
// rt_functab_build sorts them into the tables and stops on two records at
// one address.

struct FuncRegistry;
struct FuncRecord {
    // `parent` is set for a label: its name is made from the parent's name
    // and the label's offset when the tables are built.
    FuncRecord(FuncRegistry* reg, u32 addr, u32 size, GuestFn fn, const char* name,
               const FuncRecord* parent = nullptr);
    FuncTabEntry e;
    const FuncRecord* parent;
    FuncRecord* next;
};
struct FuncRegistry {
    const char* name;      // "game" or the overlay's name
    FuncRecord* head;      // records in registration order
    int count;
};

extern FuncRegistry rt_game_registry;

// Builds every table from its registry: the main table and each overlay's.
// Returns 0, or -1 after printing each duplicate address to standard error.
int rt_functab_build();
// Sorts a table in place and checks it for duplicate addresses; the index
// of the first duplicate, or -1 when the table is sound.
int rt_functab_sort(FuncTabEntry* tab, int count);

// Functions the game reaches through words of its own data: a callback
// set in the executable's data holds the game's addresses of functions the
// project registers elsewhere. A binder runs once the executable is in guest
// memory, reads its words and adds one more entry to the main table for
// each (rt_functab_bind); the entries stay for the whole run. A binder
// returns false with a message in `err` when the data are not what it
// expects.
typedef bool (*LoadBinderFn)(char* err, size_t n);
struct LoadBinder {
    explicit LoadBinder(LoadBinderFn fn);
    LoadBinderFn fn;
    LoadBinder* next;
};
void rt_functab_bind(u32 addr, GuestFn fn, const char* name);
// Runs every binder and puts the table in use together with the entries
// they added. False, with the first message, when a binder refuses or an
// added entry lands on an address the table already has.
bool rt_run_load_binders(char* err, size_t n);

#define RT_CAT2_(a, b) a##b
#define RT_CAT_(a, b) RT_CAT2_(a, b)

#define GAME_FUNC(name, addr, size)                                                  \
    void name(EeCtx* c);                                                             \
    static FuncRecord RT_CAT_(name, _rec_)(&rt_game_registry, addr, size, name, #name); \
    void name([[maybe_unused]] EeCtx* c)

// A label: a second entry at `addr` inside `func` (declared before it in the
// same file). Its name reads "func+0x44".
#define GAME_LABEL(name, func, addr)                                           \
    void name(EeCtx* c);                                                       \
    static FuncRecord RT_CAT_(name, _rec_)(&rt_game_registry, addr, 0, name, #name, \
                                           &RT_CAT_(func, _rec_));             \
    void name([[maybe_unused]] EeCtx* c)

// Overlay functions: registered in the module's table at their offset from
// its load base.
#define DLL_REGISTRY(module) RT_CAT_(module, _registry)
#define DLL_FUNC(module, name, offset, size)                                                 \
    extern FuncRegistry DLL_REGISTRY(module);                                                \
    void name(EeCtx* c);                                                                     \
    static FuncRecord RT_CAT_(name, _rec_)(&DLL_REGISTRY(module), offset, size, name, #name); \
    void name([[maybe_unused]] EeCtx* c)
#define DLL_LABEL(module, name, func, offset)                                            \
    extern FuncRegistry DLL_REGISTRY(module);                                            \
    void name(EeCtx* c);                                                                 \
    static FuncRecord RT_CAT_(name, _rec_)(&DLL_REGISTRY(module), offset, 0, name, #name, \
                                           &RT_CAT_(func, _rec_));                       \
    void name([[maybe_unused]] EeCtx* c)

// Registers a binder (see LoadBinder) at static initialisation.
#define RT_LOAD_BINDER(fn) static LoadBinder RT_CAT_(fn, _binder_)(fn)

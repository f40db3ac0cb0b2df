// The test fixture for translated game code.
#include "support/game/game_fixture.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <utility>

namespace {

// A fake is one of a fixed set of trampolines: each is a plain GuestFn
// that knows its slot and so the address it stands for.
constexpr int MAX_FAKES = 4096;
// Table entry k pairs slots[k].addr with trampolines[k] and points into slots[k].name, so whatever
// moves a slot must also redo its entry.
struct FakeSlot {
    u32 addr;
    std::function<void(EeCtx*)> fn;
    std::string name;
};
FakeSlot slots[MAX_FAKES];
int nslots = 0;
// Points at the running test's calls between SetUp and TearDown; while it is null, dispatch logs
// nothing.
std::vector<FakeCall>* call_log = nullptr;

// Logs before running the body, so the record holds the registers as passed in, and a fake that
// calls another fake appears ahead of it in the log.
void dispatch(int i, EeCtx* c) {
    FakeCall k{};
    k.addr = slots[i].addr;
    // Relies on t0..t3 following a0..a3 in the register numbering, and takes the low 64 bits of
    // each.
    for (int r = 0; r < 8; r++) k.a[r] = c->r[R_A0 + r].d[0], k.f[r] = c->f[12 + r];
    k.ra = c->r[R_RA].w[0];
    k.sp = c->r[R_SP].w[0];
    if (call_log) call_log->push_back(k);
    if (slots[i].fn) slots[i].fn(c);
}

template <int I>
void trampoline(EeCtx* c) { dispatch(I, c); }

template <int... I>
constexpr std::array<GuestFn, sizeof...(I)> make_trampolines(std::integer_sequence<int, I...>) {
    return {trampoline<I>...};
}
constexpr auto trampolines = make_trampolines(std::make_integer_sequence<int, MAX_FAKES>{});

// Throwing unwinds out of the guest code to the test. The values are copied into the exception.
void fixture_fatal(EeCtx*, u32 msg, const u32* values, int count) {
    throw GameStop{msg, std::vector<u32>(values, values + count), guest_text(msg)};
}

}  // namespace

void GameFixture::SetUp() {
    ASSERT_TRUE(memory_init());
    std::memset(rt_spr, 0, sizeof rt_spr);
    std::memset(&ctx, 0, sizeof ctx);
    c = &ctx;
    c->thread_id = 1;
    c->r[R_SP].d[0] = STACK_TOP;
    ASSERT_EQ(rt_functab_build(), 0);
    // Slots are global and outlive a test. Clearing the count before rebuild_table makes it
    // publish the plain function table with no fakes in it.
    nslots = 0;
    calls.clear();
    call_log = &calls;
    rebuild_table();
    rt_dll_reset();
    libc_heap_reset(HEAP_START, HEAP_END);
    game_fatal_hook = fixture_fatal;
}

// The global table pointer must leave table_ here, since table_ is destroyed with the fixture
// object. The hook and the log pointer are put back for the same reason: both serve only a running
// test.
void GameFixture::TearDown() {
    game_fatal_hook = game_fatal_default;
    rt_dll_reset();
    rt_functab = rt_game_functab;
    rt_functab_count = rt_game_functab_count;
    call_log = nullptr;
    nslots = 0;
}

// Builds the live table from the game's functions plus one entry per fake. A function whose
// address is faked is left out first, because the sort reports a duplicate address and the
// assertion then fails.
void GameFixture::rebuild_table() {
    table_.assign(rt_game_functab, rt_game_functab + rt_game_functab_count);
    if (nslots == 0) {
        rt_functab = table_.data();
        rt_functab_count = (int)table_.size();
        return;
    }
    table_.clear();
    for (int i = 0; i < rt_game_functab_count; i++) {
        bool replaced = false;
        for (int k = 0; k < nslots; k++) replaced |= slots[k].addr == rt_game_functab[i].addr;
        if (!replaced) table_.push_back(rt_game_functab[i]);
    }
    for (int k = 0; k < nslots; k++)
        table_.push_back(FuncTabEntry{slots[k].addr, SIZE_UNKNOWN, trampolines[k], slots[k].name.c_str()});
    ASSERT_EQ(rt_functab_sort(table_.data(), (int)table_.size()), -1) << "two fakes at one address";
    rt_functab = table_.data();
    rt_functab_count = (int)table_.size();
}

// Faking an address again swaps only the body: the entry and trampoline stay valid because
// dispatch looks the body up at each call, and the first name is kept.
void GameFixture::fake(u32 addr, std::function<void(EeCtx*)> fn, const char* name) {
    for (int k = 0; k < nslots; k++) {
        if (slots[k].addr == addr) {
            slots[k].fn = std::move(fn);
            return;
        }
    }
    ASSERT_LT(nslots, MAX_FAKES) << "too many fakes";
    int k = nslots++;
    slots[k] = FakeSlot{addr, std::move(fn), name};
    // The in-place path needs table_ to be the live, sorted table. If rt_functab points elsewhere,
    // everything is rebuilt instead.
    if (rt_functab != table_.data()) return rebuild_table();
    // Into the sorted table in place, over the function at its address.
    FuncTabEntry e{addr, SIZE_UNKNOWN, trampolines[k], slots[k].name.c_str()};
    // Finds the first entry not below addr. With entries at 0x100 and 0x200, a fake at 0x180 goes
    // between them, while one at 0x200 overwrites the second.
    auto at = std::lower_bound(table_.begin(), table_.end(), addr,
                               [](const FuncTabEntry& t, u32 a) { return t.addr < a; });
    if (at != table_.end() && at->addr == addr) *at = e;
    else table_.insert(at, e);
    // An insert can reallocate the vector, so pointer and count are published again.
    rt_functab = table_.data();
    rt_functab_count = (int)table_.size();
}

void GameFixture::unfake(u32 addr) {
    for (int k = 0; k < nslots; k++) {
        if (slots[k].addr != addr) continue;
        // The last fake takes the freed slot (and its trampoline).
        if (k != nslots - 1) slots[k] = std::move(slots[nslots - 1]);
        // With three fakes, removing slot 0 moves slot 2 into it and leaves two. The moved fake
        // now needs trampoline 0 and its name's new address, which the rebuild supplies.
        slots[--nslots] = FakeSlot{};
        return rebuild_table();
    }
}

std::vector<FakeCall> GameFixture::calls_to(u32 addr) const {
    std::vector<FakeCall> out;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out), [&](const FakeCall& k) { return k.addr == addr; });
    return out;
}

void GameFixture::put(u32 addr, std::initializer_list<u8> bytes) {
    ASSERT_TRUE(rt_copy_to_guest(addr, bytes.begin(), (u32)bytes.size()));
}

void GameFixture::put_words(u32 addr, std::initializer_list<u32> words) {
    for (u32 w : words) wr32(c, addr, w), addr += 4;
}

void GameFixture::put_text(u32 addr, const std::string& s) {
    ASSERT_TRUE(rt_copy_to_guest(addr, s.c_str(), (u32)s.size() + 1));
}

// Checks the range one byte at a time, so text close to the end of valid memory is still read.
// Stops at a zero byte, an invalid address or max characters.
std::string GameFixture::text(u32 addr, u32 max) {
    std::string s;
    for (u32 i = 0; i < max; i++) {
        const u8* p = rt_guest_range(addr + i, 1);
        if (!p || !*p) break;
        s += (char)*p;
    }
    return s;
}

bool GameFixture::load_file(u32 addr, const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return rt_copy_to_guest(addr, bytes.data(), (u32)bytes.size());
}

// The DllModule keeps pointers into m's name, table and base cell. They stay good because modules_
// is a deque, whose elements do not move when more are appended.
FakeModule& GameFixture::fake_module(const char* name, u32 image_size, std::vector<FuncTabEntry> table) {
    modules_.emplace_back();
    FakeModule& m = modules_.back();
    m.name = name;
    m.table = std::move(table);
    EXPECT_EQ(rt_functab_sort(m.table.data(), (int)m.table.size()), -1) << "two entries at one offset";
    m.module = DllModule{m.name.c_str(), image_size, 0, nullptr, m.table.data(), (u32)m.table.size(), &m.base};
    return m;
}

void GameFixture::load_module(FakeModule& m, u32 base) { rt_dll_register(base, &m.module); }

// addiu sign-extends its immediate, so the high half is rounded up when bit 15 is set. For
// 0x128000, lui gets 0x13 and addiu 0x8000, that is -0x8000: 0x130000 - 0x8000 = 0x128000.
void GameFixture::put_pair(u32 lui_addr, u32 imm_addr, u32 target) {
    wr32(c, lui_addr, 0x3C020000u | ((target + 0x8000u) >> 16));
    wr32(c, imm_addr, 0x24420000u | (target & 0xFFFFu));
}

// The field holds the target in words: 0x10E000 becomes 0x43800 and the word 0x0C043800. The top
// four address bits are not stored, so the target must share the jump's 256 MB region.
void GameFixture::put_jal(u32 addr, u32 target) { wr32(c, addr, 0x0C000000u | ((target >> 2) & 0x03FFFFFFu)); }

// The battle test mode's half of the editor frame benchmark: one frame of
// the parts selection list with its 15 visible rows, on the test image's
// fixture, against a plain C++ loop doing the same arithmetic on host arrays.
// Included by the benchmark program, which registers the two functions
// below:
//
//     using stest_frame_bench::BM_HostSelectPartsFrame, stest_frame_bench::BM_SelectPartsFrame;
//     BENCHMARK(BM_SelectPartsFrame)->Unit(benchmark::kMicrosecond);
//     BENCHMARK(BM_HostSelectPartsFrame)->Unit(benchmark::kMicrosecond);
//     // goal: BM_SelectPartsFrame within 3x of BM_HostSelectPartsFrame
//
// (the program links the tests' support library and includes bench/ for
// sento_bench_setup.h).
//
// BM_SelectPartsFrame: STST_SelectParts over the parts list of kind 2 (49
// entries, the window opened on the slot's current item), with Down pressed
// afresh every frame, so that the cursor walks the list, scrolls its window
// and wraps at the end. The frame runs the image's own title, text set-up
// and part row drawers (ten named parts, none empty) and prints the cursor
// mark, the 15 entries (the current item in cyan) and four help lines. Every
// call that leaves the image's code is a text printer call, and each reaches
// a counting stand-in instead of the fixture's logging fake: it counts the
// call and folds its arguments (the argument count of a print by its text)
// into a checksum. The timed frames reach no logging fake (checked).
//
// BM_HostSelectPartsFrame: the same frame on host copies of the list, the
// page's part values, the page and unit names and the text addresses: the
// cursor and window moves, the title, part row and entry names' addresses,
// colours and positions, each printer call's arguments folded into the
// same checksum by a plain function the loop may inline. In set-up
// one frame of each from the same start is run and the checksums, the call
// counts and the windows compared.
#pragma once
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

#include "game/common/window_kit/win_common.h"
#include "game/main/core/game_pad.h"
#include "game/main/core/glb_data.h"
#include "bench/common/sento_bench_setup.h"
#include "support/game/stest/stest_image_fixture.h"

namespace stest_frame_bench {

// What the frame's printer calls reach: a count and a checksum of their
// arguments, the same for the guest's stand-ins and the host's loop.
struct TextCounts {
    u64 calls = 0, sum = 0;
    bool operator==(const TextCounts&) const = default;
};
inline TextCounts text_counts;
inline void fold(u64 v) { text_counts.sum = (text_counts.sum ^ v) * 0x100000001B3ull; }

enum : u32 { T_FONT = 1, T_AREA, T_PRIORITY, T_COLOUR, T_FOCUS, T_PRINT };

// The number of arguments of each print, by its text (the fixture's data rows
// lie 0x400 apart from overlay_fixture::DATA).
inline std::array<u8, 1024> print_args{};
inline u32 text_slot(u32 text) { return ((text - overlay_fixture::DATA) >> 10) & 1023u; }

// The printer calls' count and checksum: the guest's stand-ins reach it
// through the function table, the host loop as a plain function it may
// inline.
inline void host_text(u32 kind, u32 a0, u32 a1 = 0, u32 a2 = 0, u32 a3 = 0, u32 a4 = 0) {
    text_counts.calls++;
    fold(kind);
    switch (kind) {
    case T_AREA: fold(a0), fold(a1), fold(a2), fold(a3), fold(a4); break;
    case T_COLOUR: fold(a0), fold(a1), fold(a2), fold(a3); break;
    case T_FOCUS: fold(a0), fold(a1), fold(a2); break;  // mode, x and y bits
    case T_PRINT:
        fold(a0);
        if (print_args[text_slot(a0)] > 1) fold(a1);
        if (print_args[text_slot(a0)] > 2) fold(a2);
        break;
    default: fold(a0);
    }
}

// The guest's stand-ins.
template <u32 Kind>
void stand_in(EeCtx* c) {
    if constexpr (Kind == T_FOCUS) host_text(Kind, arg(c, 0), float_bits(farg(c, 0)), float_bits(farg(c, 1)));
    else host_text(Kind, arg(c, 0), arg(c, 1), arg(c, 2), arg(c, 3), arg(c, 4));
}

constexpr u32 RESULT = 0x00500000;
constexpr u32 KIND = 2, CURRENT = 100;  // items 78-126; the window opens at top 21, row 1

class SelectPartsMachine : public StestImageFixture {
public:
    void TestBody() override {}
    std::string error;
    PlainFunctions plain;

    void init() {
        SetUp();
        if (HasFatalFailure()) return fail("the fixture's set-up failed");
        // Texts with their argument counts.
        auto text = [&](const Off& o, u8 args) {
            put_text(at(o), o.name);
            print_args[text_slot(at(o))] = args;
        };
        text(L.StstPartsTitle, 3);
        text(L.StstPartsTitleLine, 1);
        for (const Off& o : L.StstPartsRowFormat) text(o, 2);
        for (const Off& o : L.StstPartsRowEmpty) text(o, 1);
        text(L.StstPartsRowLast, 1);
        text(L.StstPartsListCursor, 1);
        text(L.StstPartsListFormat, 2);
        for (const Off& o : L.StstPartsListHelp) text(o, 1);
        for (u32 p = 0; p < 4; p++) st<u32>(c, at(L.StstPageNames) + 4 * p, at(L.StstPartsTitle) + 0x100 + 0x10 * p);
        st<s8>(c, at(L.StstPageByte), 0);
        st<s8>(c, at(L.StstSlotSel), 2);
        const u32 parts[6] = {5, 180, 230, 100, 130, 40}, options[4] = {351, 360, 380, 411};
        for (u32 i = 0; i < 6; i++) st<u32>(c, at(L.StstPartsValue[i]), parts[i]);
        for (u32 i = 0; i < 4; i++) st<u32>(c, at(L.StstPartsOptions) + 4 * i, options[i]);
        call(c, 0, at(L.STST_MakePartsList), KIND, CURRENT);
        for (u32 a : {addr_of::FSF_SetFont, addr_of::FSF_SetDispArea, addr_of::FSF_SetPriority,
                      addr_of::FSF_SetFontColor, addr_of::FSF_MoveFocus, addr_of::FSF_Print})
            fake(a);
        plain.begin();
        plain.put(addr_of::FSF_SetFont, stand_in<T_FONT>);
        plain.put(addr_of::FSF_SetDispArea, stand_in<T_AREA>);
        plain.put(addr_of::FSF_SetPriority, stand_in<T_PRIORITY>);
        plain.put(addr_of::FSF_SetFontColor, stand_in<T_COLOUR>);
        plain.put(addr_of::FSF_MoveFocus, stand_in<T_FOCUS>);
        plain.put(addr_of::FSF_Print, stand_in<T_PRINT>);
        if (!plain.error.empty()) return fail(plain.error);
        plain.install();
        calls.clear();
    }
    // One frame of the list, Down pressed afresh.
    s32 frame_once() {
        SYS_PadRep.set(c, PAD_DOWN);
        SYS_PadTrg.set(c, PAD_DOWN);
        return call<s32>(c, 0, at(L.STST_SelectParts), RESULT, CURRENT);
    }
    bool logged() const { return !calls.empty(); }
    EeCtx* context() const { return c; }
    u32 row(const Off& r) const { return at(r); }
    std::pair<s32, s32> window() const {
        return {ld<s16>(c, at(L.StstPartsListTop)), ld<s16>(c, at(L.StstPartsListRow))};
    }
    void done() { TearDown(); }
    void fail(const std::string& e) {
        if (error.empty()) error = e;
    }
};

// The frame on host arrays.
struct HostSelectParts {
    std::array<u16, 100> entries{};
    s32 count = 0, top = 0, row = 0;
    std::array<u32, 10> values{};  // part slots 0-5, option slots 0-3
    u32 page_name = 0, unit = 0;
    u32 title = 0, title_line = 0, row_last = 0, cursor = 0, format = 0;
    std::array<u32, 10> row_format{};
    std::array<u32, 4> help{};
    static constexpr s32 ROWS = 15;

    void read(SelectPartsMachine& m) {
        EeCtx* c = m.context();
        const StestLayout& L = StestImageFixture::L;
        for (u32 i = 0; i < 100; i++) entries[i] = ld<u16>(c, m.row(L.StstPartsListEntries) + 2 * i);
        count = ld<s8>(c, m.row(L.StstPartsListCount));
        std::tie(top, row) = m.window();
        for (u32 i = 0; i < 6; i++) values[i] = ld<u32>(c, m.row(L.StstPartsValue[i]));
        for (u32 i = 0; i < 4; i++) values[6 + i] = ld<u32>(c, m.row(L.StstPartsOptions) + 4 * i);
        page_name = ld<u32>(c, m.row(L.StstPageNames) + 4u * (u32)ld<s8>(c, m.row(L.StstPageByte)));
        unit = GlbVrekRec::at((u32)ld<s8>(c, m.row(L.StstSlotSel)));
        title = m.row(L.StstPartsTitle), title_line = m.row(L.StstPartsTitleLine);
        for (u32 r = 0; r < 10; r++) row_format[r] = m.row(L.StstPartsRowFormat[r]);
        row_last = m.row(L.StstPartsRowLast), cursor = m.row(L.StstPartsListCursor);
        format = m.row(L.StstPartsListFormat);
        for (u32 i = 0; i < 4; i++) help[i] = m.row(L.StstPartsListHelp[i]);
    }
    static u32 fbits(s32 v) { return float_bits((float)v); }
    static u32 item_name(u32 n) { return n < GlbItemRec::COUNT ? GlbItemRec::at(n) : 0; }
    static void focus(s32 x, s32 y) { host_text(T_FOCUS, 1, fbits(x), fbits(y)); }
    static void print_init(u32 font) {
        host_text(T_FONT, font);
        host_text(T_AREA, 0, 0, 512, 448, 0);
        host_text(T_PRIORITY, 1);
        host_text(T_COLOUR, 255, 255, 255, 255);
    }
    void frame() {
        // Down, fresh: the window scrolls until its end, then wraps.
        s32 largest = count - ROWS;
        row++;
        if (top < largest) {
            if (row >= ROWS - 1) top++, row = ROWS - 2;
        } else if (row >= ROWS) {
            top = 0, row = 0;
        }
        // The title, the part rows, the cursor mark, the entries, the help lines.
        print_init(0);
        focus(16, 32);
        host_text(T_PRINT, title, page_name, unit);
        focus(16, 54);
        host_text(T_PRINT, title_line);
        print_init(1);
        for (u32 r = 0; r < 10; r++) {
            focus(32, 92 + 16 * (s32)r);
            host_text(T_PRINT, row_format[r], item_name(values[r]));
        }
        focus(32, 252);
        host_text(T_PRINT, row_last);
        focus(314, 92 + 16 * row);
        host_text(T_PRINT, cursor);
        for (s32 i = 0; i < ROWS; i++) {
            u16 n = entries[(u32)(top + i)];
            host_text(T_COLOUR, n == CURRENT ? 0 : 255, 255, 255, 255);
            focus(330, 92 + 16 * i);
            host_text(T_PRINT, format, item_name(n));
        }
        host_text(T_COLOUR, 255, 255, 255, 255);
        for (u32 i = 0; i < 4; i++) {
            focus(32, 352 + 16 * (s32)i);
            host_text(T_PRINT, help[i]);
        }
    }
};

// The set-up of both benchmarks: the machine, its host copy, one frame on
// each from the same start, compared.
inline std::string check_select_parts(SelectPartsMachine& m, HostSelectParts& h) {
    m.init();
    if (!m.error.empty()) return m.error;
    h.read(m);
    text_counts = {};
    if (m.frame_once() != 0) return "the list closed";
    TextCounts guest = text_counts;
    text_counts = {};
    h.frame();
    if (m.logged()) return "the frame reached a logging fake";
    if (guest.calls != text_counts.calls) return "the frames make different numbers of printer calls";
    if (!(guest == text_counts)) return "the frames' printer calls differ";
    if (m.window() != std::pair{h.top, h.row}) return "the windows differ";
    return "";
}

inline void BM_SelectPartsFrame(benchmark::State& state) {
    auto m = std::make_unique<SelectPartsMachine>();
    auto h = std::make_unique<HostSelectParts>();
    std::string e = check_select_parts(*m, *h);
    if (!e.empty()) state.SkipWithError(e.c_str());
    u64 before = text_counts.calls;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m->frame_once());
        benchmark::ClobberMemory();
    }
    if (e.empty() && m->logged()) state.SkipWithError("a timed frame reached a logging fake");
    using C = benchmark::Counter;
    state.counters["text_calls"] = C((double)(text_counts.calls - before), C::kAvgIterations);
    m->done();
}

inline void BM_HostSelectPartsFrame(benchmark::State& state) {
    auto m = std::make_unique<SelectPartsMachine>();
    auto h = std::make_unique<HostSelectParts>();
    std::string e = check_select_parts(*m, *h);
    if (!e.empty()) state.SkipWithError(e.c_str());
    m->done();
    u64 before = text_counts.calls;
    for (auto _ : state) {
        h->frame();
        benchmark::DoNotOptimize(text_counts);
        benchmark::ClobberMemory();
    }
    using C = benchmark::Counter;
    state.counters["text_calls"] = C((double)(text_counts.calls - before), C::kAvgIterations);
}

}  // namespace stest_frame_bench

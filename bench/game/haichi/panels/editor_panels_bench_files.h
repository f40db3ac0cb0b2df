// The placement text file's half of the editor panels benchmark.
//
// BM_ReadPlacementFile: readhaichitxt of a 256-line placement file on the
// tests' placement editor fixture, the host files on in a temporary settings
// folder: the file opened, read whole into the FIFO block and closed, each
// line copied into the line buffer, split at its commas and read field by
// field with the game's sscanf into the entry (the two labels looked up in
// a 60-row label table by getlabel2num, strcmp row by row). Every call
// that leaves the image's code reaches the real function or a plain
// stand-in (the FIFO block at a fixed place), never a logging fake
// (checked).
//
// BM_HostReadPlacementFile: the same line splitting and field reading as
// plain C++ on a host copy of the file's bytes: header skip, 255-byte line
// cut, split into at most 31 fields, strtol and strtof for the numbers and
// floats, strcmp over the same 60 labels, the same stores into a host
// table. One read of each from the same file is compared entry by entry.
//
// The registrations stand below; the goal stands in editor_panels_bench.cpp,
// where the benchmark table reads the goals. It links qorvel_test_support.
#pragma once
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/dll_main_calls.h"
#include "game/haichi/editor/page_records.h"
#include "game/haichi/panels/text_files_funcs.h"
#include "game/main/lib/sce.h"
#include "runtime/iop/hostfs.h"
#include "bench/common/sento_bench_setup.h"
#include "support/game/haichi/haichi_fixture.h"
#include "support/tools/tools.h"

namespace editor_panels_files {

inline constexpr u32 LINES = 256, LABELS = 60;
inline constexpr u32 TEXTS = 0x1A00000, WORK = 0x1B00000, NAMES = 0x1B00100, BLOCK = 0x1C00000, BLOCK_ID = 9;
inline constexpr u32 OPEN = 0x3F0000, READ = 0x3F0010, CLOSE = 0x3F0030, FIFO_GET = 0x3F0040, FIFO_HOLD = 0x3F0050;

// The label table's rows: "label0".. with numbers 10 apart; the last is
// a second label the rule keeps.
inline std::string label_text(u32 i) { return i == LABELS - 1 ? "far" : "label" + std::to_string(i); }
inline s16 label_number(u32 i) { return i == LABELS - 1 ? (s16)6000 : (s16)(10 * i); }

// The file: a header, then 256 entry lines whose labels reach rows all
// over the table (and one text no row carries), floats in thousandths.
inline std::string placement_file() {
    std::string f = "MAP,m722\n";
    char buf[64];
    for (u32 i = 0; i < LINES; i++) {
        std::string l1 = (i % 17 == 5) ? "1234" : label_text((i * 7) % LABELS);
        std::string l2 = label_text((i * 13) % LABELS);
        f += "NPC,1," + l1 + "," + l1 + "," + l2 + "," + std::to_string(i % 50) + "," + (i % 9 ? "0" : "1") + "," +
             std::to_string(i % 30) + ",0";
        for (u32 k = 0; k < 8; k++) {
            std::snprintf(buf, sizeof buf, ",%.3f", (double)((s32)(i * 8 + k) - 900) * 0.125);
            f += buf;
        }
        f += ",X";
        for (u32 k = 0; k < 4; k++) {
            std::snprintf(buf, sizeof buf, ",%.3f", (double)(k + i) * 0.5);
            f += buf;
        }
        f += "," + std::to_string(i) + "\n";
    }
    return f;
}

inline void stand_fifo_get(EeCtx* c) { ret(c, BLOCK_ID); }
inline void stand_fifo_hold(EeCtx* c) { ret(c, 1); }
inline void stand_fifo_handle(EeCtx* c) { ret(c, arg(c, 0) == haichi_text::FIFO_KEY ? BLOCK_ID : 0u); }
inline void stand_fifo_address(EeCtx* c) { ret(c, arg(c, 0) == BLOCK_ID ? BLOCK : 0u); }
inline void stand_fifo_release(EeCtx* c) { ret(c, 0); }

class PlacementFileMachine : public HaichiFixture {
public:
    void TestBody() override {}
    std::string error;
    PlainFunctions plain;
    std::unique_ptr<TempDir> dir;

    void init() {
        SetUp();
        if (HasFatalFailure()) return fail("the fixture's set-up failed");
        dir = std::make_unique<TempDir>();
        setenv("QORVEL_DATA", dir->path.c_str(), 1);
        setenv("QORVEL_HOSTFS", "1", 1);
        mkdir((*dir / "hostfs").c_str(), 0755);
        write_file(*dir / "hostfs/m722.txt", placement_file());
        // The map (index 0, map 722, name part "m722"), the formats and the label table.
        st<u32>(c, at(L.haichiwork), WORK);
        HaichiWork::curmapno.set(c, WORK, 0);
        put_words(at(L.maplist), {722u | (0xFFFFu << 16)});
        st<u32>(c, at(L.nametblptr), NAMES);
        u32 t = TEXTS;
        auto text_at = [&](const std::string& s) {
            u32 a = t;
            put_text(a, s);
            t += ((u32)s.size() + 16) & ~7u;
            return a;
        };
        put_words(NAMES, {text_at("m722"), 722, 0, 0});
        for (u32 i = 0; i < LABELS; i++) {
            st<u32>(c, at(L.labeltbl) + 8 * i, text_at(label_text(i)));
            st<s16>(c, at(L.labeltbl) + 8 * i + 4, label_number(i));
        }
        put_text(at(L.htnamefmt), "host0:%s.txt");
        put_text(at(L.htnumfmt), "%d");
        put_text(at(L.htfloatfmt), "%f");
        put_text(at(L.htlabelfmt), "%s");
        put_text(at(L.labelnumfmt), "%hd");
        put_text(at(L.defaultlabel), "----");
        // The image's call words, the FIFO calls and the import's row (the
        // image's fixture leaves it a fake): fakes first, then the real
        // functions or plain stand-ins in their places. The lookups are the
        // fixture image's own bodies.
        put_jal(at(L.jal_sceOpen), OPEN);
        put_jal(at(L.jal_sceRead), READ);
        put_jal(at(L.jal_sceClose), CLOSE);
        dll_main_calls.FIFO_GetMemory = FIFO_GET;
        dll_main_calls.FIFO_CloseMemory = FIFO_HOLD;
        for (u32 a : {OPEN, READ, CLOSE, FIFO_GET, FIFO_HOLD, addr_of::FIFO_GetHandle, addr_of::FIFO_GetAddress,
                      addr_of::FIFO_OpenMemory})
            fake(a);
        answer(L.readhaichitxt, [](EeCtx*) {});
        plain.begin();
        plain.put(OPEN, sceOpen);
        plain.put(READ, sceRead);
        plain.put(CLOSE, sceClose);
        plain.put(FIFO_GET, stand_fifo_get);
        plain.put(FIFO_HOLD, stand_fifo_hold);
        plain.put(addr_of::FIFO_GetHandle, stand_fifo_handle);
        plain.put(addr_of::FIFO_GetAddress, stand_fifo_address);
        plain.put(addr_of::FIFO_OpenMemory, stand_fifo_release);
        plain.put(at(L.readhaichitxt), [](EeCtx* c) { readhaichitxt_body(c, L); });
        if (!plain.error.empty()) return fail(plain.error);
        plain.install();
        calls.clear();
    }
    void read_once() { call(c, 0, at(L.readhaichitxt)); }
    bool logged() const { return !calls.empty(); }
    EeCtx* context() const { return c; }
    void done() {
        hostfs_reset();
        unsetenv("QORVEL_HOSTFS");
        unsetenv("QORVEL_DATA");
        dll_main_calls = dll_main_call_defaults;
        TearDown();
        dir.reset();
    }
    void fail(const std::string& e) {
        if (error.empty()) error = e;
    }
};

// The read on host data: the fields the import stores, per entry.
struct HostEntry {
    u16 kind = 0, cond = 0, status = 0x8000, subid = 0;
    s16 labelno = 0, labelno2 = -1;
    float f[12] = {};  // radius1, radius2, pos, rot, extra, posofs
};

struct HostPlacementRead {
    std::string data;
    char labels[LABELS][16] = {};
    s16 numbers[LABELS] = {};
    HostEntry table[LINES];
    u32 filled = 0;

    HostPlacementRead() {
        data = placement_file();
        for (u32 i = 0; i < LABELS; i++) {
            std::snprintf(labels[i], sizeof labels[i], "%s", label_text(i).c_str());
            numbers[i] = label_number(i);
        }
    }
    static s32 number(const char* s, s32 preset) {
        char* end;
        long v = std::strtol(s, &end, 10);
        return end == s ? preset : (s32)v;
    }
    static void real(const char* s, float* to) {
        char* end;
        float v = std::strtof(s, &end);
        if (end != s) *to = v;
    }
    s16 label(char* s) const {
        char word[64];
        if (std::strlen(s) > 63) s[63] = 0;
        std::snprintf(word, sizeof word, "%s", s);
        for (u32 i = 0; i < LABELS; i++)
            if (std::strcmp(labels[i], word) == 0) return numbers[i];
        return (s16)number(word, 0);
    }
    void run() {
        const char* p = data.data();
        size_t left = data.size();
        while (left) {
            left--;
            if (*p++ == '\n') break;
        }
        char line[256];
        char* field[32];
        static char blank[1] = {0};
        filled = 0;
        for (u32 n = 0; n < LINES && left;) {
            const char* nl = (const char*)std::memchr(p, '\n', left < 256 ? left : 256);
            size_t len, taken;
            if (nl) {
                len = (size_t)(nl - p), taken = len + 1;
            } else if (left < 256) {
                len = taken = left;
            } else {
                len = 255;
                const char* q = (const char*)std::memchr(p + 255, '\n', left - 255);
                taken = q ? (size_t)(q - p) + 1 : left;
            }
            std::memcpy(line, p, len);
            line[len] = 0;
            p += taken, left -= taken;
            u32 count = 0;
            for (char* s = line; *s && count < 31;) {
                field[count++] = s;
                char* comma = std::strchr(s, ',');
                if (!comma) break;
                *comma = 0;
                s = comma + 1;
            }
            for (u32 i = count; i < 32; i++) field[i] = blank;
            if (count < 2) continue;
            HostEntry& e = table[n++];
            number(field[1], 0), number(field[2], 0);
            s16 l1 = label(field[3]), l2 = label(field[4]);
            u16 cond = (u16)number(field[5], 0);
            if (number(field[6], 0) == 1) cond |= 0x8000;
            u16 status = (u16)number(field[7], 0);
            if (number(field[8], 0) == 1) status |= 0x8000;
            for (u32 k = 0; k < 8; k++) real(field[9 + k], &e.f[k]);
            u32 index_field;
            if (!*field[18]) {
                for (u32 k = 8; k < 12; k++) e.f[k] = 0.0f;
                index_field = 20;
            } else {
                u32 from = *field[21] ? 18 : 17;
                for (u32 k = 0; k < 4; k++) real(field[from + k], &e.f[8 + k]);
                index_field = from + 7;
            }
            number(field[index_field], 0);
            e.kind = 1, e.subid = 2, e.labelno = l1;
            e.labelno2 = (l2 != -1 && l2 <= 5000) ? (s16)-1 : l2;
            e.cond = cond, e.status = status;
            filled = n;
        }
    }
};

// The first entry where the guest's table and the host's differ, "" when none.
inline std::string compare(PlacementFileMachine& m, const HostPlacementRead& h) {
    EeCtx* c = m.context();
    using E = HaichiEntry;
    const u32 offs[12] = {12, 20, 24, 28, 32, 36, 40, 44, 16, 48, 52, 56};
    if (h.filled != LINES) return "the host read filled " + std::to_string(h.filled) + " entries";
    for (u32 i = 0; i < LINES; i++) {
        u32 e = HaichiTable::entry(HaichiFixture::TABLE, i);
        const HostEntry& w = h.table[i];
        if (E::kind.get(c, e) != w.kind || E::subid.get(c, e) != w.subid || E::cond.get(c, e) != w.cond ||
            E::status.get(c, e) != w.status || E::labelno.get(c, e) != w.labelno || E::labelno2.get(c, e) != w.labelno2)
            return "entry " + std::to_string(i);
        for (u32 k = 0; k < 12; k++)
            if (ld<float>(c, e + offs[k]) != w.f[k]) return "entry " + std::to_string(i) + " float " + std::to_string(k);
    }
    return "";
}

inline std::string check(PlacementFileMachine& m, HostPlacementRead& h) {
    m.init();
    if (!m.error.empty()) return m.error;
    m.read_once();
    h.run();
    if (m.logged()) return "the read reached a logging fake";
    return compare(m, h);
}

inline void BM_ReadPlacementFile(benchmark::State& state) {
    auto m = std::make_unique<PlacementFileMachine>();
    auto h = std::make_unique<HostPlacementRead>();
    std::string e = check(*m, *h);
    if (!e.empty()) state.SkipWithError(e.c_str());
    for (auto _ : state) {
        m->read_once();
        benchmark::ClobberMemory();
    }
    if (e.empty() && m->logged()) state.SkipWithError("a timed read reached a logging fake");
    state.SetItemsProcessed((s64)state.iterations() * LINES);
    m->done();
}

inline void BM_HostReadPlacementFile(benchmark::State& state) {
    auto m = std::make_unique<PlacementFileMachine>();
    auto h = std::make_unique<HostPlacementRead>();
    std::string e = check(*m, *h);
    if (!e.empty()) state.SkipWithError(e.c_str());
    m->done();
    for (auto _ : state) {
        h->run();
        benchmark::DoNotOptimize(*h);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed((s64)state.iterations() * LINES);
}

}  // namespace editor_panels_files

using editor_panels_files::BM_HostReadPlacementFile, editor_panels_files::BM_ReadPlacementFile;
BENCHMARK(BM_ReadPlacementFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostReadPlacementFile)->Unit(benchmark::kMicrosecond);

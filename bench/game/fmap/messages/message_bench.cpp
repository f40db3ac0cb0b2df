// The message window against plain host code in the same run: one frame of
// a 3-line, 60-letter page (the interpreter builds the page buffer, the
// drawing prints it through an instant printer and fades its letters; the
// calls out of them reach counting stand-ins) against a host loop doing the
// same walks on host arrays; and a pass of the
// map-effect task over its 434 idle material entries and 20 free effect
// slots in guest memory against the same walk over host arrays.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/ee/memory.h"
#include "bench/common/sento_bench_setup.h"
#include "support/game/fmap/map_effects/meffect_fixture.h"
#include "support/game/fmap/messages/msf_fixture.h"

namespace {

using W = MSF_MsgWnd;

constexpr u32 PRIMS = 0x1C80000, PRIM_SIZE = 0xA0;
constexpr int LETTERS = 60, LINES = 3;

// The page: three lines of 20 letters.
std::string page_text() {
    std::string s;
    for (int l = 0; l < LINES; l++) {
        for (int i = 0; i < LETTERS / LINES; i++) s += (char)('A' + (l * 7 + i) % 26);
        if (l + 1 < LINES) s += (char)msf_code::NEWLINE;
    }
    s += (char)msf_code::END;
    return s;
}

// The calls out of the measured functions, counted: the printer's prim
// count, its print, the prim look-up, the camera change, and the calls
// that only need to happen (the printer's current state, its flags and
// colour, the page reset).
struct Counts {
    u64 prim_num = 0, print = 0, prim = 0, camera = 0, load_current = 0, flag_on = 0, flag_off = 0, color = 0,
        reset = 0;
    bool operator==(const Counts&) const = default;
};
Counts counts;
s32 in_use = 5;  // the printer's prims in use
// The printer draws at once: the page's letters take prims from 105 on.
void stand_prim_num(EeCtx* c) {
    counts.prim_num++;
    if (arg(c, 0)) wr32(c, arg(c, 0), 100);
    ret(c, in_use);
}
void stand_print(EeCtx* c) {
    counts.print++;
    in_use += LETTERS;
    ret(c, 0.0f);
}
void stand_prim(EeCtx* c) {
    counts.prim++;
    ret(c, PRIMS + (arg<u32>(c, 0) & 0x7FF) * PRIM_SIZE);
}
void stand_camera(EeCtx* c) {
    counts.camera++;
    ret(c, 3);
}
void stand_load_current(EeCtx*) { counts.load_current++; }
void stand_flag_on(EeCtx*) { counts.flag_on++; }
void stand_flag_off(EeCtx*) { counts.flag_off++; }
void stand_color(EeCtx*) { counts.color++; }
void stand_reset(EeCtx*) { counts.reset++; }

// The message tests' synthetic image, set up outside a test. Every call out
// of the interpreter and the drawing reaches a counting stand-in; the
// set-up's first frame runs once through the logging fakes and once through
// the stand-ins from the same start and must leave guest memory the same
// with the same calls, and the timed frames reach no logging fake (checked).
class MessageMachine : public MsfFixture {
public:
    std::string error;
    PlainFunctions plain;
    void TestBody() override {}
    void done() { TearDown(); }
    void init() {
        SetUp();
        u32 w = wnd(0);
        W::areaW.set(c, w, 240);
        W::letterFade.set(c, w, 0.25f);
        put_str(page_text());
        // Logging fakes that answer through the stand-ins, for the first
        // frame's check (first_frame).
        fake(addr_of::FSF_Get2DPrimNum, stand_prim_num);
        fake(addr_of::FSF_PrintPos, stand_print);
        fake(addr_of::B3D_Get2DDrawPrim, stand_prim);
        fake(addr_of::FSF_ChangeCamera, stand_camera);
        fake(addr_of::FSF_LoadCurrent, stand_load_current);
        fake(addr_of::FSF_FlagOn, stand_flag_on);
        fake(addr_of::FSF_FlagOff, stand_flag_off);
        fake(addr_of::FSF_SetColor, stand_color);
        fake(fn(OFFS.reset_text), stand_reset);  // the page reset of a new page
    }
    // One frame: the interpreter lays the whole page out, the drawing prints it.
    void frame() {
        u32 w = wnd(0);
        W::state.set(c, w, 0x40000000u);
        W::letterNum.set(c, w, 0);
        W::letterAcc.set(c, w, 1.0f);
        W::speed.set(c, w, 0.0f);
        W::pageText.set(c, w, TEXT);
        W::lastFull.set(c, w, -1);
        W::fadeSteps.set(c, w, 0, 1);
        in_use = 5;
        call(c, 0, fn(OFFS.interpret), w);
        call(c, 0, fn(OFFS.msg_draw), w);
    }
    // The first frame twice from the same start: through the logging fakes,
    // then through the counting stand-ins, which are in use from then on.
    // Both must leave guest memory the same and make the same calls.
    void first_frame() {
        std::vector<u8> start(RT_RAM_SIZE), faked(RT_RAM_SIZE), now(RT_RAM_SIZE);
        rt_copy_from_guest(start.data(), 0, RT_RAM_SIZE);
        counts = {};
        calls.clear();
        frame();
        Counts logged;
        for (const FakeCall& k : calls) {
            u32 a = k.addr;
            if (a == addr_of::FSF_Get2DPrimNum) logged.prim_num++;
            else if (a == addr_of::FSF_PrintPos) logged.print++;
            else if (a == addr_of::B3D_Get2DDrawPrim) logged.prim++;
            else if (a == addr_of::FSF_ChangeCamera) logged.camera++;
            else if (a == addr_of::FSF_LoadCurrent) logged.load_current++;
            else if (a == addr_of::FSF_FlagOn) logged.flag_on++;
            else if (a == addr_of::FSF_FlagOff) logged.flag_off++;
            else if (a == addr_of::FSF_SetColor) logged.color++;
            else if (a == fn(OFFS.reset_text)) logged.reset++;
            else return fail("the frame called an unexpected fake");
        }
        // The fakes answer through the stand-ins, which counted each call.
        if (!(counts == logged)) return fail("the fakes' calls were not counted");
        if (logged.prim < LETTERS) return fail("the drawing did not look up every letter's prim");
        calls.clear();
        rt_copy_from_guest(faked.data(), 0, RT_RAM_SIZE);
        rt_copy_to_guest(0, start.data(), RT_RAM_SIZE);
        plain.begin();
        plain.put(addr_of::FSF_Get2DPrimNum, stand_prim_num);
        plain.put(addr_of::FSF_PrintPos, stand_print);
        plain.put(addr_of::B3D_Get2DDrawPrim, stand_prim);
        plain.put(addr_of::FSF_ChangeCamera, stand_camera);
        plain.put(addr_of::FSF_LoadCurrent, stand_load_current);
        plain.put(addr_of::FSF_FlagOn, stand_flag_on);
        plain.put(addr_of::FSF_FlagOff, stand_flag_off);
        plain.put(addr_of::FSF_SetColor, stand_color);
        plain.put(fn(OFFS.reset_text), stand_reset);
        if (!plain.error.empty()) return fail(plain.error);
        plain.install();
        counts = {};
        frame();
        if (!calls.empty()) return fail("the frame reached a logging fake");
        if (!(counts == logged)) return fail("the stand-ins were called otherwise than the fakes");
        rt_copy_from_guest(now.data(), 0, RT_RAM_SIZE);
        if (now != faked) return fail("the stand-ins' frame wrote otherwise than the fakes'");
    }
    void fail(const std::string& e) {
        if (error.empty()) error = e;
    }
    bool logged_calls() const { return !calls.empty(); }
    u8 alpha(int letter) const { return rd8(c, PRIMS + (u32)(105 + letter) * PRIM_SIZE + 27); }
};

// The map-effect tests' synthetic images, with the tests' fakes of the disc,
// block memory and 3-D layer under them, set up outside a test: after the
// module's start every material entry is free and every effect slot empty.
class EffectMachine : public MeffectFixture {
public:
    void TestBody() override {}
    void done() { TearDown(); }
    void init() { SetUp(); }
    // One pass of the real task of the first image; the calls it made to fakes.
    size_t effect_pass() {
        task();
        size_t n = calls.size();
        calls.clear();
        return n;
    }
};

// Guest memory, the fakes and the loaded images belong to the process, so
// each benchmark sets its machine up for its run and tears it down after.
template <class M>
struct Running {
    std::unique_ptr<M> m = std::make_unique<M>();
    Running() { m->init(); }
    ~Running() { m->done(); }
};

void BM_MessageFrame(benchmark::State& state) {
    Running<MessageMachine> r;
    MessageMachine& m = *r.m;
    m.first_frame();
    if (!m.error.empty()) {
        state.SkipWithError(m.error.c_str());
        return;
    }
    for (auto _ : state) m.frame();
    if (m.logged_calls()) state.SkipWithError("a timed frame reached a logging fake");
    if (m.alpha(0) != 63) state.SkipWithError("the page's letters were not faded");
}
BENCHMARK(BM_MessageFrame);

// The same walks on host arrays. The interpreter's walk and each of the
// drawing's 60 letter searches are one layout walk over the text from its
// start, as the game's are: every letter copied into the walk's scratch
// (its byte count kept), measured from the window's widths (a space, else
// the cell width times its bytes) into the x and column words, counted, and
// at each new line the widest line and the line count kept; a search ends
// at its letter and gives its code. Then every letter gets the alpha of its
// age.
struct HostWindow {
    u32 option;
    s32 space, cell, area;
};
struct HostWalk {
    s32 col = 0, x = 0, widest = 0, lines = 1, letters = 0, bytes = 0;
    char scratch[4] = {};
};
// The walk to letter `stop` (or the whole text for -1): its code, or -1.
inline int host_layout(const HostWindow& w, const std::string& text, int stop, HostWalk& k) {
    k = HostWalk{};
    for (size_t i = 0; i < text.size(); i++) {
        const u8 ch = (u8)text[i];
        if (ch == msf_code::END) break;
        if (ch == msf_code::NEWLINE) {
            k.widest = std::max(k.widest, k.x);
            k.x = 0;
            k.col = 0;
            k.lines++;
            continue;
        }
        k.scratch[0] = (char)ch;
        k.bytes = 1;
        const s32 wd = ch == ' ' ? w.space : w.cell * k.bytes;
        k.x += wd;
        k.col += k.bytes;
        if (k.letters++ == stop) return ch;
    }
    k.widest = std::max(k.widest, k.x);
    return -1;
}
void BM_HostMessageFrame(benchmark::State& state) {
    const std::string text = page_text();
    const HostWindow w{0, 10, 10, 240};
    std::vector<u8> alphas(LETTERS);
    HostWalk k;
    for (auto _ : state) {
        host_layout(w, text, -1, k);
        benchmark::DoNotOptimize(k);
        for (int l = 0; l < LETTERS; l++) {
            const int code = host_layout(w, text, l, k);
            benchmark::DoNotOptimize(k);
            if (code == ' ' || code < 0) continue;
            double age = 1.0;
            float v = (float)(1.0 - age / (1.0 / 0.25));
            v = v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
            alphas[l] = (u8)(int)((1.0f - v) * 255.0f);
        }
        benchmark::DoNotOptimize(alphas.data());
    }
}
// Measured at 13.6 us against 3.6 us (3.8x); the frame cost 34.6 us with
// the letter helpers asked for at each letter. What is left is the walk's
// own steps, about 7 ns a letter over the 1830 letters the searches walk.
// goal: BM_MessageFrame within 3x of BM_HostMessageFrame
BENCHMARK(BM_HostMessageFrame);

void BM_EffectTaskPass(benchmark::State& state) {
    Running<EffectMachine> r;
    EffectMachine& m = *r.m;
    size_t work = 0;
    for (auto _ : state) work += m.effect_pass();
    if (work != 0) state.SkipWithError("an idle pass reached the disc or an effect");
}
BENCHMARK(BM_EffectTaskPass);

// The same walk on host arrays: every material entry's state, top down,
// then every slot's kind and its work area's first byte.
void BM_HostEffectTaskPass(benchmark::State& state) {
    struct Material {
        u8 state, count;
        s32 value;
    };
    struct Slot {
        s32 kind;
        u8 work[256];
    };
    std::vector<Material> materials(meffect::SOZAI_COUNT, Material{0, 0, -1});
    std::vector<Slot> slots(meffect::EFFECT_COUNT);
    for (auto& s : slots) s.kind = -1;
    for (auto _ : state) {
        u32 busy = 0;
        for (size_t m = materials.size(); m-- > 0;) {
            const Material& e = materials[m];
            s32 req = (s8)e.value;
            switch (e.state) {
            case meffect::SZ_REQUESTED: busy++; break;
            case meffect::SZ_LOADING:
            case meffect::SZ_CANCEL_REQ:
            case meffect::SZ_CANCELLING: busy += req >= 0; break;
            default: break;
            }
        }
        for (size_t s = slots.size(); s-- > 0;)
            if (slots[s].kind != -1 && slots[s].work[0] != meffect::ST_DONE) busy++;
        benchmark::DoNotOptimize(busy);
        benchmark::ClobberMemory();
    }
}
// goal: BM_EffectTaskPass within 3x of BM_HostEffectTaskPass
BENCHMARK(BM_HostEffectTaskPass);

}  // namespace

// What the battle benchmarks' machines share: the fixture's logging fakes
// replaced by plain functions for the timed frames, the host copy of the
// stage's weapon and damage-number flags the frames scan, and the two
// halves of a frame benchmark (the check frame before the guest's timed
// frames, and the host's timed frames).
#pragma once
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/sento/stage/stage_records.h"
#include "runtime/ee/cpu.h"

// A copy of the function table in use in which some entries call plain
// functions instead of the fixture's logging fakes. It is put in use by
// install() and stays in use until the fixture's TearDown.
class PlainFunctions {
public:
    std::string error;  // the first address without one function to replace

    void begin() {
        table.assign((const FuncTabEntry*)rt_functab, (const FuncTabEntry*)rt_functab + (int)rt_functab_count);
    }
    void put(u32 addr, GuestFn f) {
        u32 n = 0;
        for (FuncTabEntry& e : table)
            if (e.addr == addr) e.fn = f, n++;
        if (n != 1 && error.empty()) error = "no function to replace at " + std::to_string(addr);
    }
    void install() {
        rt_functab = table.data();
        rt_functab_count = (int)table.size();
    }

private:
    std::vector<FuncTabEntry> table;
};

// The stage's weapon fade and damage-number flags, as the host frames
// scan them.
struct StageFlags {
    std::array<u8, SefWeaponRec::COUNT> weapon{};
    std::array<u8, SefDamageGlyph::COUNT> glyph{};

    void read(EeCtx* c, u32 weapons, u32 glyphs) {
        for (u32 i = 0; i < SefWeaponRec::COUNT; i++) weapon[i] = SefWeaponRec::flags.get(c, weapons + SefWeaponRec::SIZE * i);
        for (u32 i = 0; i < SefDamageGlyph::COUNT; i++)
            glyph[i] = SefDamageGlyph::flags.get(c, glyphs + SefDamageGlyph::SIZE * i);
    }
    // The entries the timed frames never find: a weapon fading, a damage
    // number shown.
    u32 live() const {
        u32 n = 0;
        for (u8 f : weapon)
            if (f & 0x06) n++;
        for (u8 f : glyph)
            if ((f & 0x03) == 0x03) n++;
        return n;
    }
};

// The check before a guest frame benchmark: the machine set up, one frame
// at step 1.0 on the machine and on its host copy, and the first
// difference between them (or the machine's set-up error), "" when none.
template <class Machine, class Host>
std::string check_frame(Machine& m, Host& h) {
    m.init();
    h = m.host();
    m.frame();
    h.frame();
    return m.error.empty() ? m.compare(h) : m.error;
}

// A host frame benchmark: the host copy of the machine's state after its
// check frame, at step 0.0, timed frame after frame (frame: one host frame
// with what it starts from again, its result kept from the optimiser).
template <class Machine, class Host, class Frame>
void host_frames(benchmark::State& state, Frame frame) {
    auto m = std::make_unique<Machine>();
    m->init();
    m->frame();
    m->set_step(0.0f);
    Host h = m->host();
    m->done();
    for (auto _ : state) {
        frame(h);
        benchmark::ClobberMemory();
    }
}

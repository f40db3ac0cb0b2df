// The fixture of the boot, pad, game-task and overlay-manager tests: every
// entry of the table of calls into other areas leads to a fake of the game
// fixture, named for the entry, so that a test sees each call in order with
// its arguments and decides its answer. A fake answers 0 until the test
// gives it a body; `forward` lets the real function run (logged all the same).
#pragma once
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "support/game/game_fixture.h"
// (after the fixture: gtest before the game library's names)
#include "game/main/core/game_calls.h"

class CoreFixture : public GameFixture {
protected:
    static constexpr u32 FAKE_BASE = 0x00F00000;  // entry i's fake at FAKE_BASE + 8 i
    static constexpr int MAX_ENTRIES = 192;

    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_LE(main_call_count, MAX_ENTRIES);
        for (int i = 0; i < main_call_count; i++) {
            main_calls.*(main_call_names[i].slot) = routes()[i];
            fake(FAKE_BASE + 8 * (u32)i, [](EeCtx* c) { ret(c, 0); }, main_call_names[i].name);
        }
    }
    void TearDown() override {
        main_calls = main_call_defaults;
        GameFixture::TearDown();
    }

    static int index(const std::string& name) {
        for (int i = 0; i < main_call_count; i++)
            if (name == main_call_names[i].name) return i;
        ADD_FAILURE() << "no entry " << name;
        return 0;
    }
    static u32 addr_of(const std::string& name) { return FAKE_BASE + 8 * (u32)index(name); }

    // The body of entry `name`'s fake.
    void on(const std::string& name, std::function<void(EeCtx*)> fn) { fake(addr_of(name), std::move(fn)); }
    void answer(const std::string& name, s32 v) { on(name, [v](EeCtx* c) { ret(c, v); }); }
    // The real function runs behind the fake.
    void forward(const std::string& name) {
        GuestFn real = main_call_defaults.*(main_call_names[index(name)].slot);
        on(name, [real](EeCtx* c) { real(c); });
    }

    // The entries reached, in order (calls to other fakes left out).
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const FakeCall& k : calls)
            if (k.addr >= FAKE_BASE && k.addr < FAKE_BASE + 8 * (u32)main_call_count)
                out.push_back(main_call_names[(k.addr - FAKE_BASE) / 8].name);
        return out;
    }
    std::vector<FakeCall> calls_of(const std::string& name) const { return calls_to(addr_of(name)); }

private:
    template <int I>
    static void route(EeCtx* c) { rt_call(c, FAKE_BASE + 8 * (u32)I); }
    template <int... I>
    static constexpr std::array<GuestFn, sizeof...(I)> make_routes(std::integer_sequence<int, I...>) {
        return {route<I>...};
    }
    static const std::array<GuestFn, MAX_ENTRIES>& routes() {
        static constexpr auto r = make_routes(std::make_integer_sequence<int, MAX_ENTRIES>{});
        return r;
    }
};

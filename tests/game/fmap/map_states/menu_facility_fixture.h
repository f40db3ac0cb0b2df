// The fixture of the top-menu, inn and guest tests: the field-map image's
// message window and the map-menu routines of other files as logging
// fakes, and the town windows reached through call words faked by routine
// name, one fake for every call word of that routine in the image.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/fmap/screen_effects/seff.h"
#include "game/fmap/map_states/map_state_records.h"
#include "support/game/tmap/town/town_fixture.h"

class MenuFacilityFixture : public TownFixture {
protected:
    using W = MNMF_MapMenuWork;
    static constexpr s32 MSG_BASE = 1000;
    static constexpr u32 WINDOW = 1;

    void SetUp() override {
        TownFixture::SetUp();
        if (HasFatalFailure()) return;
        fake_screen_calls();
        host_event_vars();
        for (const Off* r : {&M.msg_on, &M.msg_off, &M.set_flag, &M.MNMF_TopMenuHelp, &M.MNMF_CreditWindowSwitch,
                             &M.MNMF_TopMenuClose, &M.FMAP_TaskDispOn, &M.FMAP_TaskDispOff, &M.lf_set_disp_chunk})
            fake(at(*r));
        fake(at(M.get_status), [this](EeCtx* c) { ret(c, msg_status); });
    }

    // A work record of a facility visit: message window 1, base 1000.
    u32 work(s16 state = 0, s16 step = 0) {
        u32 w = menu_work();
        W::msgWindow.set(c, w, (s32)WINDOW);
        W::msgBase.set(c, w, MSG_BASE);
        W::state.set(c, w, state);
        W::step.set(c, w, step);
        return w;
    }

    // A jump table the image holds at a row of its own: the addresses of
    // the label rows, in this order.
    void table_of(const Off& table, std::initializer_list<const Off*> labels) {
        u32 a = at(table);
        for (const Off* l : labels) wr32(c, a, at(*l)), a += 4;
    }

    // One fake for every call word of the routine `name` in the image
    // ("ShopMenu_Suspend", "description routine", ...).
    u32 callee(const MapStateLayout& L, const std::string& name, std::function<void(EeCtx*)> fn = {}) {
        u32 a = stub(std::move(fn), "window routine");
        auto [rows, n] = fixture_plain_rows(static_cast<MapMenuRows&>(const_cast<MapStateLayout&>(L)));
        std::string head = name + " call word";
        bool any = false;
        for (size_t i = 0; i < n; i++)
            if (std::strncmp(rows[i].name, head.c_str(), head.size()) == 0) put_jal(at_in(L, rows[i]), a), any = true;
        EXPECT_TRUE(any) << "no call word of " << name;
        return a;
    }
    u32 callee(const std::string& name, std::function<void(EeCtx*)> fn = {}) { return callee(M, name, std::move(fn)); }
    u32 answer(const std::string& name, s32 v) {
        return callee(name, [v](EeCtx* c) { ret(c, v); });
    }

    // The first argument of each call that reached `addr`.
    std::vector<s64> firsts(u32 addr) const {
        std::vector<s64> v;
        for (const FakeCall& k : calls_to(addr)) v.push_back((s64)(s32)k.a[0]);
        return v;
    }
    // The message offsets shown in the window, in order.
    std::vector<s32> shown() const {
        std::vector<s32> v;
        for (const FakeCall& k : calls_to(at(M.msg_on))) v.push_back((s32)k.a[1] - MSG_BASE);
        return v;
    }
    // The option flag changes of the window: +bits set, -bits cleared.
    std::vector<s64> msg_flags() const {
        std::vector<s64> v;
        for (const FakeCall& k : calls_to(at(M.set_flag))) v.push_back(k.a[2] ? (s64)(u32)k.a[1] : -(s64)(u32)k.a[1]);
        return v;
    }
    s32 msg_status = 0;
};

// A table of event-command cases: a handler label, its operand block and a
// fixture in, the calls it makes (with the widths it gave its arguments)
// and the wait it registers out.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/fmap/events/event_dispatch.h"
#include "game/main/core/glb_data.h"
#include "support/game/fmap/events/event_fixture.h"

struct EvtCmdCase {
    const char* name;
    const Off EventLayout::* label;
    std::vector<s32> operands;
    std::function<void(EeCtx*)> setup = {};
    std::vector<std::string> calls = {};
    std::vector<u32> wait = {};  // the work from +0; empty: no wait
    std::function<void(EeCtx*)> check = {};
};

class EvtCmdTableFixture : public EventFixture {
protected:
    static constexpr u32 COMMAND = 40;

    void SetUp() override {
        EventFixture::SetUp();
        init_tasks();
        fake(at(E.EVENT_DebugPrint));
        fake(at(E.EVENT_GiveItemTask));
    }
    // Calls to `addr` are logged as "name a0 .. a(n-1)", signed.
    void named(u32 addr, const char* name, int args, std::function<void(EeCtx*)> body = {}) {
        names_[addr] = {name, args};
        fake(addr, std::move(body));
    }
    std::vector<std::string> log() const {
        std::vector<std::string> out;
        for (const FakeCall& f : calls) {
            auto n = names_.find(f.addr);
            if (n == names_.end()) continue;
            std::string s = n->second.first;
            for (int i = 0; i < n->second.second; i++) s += " " + std::to_string((s32)f.a[i]);
            out.push_back(s);
        }
        return out;
    }
    // One case from a cleared game-data block and an empty wait table.
    void run_case(const EvtCmdCase& k) {
        SCOPED_TRACE(k.name);
        init_tasks();
        clear_waits();
        for (u32 a = GLB_DATA; a < GLB_DATA + GLB_DATA_SIZE; a += 4) wr32(c, a, 0);
        if (k.setup) k.setup(c);
        calls.clear();
        table(COMMAND, E.*k.label);
        u32 sp = c->r[R_SP].w[0];
        for (u32 i = 0; i < k.operands.size(); i++) wr32(c, OPERANDS + 4 * i, (u32)k.operands[i]);
        run(E.EVENT_funcM, {COMMAND, OPERANDS, (u32)k.operands.size()});
        EXPECT_EQ(c->r[R_SP].w[0], sp);
        EXPECT_EQ(log(), k.calls);
        EXPECT_EQ(calls_to(at(E.EVENT_DebugPrint)).size(), 1u) << "one silent print";
        if (k.wait.empty()) {
            EXPECT_EQ(wait_state(0), 0u) << "no wait";
        } else {
            ASSERT_EQ(wait_state(0), 1u);
            u32 work = rd32(c, wait_word(0) + 4);
            for (u32 i = 0; i < k.wait.size(); i++) EXPECT_EQ(rd32(c, work + 4 * i), k.wait[i]) << "work +" << 4 * i;
        }
        if (k.check) k.check(c);
    }

private:
    std::map<u32, std::pair<const char*, int>> names_;
};

// A party: battle slot s holds member record s, whose character is
// charas[s]; a negative number, and every slot past the list, is empty.
inline void evt_party(EeCtx* c, std::initializer_list<s32> charas) {
    u32 s = 0;
    for (s32 ch : charas) {
        GlbBattleSlot.set(c, s, ch < 0 ? 0xFF : (u8)s);
        if (ch >= 0) GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(s), (u8)ch);
        s++;
    }
    for (; s < GLB_SLOTS; s++) GlbBattleSlot.set(c, s, 0xFF);
}

/*
 * Drives one event command at a time through EVENT_funcM and compares its effects with a case:
 * logged calls, registered tasks and the wait table. SetUp wraps the real SYS_RgstTask so that
 * tasks are created and remembered. A test names its services with watch before run_case, because
 * calls to other addresses are dropped before the comparison.
 */
#include "support/game/fmap/events/event_cmd_fixture.h"

#include <algorithm>

#include "game/main/core/evt.h"
#include "game/main/core/sys_task.h"

void EventCmdFixture::SetUp() {
    EventFixture::SetUp();
    if (HasFatalFailure()) return;
    init_tasks();
    fake(at(E.EVENT_DebugPrint));
    // The real task registration, remembered.
    fake(addr_of::SYS_RgstTask, [this](EeCtx* c) {
        // Read before the real body runs, since that body shares these registers; v0 holds the
        // record only afterwards.
        u32 fn = c->r[R_A0].w[0];
        ::SYS_RgstTask(c);
        registered.push_back({fn, c->r[R_V0].w[0]});
    });
}

void EventCmdFixture::watch(const std::vector<Callee>& callees) {
    for (const Callee& e : callees) {
        fake(addr_of(e));
        watched_.push_back(addr_of(e));
    }
}

void EventCmdFixture::run_case(const Case& k) {
    SCOPED_TRACE(k.name);
    clear_waits();
    calls.clear();
    registered.clear();
    table(40, E.*k.label);
    for (size_t i = 0; i < k.ops.size(); i++) wr32(c, OPERANDS + 4 * (u32)i, (u32)k.ops[i]);
    run(E.EVENT_funcM, {40, OPERANDS, (u32)k.ops.size()});

    std::vector<FakeCall> seen;
    for (const FakeCall& f : calls)
        if (std::find(watched_.begin(), watched_.end(), f.addr) != watched_.end()) seen.push_back(f);
    ASSERT_EQ(seen.size(), k.calls.size()) << "calls to the watched services";
    for (size_t i = 0; i < seen.size(); i++) {
        const Call& want = k.calls[i];
        EXPECT_EQ(seen[i].addr, addr_of(want.to)) << "call " << i;
        // Only the listed arguments are compared, as 32-bit words, so 0xFFFFFFFF and -1 match.
        for (size_t j = 0; j < want.a.size(); j++)
            EXPECT_EQ((s32)seen[i].a[j], (s32)want.a[j]) << "call " << i << " a" << j;
        for (size_t j = 0; j < want.f.size(); j++) EXPECT_EQ(seen[i].f[j], want.f[j]) << "call " << i << " f" << j;
    }

    ASSERT_EQ(registered.size(), k.tasks.size()) << "tasks registered";
    u32 busy = 0;
    for (size_t i = 0; i < k.tasks.size(); i++) {
        const Task& t = k.tasks[i];
        EXPECT_EQ(registered[i].fn, at(E.*t.row)) << "task " << i;
        // Word +4 of a task record is the address of its work words.
        u32 work = rd32(c, registered[i].rec + 4);
        for (size_t j = 0; j < t.work.size(); j++) EXPECT_EQ(rd32(c, work + 4 * (u32)j), t.work[j]) << "work +" << 4 * j;
        if (t.wait) {
            EXPECT_EQ(wait_state(t.slot), 1u);
            EXPECT_EQ(wait_word(t.slot), registered[i].rec);
            busy++;
        }
    }
    // Counting the whole table also catches an entry taken without a matching task: one waiting
    // task and two non-zero states fail here.
    u32 states = 0;
    for (u32 i = 0; i < EVTHI_WAIT_ENTRIES; i++) states += wait_state(i) != 0;
    EXPECT_EQ(states, busy) << "wait-table entries taken";
}

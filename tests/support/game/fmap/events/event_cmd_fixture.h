// EventFixture for the tables of event-command handlers: a case names a
// handler label, its operand block (the count is the block's length), the
// calls it must make to the services the test watches, with their argument
// registers, and the task it must register with the work words it writes.
//
//     class ObjectCmdTest : public EventCmdFixture {};
//     TEST_F(ObjectCmdTest, Handlers) {
//         watch({on(&EventLayout::FMAP_CreateObj)});
//         run_case({"create", &EventLayout::EVENT_funcM_a0, {0x10005},
//                   {{on(&EventLayout::FMAP_CreateObj), {5}}}});
//     }
#pragma once
#include <string>
#include <variant>
#include <vector>

#include "game/fmap/events/event_dispatch.h"
#include "support/game/fmap/events/event_fixture.h"

class EventCmdFixture : public EventFixture {
protected:
    using Label = const Off EventLayout::*;
    // A callee: a row of the image or a guest address.
    struct Callee {
        Label row = nullptr;
        u32 addr = 0;
    };
    static Callee on(Label row) { return {row, 0}; }
    static Callee on_addr(u32 addr) { return {nullptr, addr}; }

    // A call the handler must make: its integer argument registers a0.. as
    // 32-bit words (a value read at 16 or 8 bits arrives sign- or
    // zero-extended) and its float arguments f12...
    struct Call {
        Callee to;
        std::vector<s64> a;
        std::vector<float> f = {};
    };
    // A task the handler must register: the task's row, whether it takes a
    // wait slot (the slot is the first free one, `slot`) and its work words
    // from +0.
    struct Task {
        Label row = nullptr;
        bool wait = true;
        std::vector<u32> work = {};
        u32 slot = 0;
    };
    struct Case {
        std::string name;
        Label label;
        std::vector<s32> ops;
        std::vector<Call> calls;  // in order, among the watched callees
        std::vector<Task> tasks = {};
    };

    void SetUp() override;
    // The services whose calls a case lists: fakes that only log, unless a
    // test gives one a body with `fake` after this.
    void watch(const std::vector<Callee>& callees);
    // The command reaches the case's label through handler-table word 40;
    // the watched calls, the registered tasks and the wait table must be as
    // the case says (the wait table and the logs are cleared first).
    void run_case(const Case& k);

    u32 addr_of(const Callee& e) const { return e.row ? at(E.*e.row) : e.addr; }

    struct Registered {
        u32 fn, rec;
    };
    std::vector<Registered> registered;

private:
    std::vector<u32> watched_;
};

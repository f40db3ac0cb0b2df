// Event scripts for the main executable's event machine: the handler and
// state tables as the executable's data holds them (with this fixture's
// command numbers, which are the table's business), a builder of script
// bytes, and an event data block's entries.
//
//     evt_machine_tables(c);
//     evt_put_event(c, BLOCK, 3, BLOCK + 0x40, EvtScript().op(evt_cmd::YIELD).op(evt_cmd::END));
//     call(c, 0, dll_main_calls.EVTHI_StartEvent, BLOCK, 3u);
#pragma once
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/main/core/evt.h"

// The fixture's command numbers.
namespace evt_cmd {
enum : u8 {
    END = 0x00, YIELD = 0x01, JUMP = 0x02, JUMP_IF = 0x03, EQ = 0x04, GE = 0x05, GT = 0x06, NE = 0x07,
    SET = 0x10, ADD = 0x11, SUB = 0x12, MUL = 0x13, DIV = 0x14, MOD = 0x15, INC = 0x16, DEC = 0x17,
    FUNC0 = 0x1E,  // 0x1E + k: k arguments
    UNDEF = 0x7F,
};
}  // namespace evt_cmd

// The handler table (every number not given a handler is the undefined
// command) and the driver's state table, each word at its address.
inline std::vector<std::pair<u32, u32>> evt_machine_table_words() {
    using namespace evt_cmd;
    std::vector<std::pair<u32, u32>> w;
    for (u32 n = 0; n < EVT_CMD_COUNT; n++) w.push_back({EvtCmdTbl + 4 * n, EVT_H_UNDEF});
    const std::pair<u8, u32> map[] = {
        {END, EVT_H_END}, {YIELD, EVT_H_YIELD}, {JUMP, EVT_H_JUMP}, {JUMP_IF, EVT_H_JUMP_IF},
        {EQ, EVT_H_CMP_EQ}, {GE, EVT_H_CMP_GE}, {GT, EVT_H_CMP_GT}, {NE, EVT_H_CMP_NE},
        {SET, EVT_H_SET}, {ADD, EVT_H_ADD}, {SUB, EVT_H_SUB}, {MUL, EVT_H_MUL},
        {DIV, EVT_H_DIV}, {MOD, EVT_H_MOD}, {INC, EVT_H_INC}, {DEC, EVT_H_DEC},
    };
    for (auto [n, h] : map) w.push_back({EvtCmdTbl + 4 * n, h});
    for (u32 n = FUNC0; n <= FUNC0 + 9; n++) w.push_back({EvtCmdTbl + 4 * n, EVT_H_FUNC});
    for (u32 n = 0x46; n <= 0x4A; n++) w.push_back({EvtCmdTbl + 4 * n, EVT_H_POKE});
    for (u32 n = 0x4C; n <= 0x50; n++) w.push_back({EvtCmdTbl + 4 * n, EVT_H_POKE_OFS});
    for (u32 n = 0x5A; n <= 0x5C; n++) w.push_back({EvtCmdTbl + 4 * n, EVT_H_PEEK});
    for (u32 n = 0x5E; n <= 0x60; n++) w.push_back({EvtCmdTbl + 4 * n, EVT_H_PEEK_OFS});
    for (u32 s = 0; s < 5; s++) w.push_back({EVTHI_StateTbl + 4 * s, EVTHI_STATE_ENTRIES[s]});
    return w;
}
inline void evt_machine_tables(EeCtx* c) {
    for (auto [a, v] : evt_machine_table_words()) wr32(c, a, v);
}

// Script bytes.
struct EvtScript {
    std::vector<u8> b;
    EvtScript& op(u8 cmd) { b.push_back(cmd); return *this; }
    EvtScript& var(u32 n) {
        if (n < 0x80) b.push_back((u8)n);
        else b.push_back((u8)(0x80 | n >> 8)), b.push_back((u8)n);
        return *this;
    }
    EvtScript& imm(s32 v) {
        EXPECT_TRUE(v >= -0x10000000 && v <= 0x0FFFFFFF) << v << " has no immediate form";
        u32 u = (u32)v;
        if (v >= 0 && v < 0x2000) b.push_back((u8)(0xC0 | u >> 8)), b.push_back((u8)u);
        else if (v >= 0) b.insert(b.end(), {(u8)(0xE0 | u >> 24), (u8)(u >> 16), (u8)(u >> 8), (u8)u});
        else b.insert(b.end(), {(u8)(u >> 24), (u8)(u >> 16), (u8)(u >> 8), (u8)u});
        return *this;
    }
    EvtScript& elem(u32 n, s32 index) { return var(n).imm(index); }  // n names an array
    // A jump's raw offset: always the four-byte form.
    EvtScript& ofs(s32 v) {
        u32 u = (u32)v;
        if (v >= 0) b.insert(b.end(), {(u8)(0xE0 | u >> 24), (u8)(u >> 16), (u8)(u >> 8), (u8)u});
        else b.insert(b.end(), {(u8)(u >> 24), (u8)(u >> 16), (u8)(u >> 8), (u8)u});
        return *this;
    }
    u32 size() const { return (u32)b.size(); }
};

// Event n of the data block at `block` is the script, placed at `at`
// (4-byte aligned, after the block's header).
inline void evt_put_event(EeCtx* c, u32 block, u32 n, u32 at, const EvtScript& s) {
    wr32(c, block + 12 + 4 * n, at - block);
    ASSERT_TRUE(rt_copy_to_guest(at, s.b.data(), s.size()));
}

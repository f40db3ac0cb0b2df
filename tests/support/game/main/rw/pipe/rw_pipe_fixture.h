// The fixture of the pipeline framework: the engine fixture with the pipeline
// and immediate-mode module words seeded and the pipeline module opened at
// OFF_PIPE; node and cluster definitions built in guest memory, with node
// bodies and callbacks at fixture addresses that log what they were called
// with; and a device render-state get function that reports a table of
// states (or refuses state 2).
//
//     class ExecTest : public RwPipeFixture {};
//     TEST_F(ExecTest, ...) {
//         u32 d = node_def({.name = "A", .outputs = {{"out", {}, 0}}});
//         u32 p = build({d});
//         call<u32>(c, 0, RxPipelineExecute, p, 0u, 1u);
//         EXPECT_EQ(log, ...);
//     }
#pragma once
#include <map>
#include <string>
#include <vector>

#include "support/game/main/rw/rw_fixture.h"
#include "game/main/rw/pipe/rwpipe.h"

class RwPipeFixture : public RwEngineFixture {
protected:
    static constexpr s32 OFF_PIPE = 1200, OFF_IM3D = 1300;
    static constexpr u32 MAX_NODES = 16, HEAP_SIZE = 4096;
    static constexpr u32 DEFS = 0x00B00000;         // definitions built by the tests
    static constexpr u32 BODY = 0x000F4000;         // the recording node body
    static constexpr u32 CB = 0x000F4100;           // callbacks: def init, def term, node init, node term, config
    static constexpr u32 GET_STATE = 0x000F4200;    // the device's render-state get function

    void SetUp() override;

    // A cluster definition with a name and default attributes.
    u32 cluster_def(const std::string& name, u32 attributes = 0);
    struct Cluster {
        u32 def;
        u32 requirement = 0;  // 0 not wanted, 1 required, 2 optional
        u32 force = 0;
    };
    struct Output {
        std::string name = {};
        std::vector<u32> values = {};  // one per cluster of interest
        u32 other = 0;
    };
    struct Def {
        std::string name = {};
        std::vector<Cluster> clusters = {};
        std::vector<Output> outputs = {};
        u32 private_size = 0;
        bool callbacks = false;  // the logging callbacks in all five slots
    };
    // A node definition in guest memory whose body is the recording body.
    u32 node_def(const Def& d);

    // Create, lock, add one fragment of up to eight definitions; unlocked
    // (compiled) unless `keep_locked`. 0 when a step fails.
    u32 build(const std::vector<u32>& defs, bool keep_locked = false);
    u32 add_fragment(u32 pipe, const std::vector<u32>& defs, u32 first_index = 0);

    // What the body and the callbacks saw: "body A", "definit A",
    // "defterm A", "init A", "term A", "config A".
    std::vector<std::string> log;
    std::string name_of_node(u32 node);
    // Per node name: the body's result (default 1), the output it passes
    // the packet on through (default: none), whether it creates the packet.
    std::map<std::string, s32> body_result;
    std::map<std::string, s32> pass_output;
    std::map<std::string, bool> create_packet;
    // Per "kind name" ("init A", "config B", ...): callbacks that answer 0.
    std::map<std::string, bool> refuse;

    // The render states the device reports, and whether it reports state 2.
    u32 states[17] = {};
    bool report_state_2 = true;

    // Output words of a node, as the pipeline holds them.
    std::vector<u32> outputs_of(u32 node);
    u32 node(u32 pipe, u32 i) { return RxPipeline::nodes.get(c, pipe) + RX_NODE_SIZE * i; }

private:
    u32 defs_next_ = DEFS;
    u32 text_(const std::string& s);
    u32 words_(const std::vector<u32>& w);
};

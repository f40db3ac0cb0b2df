/*
 * Opens the render pipeline module over fake render states, node bodies and node callbacks, and
 * builds pipelines from definitions written into guest memory. The builders place text and records
 * one after another at defs_next_; node_def ties them into a definition, and build turns a list of
 * definitions into a pipeline. When a pipeline runs, the fakes write to log by node name, and maps
 * keyed by that name choose what a node passes on or refuses.
 */
#include "support/game/main/rw/pipe/rw_pipe_fixture.h"

void RwPipeFixture::SetUp() {
    RwEngineFixture::SetUp();
    rxHeapInitialSize.set(c, HEAP_SIZE);
    rxMaxNodesInitial.set(c, MAX_NODES);
    rxPipelineFreeListBlockSize.set(c, 16);
    rxPipelineFreeListPrealloc.set(c, 1);
    put_words(rxDefaultRenderStateBytes, {0x80402010u});
    // The game's immediate-mode tables: indexed and plain render by type
    // 1..5, set, reset and get by type 1..6 (types 4 and 5 take +8, +12).
    put_words(IM3D_TABLE_INDEXED, {0x1E1850, 0x1E187C, 0x1E17EC, 0x1E1820, 0x1E1838});
    put_words(IM3D_TABLE_PRIMITIVE, {0x1E19E4, 0x1E19FC, 0x1E199C, 0x1E19B4, 0x1E19CC});
    put_words(IM3D_TABLE_SET, {0x1E1B24, 0x1E1B40, 0x1E1AD0, 0x1E1AEC, 0x1E1B08, 0x1E1B5C});
    put_words(IM3D_TABLE_SET_DEFAULT, {0x1E1C64, 0x1E1C98, 0x1E1BC8, 0x1E1BFC, 0x1E1C30, 0x1E1CCC});
    put_words(IM3D_TABLE_GET, {0x1E2208, 0x1E2220, 0x1E21C0, 0x1E21D8, 0x1E21F0, 0x1E2238});

    fake(GET_STATE, [this](EeCtx* c) {
        u32 state = arg(c, 0), out = arg(c, 1);
        // A refused state 2 leaves the output word untouched. States from 17 up are answered with
        // success and the value 0.
        if (state == 2 && !report_state_2) return ret(c, 0);
        wr32(c, out, state < 17 ? states[state] : 0);
        ret(c, 1);
    }, "get_render_state");
    wr32(c, RW_DEVICE_GET_RENDER_STATE_SLOT, GET_STATE);

    fake(BODY, [this](EeCtx* c) {
        u32 self = arg(c, 0), params = arg(c, 1);
        std::string name = name_of_node(self);
        log.push_back("body " + name);
        if (create_packet[name]) call(c, 0, RxPacketCreate, self);
        auto pass = pass_output.find(name);
        // With an entry for this node, the packet goes along that output and the next node's body
        // runs inside this call, so the log shows a parent before its child. Nothing is passed
        // once the execution's result is 0.
        if (pass != pass_output.end() && RxExecution::result.get(c, rxExecution)) {
            u32 pipe = RxExecution::pipeline.get(c, rxExecution);
            u32 next = call<u32>(c, 0, _rxEmbeddedPacketBetweenNodes, pipe, self, (u32)pass->second);
            if (next) {
                u32 body = RxNodeDefinition::nodeBody.get(c, RxPipelineNode::nodeDef.get(c, next));
                // A failing child zeroes the execution's result, but this body's own answer still
                // comes from body_result.
                if (call<s32>(c, 0, body, next, params) == 0) RxExecution::result.set(c, rxExecution, 0);
            }
            if (RxPipeline::embeddedPacketState.get(c, pipe) >= 2) {
                RxPipeline::embeddedPacketState.set(c, pipe, 2);
                call(c, 0, _rxPacketDestroy, RxPipeline::embeddedPacket.get(c, pipe));
            }
        }
        auto r = body_result.find(name);
        ret(c, r == body_result.end() ? 1 : r->second);
    }, "node_body");
    const char* kinds[5] = {"definit", "defterm", "init", "term", "config"};
    for (u32 k = 0; k < 5; k++) {
        // The spacing of 16 bytes must match the addresses node_def writes. The first two kinds
        // receive a definition, the other three a node, hence the two ways to the name; a refusal
        // is keyed like "init name".
        fake(CB + 16 * k, [this, k, kind = std::string(kinds[k])](EeCtx* c) {
            u32 a = arg(c, 0);
            std::string name = k < 2 ? text(RxNodeDefinition::name.get(c, a)) : name_of_node(a);
            log.push_back(kind + " " + name);
            ret(c, refuse[kind + " " + name] ? 0 : 1);
        }, kinds[k]);
    }

    rwEngineState.set(c, 2);
    // Runs with the engine state at 2; a failed assertion returns here, before the state moves to
    // 3.
    ASSERT_EQ(call<u32>(c, 0, _rwRenderPipelineOpen, RW_ENGINE, OFF_PIPE, 96), RW_ENGINE);
    rwEngineState.set(c, 3);
    calls.clear();
}

u32 RwPipeFixture::text_(const std::string& s) {
    u32 a = defs_next_;
    put_text(a, s);
    // Counts the terminator and rounds up to 16: 15 characters take 16 bytes, 16 characters take
    // 32.
    defs_next_ = (a + (u32)s.size() + 1 + 15) & ~15u;
    return a;
}

u32 RwPipeFixture::words_(const std::vector<u32>& w) {
    u32 a = defs_next_;
    for (size_t i = 0; i < w.size(); i++) wr32(c, a + 4 * (u32)i, w[i]);
    defs_next_ = (a + 4 * (u32)w.size() + 15) & ~15u;
    // An empty list would not move the cursor, and the next item would share its address.
    if (w.empty()) defs_next_ += 16;
    return a;
}

u32 RwPipeFixture::cluster_def(const std::string& name, u32 attributes) {
    u32 n = text_(name);
    return words_({n, 0, attributes, 0});
}

u32 RwPipeFixture::node_def(const Def& d) {
    u32 name = text_(d.name);
    std::vector<u32> refs, reqs, descs;
    for (auto& k : d.clusters) {
        refs.insert(refs.end(), {k.def, k.force, 0});
        reqs.push_back(k.requirement);
    }
    for (auto& o : d.outputs) {
        std::vector<u32> vals = o.values;
        // Gives every output one value per cluster: with three clusters, {1} becomes {1, 0, 0},
        // and surplus values are dropped.
        vals.resize(d.clusters.size());
        descs.insert(descs.end(), {text_(o.name), words_(vals), o.other});
    }
    u32 refs_a = words_(refs), reqs_a = words_(reqs), descs_a = words_(descs);
    u32 cb = d.callbacks ? CB : 0;
    auto at = [&](u32 k) { return cb ? cb + 16 * k : 0u; };
    // Written last, since the record holds the addresses of the arrays before it.
    return words_({name, BODY, at(0), at(1), at(2), at(3), at(4), 0, (u32)d.clusters.size(), refs_a, reqs_a,
                   (u32)d.outputs.size(), descs_a, d.private_size, 0, 0});
}

std::string RwPipeFixture::name_of_node(u32 node) {
    u32 def = RxPipelineNode::nodeDef.get(c, node);
    return def ? text(RxNodeDefinition::name.get(c, def)) : "?";
}

u32 RwPipeFixture::add_fragment(u32 pipe, const std::vector<u32>& d, u32 first) {
    std::vector<u32> v = d;
    // The call takes a list ended by 0. Two definitions leave six zero slots, and entries past the
    // eighth are cut off.
    v.resize(8, 0);
    return call<u32>(c, 0, RxLockedPipeAddFragment, pipe, first, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7],
                     0u);
}

u32 RwPipeFixture::build(const std::vector<u32>& defs, bool keep_locked) {
    u32 p = call<u32>(c, 0, RxPipelineCreate);
    if (p == 0 || call<u32>(c, 0, RxPipelineLock, p) == 0) return 0;
    // An empty list skips the fragment call, so a pipeline without nodes can be built; a failure
    // in any step answers 0.
    if (!defs.empty() && add_fragment(p, defs) == 0) return 0;
    if (keep_locked) return p;
    return call<u32>(c, 0, RxLockedPipeUnlock, p);
}

std::vector<u32> RwPipeFixture::outputs_of(u32 node) {
    std::vector<u32> out;
    u32 outs = RxPipelineNode::outputs.get(c, node);
    for (u32 k = 0; k < RxPipelineNode::numOutputs.get(c, node); k++) out.push_back(rd32(c, outs + 4 * k));
    return out;
}

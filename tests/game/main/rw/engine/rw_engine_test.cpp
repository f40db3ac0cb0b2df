// The engine lifecycle over the fake device: the game's start-up and
// shutdown sequence, the state rules, unwinding of refused steps and the
// defaults of the device requests.
#include "support/game/main/rw/rw_fixture.h"
#include "game/main/rw/engine/rwengine.h"
#include "game/main/rw/ps2/rwsky.h"

namespace {

// Drives the engine through init, open, start, stop, close and term against a fake device and
// stubbed core modules. The device notes each request and can refuse chosen ones through a bit
// mask; the modules write their opening and closing to a log. Tests compare the request list, the
// log, the engine state and the instance count with what each step should leave behind. The steps
// depend on their order: term, for instance, is refused as long as an instance is open.
class RwEngineTest : public RwEngineFixture {
protected:
    static constexpr u32 PARAMS = SCRATCH;  // the game's one-word open parameters
    std::vector<s32> sent() {
        std::vector<s32> out;
        for (auto& r : requests) out.push_back(r.request);
        return out;
    }
    // The last argument is the resource arena size, which init stores in rwResArenaSizeNext.
    u32 init(u32 flags = 0) { return call<u32>(c, 0, RwEngineInit, 0u, flags, 0x20000u); }
    // The direction chooses the verb: opens(1, 3) gives open 1, 2, 3, while opens(3, 1) gives
    // close 3, 2, 1.
    static std::vector<std::string> opens(int from, int to) {
        std::vector<std::string> v;
        for (int i = from; from <= to ? i <= to : i >= to; i += from <= to ? 1 : -1)
            v.push_back((from <= to ? "open " : "close ") + std::to_string(i));
        return v;
    }
};

TEST_F(RwEngineTest, GameSequenceOpensModulesInOrderAndClosesThemInReverse) {
    stub_core_modules();
    wr32(c, PARAMS, 0);
    ASSERT_EQ(init(), 1u);
    EXPECT_EQ(rwEngineState.get(c), rwENGINESTATEINITED);
    EXPECT_EQ(rwResArenaSizeNext.get(c), 0x20000);
    ASSERT_EQ(call<u32>(c, 0, RwEngineOpen, PARAMS), 1u);
    EXPECT_EQ(rwEngineInstances.get(c), 1);
    EXPECT_EQ(call<s32>(c, 0, RwEngineGetCurrentSubSystem), 1);
    ASSERT_NE(call<u32>(c, 0, RwEngineClose), 0u);
    EXPECT_EQ(rwEngineInstances.get(c), 0);
    // The game's own plugins go in while no instance is open.
    EXPECT_GE(call<s32>(c, 0, RwFrameRegisterPlugin, 8, 0x253F2FFu, 0u, 0u, 0u), 164);
    // The second open raises the instance count again, and from here plugin registration is
    // refused.
    ASSERT_EQ(call<u32>(c, 0, RwEngineOpen, PARAMS), 1u);
    EXPECT_EQ(call<s32>(c, 0, RwFrameRegisterPlugin, 8, 0x253F2FEu, 0u, 0u, 0u), -1);  // refused while open
    EXPECT_EQ(error().code, (s32)0x80000017u);
    EXPECT_EQ(call<u32>(c, 0, RwEngineSetSubSystem, 1), 1u);
    EXPECT_EQ(call<u32>(c, 0, RwEngineSetVideoMode, 2), 1u);
    ASSERT_EQ(call<u32>(c, 0, RwEngineStart), 1u);
    EXPECT_EQ(rwEngineState.get(c), rwENGINESTATESTARTED);
    // The log has not been cleared since init, so this also shows that the two earlier opens and
    // the close touched no module. Modules are opened by the start.
    EXPECT_EQ(module_log, opens(1, 14));
    // Each module was handed the offset the registry gave it, past the base.
    s32 off = 344;
    u32 e = RwPluginRegistry::firstEntry.get(c, rwEngineRegistry);
    for (int i = 0; i < 14; i++, e = RwPluginRegistryEntry::next.get(c, e)) {
        ASSERT_NE(e, 0u);
        EXPECT_EQ(RwPluginRegistryEntry::offset.get(c, e), off) << i;
        EXPECT_EQ(RwPluginRegistryEntry::pluginId.get(c, e), rwCoreModules[i].id) << i;
        // Sizes are rounded up to a multiple of 4, so a module of 6 bytes would move the next
        // offset by 8.
        off += (rwCoreModules[i].size + 3) & ~3;
    }
    EXPECT_EQ(RwPluginRegistry::currentSize.get(c, rwEngineRegistry), off);
    // The device record and the standard functions were copied in.
    for (u32 i = 0; i < RW_DEVICE_RECORD_SIZE; i += 4) EXPECT_EQ(rd32(c, RW_DEVICE_COPY + i), rd32(c, RwSkyDevice + i));
    // The fake device's functions lie 16 bytes apart, so a swapped or shifted table entry shows up
    // as a wrong address.
    for (u32 i = 0; i < 29; i++) EXPECT_EQ(rwStdFn.get(c, i), STD_BASE + 16 * i);
    EXPECT_EQ(calls_to(addr_of::RwImageSetGamma).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::RwImageSetGamma)[0].f[0], 1.0f);

    // Cleared so that the stop's closings stand alone in the log.
    module_log.clear();
    ASSERT_NE(call<u32>(c, 0, RwEngineStop), 0u);
    EXPECT_EQ(module_log, opens(14, 1));
    EXPECT_EQ(rwEngineState.get(c), rwENGINESTATEOPENED);
    ASSERT_NE(call<u32>(c, 0, RwEngineClose), 0u);
    EXPECT_EQ(call<u32>(c, 0, RwEngineTerm), 1u);
    EXPECT_EQ(rwEngineState.get(c), rwENGINESTATENONE);
    // An open sends 4, 0 and 11 and a close sends 1. The subsystem query is 15, the two setters
    // are 16 and 7, the start is 2 and the stop is 3, with 17 and 18 falling between those two.
    // Term sends nothing.
    EXPECT_EQ(sent(), (std::vector<s32>{4, 0, 11, 15, 1, 4, 0, 11, 16, 7, 2, 17, 18, 3, 1}));
    // Request 4 got the globals' device copy and memory table; 11 the table and 29.
    EXPECT_EQ(requests[0].out, RW_DEVICE_COPY);
    EXPECT_EQ(requests[0].inout, RW_MEMORY_TABLE);
    // Request 0 receives the caller's open parameters by address.
    EXPECT_EQ(requests[1].inout, PARAMS);
    EXPECT_EQ(requests[2].out, RW_STD_TABLE);
    EXPECT_EQ(requests[2].number, 29);
}

TEST_F(RwEngineTest, FreeListFlagsChooseTheAllocationSlots) {
    const struct { u32 flags, alloc, release;
    } cases[] = {
        {0, addr_of::_rwFreeListAllocReal, addr_of::_rwFreeListFreeReal},
        {1, addr_of::_rwEnginePlainAlloc, addr_of::_rwEnginePlainFree},
        {2, addr_of::_rwFreeListAllocReal, addr_of::_rwFreeListFreeReal},
    };
    stub_core_modules();
    for (auto& k : cases) {
        // Init is accepted from state 0 alone, so each round starts there.
        rwEngineState.set(c, 0);
        ASSERT_EQ(init(k.flags), 1u) << k.flags;
        // Flag 1 switches to the plain pair, while flag 2 keeps the same pair as 0.
        EXPECT_EQ(rwFreeListAllocFn.get(c), k.alloc) << k.flags;
        EXPECT_EQ(rwFreeListFreeFn.get(c), k.release) << k.flags;
        call(c, 0, RwEngineTerm);
    }
    // A second Init stores the slots and the arena size, then refuses
    // without an error.
    ASSERT_EQ(init(0), 1u);
    EXPECT_EQ(call<u32>(c, 0, RwEngineInit, 0u, 1u, 0x777u), 0u);
    EXPECT_EQ(rwFreeListAllocFn.get(c), addr_of::_rwEnginePlainAlloc);
    EXPECT_EQ(rwResArenaSizeNext.get(c), 0x777);
    EXPECT_EQ(rwEngineState.get(c), rwENGINESTATEINITED);
    EXPECT_EQ(error(), NO_ERROR);
}

TEST_F(RwEngineTest, PlainAllocationTakesEntrySizedBlocks) {
    u32 list = SCRATCH;
    // The entry size is the one field filled in, since plain allocation takes its block from the
    // allocator and not from the list.
    RwFreeList::entrySize.set(c, list, 48);
    alloc_count = 0;
    u32 e = call<u32>(c, 0, _rwEnginePlainAlloc, list, 0x3000Eu);
    EXPECT_NE(e, 0u);
    EXPECT_EQ(alloc_count, 1);
    EXPECT_EQ(call<u32>(c, 0, _rwEnginePlainFree, list, e), list);
}

TEST_F(RwEngineTest, StateRules) {
    stub_core_modules();
    // A row gives the state to start from, the requests the device refuses as a mask with bit n
    // for request n, and the result, state, instance count and error expected afterwards.
    struct Case {
        const char* name;
        s32 state, instances;
        u32 refused;
        std::function<u32()> op;
        u32 result;
        s32 state_after, instances_after;
        RwError err;
    };
    const Case cases[] = {
        {"open before init", 0, 0, 0, [&] { return call<u32>(c, 0, RwEngineOpen, PARAMS); }, 0, 0, 0, {0, (s32)0x80000001u}},
        {"open twice", 2, 1, 0, [&] { return call<u32>(c, 0, RwEngineOpen, PARAMS); }, 0, 2, 1, {0, (s32)0x80000001u}},
        {"open without parameters", 1, 0, 0, [&] { return call<u32>(c, 0, RwEngineOpen, 0u); }, 0, 1, 0, {0, (s32)0x80000016u}},
        {"device refuses open", 1, 0, 1u << 0, [&] { return call<u32>(c, 0, RwEngineOpen, PARAMS); }, 0, 1, 0, {1, 0x18}},
        {"close refused", 2, 1, 1u << 1, [&] { return call<u32>(c, 0, RwEngineClose); }, 0, 2, 1, {1, 0x18}},
        {"close in any state", 3, 1, 0, [&] { return call<u32>(c, 0, RwEngineClose); }, 1, 1, 0, NO_ERROR},
        {"start refused", 2, 1, 1u << 2, [&] { return call<u32>(c, 0, RwEngineStart); }, 0, 2, 1, {1, 0x18}},
        {"stop refused", 3, 1, 1u << 3, [&] { return call<u32>(c, 0, RwEngineStop); }, 0, 3, 1, {1, 0x18}},
        {"term while open", 2, 1, 0, [&] { return call<u32>(c, 0, RwEngineTerm); }, 0, 2, 1, NO_ERROR},
    };
    for (auto& k : cases) {
        ASSERT_EQ(init(), 1u);
        // State and count are written directly, so a row can begin in a state without running the
        // steps that lead there.
        rwEngineState.set(c, k.state);
        rwEngineInstances.set(c, k.instances);
        // Open did not run in this round, so the device function has to be put in place by hand
        // for the requests to reach the fake.
        rwDeviceSystemFn.set(c, DEVICE_SYSTEM);
        refuse = k.refused;
        EXPECT_EQ(k.op(), k.result) << k.name;
        EXPECT_EQ(rwEngineState.get(c), k.state_after) << k.name;
        EXPECT_EQ(rwEngineInstances.get(c), k.instances_after) << k.name;
        EXPECT_EQ(error(), k.err) << k.name;
        refuse = 0;
        // Term refuses while the count is nonzero, and the next round's init needs the engine back
        // in its first state.
        rwEngineInstances.set(c, 0);
        call(c, 0, RwEngineTerm);
    }
}

TEST_F(RwEngineTest, RefusingModuleClosesItsPredecessorsAndStopsTheDevice) {
    stub_core_modules();
    refuse_module = 5;
    ASSERT_EQ(init(), 1u);
    ASSERT_EQ(call<u32>(c, 0, RwEngineOpen, PARAMS), 1u);
    requests.clear();
    EXPECT_EQ(call<u32>(c, 0, RwEngineStart), 0u);
    // Module 5 logs its opening before it refuses, but is not closed itself. The expected log is
    // open 1 to 5, then close 4 down to 1.
    std::vector<std::string> want = opens(1, 5);
    for (auto& s : opens(4, 1)) want.push_back(s);
    EXPECT_EQ(module_log, want);
    // The device was started before the modules, so the failed start has to send 3 to undo 2.
    EXPECT_EQ(sent(), (std::vector<s32>{2, 3}));
    EXPECT_EQ(rwEngineState.get(c), rwENGINESTATEOPENED);
    EXPECT_TRUE(calls_to(addr_of::RwImageSetGamma).empty());
}

TEST_F(RwEngineTest, RefusedRegistrationFailsInitAndUnwinds) {
    stub_core_modules();
    // Room for the first three modules only.
    RwPluginRegistry::maxSize.set(c, rwEngineRegistry, 344 + 8 + 24);
    const u32 closes[] = {addr_of::_rwPluginRegistryClose, addr_of::_rwFileSystemClose, addr_of::_rwMemoryClose,
                          addr_of::_rwStringClose};  // registry, files, memory, strings
    // Fakes for the service closes record their calls, which gives the order of the unwinding
    // below.
    for (u32 a : closes) fake(a, [](EeCtx* c) { ret(c, 1); }, "service close");
    EXPECT_EQ(init(), 0u);
    EXPECT_EQ(rwEngineState.get(c), 0);
    // Every module after the refusal was still offered: the last one too.
    s32 registered = 0;
    for (u32 e = RwPluginRegistry::firstEntry.get(c, rwEngineRegistry); e; e = RwPluginRegistryEntry::next.get(c, e))
        registered++;
    // The registry holds what fitted before the limit; the refused modules left no entries.
    EXPECT_EQ(registered, 3);
    std::vector<u32> order;
    // The record holds calls to other fakes as well, so it is filtered down to the four closes
    // before the order is compared.
    for (auto& k : calls)
        if (std::find(std::begin(closes), std::end(closes), k.addr) != std::end(closes)) order.push_back(k.addr);
    EXPECT_EQ(order, std::vector<u32>(std::begin(closes), std::end(closes)));
    // The device's own plugin registration is not reached once a module was refused.
    EXPECT_TRUE(calls_to(addr_of::_rwDeviceRegisterPlugin).empty());
}

TEST_F(RwEngineTest, QueriesAndTheirDefaults) {
    stub_core_modules();
    ASSERT_EQ(init(), 1u);
    ASSERT_EQ(call<u32>(c, 0, RwEngineOpen, PARAMS), 1u);
    u32 rec = SCRATCH + 0x100;
    EXPECT_EQ(call<s32>(c, 0, RwEngineGetNumSubSystems), 2);
    EXPECT_EQ(call<u32>(c, 0, RwEngineGetSubSystemInfo, rec, 1), rec);
    EXPECT_EQ(text(rec), "device 1");
    EXPECT_EQ(call<s32>(c, 0, RwEngineGetNumVideoModes), 3);
    EXPECT_EQ(call<s32>(c, 0, RwEngineGetCurrentVideoMode), 2);
    EXPECT_EQ(call<s32>(c, 0, RwEngineGetTextureMemorySize), 0x400000);
    EXPECT_EQ(call<s32>(c, 0, RwEngineGetMaxTextureSize), 1024);
    EXPECT_EQ(call<u32>(c, 0, RwEngineGetVideoModeInfo, rec, 0), rec);
    EXPECT_EQ(call<u32>(c, 0, RwEngineSetFocus, 1), 1u);
    EXPECT_EQ(call<u32>(c, 0, RwEngineGetVersion), 0x36003u);
    EXPECT_EQ(call<u32>(c, 0, RwEngineGetMetrics), 0u);
    EXPECT_EQ(error(), NO_ERROR);

    // A device that refuses everything: the subsystem requests take their
    // defaults, the others fail with the device error.
    refuse = ~0u;
    EXPECT_EQ(call<s32>(c, 0, RwEngineGetNumSubSystems), 1);
    EXPECT_EQ(call<s32>(c, 0, RwEngineGetCurrentSubSystem), 0);
    // The buffer is filled with a longer text first, so the default name must bring its own
    // terminator to compare equal.
    put_text(rec, "xxxxxxxxxxxxxxx");
    EXPECT_EQ(call<u32>(c, 0, RwEngineGetSubSystemInfo, rec, 0), rec);
    EXPECT_EQ(text(rec), "PS2 video");
    // With the device refusing, subsystem 0 is the one that exists: selecting it works, while
    // index 1 or 2 gives the device error.
    EXPECT_EQ(call<u32>(c, 0, RwEngineSetSubSystem, 0), 1u);
    EXPECT_EQ(error(), NO_ERROR);
    EXPECT_EQ(call<u32>(c, 0, RwEngineGetSubSystemInfo, rec, 1), 0u);
    EXPECT_EQ(error(), (RwError{1, 0x18}));
    EXPECT_EQ(call<u32>(c, 0, RwEngineSetSubSystem, 2), 0u);
    EXPECT_EQ(error(), (RwError{1, 0x18}));
    // These queries report a refusal as -1, whereas the info and set calls below return 0.
    for (GuestFn q : {RwEngineGetNumVideoModes, RwEngineGetCurrentVideoMode, RwEngineGetTextureMemorySize,
                      RwEngineGetMaxTextureSize}) {
        EXPECT_EQ(call<s32>(c, 0, q), -1);
        EXPECT_EQ(error(), (RwError{1, 0x18}));
    }
    EXPECT_EQ(call<u32>(c, 0, RwEngineGetVideoModeInfo, rec, 0), 0u);
    EXPECT_EQ(call<u32>(c, 0, RwEngineSetVideoMode, 0), 0u);
    EXPECT_EQ(call<u32>(c, 0, RwEngineSetFocus, 0), 0u);
}

// The defaults of requests 13 to 18 are reached through the game's table.
TEST_F(RwEngineTest, DeviceRequestDefaultsThroughTheTable) {
    refuse = ~0u;
    u32 out = SCRATCH + 0x200;
    // A word of -1 means that the output word is not compared, which suits rows that store text or
    // nothing checked here.
    struct Case { s32 request, number; s32 result; s32 word; bool error; };
    const Case cases[] = {
        {13, 0, 1, 1, false}, {14, 0, 1, -1, false}, {14, 1, 0, -1, true}, {15, 0, 1, 0, false},
        {16, 0, 1, -1, false}, {16, 2, 0, -1, true}, {17, 0, 1, -1, false}, {18, 0, 1, -1, false},
        {5, 0, 0, -1, true},   {19, 0, 0, -1, true},
    };
    for (auto& k : cases) {
        // Preset to a value that no row expects, so a default of 0 or 1 must really have been
        // stored.
        st<s32>(c, out, 0x5555);
        EXPECT_EQ(call<s32>(c, 0, _rwDeviceSystemRequest, RwSkyDevice, k.request, out, 0u, k.number), k.result)
            << k.request << "/" << k.number;
        if (k.word >= 0) EXPECT_EQ(ld<s32>(c, out), k.word) << k.request;
        // Request 14 writes a name instead of a number, and it has a default for number 0 but not
        // for 1.
        if (k.request == 14 && k.result) EXPECT_EQ(text(out), "PS2 video");
        EXPECT_EQ(error(), k.error ? (RwError{1, 0x18}) : NO_ERROR) << k.request << "/" << k.number;
    }
    // A nonzero answer is passed on unchanged.
    refuse = 0;
    fake(DEVICE_SYSTEM, [](EeCtx* c) { ret(c, 7); });
    // The default result of request 13 would be 1, so a 7 can only come from the device.
    EXPECT_EQ(call<s32>(c, 0, _rwDeviceSystemRequest, RwSkyDevice, 13, out, 0u, 0), 7);
}

}  // namespace

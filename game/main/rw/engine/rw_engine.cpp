// The engine lifecycle: initialisation of the services and registration of
// the core modules, opening the device, starting and stopping the modules,
// closing and terminating; the device requests of the queries; and the two
// allocation routines that stand in for free lists when those are off.
#include "game/main/rw/engine/rwengine.h"

namespace {

// The request number goes along as the error's argument, so the report tells which request was
// refused.
void device_error(EeCtx* c, u32 from, s32 request) { rw_raise(c, from, 0x18, (u32)request); }

// The device's system function, as the lifecycle and queries call it.
s32 system(EeCtx* c, u32 from, s32 request, u32 out, u32 inout, s32 number) {
    // The function pointer is fetched anew for each call, so a change of device function takes
    // effect at once. Callers read an answer of 0 as a refusal.
    return call<s32>(c, from, rwDeviceSystemFn.get(c), request, out, inout, number);
}

// A query whose answer is one word written by the device: -1 and the
// device error on a refusal.
void query_word(EeCtx* c, u32 from, s32 request) {
    GuestFrame f(c, 4);
    // The word starts at 0, so a device that accepts the request without writing an answer yields
    // 0 and not stale stack contents.
    st<s32>(c, f.addr(), 0);
    if (system(c, from, request, f.addr(), 0, 0) == 0) {
        device_error(c, from, request);
        return ret(c, -1);
    }
    ret(c, ld<s32>(c, f.addr()));
}

// A request with only a number: 1 for any answer but 0.
void request_number(EeCtx* c, u32 from, s32 request, s32 number) {
    if (system(c, from, request, 0, 0, number) == 0) {
        device_error(c, from, request);
        return ret(c, 0);
    }
    ret(c, 1);
}

// Copies through the engine's own string table and passes no length, so out must have room for the
// whole default name.
void copy_default_name(EeCtx* c, u32 from, u32 out) {
    call(c, from, rwStringSlot.get(c, RW_STR_CPY), out, rwDefaultSubSystemName);
}

}  // namespace

GAME_FUNC(RwEngineGetVersion, 0x1B9A30, SIZE_UNKNOWN) {
    enter(c, 0x1B9A30);
    ret(c, RW_VERSION);
}

GAME_FUNC(RwEngineGetMetrics, 0x1B9E08, SIZE_UNKNOWN) {
    enter(c, 0x1B9E08);
    ret(c, rwEngineMetrics.get(c));
}

GAME_FUNC(_rwGetNumEngineInstances, 0x1B9F20, SIZE_UNKNOWN) {
    enter(c, 0x1B9F20);
    ret(c, rwEngineInstances.get(c));
}

GAME_FUNC(_rwEnginePlainAlloc, 0x1B9F28, SIZE_UNKNOWN) {
    // Stands in for a free list's allocator: the list is used only for its entry size, and each
    // entry comes straight from the engine's allocation function with the caller's hint.
    enter(c, 0x1B9F28);
    u32 list = arg(c, 0), hint = arg(c, 1);
    ret(c, call<u32>(c, addr_of::_rwEnginePlainAlloc, rwAllocFn.get(c), (u32)RwFreeList::entrySize.get(c, list), hint));
}

GAME_FUNC(_rwEnginePlainFree, 0x1B9F50, SIZE_UNKNOWN) {
    // The entry goes straight back to the engine's free function, so it must have come from
    // _rwEnginePlainAlloc. The list is only handed back as the result.
    enter(c, 0x1B9F50);
    u32 list = arg(c, 0), entry = arg(c, 1);
    call(c, addr_of::_rwEnginePlainFree, rwFreeFn.get(c), entry);
    ret(c, list);
}

// Registers the fourteen core modules without stopping at a refusal, with
// the pipeline attachment between the twelfth and the thirteenth.
GAME_FUNC(_rwEngineRegisterCoreModules, 0x1B9180, SIZE_UNKNOWN) {
    enter(c, 0x1B9180);
    // The answers are merged with OR, so the sign bit of one refusal sticks: 16 | 32 is 48, but 48
    // | -1 is -1. An answer of 0 or more counts as success.
    s32 all = 0;
    for (u32 i = 0; i < 14; i++) {
        if (i == 12) all |= call<s32>(c, addr_of::_rwEngineRegisterCoreModules, addr_of::_rwPipeAttach);
        const RwCoreModuleDesc& m = rwCoreModules[i];
        all |=
            call<s32>(c, addr_of::_rwEngineRegisterCoreModules, RwEngineRegisterPlugin, m.size, m.id, m.open, m.close);
    }
    // Any negative answer along the way has left all negative, which makes the result 0.
    ret(c, all > -1 ? 1 : 0);
}

// The defaults of requests 13 to 18 are entered through the table at
// 0x3BBE30 by a jump; at the jump a1 holds the request, a2 the out
// pointer and t0 the number.
static void _rwDeviceSystemRequest_body(EeCtx* c, u32 entry);
GAME_FUNC(_rwDeviceSystemRequest, 0x1B9E18, SIZE_UNKNOWN) {
    enter(c, 0x1B9E18);
    _rwDeviceSystemRequest_body(c, addr_of::_rwDeviceSystemRequest);
}
// Each label makes one target of the jump table callable by its own address. It enters the shared
// body with that address, and the switch there goes to the matching label.
GAME_LABEL(_rwDeviceSystemRequest_70, _rwDeviceSystemRequest, 0x1B9E88) { _rwDeviceSystemRequest_body(c, 0x1B9E88); }
GAME_LABEL(_rwDeviceSystemRequest_80, _rwDeviceSystemRequest, 0x1B9E98) { _rwDeviceSystemRequest_body(c, 0x1B9E98); }
GAME_LABEL(_rwDeviceSystemRequest_a8, _rwDeviceSystemRequest, 0x1B9EC0) { _rwDeviceSystemRequest_body(c, 0x1B9EC0); }
GAME_LABEL(_rwDeviceSystemRequest_ac, _rwDeviceSystemRequest, 0x1B9EC4) { _rwDeviceSystemRequest_body(c, 0x1B9EC4); }
GAME_LABEL(_rwDeviceSystemRequest_b4, _rwDeviceSystemRequest, 0x1B9ECC) { _rwDeviceSystemRequest_body(c, 0x1B9ECC); }

static void _rwDeviceSystemRequest_body(EeCtx* c, u32 entry) {
    // The function's own address matches no case and falls through to the block that asks the
    // device. A table address skips that block and finds its values in the registers.
    switch (entry) {
    case 0x1B9E88: goto L_count;
    case 0x1B9E98: goto L_info;
    case 0x1B9EC0: goto L_current;
    case 0x1B9EC4: goto L_select;
    case 0x1B9ECC: goto L_done;
    default: break;
    }
    {
        u32 device = arg(c, 0);
        s32 request = arg<s32>(c, 1);
        u32 out = arg(c, 2), inout = arg(c, 3);
        s32 number = arg<s32>(c, 4);
        // The device is always asked first, through the function at device + 4. The defaults below
        // are used only when it answers 0.
        s32 answer = call<s32>(c, addr_of::_rwDeviceSystemRequest, ld<u32>(c, device + 4), request, out, inout, number);
        if (answer != 0) return ret(c, answer);
        // The unsigned comparison rejects both sides of the range: request 12 wraps to 0xFFFFFFFF
        // and request 19 gives 6, while 13 to 18 give the table indices 0 to 5.
        if ((u32)(request - 13) >= 6u) {
            device_error(c, addr_of::_rwDeviceSystemRequest, request);
            return ret(c, 0);
        }
        // The labels are reached by a jump that carries no locals, so the values they need must be
        // in a1, a2 and t0 before it is taken.
        c->r[R_A1].d[0] = sext32((u32)request);
        c->r[R_A2].d[0] = sext32(out);
        c->r[R_T0].d[0] = sext32((u32)number);
        return jump(c, jump_word(c, rwDeviceDefaultTable, (u32)(request - 13)));
    }
// A device that does not answer counts as having one subsystem, which is why the defaults below
// accept only number 0.
L_count:
    st<s32>(c, c->r[R_A2].w[0], 1);
    return ret(c, 1);
// Only subsystem 0 has a default name; any other number raises the device error and returns 0.
L_info:
    if (c->r[R_T0].w[0] != 0) {
        device_error(c, 0x1B9E98, (s32)c->r[R_A1].w[0]);
        return ret(c, 0);
    }
    copy_default_name(c, 0x1B9E98, c->r[R_A2].w[0]);
    return ret(c, 1);
// Reports subsystem 0 as the current one, in line with the count of one.
L_current:
    st<s32>(c, c->r[R_A2].w[0], 0);
    goto L_done;
// Selecting subsystem 0 needs no work, since it is the only one, so it simply succeeds.
L_select:
    if (c->r[R_T0].w[0] != 0) {
        device_error(c, 0x1B9EC4, (s32)c->r[R_A1].w[0]);
        return ret(c, 0);
    }
L_done:
    ret(c, 1);
}

// The slots and the arena size are stored before the state is tested.
GAME_FUNC(RwEngineInit, 0x1B9A40, SIZE_UNKNOWN) {
    enter(c, 0x1B9A40);
    u32 table = arg(c, 0), flags = arg(c, 1), arena = arg(c, 2);
    // Bit 0 of the flags turns free lists off. The allocation and free routines are changed as a
    // pair, because an entry must be released by the partner of the routine that supplied it.
    if ((flags & 1) == 0) {
        rwFreeListAllocFn.set(c, addr_of::_rwFreeListAllocReal);
        rwFreeListFreeFn.set(c, addr_of::_rwFreeListFreeReal);
        call(c, addr_of::RwEngineInit, _rwFreeListEnable, 1);
    } else {
        rwFreeListAllocFn.set(c, addr_of::_rwEnginePlainAlloc);
        rwFreeListFreeFn.set(c, addr_of::_rwEnginePlainFree);
        call(c, addr_of::RwEngineInit, _rwFreeListEnable, 0);
    }
    rwResArenaSizeNext.set(c, (s32)arena);
    if (rwEngineState.get(c) != rwENGINESTATENONE) return ret(c, 0);
    // Strings are opened first and memory second, and each later failure closes what is already
    // open in the reverse order.
    if (call<u32>(c, addr_of::RwEngineInit, addr_of::_rwStringOpen) == 0) return ret(c, 0);
    if (call<u32>(c, addr_of::RwEngineInit, addr_of::_rwMemoryOpen, table) == 0) {
        call(c, addr_of::RwEngineInit, addr_of::_rwStringClose);
        return ret(c, 0);
    }
    // The steps run in order and the chain stops at the first refusal, so the number tells how
    // much has to be undone.
    int failed = 0;  // the step that failed: 3 file system, 4 registry, 5 modules or device
    if (call<u32>(c, addr_of::RwEngineInit, addr_of::_rwFileSystemOpen) == 0) failed = 3;
    else if (call<u32>(c, addr_of::RwEngineInit, addr_of::_rwPluginRegistryOpen) == 0) failed = 4;
    else if (call<u32>(c, addr_of::RwEngineInit, _rwEngineRegisterCoreModules) == 0) failed = 5;
    else if (call<u32>(c, addr_of::RwEngineInit, addr_of::_rwDeviceRegisterPlugin) == 0) failed = 5;
    // Each step undoes those before it: 3 closes memory and strings, 4 the file system as well,
    // and 5 the plugin registry before all of these.
    if (failed) {
        if (failed == 5) call(c, addr_of::RwEngineInit, addr_of::_rwPluginRegistryClose);
        if (failed >= 4) call(c, addr_of::RwEngineInit, addr_of::_rwFileSystemClose);
        call(c, addr_of::RwEngineInit, addr_of::_rwMemoryClose);
        call(c, addr_of::RwEngineInit, addr_of::_rwStringClose);
        return ret(c, 0);
    }
    // The state moves on only when every service is open and the modules and the device are
    // registered. RwEngineOpen tests for exactly this state.
    rwEngineState.set(c, rwENGINESTATEINITED);
    ret(c, 1);
}

GAME_FUNC(RwEngineOpen, 0x1B98F0, SIZE_UNKNOWN) {
    enter(c, 0x1B98F0);
    u32 params = arg(c, 0);
    // Opening is allowed only straight from the initialised state, so a second open without a
    // close in between raises an error.
    if (rwEngineState.get(c) != rwENGINESTATEINITED) {
        rw_raise(c, addr_of::RwEngineOpen, 0x80000001u);
        return ret(c, 0);
    }
    if (params == 0) {
        rw_raise(c, addr_of::RwEngineOpen, 0x80000016u);
        return ret(c, 0);
    }
    u32 device = call<u32>(c, addr_of::RwEngineOpen, addr_of::_rwDeviceGetHandle);
    if (device == 0) return ret(c, 0);
    // The device is addressed by its handle here and not through system(). The request is given
    // the device copy to fill and the memory table as input, and its answer is not looked at.
    call(c, addr_of::RwEngineOpen, _rwDeviceSystemRequest, device, rwDEVICESYSTEMREGISTER, RW_DEVICE_COPY,
         RW_MEMORY_TABLE, 0);
    // A refusal returns before the instance count and the state are touched, so the engine still
    // counts as initialised.
    if (call<s32>(c, addr_of::RwEngineOpen, _rwDeviceSystemRequest, device, rwDEVICESYSTEMOPEN, 0u, params, 0) == 0)
        return ret(c, 0);
    // The number passed is the count of entries in the standard function table. This comes after
    // the device has opened, and its answer does not affect the result.
    call(c, addr_of::RwEngineOpen, _rwDeviceSystemRequest, device, rwDEVICESYSTEMSTANDARDS, RW_STD_TABLE, 0u,
         (s32)RW_NUM_STD_FUNCS);
    // RwEngineClose takes this count down again, and RwEngineTerm refuses to run until it is 0.
    rwEngineInstances.set(c, add32(rwEngineInstances.get(c), 1));
    rwEngineState.set(c, rwENGINESTATEOPENED);
    ret(c, 1);
}

GAME_FUNC(RwEngineStart, 0x1B9758, SIZE_UNKNOWN) {
    enter(c, 0x1B9758);
    // The device is started before the plugins are initialised on the engine object, and
    // RwEngineStop undoes the two in the opposite order.
    if (system(c, addr_of::RwEngineStart, rwDEVICESYSTEMSTART, 0, 0, 0) == 0) {
        device_error(c, addr_of::RwEngineStart, rwDEVICESYSTEMSTART);
        return ret(c, 0);
    }
    // If the plugins cannot be initialised, the device just started is stopped again and the state
    // is left as it was. An error is raised here only if that stop is refused too.
    if (call<u32>(c, addr_of::RwEngineStart, _rwPluginRegistryInitObject, rwEngineRegistry, RW_ENGINE) == 0) {
        if (system(c, addr_of::RwEngineStart, rwDEVICESYSTEMSTOP, 0, 0, 0) == 0)
            device_error(c, addr_of::RwEngineStart, rwDEVICESYSTEMSTOP);
        return ret(c, 0);
    }
    call(c, addr_of::RwEngineStart, addr_of::RwImageSetGamma, rwDeviceGamma.get(c));
    // This request follows the plugins and the gamma setting as the last step before the state
    // changes; its answer is ignored.
    system(c, addr_of::RwEngineStart, rwDEVICESYSTEMFINALIZESTART, 0, 0, 0);
    rwEngineState.set(c, rwENGINESTATESTARTED);
    ret(c, 1);
}

GAME_FUNC(RwEngineStop, 0x1B9690, SIZE_UNKNOWN) {
    enter(c, 0x1B9690);
    // The device is told that a stop is coming while the plugins are still alive. They are then
    // taken down, and only after that is the device itself stopped.
    system(c, addr_of::RwEngineStop, rwDEVICESYSTEMINITIATESTOP, 0, 0, 0);
    call(c, addr_of::RwEngineStop, _rwPluginRegistryDeInitObject, rwEngineRegistry, RW_ENGINE);
    s32 answer = system(c, addr_of::RwEngineStop, rwDEVICESYSTEMSTOP, 0, 0, 0);
    if (answer == 0) {
        device_error(c, addr_of::RwEngineStop, rwDEVICESYSTEMSTOP);
        return ret(c, 0);
    }
    rwEngineState.set(c, rwENGINESTATEOPENED);
    // Returns the device's own answer, so callers should test for nonzero and not for 1.
    // RwEngineClose does the same.
    ret(c, answer);
}

GAME_FUNC(RwEngineClose, 0x1B9868, SIZE_UNKNOWN) {
    enter(c, 0x1B9868);
    s32 answer = system(c, addr_of::RwEngineClose, rwDEVICESYSTEMCLOSE, 0, 0, 0);
    // On a refusal neither the state nor the instance count changes, so the engine still counts as
    // open.
    if (answer == 0) {
        device_error(c, addr_of::RwEngineClose, rwDEVICESYSTEMCLOSE);
        return ret(c, 0);
    }
    rwEngineState.set(c, rwENGINESTATEINITED);
    rwEngineInstances.set(c, sub32(rwEngineInstances.get(c), 1));
    ret(c, answer);
}

GAME_FUNC(RwEngineTerm, 0x1B9C00, SIZE_UNKNOWN) {
    enter(c, 0x1B9C00);
    // An engine that is still open blocks termination, and 0 is returned with nothing closed.
    if (rwEngineInstances.get(c) != 0) return ret(c, 0);
    call(c, addr_of::RwEngineTerm, addr_of::_rwPluginRegistryClose);
    call(c, addr_of::RwEngineTerm, addr_of::_rwFileSystemClose);
    call(c, addr_of::RwEngineTerm, addr_of::_rwMemoryClose);
    // Back in this state, RwEngineInit gets past its state test again.
    rwEngineState.set(c, rwENGINESTATENONE);
    ret(c, 1);
}

// ---- Queries --------------------------------------------------------------------------

GAME_FUNC(RwEngineGetNumSubSystems, 0x1B9370, SIZE_UNKNOWN) {
    enter(c, 0x1B9370);
    GuestFrame f(c, 4);
    // The default is 1, and a refusal also returns 1 without raising an error, unlike the queries
    // that go through query_word.
    st<s32>(c, f.addr(), 1);
    if (system(c, addr_of::RwEngineGetNumSubSystems, rwDEVICESYSTEMGETNUMSUBSYSTEMS, f.addr(), 0, 0) == 0)
        return ret(c, 1);
    ret(c, ld<s32>(c, f.addr()));
}

GAME_FUNC(RwEngineGetCurrentSubSystem, 0x1B93C0, SIZE_UNKNOWN) {
    enter(c, 0x1B93C0);
    GuestFrame f(c, 4);
    // Subsystem 0 is the answer on a refusal as well, and no error is raised.
    st<s32>(c, f.addr(), 0);
    if (system(c, addr_of::RwEngineGetCurrentSubSystem, rwDEVICESYSTEMGETCURRENTSUBSYSTEM, f.addr(), 0, 0) == 0)
        return ret(c, 0);
    ret(c, ld<s32>(c, f.addr()));
}

GAME_FUNC(RwEngineGetSubSystemInfo, 0x1B9C50, SIZE_UNKNOWN) {
    enter(c, 0x1B9C50);
    u32 rec = arg(c, 0);
    s32 index = arg<s32>(c, 1);
    if (system(c, addr_of::RwEngineGetSubSystemInfo, rwDEVICESYSTEMGETSUBSYSTEMINFO, rec, 0, index) != 0)
        return ret(c, rec);
    // Only index 0 has a fallback: the default name is copied into the record and the call still
    // succeeds. Any other index raises the error and returns 0.
    if (index != 0) {
        device_error(c, addr_of::RwEngineGetSubSystemInfo, rwDEVICESYSTEMGETSUBSYSTEMINFO);
        return ret(c, 0);
    }
    copy_default_name(c, addr_of::RwEngineGetSubSystemInfo, rec);
    ret(c, rec);
}

GAME_FUNC(RwEngineSetSubSystem, 0x1B9D08, SIZE_UNKNOWN) {
    enter(c, 0x1B9D08);
    s32 index = arg<s32>(c, 0);
    // Index 0 succeeds even when the device refuses, matching the single default subsystem the
    // other queries report.
    if (system(c, addr_of::RwEngineSetSubSystem, rwDEVICESYSTEMSETSUBSYSTEM, 0, 0, index) != 0 || index == 0)
        return ret(c, 1);
    device_error(c, addr_of::RwEngineSetSubSystem, rwDEVICESYSTEMSETSUBSYSTEM);
    ret(c, 0);
}

GAME_FUNC(RwEngineGetNumVideoModes, 0x1B9400, SIZE_UNKNOWN) {
    enter(c, 0x1B9400);
    // Returns -1 on a refusal, so a caller can tell that from a device that reports 0 modes.
    query_word(c, addr_of::RwEngineGetNumVideoModes, rwDEVICESYSTEMGETNUMMODES);
}

GAME_FUNC(RwEngineGetCurrentVideoMode, 0x1B9470, SIZE_UNKNOWN) {
    enter(c, 0x1B9470);
    query_word(c, addr_of::RwEngineGetCurrentVideoMode, rwDEVICESYSTEMGETMODE);
}

GAME_FUNC(RwEngineGetVideoModeInfo, 0x1B9D90, SIZE_UNKNOWN) {
    enter(c, 0x1B9D90);
    u32 rec = arg(c, 0);
    s32 index = arg<s32>(c, 1);
    // Video modes have no default description, so a refusal is an error for index 0 too. On
    // success the caller's own record pointer comes back.
    if (system(c, addr_of::RwEngineGetVideoModeInfo, rwDEVICESYSTEMGETMODEINFO, rec, 0, index) != 0) return ret(c, rec);
    device_error(c, addr_of::RwEngineGetVideoModeInfo, rwDEVICESYSTEMGETMODEINFO);
    ret(c, 0);
}

GAME_FUNC(RwEngineSetVideoMode, 0x1B94E0, SIZE_UNKNOWN) {
    enter(c, 0x1B94E0);
    // Any nonzero answer from the device is turned into 1, so callers see only 1 or 0.
    request_number(c, addr_of::RwEngineSetVideoMode, rwDEVICESYSTEMUSEMODE, arg<s32>(c, 0));
}

GAME_FUNC(RwEngineSetFocus, 0x1B9628, SIZE_UNKNOWN) {
    enter(c, 0x1B9628);
    request_number(c, addr_of::RwEngineSetFocus, rwDEVICESYSTEMFOCUS, arg<s32>(c, 0));
}

GAME_FUNC(RwEngineGetTextureMemorySize, 0x1B9548, SIZE_UNKNOWN) {
    enter(c, 0x1B9548);
    query_word(c, addr_of::RwEngineGetTextureMemorySize, rwDEVICESYSTEMGETTEXMEMSIZE);
}

GAME_FUNC(RwEngineGetMaxTextureSize, 0x1B95B8, SIZE_UNKNOWN) {
    enter(c, 0x1B95B8);
    // As with the other queries of this kind, -1 means the device refused and must not be used as
    // a size.
    query_word(c, addr_of::RwEngineGetMaxTextureSize, rwDEVICESYSTEMGETMAXTEXTURESIZE);
}

// Engine start-up: the engine is initialised, every plugin attached and the
// pre-built PDS pipes registered, the engine opened and started, and the
// two full-screen rasters made. Also the vblank counter and the
// power-of-two size of the texture-slot creators.
#include "game/main/b3d/b3d.h"

namespace {
struct PipeRow {
    u32 pipeId, kind, matPipeId, pipeTemplate;
};
// The pre-built pipes in registration order: the platform and immediate-mode
// pipes, the material-effects, skinning and streamed pipes, then the rest.
constexpr PipeRow PIPES[28] = {
    {0x1001, 1, 0, 0x28C9D0},       {0x1002, 2, 0x1001, 0x28CA58},   {0x1003, 2, 0x1001, 0x28CA70},
    {0x4, 1, 0, 0x28CA88},          {0x5, 1, 0, 0x28CB10},           {0x6, 2, 0x4, 0x28CB98},
    {0x7, 2, 0x5, 0x28CBB0},        {0x1100B, 1, 0, 0x28CDA0},       {0x1100C, 1, 0, 0x28CE28},
    {0x1100D, 2, 0x1100B, 0x28CEB0}, {0x1100E, 2, 0x1100C, 0x28CEC8}, {0x1100F, 2, 0x1100B, 0x28CEE0},
    {0x11010, 2, 0x1100C, 0x28CEF8}, {0x11001, 1, 0, 0x28CF30},      {0x11002, 2, 0x11001, 0x28CFB8},
    {0x11011, 1, 0, 0x28D0E0},      {0x11012, 1, 0, 0x28D168},       {0x11013, 2, 0x11011, 0x28D1F0},
    {0x11014, 2, 0x11012, 0x28D208}, {0x10005, 1, 0, 0x28CC90},      {0x10004, 1, 0, 0x28CBE0},
    {0x1002E, 1, 0, 0x28D230},      {0x10009, 1, 0, 0x28CFE0},       {0x10002, 2, 0, 0x28CFB8},
    {0x10001, 1, 0, 0x28CF30},      {0x2, 2, 0, 0x28CA58},           {0x1, 1, 0, 0x28C9D0},
    {0x3, 2, 0, 0x28CA70},
};

constexpr u32 ATTACH_USERDATA = 0x1214E8;
constexpr u32 ATTACH_FRAME = 0x20;  // the descriptor at sp + 0

void register_pipes(EeCtx* c, u32 desc, u32 first, u32 last) {
    for (u32 i = first; i <= last; i++) {
        const PipeRow& p = PIPES[i - 1];
        RpPDSPipeDescriptor::pipeTemplate.set(c, desc, p.pipeTemplate);
        RpPDSPipeDescriptor::matPipeId.set(c, desc, p.matPipeId);
        RpPDSPipeDescriptor::pipeId.set(c, desc, p.pipeId);
        RpPDSPipeDescriptor::kind.set(c, desc, p.kind);
        RpPDSPipeDescriptor::pipeline.set(c, desc, 0);
        call(c, addr_of::B3D_AttachPlugins, addr_of::RpPDSRegisterPipe, desc);
    }
}

// One attach step: 1 when it succeeded; on failure the message (when the
// step has one) and the engine's termination.
bool attach(EeCtx* c, u32 fn, bool message) {
    if (call<s32>(c, addr_of::B3D_AttachPlugins, fn) != 0) return true;
    if (message) vcall(c, addr_of::B3D_AttachPlugins, addr_of::B3D_Printf, B3D_ATTACH_MESSAGE);
    call(c, addr_of::B3D_AttachPlugins, addr_of::RwEngineTerm);
    return false;
}

void B3D_AttachPlugins_body(EeCtx* c, u32 entry) {
    if (entry != ATTACH_USERDATA) sp_lower(c, ATTACH_FRAME);
    u32 desc = c->r[R_SP].w[0];
    s32 result = 0;
    if (entry == ATTACH_USERDATA) goto user_data;
    call(c, addr_of::B3D_AttachPlugins, addr_of::RpPDSPluginAttach, 7u);
    register_pipes(c, desc, 1, 7);
    if (!attach(c, addr_of::RpWorldPluginAttach, true) || !attach(c, addr_of::RpMorphPluginAttach, true) ||
        !attach(c, addr_of::RpMatFXPluginAttach, false))
        goto out;
    register_pipes(c, desc, 8, 19);
    if (!attach(c, addr_of::RpSkinPluginAttach, true) || !attach(c, addr_of::RpDMorphPluginAttach, true) ||
        !attach(c, addr_of::RpCollisionPluginAttach, true) || !attach(c, addr_of::RtAnimInitialize, true) ||
        !attach(c, addr_of::RpHAnimPluginAttach, true) || !attach(c, addr_of::RpPTankPluginAttach, true) ||
        !attach(c, addr_of::RpPrtStdPluginAttach, true) || !attach(c, addr_of::RpPrtAdvPluginAttach, true))
        goto out;
user_data:
    if (!attach(c, addr_of::RpUserDataPluginAttach, false) || !attach(c, addr_of::B3D_AtomicExtPluginAttach, false))
        goto out;
    register_pipes(c, desc, 20, 28);
    result = 1;
out:
    c->r[R_SP].d[0] = sext32(c->r[R_SP].w[0] + ATTACH_FRAME);
    ret(c, result);
}
}  // namespace

// () -> 1 attached, 0 failed (the engine is then terminated).
GAME_FUNC(B3D_AttachPlugins, 0x1210C0, SIZE_UNKNOWN) {
    enter(c, addr_of::B3D_AttachPlugins);
    B3D_AttachPlugins_body(c, addr_of::B3D_AttachPlugins);
}
// The user-data step, entered with the function's frame open.
GAME_LABEL(B3D_AttachPlugins_428, B3D_AttachPlugins, 0x1214E8) { B3D_AttachPlugins_body(c, ATTACH_USERDATA); }

// (video mode) -> 1 started, 0 failed with every step undone.
GAME_FUNC(B3D_StartEngine, 0x1216B8, SIZE_UNKNOWN) {
    enter(c, 0x1216B8);
    s32 mode = arg<s32>(c, 0);
    GuestFrame f(c, 0x30);
    u32 open_params = f.addr(0), info = f.addr(0x10);
    if (!call<s32>(c, addr_of::B3D_StartEngine, addr_of::RwEngineInit, 0u, 0u, B3DArenaSize.get(c))) return ret(c, 0);
    st<u32>(c, open_params, 0);
    if (!call<s32>(c, addr_of::B3D_StartEngine, addr_of::RwEngineOpen, open_params)) {
        call(c, addr_of::B3D_StartEngine, addr_of::RwEngineTerm);
        return ret(c, 0);
    }
    s32 sub = call<s32>(c, addr_of::B3D_StartEngine, addr_of::RwEngineGetCurrentSubSystem);
    call(c, addr_of::B3D_StartEngine, addr_of::RwEngineClose);
    if (!call<s32>(c, addr_of::B3D_StartEngine, B3D_AttachPlugins)) return ret(c, 0);
    call(c, addr_of::B3D_StartEngine, addr_of::_rwDMAPreAlloc, 0x200000u, 2000u, 0u);
    if (!call<s32>(c, addr_of::B3D_StartEngine, addr_of::RwEngineOpen, open_params)) {
        call(c, addr_of::B3D_StartEngine, addr_of::RwEngineTerm);
        return ret(c, 0);
    }
    call(c, addr_of::B3D_StartEngine, addr_of::RwEngineSetSubSystem, sub);
    if (!call<s32>(c, addr_of::B3D_StartEngine, addr_of::RwEngineSetVideoMode, mode) ||
        !call<s32>(c, addr_of::B3D_StartEngine, addr_of::RwEngineStart)) {
        call(c, addr_of::B3D_StartEngine, addr_of::RwEngineClose);
        call(c, addr_of::B3D_StartEngine, addr_of::RwEngineTerm);
        return ret(c, 0);
    }
    call(c, addr_of::B3D_StartEngine, addr_of::RwEngineGetVideoModeInfo, info,
         call<s32>(c, addr_of::B3D_StartEngine, addr_of::RwEngineGetCurrentVideoMode));
    s32 w = ld<s32>(c, info), h = ld<s32>(c, info + 4);
    auto unwind_started = [&] {
        call(c, addr_of::B3D_StartEngine, addr_of::RwEngineStop);
        call(c, addr_of::B3D_StartEngine, addr_of::RwEngineClose);
        call(c, addr_of::B3D_StartEngine, addr_of::RwEngineTerm);
        ret(c, 0);
    };
    B3DDisplayRaster.set(c, call<u32>(c, addr_of::B3D_StartEngine, addr_of::RwRasterCreate, w, h, 0, 2));
    if (!B3DDisplayRaster.get(c)) return unwind_started();
    B3DZRaster.set(c, call<u32>(c, addr_of::B3D_StartEngine, addr_of::RwRasterCreate, w, h, 0, 1));
    if (!B3DZRaster.get(c)) {
        call(c, addr_of::B3D_StartEngine, addr_of::RwRasterDestroy, B3DDisplayRaster.get(c));
        B3DDisplayRaster.set(c, 0);
        return unwind_started();
    }
    call(c, addr_of::B3D_StartEngine, addr_of::RpSkySelectTrueTSClipper, 1);
    ret(c, 1);
}

// The vblank-start handler: counts vsyncs and records the display field
// (bit 13 of the GS CSR).
GAME_FUNC(B3D_VblankHandler, 0x120F10, SIZE_UNKNOWN) {
    enter(c, 0x120F10);
    B3DVsyncCount.set(c, B3DVsyncCount.get(c) + 1);
    u64 csr = ld<u64>(c, 0x12001000);
    B3DField.set(c, (u32)(csr >> 13) & 1);
    rt_ei(c);
    ret(c, 0);
}

// (n) -> the smallest power of two, at least 2, not below n; 0 for 0. Sizes
// above 2^30 have no s32 power of two and give 2^30 instead of doubling
// without end.
GAME_FUNC(B3D_CalcPow2Size, 0x121F00, SIZE_UNKNOWN) {
    enter(c, 0x121F00);
    s32 n = arg<s32>(c, 0);
    if (n == 0) return ret(c, 0);
    s32 p = 2;
    while (p < n) {
        if (p >= 0x40000000) return ret(c, 0x40000000);
        p *= 2;
    }
    ret(c, p);
}

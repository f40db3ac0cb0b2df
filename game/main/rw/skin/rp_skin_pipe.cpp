// The skin type of an atomic and the choice of its PS2 skin pipe: the
// plain skin pipe, or one of the skin pipes with material effects (the
// second for geometry with two texture-coordinate sets).
#include "game/main/rw/skin/rpskin.h"


namespace {

constexpr u32 PIPE_SKIN = 0x11002, PIPE_SKIN_MATFX = 0x11013, PIPE_SKIN_MATFX_UV2 = 0x11014;

bool engine_plugin(EeCtx* c, u32 from, u32 id) {
    return call<s32>(c, from, addr_of::RwEngineGetPluginOffset, id) != -1;
}

// Type 2 needs the material-effects plug-in, type 3 plug-in 0x12E.
s32 reduce_type(EeCtx* c, u32 from, s32 type) {
    // A type whose plug-in is not registered falls back to 1, the plain skin. Other values pass
    // through, among them 0, which _rpSkinPipelinesAttach settles from the atomic's effect flag.
    if (type == 2) {
        if (!engine_plugin(c, from, 0x120)) return 1;
    } else if (type == 3) {
        if (!engine_plugin(c, from, 0x12E)) return 1;
    }
    return type;
}

u8 matfx_flag(EeCtx* c, u32 from, u32 atomic) {
    s32 off = call<s32>(c, from, addr_of::RpAtomicGetPluginOffset, 0x120u);
    return ld<u8>(c, atomic + (u32)off);
}

bool has_skin(EeCtx* c, u32 atomic) {
    u32 g = RpAtomic::geometry.get(c, atomic);
    return g && rpskin_geometry_skin(c, g);
}

}  // namespace

// Type 2 takes an effects pipe and type 0 does so when the atomic's flag is set; other types get
// the plain pipe, so type 1 ignores the flag. Bit 7 of the geometry flags picks the pipe for two
// coordinate sets. The atomic must have a geometry.
GAME_FUNC(_rpSkinPipelinesAttach, 0x187A20, 204) {
    enter(c, 0x187A20);
    u32 atomic = arg(c, 0);
    s32 type = arg<s32>(c, 1);
    bool uv2 = (RpGeometry::flags.get(c, RpAtomic::geometry.get(c, atomic)) >> 7) & 1;
    u8 flag = matfx_flag(c, addr_of::_rpSkinPipelinesAttach, atomic);
    u32 id = PIPE_SKIN;
    if ((type == 0 && flag) || type == 2) id = uv2 ? PIPE_SKIN_MATFX_UV2 : PIPE_SKIN_MATFX;
    RpAtomic::pipeline.set(c, atomic, call<u32>(c, addr_of::_rpSkinPipelinesAttach, addr_of::RpPDSGetPipe, id));
    ret(c, atomic);
}

GAME_FUNC(RpSkinAtomicSetType, 0x186EE8, 136) {
    enter(c, 0x186EE8);
    u32 atomic = arg(c, 0);
    s32 type = reduce_type(c, addr_of::RpSkinAtomicSetType, arg<s32>(c, 1));
    ret(c, call<u32>(c, addr_of::RpSkinAtomicSetType, _rpSkinPipelinesAttach, atomic, type));
}

// The type is not kept in the atomic but read back from its pipe. A pipe of another plug-in yields
// 0.
GAME_FUNC(RpSkinAtomicGetType, 0x186F70, 32) {
    enter(c, 0x186F70);
    u32 pipe = RpAtomic::pipeline.get(c, arg(c, 0));
    ret(c, RxPipeline::pluginId.get(c, pipe) == (u32)RPSKIN_PLUGIN ? RxPipeline::pluginData.get(c, pipe) : 0u);
}

// Nothing is built here, because _rpSkinPipelinesAttach fetches a pipe by its id when one is
// needed.
GAME_FUNC(_rpSkinPipelinesCreate, 0x187A10, 8) {
    enter(c, 0x187A10);
    ret(c, 1);
}

GAME_FUNC(_rpSkinPipelinesDestroy, 0x187A18, 8) {
    enter(c, 0x187A18);
    ret(c, 1);
}

GAME_FUNC(_rpSkinAtomicAlwaysCB, 0x1871E8, 208) {
    enter(c, 0x1871E8);
    u32 atomic = arg(c, 0);
    s32 type = 1;
    // The plug-in is asked for first because the flag is stored in the plug-in's part of the
    // atomic.
    if (engine_plugin(c, addr_of::_rpSkinAtomicAlwaysCB, 0x120) &&
        matfx_flag(c, addr_of::_rpSkinAtomicAlwaysCB, atomic))
        type = 2;
    if (has_skin(c, atomic))
        call(c, addr_of::_rpSkinAtomicAlwaysCB, _rpSkinPipelinesAttach, atomic,
             reduce_type(c, addr_of::_rpSkinAtomicAlwaysCB, type));
    ret(c, 1);
}

// The fourth argument is the wanted skin type. It goes through reduce_type like one set by hand,
// and an atomic without a skin keeps its pipe.
GAME_FUNC(_rpSkinAtomicRightsCB, 0x1872B8, 160) {
    enter(c, 0x1872B8);
    u32 atomic = arg(c, 0);
    s32 extra = arg<s32>(c, 3);
    if (has_skin(c, atomic))
        call(c, addr_of::_rpSkinAtomicRightsCB, _rpSkinPipelinesAttach, atomic,
             reduce_type(c, addr_of::_rpSkinAtomicRightsCB, extra));
    ret(c, 1);
}

// The engine's pending error: one record {plugin id, code} in the error
// module's globals. Only the first error raised is kept until RwErrorGet
// takes it out.
#include "game/main/rw/core/rwcore.h"

namespace {

u32 error_globals(EeCtx* c) { return rw_module_globals(c, rwErrorModule); }

}  // namespace

// By guest address, as a raiser in any file calls them.
void rw_raise_for(EeCtx* c, u32 from, s32 plugin, u32 code, u32 a) {
    GuestFrame f(c, 8);
    u32 rec = f.addr();
    RwErrorRec::pluginId.set(c, rec, plugin);
    RwErrorRec::code.set(c, rec, call<s32>(c, from, addr_of::_rwerror, code, a));
    call(c, from, addr_of::RwErrorSet, rec);
}
void rw_raise(EeCtx* c, u32 from, u32 code, u32 a) { rw_raise_for(c, from, 1, code, a); }

// _rwerror(code, ...): the message arguments are not kept.
GAME_FUNC(_rwerror, 0x1AF450, SIZE_UNKNOWN) {
    enter(c, 0x1AF450);
    s32 code = arg<s32>(c, 0);
    ret(c, code);
}

GAME_FUNC(_rwErrorOpen, 0x1AF490, SIZE_UNKNOWN) {
    enter(c, 0x1AF490);
    u32 instance = arg(c, 0);
    s32 offset = arg<s32>(c, 1);
    RwCoreModuleRec::numInstances.set(c, rwErrorModule, add32(RwCoreModuleRec::numInstances.get(c, rwErrorModule), 1));
    RwCoreModuleRec::globalsOffset.set(c, rwErrorModule, offset);
    u32 g = error_globals(c);
    RwErrorRec::pluginId.set(c, g, 0);
    RwErrorRec::code.set(c, g, RW_ERROR_NONE);
    ret(c, instance);
}

GAME_FUNC(_rwErrorClose, 0x1AF4C0, SIZE_UNKNOWN) {
    enter(c, 0x1AF4C0);
    u32 instance = arg(c, 0);
    RwCoreModuleRec::numInstances.set(c, rwErrorModule, sub32(RwCoreModuleRec::numInstances.get(c, rwErrorModule), 1));
    ret(c, instance);
}

GAME_FUNC(RwErrorGet, 0x1AF4D8, SIZE_UNKNOWN) {
    enter(c, 0x1AF4D8);
    u32 rec = arg(c, 0);
    u32 g = error_globals(c);
    RwErrorRec::pluginId.set(c, rec, RwErrorRec::pluginId.get(c, g));
    RwErrorRec::code.set(c, rec, RwErrorRec::code.get(c, g));
    RwErrorRec::code.set(c, g, RW_ERROR_NONE);
    RwErrorRec::pluginId.set(c, g, 0);
    ret(c, rec);
}

GAME_FUNC(RwErrorSet, 0x1AF518, SIZE_UNKNOWN) {
    enter(c, 0x1AF518);
    u32 rec = arg(c, 0);
    u32 g = error_globals(c);
    if (RwErrorRec::pluginId.get(c, g) == 0 && RwErrorRec::code.get(c, g) == RW_ERROR_NONE) {
        s32 code = RwErrorRec::code.get(c, rec);
        RwErrorRec::pluginId.set(c, g, code < 0 ? 0 : RwErrorRec::pluginId.get(c, rec));
        RwErrorRec::code.set(c, g, code);
    }
    ret(c, rec);
}

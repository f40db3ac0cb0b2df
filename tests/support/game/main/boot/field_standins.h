// The stand-ins of the field image (support/game/fmap/field_image.h), functions whose
// code the program does not have, each registered in the field module's
// table at its row of the image. A program that carries the field image and
// runs its exit or the battle's screen switch includes this once:
// - FSTAND_ExitHook: the routine of another module the map's exit calls
//   through its call word (step 0): which routine the relocation binds
//   there is left open; it takes nothing and gives nothing.
// - FSTAND_SwitchBoot (0x100BF0, the switch's boot, with the battle's
//   stage): nothing to prepare here.
// - FSTAND_SwitchGrab (0x101A28, the grab quad: the work, its prim number,
//   the effect's camera, the grab texture, the quad's data): the prim of
//   that number taken from the 2-D prim pool, made a free quad textured
//   with the grab texture on the effect's camera and linked, its address
//   left in the work's grab prim, which the switch then spreads over the
//   screen.
// - FSTAND_SwitchCover (0x1020E8, the work and 1, once the cover window is
//   up): the grab quad unlinked and the work's grab prim cleared.
// - FSTAND_TownRequest and FSTAND_TownRelease, the image's constructor and
//   destructor where a program's build of it lists them: the town module
//   loaded beside the map, which the map's save point reaches through
//   imports (the inn stay restores the party, the save packs the game data
//   with the town's packing routines). Which code of the game loads the
//   town beside a field map is not known; the overlay buffer has no room
//   for the town beside the field module and its companion, so the request
//   asks the overlay manager for the town's file in block memory (mode 1),
//   and the release marks it for deletion unless it is marked already (the
//   soft reset's end of every overlay marks it before the map's).
#pragma once
#include "game/dll_main_calls.h"
#include "game/main/core/game_calls.h"
#include "game/main/core/sys_dll.h"
#include "game/main/core/sys_dllbuf.h"
#include "game/main/b3d/b3d.h"
#include "game/main/fsf/fsf.h"
#include "support/game/fmap/field_image.h"

namespace field_standins {

inline void exit_hook(EeCtx*, const field_image::StandInRows&) { rt_log("standin", "the map exit's hook"); }
inline void switch_boot(EeCtx*, const field_image::StandInRows&) {}
// The grab quad: a free quad (kind 2) shown in screen space without depth,
// its four corners grey 128 (the texture's own colours), the whole 512 x 448
// grab texture across it, on the call's camera with the call's texture. The
// switch places its corners over the screen.
inline constexpr u16 GRAB_QUAD_FLAGS = 0x4F81;
inline void switch_grab(EeCtx* c, const field_image::StandInRows& L) {
    using P = B3D2DPrim;
    using Q = B3D2DQuad;
    const u32 self = L.at(c, L.switch_grab);
    const u32 work = arg(c, 0);
    const s32 n = arg<s32>(c, 1), camera = arg<s32>(c, 2), texture = arg<s32>(c, 3);
    const u32 prim = call<u32>(c, self, main_calls.B3D_Get2DDrawPrim, n);
    if (prim) {
        P::flags.set(c, prim, GRAB_QUAD_FLAGS);
        P::camera.set(c, prim, (s8)camera);
        P::blend.set(c, prim, 0);
        P::priority.set(c, prim, 0);
        const u16 us[4] = {0, 512, 512, 0}, vs[4] = {0, 0, 448, 448};
        for (u32 k = 0; k < 4; k++) {
            st<u32>(c, prim + P::rgba + 4 * k, 0x80808080u);
            Q::us.set(c, prim, k, us[k]);
            Q::vs.set(c, prim, k, vs[k]);
            Q::pz.set(c, prim, k, 0.0f);
        }
        Q::texture.set(c, prim, (s16)texture);
        call(c, self, main_calls.B3D_Link2DDrawPrim, n);
    }
    SWEFSwitchWork::grabPrim.set(c, work, prim);
    ret(c, prim != 0 ? 1 : 0);
}
inline void switch_cover(EeCtx* c, const field_image::StandInRows& L) {
    const u32 work = arg(c, 0);
    if (SWEFSwitchWork::grabPrim.get(c, work))
        call(c, L.at(c, L.switch_cover), main_calls.B3D_UnLink2DDrawPrim, (u32)SWEF_PRIM_GRAB);
    SWEFSwitchWork::grabPrim.set(c, work, 0);
}

inline void town_request(EeCtx* c, const field_image::StandInRows& L) {
    call(c, L.at(c, L.town_request), dll_main_calls.SYS_RgstDLL, L.at(c, L.town_files), 1u, (u32)DLL_IN_FIFO);
}
inline void town_release(EeCtx* c, const field_image::StandInRows& L) {
    u32 n = 0;
    for (u32 r = SYS_DllUseTop.get(c); r != 0 && n < 32; r = SYS_DllRec::next.get(c, r), n++)
        if (SYS_DllRec::fileNo.get(c, r) == field_image::TOWN_FILE && SYS_DllRec::delFlag.get(c, r) == 0)
        {
            call(c, L.at(c, L.town_release), dll_main_calls.SYS_DelDLL, L.at(c, L.town_files), 1u);
            return;
        }
}

constexpr LayoutFunc funcs[] = {
    {&field_image::stand_ins.exit_hook, 0x40, layout_entry<field_image::stand_ins, exit_hook>},
    {&field_image::stand_ins.switch_boot, 0x40, layout_entry<field_image::stand_ins, switch_boot>},
    {&field_image::stand_ins.switch_grab, 0x40, layout_entry<field_image::stand_ins, switch_grab>},
    {&field_image::stand_ins.switch_cover, 0x40, layout_entry<field_image::stand_ins, switch_cover>},
    {&field_image::stand_ins.town_request, 0x40, layout_entry<field_image::stand_ins, town_request>},
    {&field_image::stand_ins.town_release, 0x40, layout_entry<field_image::stand_ins, town_release>},
};

}  // namespace field_standins

static DllLayoutRegistration field_standins_reg{&fmap_registry, "the field image's stand-ins", field_image::stand_ins,
                                                field_standins::funcs};

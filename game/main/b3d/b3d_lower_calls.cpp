// The table of the slot creators and deleters that other loaders reach
// (see b3d.h): translated ones point at their functions, the others stop.
#include "game/main/b3d/b3d.h"

namespace {
#define B3D_LOWER_STOP(name) \
    void later_##name(EeCtx* c) { rt_fatal(c, "%s is not translated yet", #name); }
B3D_LOWER_CALLS(B3D_LOWER_STOP)
#undef B3D_LOWER_STOP

B3DLowerCalls make_defaults() {
#define B3D_LOWER_INIT(name) later_##name,
    // The entries are filled by position, so the order of B3D_LOWER_CALLS must match the order of
    // the struct's members.
    B3DLowerCalls t = {B3D_LOWER_CALLS(B3D_LOWER_INIT)};
#undef B3D_LOWER_INIT
    // From here on real functions replace the stops; a name not assigned below keeps its stop.
    t.B3D_StreamGetType = ::B3D_StreamGetType;
    t.B3D_SetTextureDictionary = ::B3D_SetTextureDictionary;
    t.B3D_DelTextureDictionary = ::B3D_DelTextureDictionary;
    t.B3D_SetScene = ::B3D_SetScene;
    t.B3D_DelScene = ::B3D_DelScene;
    t.B3D_CreateCamera = ::B3D_CreateCamera;
    t.B3D_DelCamera = ::B3D_DelCamera;
    t.B3D_SetModel = ::B3D_SetModel;
    t.B3D_CloneModel = ::B3D_CloneModel;
    t.B3D_DelModel = ::B3D_DelModel;
    t.B3D_JointModel = ::B3D_JointModel;
    t.B3D_RemoveChildModel = ::B3D_RemoveChildModel;
    t.B3D_AddGeometry = ::B3D_AddGeometry;
    t.B3D_RemoveGeometry = ::B3D_RemoveGeometry;
    t.B3D_SetAnimation = ::B3D_SetAnimation;
    t.B3D_DelAnimation = ::B3D_DelAnimation;
    t.B3D_DelDMorphAnim = ::B3D_DelDMorphAnim;
    t.B3D_DelLight = ::B3D_DelLight;
    t.B3D_DelParticle = ::B3D_DelParticle;
    t.B3D_GetParticle = ::B3D_GetParticle;
    t.B3D_ModelSetNodeDisp = ::B3D_ModelSetNodeDisp;
    t.B3D_ModelSetNodeAlpha = ::B3D_ModelSetNodeAlpha;
    return t;
}
}  // namespace

// The constant table keeps the initial entries, while b3d_lower_calls is a separate copy that can
// be changed. It is initialised from this one and must stay below it.
const B3DLowerCalls b3d_lower_defaults = make_defaults();
B3DLowerCalls b3d_lower_calls = b3d_lower_defaults;

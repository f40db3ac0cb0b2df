// The table of the first share's slot creators (see b3d.h).
#include "game/main/b3d/b3d.h"

namespace {
#define B3D_LOWER_STOP(name) \
    void later_##name(EeCtx* c) { rt_fatal(c, "%s is not translated yet", #name); }
B3D_LOWER_CALLS(B3D_LOWER_STOP)
#undef B3D_LOWER_STOP
}  // namespace

#define B3D_LOWER_INIT(name) later_##name,
const B3DLowerCalls b3d_lower_defaults = {B3D_LOWER_CALLS(B3D_LOWER_INIT)};
#undef B3D_LOWER_INIT
B3DLowerCalls b3d_lower_calls = b3d_lower_defaults;

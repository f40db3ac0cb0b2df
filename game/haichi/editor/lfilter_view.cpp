// The light-filter page values and view.
#include "game/haichi/editor/haichi_funcs.h"

void getlfilterparam_body(EeCtx* c, const HaichiLayout& L) { rt_fatal(c, "getlfilterparam is not built yet"); (void)L; }
void viewlfilter_body(EeCtx* c, const HaichiLayout& L) { rt_fatal(c, "viewlfilter is not built yet"); (void)L; }

HAICHI_REGISTER(lfilter_view, "the light-filter page values and view", lfilter_view_funcs);

// The map-data references and lists.
#include "game/haichi/editor/haichi_funcs.h"

void insmreflist_body(EeCtx* c, const HaichiLayout& L) { rt_fatal(c, "insmreflist is not built yet"); (void)L; }
void delmreflist_body(EeCtx* c, const HaichiLayout& L) { rt_fatal(c, "delmreflist is not built yet"); (void)L; }

HAICHI_REGISTER(mref_lists, "the map-data references and lists", mref_lists_funcs);

// The editor lookup tables.
#include "game/haichi/editor/haichi_funcs.h"

void getnum2label_body(EeCtx* c, const HaichiLayout& L) { rt_fatal(c, "getnum2label is not built yet"); (void)L; }
void getlabel2num_body(EeCtx* c, const HaichiLayout& L) { rt_fatal(c, "getlabel2num is not built yet"); (void)L; }
void getnum2fname_body(EeCtx* c, const HaichiLayout& L) { rt_fatal(c, "getnum2fname is not built yet"); (void)L; }
void getnum2idx_body(EeCtx* c, const HaichiLayout& L) { rt_fatal(c, "getnum2idx is not built yet"); (void)L; }
void getidx2num_body(EeCtx* c, const HaichiLayout& L) { rt_fatal(c, "getidx2num is not built yet"); (void)L; }
void getflt2index_body(EeCtx* c, const HaichiLayout& L) { rt_fatal(c, "getflt2index is not built yet"); (void)L; }
void getflt2label_body(EeCtx* c, const HaichiLayout& L) { rt_fatal(c, "getflt2label is not built yet"); (void)L; }
void ipow_body(EeCtx* c, const HaichiLayout& L) { rt_fatal(c, "ipow is not built yet"); (void)L; }
void setlistcursor_body(EeCtx* c, const HaichiLayout& L) { rt_fatal(c, "setlistcursor is not built yet"); (void)L; }

HAICHI_REGISTER(lookups, "the editor lookup tables", lookups_funcs);

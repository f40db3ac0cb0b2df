// The light-filter file.
#include "game/haichi/editor/haichi_funcs.h"

void writelfilterfile_body(EeCtx* c, const HaichiLayout& L) { rt_fatal(c, "writelfilterfile is not built yet"); (void)L; }
void readlfilterfile_body(EeCtx* c, const HaichiLayout& L) { rt_fatal(c, "readlfilterfile is not built yet"); (void)L; }

HAICHI_REGISTER(lfilter_file, "the light-filter file", lfilter_file_funcs);

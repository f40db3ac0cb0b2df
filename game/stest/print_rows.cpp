// The text set-up, titles and row drawers.
#include "game/stest/stest_funcs.h"

void STST_PrintInit_body(EeCtx* c, const StestLayout& L) { rt_fatal(c, "STST_PrintInit is not built yet"); (void)L; }
void STST_DrawPartsTitle_body(EeCtx* c, const StestLayout& L) { rt_fatal(c, "STST_DrawPartsTitle is not built yet"); (void)L; }
void STST_DrawSobiTitle_body(EeCtx* c, const StestLayout& L) { rt_fatal(c, "STST_DrawSobiTitle is not built yet"); (void)L; }
void STST_DrawPartsRows_body(EeCtx* c, const StestLayout& L) { rt_fatal(c, "STST_DrawPartsRows is not built yet"); (void)L; }
void STST_DrawSobiRows_body(EeCtx* c, const StestLayout& L) { rt_fatal(c, "STST_DrawSobiRows is not built yet"); (void)L; }
void STST_DrawTekiRows_body(EeCtx* c, const StestLayout& L) { rt_fatal(c, "STST_DrawTekiRows is not built yet"); (void)L; }

STEST_REGISTER(print_rows, "the text set-up, titles and row drawers", print_rows_funcs);

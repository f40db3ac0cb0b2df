// The title pictures and fades.
#include "game/title/title_funcs.h"

void TITLE_GetImageAdr_body(EeCtx* c, const TitleLayout& L) { rt_fatal(c, "TITLE_GetImageAdr is not built yet"); (void)L; }
void TITLE_SetupImages_body(EeCtx* c, const TitleLayout& L) { rt_fatal(c, "TITLE_SetupImages is not built yet"); (void)L; }
void TITLE_SetPrimDisp_body(EeCtx* c, const TitleLayout& L) { rt_fatal(c, "TITLE_SetPrimDisp is not built yet"); (void)L; }
void TITLE_StartFade_body(EeCtx* c, const TitleLayout& L) { rt_fatal(c, "TITLE_StartFade is not built yet"); (void)L; }
void TITLE_FadeTask_body(EeCtx* c, const TitleLayout& L) { rt_fatal(c, "TITLE_FadeTask is not built yet"); (void)L; }
void TITLE_FadeIsEnd_body(EeCtx* c, const TitleLayout& L) { rt_fatal(c, "TITLE_FadeIsEnd is not built yet"); (void)L; }
void TITLE_PulseTask_body(EeCtx* c, const TitleLayout& L) { rt_fatal(c, "TITLE_PulseTask is not built yet"); (void)L; }
void TITLE_ReleaseImages_body(EeCtx* c, const TitleLayout& L) { rt_fatal(c, "TITLE_ReleaseImages is not built yet"); (void)L; }

TITLE_REGISTER(title_images, "the title pictures and fades", title_images_funcs);

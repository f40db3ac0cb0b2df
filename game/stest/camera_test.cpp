// The camera test and the debug stops.
#include "game/stest/stest_funcs.h"

void SEC_GetCameraFileId_body(EeCtx* c, const StestLayout& L) { rt_fatal(c, "SEC_GetCameraFileId is not built yet"); (void)L; }
void SEC_StartCameraTest_body(EeCtx* c, const StestLayout& L) { rt_fatal(c, "SEC_StartCameraTest is not built yet"); (void)L; }
void _DebugPrintErr_body(EeCtx* c, const StestLayout& L) { rt_fatal(c, "_DebugPrintErr is not built yet"); (void)L; }
void EVENT_LocalAssert_body(EeCtx* c, const StestLayout& L) { rt_fatal(c, "EVENT_LocalAssert is not built yet"); (void)L; }

STEST_REGISTER(camera_test, "the camera test and the debug stops", camera_test_funcs);

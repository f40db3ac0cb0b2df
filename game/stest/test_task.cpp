// The battle test task.
#include "game/stest/stest_funcs.h"

void STST_StartSentoTest_body(EeCtx* c, const StestLayout& L) { rt_fatal(c, "STST_StartSentoTest is not built yet"); (void)L; }
void STST_SentoTestIsEnd_body(EeCtx* c, const StestLayout& L) { rt_fatal(c, "STST_SentoTestIsEnd is not built yet"); (void)L; }
void STST_TestTask_body(EeCtx* c, const StestLayout& L) { rt_fatal(c, "STST_TestTask is not built yet"); (void)L; }
void STST_SetTestCamera_body(EeCtx* c, const StestLayout& L) { rt_fatal(c, "STST_SetTestCamera is not built yet"); (void)L; }

STEST_REGISTER(test_task, "the battle test task", test_task_funcs);

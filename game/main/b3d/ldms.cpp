// LDMS_: the robot-model loader's start-up state.
#include "game/main/b3d/b3d.h"

// LDMS_Init(): no task is started; the loader forgets any task and result
// of an earlier run (its task handle and its status word), so the first
// request starts from nothing.
void LDMS_Init(EeCtx* c) {
    LDVREK_Task.set(c, 0);
    LDVREK_Status.set(c, 0);
}

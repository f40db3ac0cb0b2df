// The guest ABI reaching into the main executable.
#include "game/guest.h"
#include "runtime/ee/cpu.h"
#include "game/main/core/sys_task.h"

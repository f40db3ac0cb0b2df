// The records of the town image's code: the works of its windows and of the
// name-entry keyboard, the requests of the town rules and the rows of the
// facility tables, as `Field<T>` sets over guest memory.
#pragma once
#include "game/guest.h"

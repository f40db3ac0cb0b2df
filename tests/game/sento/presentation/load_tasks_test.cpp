#include "support/stage_bench.h"

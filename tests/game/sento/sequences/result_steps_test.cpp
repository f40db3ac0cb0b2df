#include "game/sento/sequences/result_seq.h"
#include "support/sequence_bench.h"

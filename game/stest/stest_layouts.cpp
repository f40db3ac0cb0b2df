// The battle test mode's layout, built from the test image's offsets table.
#include "game/stest/stest_offsets.h"
#include "game/stest/stest_layout.h"

constexpr StestLayout stest_layout{{"stest", &dll_stest_base}, stest_offsets, stest_offsets, stest_offsets, stest_offsets, stest_offsets};

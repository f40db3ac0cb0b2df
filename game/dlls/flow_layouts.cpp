// The battle main flow's layouts in the battle and battle test images, built
// from their offsets tables.
#include "game/sento/flow/flow_layout.h"
#include "game/sento/sento_offsets.h"
#include "game/stest/stest_offsets.h"

constinit SentoFlowLayout sento_flow{{"sento", &dll_sento_base}, sento_offsets, sento_offsets, sento_offsets, sento_offsets,
                                     sento_offsets, sento_offsets, sento_offsets, sento_offsets, sento_offsets,
                                     sento_offsets, sento_offsets};
constexpr SentoFlowLayout stest_flow{{"stest", &dll_stest_base}, stest_offsets, stest_offsets, stest_offsets, stest_offsets,
                                     stest_offsets, stest_offsets, stest_offsets, stest_offsets, stest_offsets,
                                     stest_offsets, stest_offsets};

// The charge script's unit, light, blur, movement, node, motion, hit
// effect, camera speed, wait and end commands.
#include "game/sento/sequences/charge_commands.h"
#include "support/sequence_bench.h"

namespace {
class ChargeEffectsTest : public SequenceBench {};
TEST_F(ChargeEffectsTest, Builds) {}
}  // namespace

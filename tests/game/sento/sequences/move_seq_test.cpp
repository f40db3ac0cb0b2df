#include "support/sequence_bench.h"
class MoveSeqTest : public SequenceBench {};
TEST_F(MoveSeqTest, Placeholder) {}

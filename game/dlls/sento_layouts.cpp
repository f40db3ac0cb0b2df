// The battle unit data's, calculation's and enemy AI's layouts in the three images that
// carry the code, built from their offsets tables.
#include "game/sento/sento_layout.h"
#include "game/sento/sento_offsets.h"
#include "game/stest/stest_offsets.h"
#include "game/sub/sub_offsets.h"

// The battle image's copies are variables, constant-initialised from the
// image's table as every area's of that image is: the offsets its table does
// not give are a layout's to give, and the bodies of those rows enter the
// image's table once they have them.
constinit SentoLayout sento_units{{"sento", &dll_sento_base}, sento_offsets, sento_offsets, sento_offsets, sento_offsets, sento_offsets,
                                sento_offsets, sento_offsets, sento_offsets, sento_offsets};
constinit SentoLayout sub_units{{"sub", &dll_sub_base}, sub_offsets, SentoCalcRows{}, SentoAiRows{}, SentoStageRows{}, SentoPresentRows{},
                              SentoPlaybackRows{}, SentoSequenceRows{}, BattleWinFuncRows{}, sub_offsets};
constexpr SentoLayout stest_units{{"stest", &dll_stest_base}, stest_offsets, stest_offsets, stest_offsets, stest_offsets, stest_offsets,
                                stest_offsets, stest_offsets, stest_offsets, stest_offsets};

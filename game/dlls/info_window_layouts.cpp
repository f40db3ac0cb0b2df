// The information window's layouts in the four images that carry it, built
// from their offsets tables, and the registration of its function rows.
#include "game/common/info_window/info_window.h"
#include "game/sento/sento_offsets.h"
#include "game/stest/stest_offsets.h"
#include "game/sub/sub_offsets.h"
#include "game/title/title_offsets.h"

constinit InfoWinLayout sento_infow{{"sento", &dll_sento_base}, sento_offsets, sento_offsets};
constinit InfoWinLayout sub_infow{{"sub", &dll_sub_base}, sub_offsets, sub_offsets};
constinit InfoWinLayout title_infow{{"title", &dll_title_base}, title_offsets, title_offsets};
constexpr InfoWinLayout stest_infow{{"stest", &dll_stest_base}, stest_offsets, stest_offsets};

static DllLayoutRegistration info_window_regs[] = {
    {&sento_registry, "the information window", sento_infow, info_window_funcs<sento_infow>},
    {&sub_registry, "the information window", sub_infow, info_window_funcs<sub_infow>},
    {&title_registry, "the information window", title_infow, info_window_funcs<title_infow>},
    {&stest_registry, "the information window", stest_infow, info_window_funcs<stest_infow>},
};

// The choice window's layouts in the sub-menu and title images, built from
// their offsets tables, and the registration of its function rows and the
// yes-no box's there.
#include "game/common/choice_window/choice_window.h"
#include "game/sub/sub_offsets.h"
#include "game/title/title_offsets.h"

constinit ChoiceWinLayout sub_choice{{"sub", &dll_sub_base}, sub_offsets, sub_offsets};
constinit ChoiceWinLayout title_choice{{"title", &dll_title_base}, title_offsets, title_offsets};

static DllLayoutRegistration sub_choice_reg{&sub_registry, "the choice window", sub_choice, choice_window_funcs<sub_choice>};
static DllLayoutRegistration title_choice_reg{&title_registry, "the choice window", title_choice,
                                              choice_window_funcs<title_choice>};
static DllLayoutRegistration sub_yes_no_reg{&sub_registry, "the yes-no box", sub_choice, yes_no_funcs<sub_choice>};
static DllLayoutRegistration title_yes_no_reg{&title_registry, "the yes-no box", title_choice, yes_no_funcs<title_choice>};

// The rows of the effect element keys, fades and commands: its functions
// (their offsets in game/sento/sento_offsets.h), its module data, tables and
// call words.
#pragma once
#include "game/guest.h"

struct StageEffectKeyRows {
    Off SEF_UVScrollRgst{"SEF_UVScrollRgst"};
    Off SEF_UVScrollMain{"SEF_UVScrollMain"};
    Off SEF_NodeScaleRgst{"SEF_NodeScaleRgst"};
    Off SEF_NodeScaleMain{"SEF_NodeScaleMain"};
    Off SEF_AlphaFadeRgst{"SEF_AlphaFadeRgst"};
    Off SEF_AlphaFadeMain{"SEF_AlphaFadeMain"};
    Off SEF_ElementDrawCB{"SEF_ElementDrawCB"};
    // The fatal-stop messages: all 50 texture scroll, node scaling or alpha
    // fade records in use, and a model that no element holds.
    Off SefMsgNoUVScroll{"SefMsgNoUVScroll"};
    Off SefMsgNoNodeScale{"SefMsgNoNodeScale"};
    Off SefMsgNoAlphaFade{"SefMsgNoAlphaFade"};
    Off SefMsgNoDrawElement{"SefMsgNoDrawElement"};
};

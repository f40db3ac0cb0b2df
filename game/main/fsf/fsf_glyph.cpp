// Glyph lookup: the character at a text position, its page and rectangle
// in the selected font (or the other font), with full-width mode,
// proportional bearings and the replacement glyph.
#include "game/main/fsf/fsf_glyph.h"

// (text, glyph) -> the text after the character.
GAME_FUNC(FSF_GetGlyph, 0x125528, SIZE_UNKNOWN) {
    u32 text = arg(c, 0), g = arg(c, 1);
    FsfHeaderMemo headers(c);
    ret(c, fsf_get_glyph(c, text, FsfRec<16>(c, g), headers));
}

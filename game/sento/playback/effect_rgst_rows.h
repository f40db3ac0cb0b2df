// The rows of the effect registration: its functions (no offsets known), its
// statics and tables.
#pragma once
#include "game/guest.h"

struct PlaybackEffectRows {
    Off SES_RgstWeaponHitEffect{"SES_RgstWeaponHitEffect"};
    Off SES_RgstBurstEffect{"SES_RgstBurstEffect"};
    Off SES_RgstExplosionEffect{"SES_RgstExplosionEffect"};
    Off SES_RgstMultiHitEffect{"SES_RgstMultiHitEffect"};
};

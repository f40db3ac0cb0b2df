// The heading conventions of the field map's angle routines, as host
// arithmetic for fakes and host models: a difference and a turn kept in
// -pi..pi, the wrap computed in double as the routines do.
#pragma once

namespace npc_host {
constexpr double PI = 3.141592653589793;
inline float angle_diff(float p, float q) {
    float d = p - q;
    if (d > PI) d = (float)((d - PI) - PI);
    else if (d <= -PI) d = (float)((d + PI) + PI);
    return d;
}
inline float turn_to(float cur, float tgt, float step) {
    float diff = angle_diff(cur, tgt);
    float h = (-step < diff && diff < step) ? tgt : diff <= 0 ? cur + step : cur - step;
    if (h >= PI) h = (float)((h - PI) - PI);
    else if (h <= -PI) h = (float)((h + PI) + PI);
    return h;
}
}  // namespace npc_host

// Edge smoothing of the composed picture, by luma contrast along edges.
#version 450
layout(location = 0) in vec2 v_uv;
layout(location = 0) out vec4 o_color;
layout(set = 2, binding = 0) uniform sampler2D src;
layout(set = 3, binding = 0) uniform Px { vec4 px; };  // xy: one texel

float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float lum_at(vec2 uv) { return luma(texture(src, uv).rgb); }

void main() {
    vec2 p = px.xy;
    vec3 mc = texture(src, v_uv).rgb;
    float M = luma(mc);
    float N = lum_at(v_uv + vec2(0.0, -p.y)), S = lum_at(v_uv + vec2(0.0, p.y));
    float W = lum_at(v_uv + vec2(-p.x, 0.0)), E = lum_at(v_uv + vec2(p.x, 0.0));
    float hi = max(max(max(N, S), max(W, E)), M);
    float lo = min(min(min(N, S), min(W, E)), M);
    float contrast = hi - lo;
    if (contrast < max(0.0312, 0.125 * hi)) {
        o_color = vec4(mc, 1.0);
        return;
    }
    float NW = lum_at(v_uv + vec2(-p.x, -p.y)), NE = lum_at(v_uv + vec2(p.x, -p.y));
    float SW = lum_at(v_uv + vec2(-p.x, p.y)), SE = lum_at(v_uv + vec2(p.x, p.y));

    float avg = (2.0 * (N + S + W + E) + NW + NE + SW + SE) / 12.0;
    float sub = clamp(abs(avg - M) / contrast, 0.0, 1.0);
    sub = smoothstep(0.0, 1.0, sub);
    sub = sub * sub * 0.75;

    float horiz = abs(NW + NE - 2.0 * N) + 2.0 * abs(W + E - 2.0 * M) + abs(SW + SE - 2.0 * S);
    float vert = abs(NW + SW - 2.0 * W) + 2.0 * abs(N + S - 2.0 * M) + abs(NE + SE - 2.0 * E);
    bool is_h = horiz >= vert;

    // Step across the edge towards the neighbour with the larger difference.
    float l1 = is_h ? N : W, l2 = is_h ? S : E;
    float g1 = abs(l1 - M), g2 = abs(l2 - M);
    float step_len = is_h ? p.y : p.x;
    float edge_luma;
    float grad;
    if (g1 >= g2) {
        step_len = -step_len;
        edge_luma = 0.5 * (l1 + M);
        grad = g1;
    } else {
        edge_luma = 0.5 * (l2 + M);
        grad = g2;
    }
    vec2 uv = v_uv;
    if (is_h) uv.y += 0.5 * step_len;
    else uv.x += 0.5 * step_len;
    vec2 along = is_h ? vec2(p.x, 0.0) : vec2(0.0, p.y);
    float thr = 0.25 * grad;
    const float mult[10] = float[10](1.0, 1.5, 2.0, 2.0, 2.0, 2.0, 4.0, 8.0, 8.0, 8.0);
    vec2 u1 = uv - along, u2 = uv + along;
    float d1 = lum_at(u1) - edge_luma, d2 = lum_at(u2) - edge_luma;
    bool r1 = abs(d1) >= thr, r2 = abs(d2) >= thr;
    for (int i = 1; i < 10 && !(r1 && r2); i++) {
        if (!r1) {
            u1 -= along * mult[i];
            d1 = lum_at(u1) - edge_luma;
            r1 = abs(d1) >= thr;
        }
        if (!r2) {
            u2 += along * mult[i];
            d2 = lum_at(u2) - edge_luma;
            r2 = abs(d2) >= thr;
        }
    }
    float dist1 = is_h ? (v_uv.x - u1.x) : (v_uv.y - u1.y);
    float dist2 = is_h ? (u2.x - v_uv.x) : (u2.y - v_uv.y);
    bool nearer1 = dist1 < dist2;
    float dist = min(dist1, dist2);
    float span = dist1 + dist2;
    float end_d = nearer1 ? d1 : d2;
    bool centre_below = (M - edge_luma) < 0.0;
    float edge_blend = ((end_d < 0.0) != centre_below) ? 0.5 - dist / span : 0.0;
    float amount = max(edge_blend, sub);
    vec2 fuv = v_uv;
    if (is_h) fuv.y += amount * step_len;
    else fuv.x += amount * step_len;
    o_color = vec4(texture(src, fuv).rgb, 1.0);
}

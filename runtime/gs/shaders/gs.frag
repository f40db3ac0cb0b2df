// GS draw fragments: the texture function, the alpha test, and alpha stored
// on the GS scale (0x80 is 1.0). Built a second time with GS_BLEND for draws
// whose blend factor can exceed 1.0: that shader does the GS blend itself
// from a copy of the target, on whole levels as the GS does.
#version 450
layout(location = 0) in vec4 v_color;
layout(location = 1) in vec3 v_tex;
layout(location = 0) out vec4 o_color;
layout(set = 2, binding = 0) uniform sampler2D tex;
layout(set = 3, binding = 0) uniform Draw {
    ivec4 mode;     // tme, tfx, tcc, fst
    ivec4 atest;    // on, ATST, AREF, fail mode
    vec4 texsize;   // width, height, 1/du, 1/dv
    vec4 region;    // min u, min v, max u, max v (min u < 0: none)
    vec4 picture;   // sub-picture x, y; z 1: the texture is a render target
};
#ifdef GS_BLEND
layout(set = 2, binding = 1) uniform sampler2D dest;  // the target as it was before the draw
layout(set = 3, binding = 1) uniform Blend {
    ivec4 sel;  // A, B, C, D of the ALPHA register
    ivec4 fix;  // x: FIX
};

// A, B and D: 0 the source colour, 1 the destination colour, else zero.
vec3 blend_pick(int s, vec3 cs, vec3 cd) { return s == 0 ? cs : s == 1 ? cd : vec3(0.0); }
#endif

void main() {
    vec4 vc = v_color * 255.0;
    vec3 rgb = vc.rgb;
    float a = vc.a;
    if (mode.x != 0) {
        vec2 uv = mode.w != 0 ? v_tex.xy : (v_tex.xy / v_tex.z) * texsize.xy;
        if (region.x >= 0.0) uv = clamp(uv, region.xy, region.zw + 0.999);
        vec4 t = texture(tex, (uv - picture.xy) * texsize.zw);
        // Render targets hold alpha / 128; textures hold it on the 255 scale.
        vec4 tc = vec4(t.rgb * 255.0, t.a * (picture.z > 0.5 ? 128.0 : 255.0));
        if (mode.y == 0) rgb = tc.rgb * vc.rgb / 128.0;
        else if (mode.y == 1) rgb = tc.rgb;
        else rgb = tc.rgb * vc.rgb / 128.0 + vc.a;
        if (mode.z != 0) {
            if (mode.y == 0) a = tc.a * vc.a / 128.0;
            else if (mode.y == 2) a = tc.a + vc.a;
            else a = tc.a;
        }
    }
    rgb = min(rgb, vec3(255.0));
    a = min(a, 255.0);
    if (atest.x != 0) {
        float ai = floor(a + 0.5), r = float(atest.z);
        bool pass;
        switch (atest.y) {
        case 0: pass = false; break;
        case 1: pass = true; break;
        case 2: pass = ai < r; break;
        case 3: pass = ai <= r; break;
        case 4: pass = ai == r; break;
        case 5: pass = ai >= r; break;
        case 6: pass = ai > r; break;
        default: pass = ai != r; break;
        }
        if (atest.w == 4 ? pass : !pass) discard;
    }
#ifdef GS_BLEND
    // ((A - B) * C >> 7) + D per channel, clamped to 0..255; C = As, Ad or
    // FIX, each up to 255. The texture function's products are whole levels
    // truncated on the GS, interpolated colours rounded.
    float whole = mode.x != 0 && mode.y != 1 ? 0.002 : 0.5;
    vec3 cs = floor(rgb + whole);
    float sa = floor(a + whole);
    vec4 dt = texelFetch(dest, ivec2(gl_FragCoord.xy), 0);
    vec3 cd = floor(dt.rgb * 255.0 + 0.5);
    float ad = floor(dt.a * 128.0 + 0.5);
    float c = sel.z == 0 ? sa : sel.z == 1 ? ad : float(fix.x);
    vec3 d = blend_pick(sel.x, cs, cd) - blend_pick(sel.y, cs, cd);
    rgb = clamp(floor(d * c / 128.0) + blend_pick(sel.w, cs, cd), 0.0, 255.0);
#endif
    o_color = vec4(rgb / 255.0, a / 128.0);
}

// GS draw fragments: the texture function, the alpha test, and alpha stored
// on the GS scale (0x80 is 1.0).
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
    o_color = vec4(rgb / 255.0, a / 128.0);
}

// The picture at the window's size: one sample, or the mean of n x n.
#version 450
layout(location = 0) in vec2 v_uv;
layout(location = 0) out vec4 o_color;
layout(set = 2, binding = 0) uniform sampler2D src;
layout(set = 3, binding = 0) uniform Down { vec4 down; };  // dx, dy, n, keep alpha

void main() {
    float n = down.z;
    if (n <= 1.0) {
        vec4 c = texture(src, v_uv);
        o_color = vec4(c.rgb, down.w > 0.5 ? c.a : 1.0);
        return;
    }
    int k = int(n);
    vec3 sum = vec3(0.0);
    for (int j = 0; j < k; j++)
        for (int i = 0; i < k; i++) {
            vec2 off = vec2((float(i) + 0.5) / n - 0.5, (float(j) + 0.5) / n - 0.5) * down.xy;
            sum += texture(src, v_uv + off).rgb;
        }
    o_color = vec4(sum / float(k * k), 1.0);
}

// GS draw vertices: GS pixel positions over a 1024 x 1024 target.
#version 450
layout(location = 0) in vec4 in_pos;
layout(location = 1) in vec4 in_color;
layout(location = 2) in vec4 in_tex;
layout(location = 0) out vec4 v_color;
layout(location = 1) out vec3 v_tex;
layout(set = 1, binding = 0) uniform Target { vec4 size; };

void main() {
    vec2 p = in_pos.xy * size.zw * 2.0 - 1.0;
    gl_Position = vec4(p.x, -p.y, in_pos.z, 1.0);
    v_color = in_color / 255.0;
    v_tex = in_tex.xyz;
}

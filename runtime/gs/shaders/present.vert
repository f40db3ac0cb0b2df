// One triangle over the viewport; v_uv spans the source rectangle.
#version 450
layout(location = 0) out vec2 v_uv;
layout(set = 1, binding = 0) uniform Src { vec4 rect; };  // left, top, right, bottom

void main() {
    int i = gl_VertexIndex;
    vec2 p = vec2(float((i << 1) & 2), float(i & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
    v_uv = vec2(mix(rect.x, rect.z, p.x), mix(rect.w, rect.y, p.y));
}

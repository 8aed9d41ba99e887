// The tutorial model's cubes: the object's colour times the vertex colours,
// each face a little darker the more it turns from a light above and in
// front, so a flat grey model still reads as cubes. Opaque, front faces only.
#pragma queue Geometry
#pragma cull back
#pragma instanced vec4 _Color 1 1 1 1

#pragma vertex
out vec4 colour;

void main()
{
    PassInstanceData();
    vec3 normal = normalize(mat3(mk_ObjectToWorld) * mk_Normal);
    float light = 0.7 + 0.3 * max(dot(normal, normalize(vec3(0.3, 0.8, -0.5))), 0.0);
    colour = vec4(mk_Color.rgb * _Color.rgb * light, mk_Color.a * _Color.a);
    gl_Position = ObjectToClip(mk_Position);
}

#pragma fragment
in vec4 colour;
out vec4 fragColor;

void main()
{
    fragColor = colour;
}

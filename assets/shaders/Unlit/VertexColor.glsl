// The mesh's vertex colours times the object's colour; no light, opaque,
// front faces only. Meshes without colours count as white.
#pragma queue Geometry
#pragma cull back
#pragma instanced vec4 _Color 1 1 1 1

#pragma vertex
out vec4 colour;

void main()
{
    PassInstanceData();
    colour = mk_Color * _Color;
    gl_Position = ObjectToClip(mk_Position);
}

#pragma fragment
in vec4 colour;
out vec4 fragColor;

void main()
{
    fragColor = colour;
}

// The main texture tinted by the object's colour; no light, opaque, both sides.
#pragma queue Geometry
#pragma cull off
#pragma property sampler2D _MainTex white
#pragma instanced vec4 _Color 1 1 1 1

#pragma vertex
out vec2 uv;

void main()
{
    PassInstanceData();
    uv = mk_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    gl_Position = ObjectToClip(mk_Position);
}

#pragma fragment
in vec2 uv;
out vec4 fragColor;

void main()
{
    fragColor = texture(_MainTex, uv) * _Color;
}

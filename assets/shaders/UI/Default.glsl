// Quads of the 2D interface and particles: texture times vertex colour times
// the material's colour, blended over what is behind, both sides, no depth write.
// A quad (a particle) has one colour at all four corners, so the colour is
// passed flat: a software rasteriser then has nothing to interpolate for it.
#pragma queue Transparent
#pragma blend SrcAlpha OneMinusSrcAlpha
#pragma zwrite off
#pragma cull off
#pragma property sampler2D _MainTex white
#pragma instanced vec4 _Color 1 1 1 1

#pragma vertex
out vec2 uv;
flat out vec4 colour;

void main()
{
    PassInstanceData();
    uv = mk_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    colour = mk_Color * _Color;
    gl_Position = ObjectToClip(mk_Position);
}

#pragma fragment
in vec2 uv;
flat in vec4 colour;
out vec4 fragColor;

void main()
{
    fragColor = texture(_MainTex, uv) * colour;
}

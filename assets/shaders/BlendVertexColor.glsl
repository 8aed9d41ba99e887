// The main texture times the vertex colours, unlit and blended over what is
// behind: the result layer of the 2D game (transparent where nothing is
// painted yet, half transparent over a wrong mark).
#pragma queue Transparent
#pragma blend SrcAlpha OneMinusSrcAlpha
#pragma zwrite off
#pragma cull off
#pragma property sampler2D _MainTex white
#pragma instanced vec4 _Color 1 1 1 1

#pragma vertex
out vec2 uv;
out vec4 colour;

void main()
{
    PassInstanceData();
    uv = mk_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    colour = mk_Color * _Color;
    gl_Position = ObjectToClip(mk_Position);
}

#pragma fragment
in vec2 uv;
in vec4 colour;
out vec4 fragColor;

void main()
{
    fragColor = texture(_MainTex, uv) * colour;
}

// The main texture repeated by its scale and offset, blended over what is
// behind: the cell outline once per cell.
#pragma queue Transparent
#pragma blend SrcAlpha OneMinusSrcAlpha
#pragma zwrite off
#pragma cull off
#pragma property sampler2D _MainTex clear
#pragma property vec4 _Color 1 1 1 1

#pragma vertex
out vec2 uv;

void main()
{
    uv = mk_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    gl_Position = ObjectToClip(mk_Position);
}

#pragma fragment
in vec2 uv;
out vec4 fragColor;

void main()
{
    // fract keeps the repeat exact whatever wrap mode the texture has.
    fragColor = texture(_MainTex, fract(uv)) * _Color;
}

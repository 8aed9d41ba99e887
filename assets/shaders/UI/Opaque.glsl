// An interface quad that hides what is behind it whatever the texture's alpha:
// for what a camera rendered, whose alpha only records how it was blended. The
// vertex colour's alpha still fades the quad as a whole.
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
    fragColor = vec4(texture(_MainTex, uv).rgb * colour.rgb, colour.a);
}

// Interface quads with no texture of their own: "UI/Default" would sample its
// white texel, which leaves the colour as it is, so these pixels are the same
// without the sampling, and a software rasteriser does less for each of them.
#pragma queue Transparent
#pragma blend SrcAlpha OneMinusSrcAlpha
#pragma zwrite off
#pragma cull off
#pragma instanced vec4 _Color 1 1 1 1

#pragma vertex
flat out vec4 colour;

void main()
{
    PassInstanceData();
    colour = mk_Color * _Color;
    gl_Position = ObjectToClip(mk_Position);
}

#pragma fragment
flat in vec4 colour;
out vec4 fragColor;

void main()
{
    fragColor = colour;
}

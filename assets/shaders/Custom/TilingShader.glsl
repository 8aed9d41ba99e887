// The main texture repeated by its scale and offset, blended over what is
// behind: the cell outline once per cell, a work's filter tile once per cell.
// "RepeatX" and "RepeatY", when set, are the tiles across the whole texture
// and take the place of the scale.
#pragma queue Transparent
#pragma blend SrcAlpha OneMinusSrcAlpha
#pragma zwrite off
#pragma cull off
#pragma property sampler2D _MainTex clear
#pragma property vec4 _Color 1 1 1 1
#pragma property float RepeatX 0
#pragma property float RepeatY 0

#pragma vertex
out vec2 uv;
flat out vec4 colour;

void main()
{
    vec2 repeat = vec2(RepeatX > 0.0 ? RepeatX : _MainTex_ST.x, RepeatY > 0.0 ? RepeatY : _MainTex_ST.y);
    uv = mk_UV * repeat + _MainTex_ST.zw;
    // Carried as a vertex value, as the interface's quads carry their colour:
    // a software GL then sets this layer up as it does them, at no extra
    // cost. Vertex colours (at most 1) leave the layer as it was.
    colour = max(mk_Color, vec4(1.0)) * _Color;
    gl_Position = ObjectToClip(mk_Position);
}

#pragma fragment
in vec2 uv;
flat in vec4 colour;
out vec4 fragColor;

void main()
{
    // fract keeps the repeat exact whatever wrap mode the texture has; the
    // gradients of the unbroken coordinates keep a tile's edge free of seams.
    fragColor = textureGrad(_MainTex, fract(uv), dFdx(uv), dFdy(uv)) * colour;
}

// A number tile: its texture with its alpha. The tile's texels are opaque or
// fully transparent black, so filtered samples are premultiplied colours and
// are drawn as such (no dark fringes). Magnified, the edges are sharpened to
// about one screen pixel so the digits stay crisp at any zoom; minified far
// below readable size the numbers fade out instead of shimmering.
#pragma queue Transparent
#pragma blend One OneMinusSrcAlpha
#pragma zwrite off
#pragma cull off
#pragma property sampler2D _MainTex clear

#pragma vertex
out vec2 uv;
flat out vec4 colour;

void main()
{
    uv = mk_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    // Carried as a vertex value, as the interface's quads carry their colour:
    // a software GL then sets this layer up as it does them, at no extra
    // cost. Vertex colours (at most 1) leave the layer as it was.
    colour = max(mk_Color, vec4(1.0));
    gl_Position = ObjectToClip(mk_Position);
}

#pragma fragment
in vec2 uv;
flat in vec4 colour;
out vec4 fragColor;

void main()
{
    vec4 texel = texture(_MainTex, uv);
    vec2 texels = uv * vec2(textureSize(_MainTex, 0));
    // Texels per screen pixel: below 1 the tile is magnified.
    float footprint = max(length(dFdx(texels)), length(dFdy(texels)));
    float alpha = texel.a;
    if (footprint < 1.0) alpha = clamp((alpha - 0.5) / max(footprint, 0.02) + 0.5, 0.0, 1.0);
    // A cell is 50 texels: past 8 texels a pixel it is about 6 pixels wide.
    alpha *= 1.0 - smoothstep(5.0, 8.0, footprint);
    vec3 straight = texel.a > 0.002 ? texel.rgb / texel.a : vec3(0.0);
    fragColor = vec4(straight * alpha, alpha) * colour;
}

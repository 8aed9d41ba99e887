// Marks the cells whose picture colour ("_ImageTex", one texel a cell) is the
// selected colour ("_CurrentColor"): a soft tint with the cell outline
// ("_ResTex") drawn darker over it. The main texture's scale is the picture's
// size in cells; a main texture, when one is set, is a second outline over the first.
#pragma queue Transparent
#pragma blend SrcAlpha OneMinusSrcAlpha
#pragma zwrite off
#pragma cull off
#pragma property sampler2D _MainTex clear
#pragma property sampler2D _ResTex clear
#pragma property sampler2D _ImageTex clear
#pragma property vec4 _CurrentColor 0 0 0 0
#pragma property vec4 _HighlightTint 0.2 0.45 0.95 0.35

#pragma vertex
out vec2 cellUv;
flat out vec4 colour;

void main()
{
    cellUv = mk_UV * _MainTex_ST.xy;
    // Carried as a vertex value, as the interface's quads carry their colour:
    // a software GL then sets this layer up as it does them, at no extra
    // cost. Vertex colours (at most 1) leave the layer as it was.
    colour = max(mk_Color, vec4(1.0)) * _HighlightTint;
    gl_Position = ObjectToClip(mk_Position);
}

#pragma fragment
in vec2 cellUv;
flat in vec4 colour;
out vec4 fragColor;

void main()
{
    ivec2 size = textureSize(_ImageTex, 0);
    ivec2 cell = clamp(ivec2(floor(cellUv)), ivec2(0), size - 1);
    vec4 picture = texelFetch(_ImageTex, cell, 0);
    // Within half an 8-bit step: the same colour.
    if (any(greaterThan(abs(picture - _CurrentColor), vec4(0.5 / 255.0)))) discard;
    vec2 inCell = fract(cellUv);
    // Sampling the main texture also keeps its scale, the cell count, a live uniform.
    float outline = max(texture(_ResTex, inCell).a, texture(_MainTex, inCell).a);
    fragColor = vec4(mix(colour.rgb, colour.rgb * 0.5, outline), max(colour.a, outline));
}

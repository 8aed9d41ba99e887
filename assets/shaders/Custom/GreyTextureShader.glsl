// A work as every screen draws it: the picture in light grey where nothing is
// coloured yet, and the saved progress picture (_ResTex, the same cells) in its
// own colours where it is, so a finished work shows in full colour. Without a
// progress picture the whole picture is grey. "_HideMainTex" 1 leaves the
// picture out and shows the coloured cells alone. Blended over the interface,
// both sides, no depth.
#pragma queue Transparent
#pragma blend SrcAlpha OneMinusSrcAlpha
#pragma zwrite off
#pragma cull off
#pragma property sampler2D _MainTex white
#pragma property sampler2D _ResTex clear
#pragma property float _HideMainTex 0
#pragma instanced vec4 _Color 1 1 1 1

#pragma vertex
out vec2 uv;
flat out vec4 colour;

void main()
{
    PassInstanceData();
    uv = mk_UV;
    colour = mk_Color * _Color;
    gl_Position = ObjectToClip(mk_Position);
}

#pragma fragment
in vec2 uv;
flat in vec4 colour;
out vec4 fragColor;

void main()
{
    vec4 picture = texture(_MainTex, uv * _MainTex_ST.xy + _MainTex_ST.zw);
    vec4 progress = texture(_ResTex, uv * _ResTex_ST.xy + _ResTex_ST.zw);
    // Light grey that keeps the picture's shading readable.
    float luminance = dot(picture.rgb, vec3(0.299, 0.587, 0.114));
    vec3 grey = mix(vec3(luminance), vec3(1.0), 0.55);
    vec3 rgb = mix(grey, progress.rgb, progress.a);
    vec4 work = mix(vec4(rgb, max(picture.a, progress.a)), progress, step(0.5, _HideMainTex));
    fragColor = work * colour;
}

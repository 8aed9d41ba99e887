// The picture of the 2D game in light grey, so the numbers over it read
// well; "_Alpha" fades it out as the camera zooms in. Transparent picture
// texels stay transparent.
#pragma queue Transparent
#pragma blend SrcAlpha OneMinusSrcAlpha
#pragma zwrite off
#pragma cull off
#pragma property sampler2D _MainTex white
#pragma property float _Alpha 1

#pragma vertex
out vec2 uv;
flat out vec4 colour;

void main()
{
    uv = mk_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    // Carried as a vertex value, as the interface's quads carry their colour:
    // a software GL then sets this layer up as it does them, at no extra
    // cost. Vertex colours (at most 1) leave the layer as it was.
    colour = max(mk_Color, vec4(1.0)) * vec4(1.0, 1.0, 1.0, _Alpha);
    gl_Position = ObjectToClip(mk_Position);
}

#pragma fragment
in vec2 uv;
flat in vec4 colour;
out vec4 fragColor;

void main()
{
    vec4 texel = texture(_MainTex, uv);
    // Lifted towards white: dark colours become mid grey, never black under black digits.
    float grey = 0.55 + 0.45 * dot(texel.rgb, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(vec3(grey), texel.a) * colour;
}

// A voxel cube of the 3D game, opaque and unlit. A cube showing a number
// (_TextureIndex a layer of _Numbers) is _BaseColor tinted by the colour of
// _Color (white, or the wrong-tap flash), with the number over it at the
// alpha of _Color times _Blend: zooming out fades the number, never the
// cube. A cube without a number shows _BaseColor exactly, which a coloured
// cube sets to its own colour. _Highlighted frames a numbered face and
// darkens it a little, so the two styles of uncoloured cubes tell apart.
// The values come per instance, or per vertex from a merged cube mesh.
#pragma queue Geometry
#pragma cull back
#pragma property sampler2DArray _Numbers white
#pragma property float _Blend 1
#pragma instanced vec4 _Color 1 1 1 1
#pragma instanced vec4 _BaseColor 1 1 1 1
#pragma instanced float _Highlighted 0
#pragma instanced float _TextureIndex -1

#pragma vertex
out vec2 uv;

void main()
{
    PassInstanceData();
    uv = mk_UV;
    gl_Position = ObjectToClip(mk_Position);
}

#pragma fragment
in vec2 uv;
out vec4 fragColor;

void main()
{
    if (_TextureIndex < 0.0) {
        fragColor = vec4(_BaseColor.rgb, 1.0);
        return;
    }
    vec3 body = _BaseColor.rgb * _Color.rgb;
    if (_Highlighted > 0.5) {
        vec2 edge = min(uv, 1.0 - uv);
        body *= min(edge.x, edge.y) < 0.08 ? 0.55 : 0.9;
    }
    float shown = clamp(_Color.a * _Blend, 0.0, 1.0);
    if (shown > 0.0) {
        vec4 number = texture(_Numbers, vec3(uv, _TextureIndex));
        body = mix(body, number.rgb, number.a * shown);
    }
    fragColor = vec4(body, 1.0);
}

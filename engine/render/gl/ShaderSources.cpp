/*
 * Holds the GLSL text for drawing meshes, shadows, sky, quads and image effects, with variants
 * chosen by #ifdef. Each string starts with its #version line, which GLSL requires to come first,
 * so defines have to be inserted after that line. Attribute locations mean the same in every
 * vertex shader that declares them, and a vertex and a fragment shader link through the names of
 * their v-prefixed variables. In the glow chain the bright pass squares the gamma-encoded scene
 * into linear light, the blur keeps it linear, and the composite adds it to the squared scene
 * before encoding once more.
 */
#include "engine/render/gl/ShaderSources.h"

namespace engine::gl::shaders {

// A mat4 attribute fills four locations, 4 to 7, which is why the normal matrix starts at 8 and
// runs to 10. The shadow position is passed on without a divide by w, so uLightMatrix must be
// affine, as an orthographic projection is, and must already map into 0 to 1, the range the
// fragment shader tests. Because the normal is normalised first, uNormalOffset is a distance in
// world units.
const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
// The placement: per instance in an instanced draw, else the attributes' current values.
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightMatrix;
uniform vec2 uTextureScale;
uniform float uNormalOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vShadow;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(aNormalMatrix * aNormal);
    vUv = aUv * uTextureScale;
    vColor = aColor;
    // Pushed out along the normal: no shadow acne on surfaces facing away from the sun.
    vShadow = (uLightMatrix * vec4(world.xyz + vNormal * uNormalOffset, 1.0)).xyz;
    gl_Position = uViewProjection * world;
}
)";

// Some constants depend on each other. The shadow's weight, ndl * 4 + 0.6, reaches zero at ndl =
// -0.15, exactly where the map stops being read; moving one without the other draws a seam.
// Diffuse light ends at -0.3 and is 0.3 / 1.3, about 0.23, at ndl = 0. In shoulder(), 1.0 becomes
// 0.8 + 0.2 * 0.2 / 0.4 = 0.9. The range test in sunShadow() uses map coordinates, so uShadowShare
// is applied after it. Fog is mixed before encoding, so its colour must be linear, and it covers
// at most 55 percent.
const char* const kMeshFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
uniform sampler2D uMainTexture;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;            // linear colour, alpha
uniform vec3 uCameraPosition;
uniform vec3 uToLight;          // unit, towards the sun
uniform vec3 uSunColor;         // linear, with intensity
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform float uGlossiness;
uniform vec2 uShadowTexel;     // of the map's texture
uniform vec2 uShadowShare;     // of the map's texture its texels take
uniform vec3 uFogColor;
uniform vec2 uFog;              // start distance, 1 / range
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vShadow;
out vec4 fragColor;

// Gamma 2 rather than 2.2: a square and a square root instead of two powers per pixel,
// which a CPU rasteriser feels; the difference is a few levels in the darks.
vec3 toLinear(vec3 c) { return c * c; }
vec3 toGamma(vec3 c) { return sqrt(max(c, vec3(0.0))); }
// Colours above 0.8 roll off towards 1 instead of clipping, so a sunlit white keeps its shape.
vec3 shoulder(vec3 c) {
    vec3 over = max(c - 0.8, vec3(0.0));
    return c - over + 0.2 * over / (over + 0.2);
}

// SHADOWS: this surface takes the sun's shadow; SOFT_SHADOWS: in four taps rather than one.
float sunShadow() {
#ifdef SHADOWS
    vec3 p = vShadow;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    vec2 q = p.xy * uShadowShare;
#ifdef SOFT_SHADOWS
    // Four filtered taps a texel and a half apart: a soft edge, as a sun's shadow has.
    vec2 t = uShadowTexel * 1.5;
    float s = texture(uShadowMap, vec3(q + vec2(-t.x, -t.y), p.z));
    s += texture(uShadowMap, vec3(q + vec2(t.x, -t.y), p.z));
    s += texture(uShadowMap, vec3(q + vec2(-t.x, t.y), p.z));
    s += texture(uShadowMap, vec3(q + vec2(t.x, t.y), p.z));
    s *= 0.25;
#else
    float s = texture(uShadowMap, vec3(q, p.z));
#endif
    // Fades out towards the edge of the map rather than ending in a line.
    vec2 edge = min(p.xy, 1.0 - p.xy);
    float fade = clamp(min(edge.x, edge.y) * 20.0, 0.0, 1.0);
    return mix(1.0, s, fade);
#else
    return 1.0;
#endif
}

// FINE_SURFACE: two taps along the footprint (where the GPU filters no texture anisotropically).
vec4 surfaceTexel() {
#ifdef FINE_SURFACE
    // A court seen at a grazing angle: a pixel covers a long thin strip of texture, and one
    // tap at the mip level its length picks blurs the grain across the court too. Two taps
    // along the strip, each at the level of half its length, keep it sharp.
    vec2 dx = dFdx(vUv), dy = dFdy(vUv);
    bool alongX = dot(dx, dx) > dot(dy, dy);
    vec2 half_ = (alongX ? dx : dy) * 0.5;
    vec2 gx = alongX ? half_ : dx, gy = alongX ? dy : half_;
    return 0.5 * (textureGrad(uMainTexture, vUv - half_ * 0.5, gx, gy) + textureGrad(uMainTexture, vUv + half_ * 0.5, gx, gy));
#else
    return texture(uMainTexture, vUv);
#endif
}

void main() {
    vec4 texel = surfaceTexel();
    vec4 base = vec4(toLinear(texel.rgb) * toLinear(vColor.rgb) * uColor.rgb, texel.a * vColor.a * uColor.a);
#ifdef LIT
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n; // the back of a double-sided surface
    vec3 v = normalize(uCameraPosition - vWorld);
    float ndl = dot(n, uToLight);
    // A surface turned this far from the sun takes no direct light to shadow: the map is
    // not read there (the backs of the stands, the shaded side of every figure).
    float shade = ndl > -0.15 ? sunShadow() : 1.0;
    // Wrapped diffuse: the terminator is soft, as a cartoon's shading is.
    float diffuse = clamp((ndl + 0.3) / 1.3, 0.0, 1.0);
    float direct = diffuse * mix(1.0, shade, clamp(ndl * 4.0 + 0.6, 0.0, 1.0));
    vec3 hemisphere = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 h = normalize(uToLight + v);
    float shininess = mix(6.0, 90.0, uGlossiness);
    float specular = pow(max(dot(n, h), 0.0), shininess) * uGlossiness * 0.7 * step(0.0, ndl) * shade;
    float edge = 1.0 - max(dot(n, v), 0.0);
    float rim = edge * edge * edge * 0.18;
    vec3 color = base.rgb * (uSunColor * direct + hemisphere) + uSunColor * specular + uSkyAmbient * rim;
#else
    float shade = sunShadow();
    vec3 color = base.rgb * mix(0.6, 1.0, shade);
#endif
    float fog = clamp((distance(vWorld, uCameraPosition) - uFog.x) * uFog.y, 0.0, 0.55);
    color = mix(shoulder(color), uFogColor, fog);
    fragColor = vec4(toGamma(color), base.a);
}
)";

// Applies the same placement and texture scale as kMeshVertex, so the shadow and its cut-out
// pattern line up with the drawn mesh. It needs no normals and leaves location 1 undeclared.
const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 4) in mat4 aModel; // as the mesh programs have it
uniform mat4 uLightViewProjection;
uniform vec2 uTextureScale;
out vec2 vUv;
void main() {
    vUv = aUv * uTextureScale;
    gl_Position = uLightViewProjection * aModel * vec4(aPosition, 1.0);
}
)";

// Depth is the result that counts; the shadow map's framebuffer has its colour output switched
// off. The clip is all or nothing: with uAlpha 0.6, a texel alpha of 0.8 gives 0.48 and casts
// nothing, while 0.9 gives 0.54 and casts a full shadow. Without ALPHA_CLIP the texture is not
// sampled.
const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uMainTexture;
uniform float uAlpha;
in vec2 vUv;
out vec4 fragColor;
void main() {
#ifdef ALPHA_CLIP
    if (texture(uMainTexture, vUv).a * uAlpha < 0.5) discard;
#endif
    fragColor = vec4(1.0);
}
)";

// Needs no vertex buffer, just a draw of three vertices: the ids 0, 1 and 2 give (-1, -1), (3, -1)
// and (-1, 3), and clipping trims the triangle to the viewport. Its depth is exactly 1, so against
// a buffer cleared to 1 a GL_LESS test would reject it where GL_LEQUAL passes.
const char* const kSkyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
    // One triangle over the whole viewport, at the far plane.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Takes each pixel's far-plane point back to world space, where the divide by w is needed because
// the inverse is a perspective one, and looks along the direction from the camera. Both gradients
// start from uHorizon at h = 0, so they meet without a line; at h = 0.25 the square root is
// already half way to the zenith. The two powers of the sun term make a small bright disc and a
// wide faint halo, and both assume that uToLight is a unit vector.
const char* const kSkyFragment = R"(#version 300 es
precision highp float;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uToLight;
uniform vec3 uSunColor;
in vec2 vNdc;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    float h = dir.y;
    vec3 color = h >= 0.0 ? mix(uHorizon, uZenith, sqrt(h)) : mix(uHorizon, uGround, pow(-h, 0.35));
    float sun = max(dot(dir, uToLight), 0.0);
    color += uSunColor * (pow(sun, 600.0) * 3.0 + pow(sun, 14.0) * 0.12);
    fragColor = vec4(sqrt(max(color, vec3(0.0))), 1.0);
}
)";

// There is no model matrix: corners must arrive already placed in the space uViewProjection starts
// from. The colour passes through unconverted, so blending happens on authored values.
const char* const kQuadVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The field's edge lies at 0.5. The floor of 1/255 on w keeps smoothstep's two edges apart where
// the field is flat, as equal edges are undefined. The result suits blending by source alpha: with
// coverage 0.5 and shadow 0.4, alpha is 0.5 + 0.4 * 0.5 = 0.7 and the colour is scaled by 0.5 /
// 0.7, so blending brings back 0.5 of the letter's colour and the shadow adds only darkness. The
// shadow can appear only inside the glyph's quad, which has to leave room for it.
const char* const kQuadFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
uniform vec2 uShadowOffset; // atlas uv from a glyph's pixel to the glyph part that shades it
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
#ifdef DISTANCE_FIELD
    float d = texture(uTexture, vUv).r;
    // The edge is half a screen pixel soft on either side, whatever the size.
    float w = max(fwidth(d) * 0.75, 1.0 / 255.0);
    float coverage = smoothstep(0.5 - w, 0.5 + w, d);
    // A soft shadow down and to the right keeps letters legible over a busy scene.
    float shadow = smoothstep(0.3, 0.6, texture(uTexture, vUv + uShadowOffset).r) * 0.4;
    float alpha = coverage + shadow * (1.0 - coverage);
    fragColor = vec4(vColor.rgb * (coverage / max(alpha, 1e-4)), vColor.a * alpha);
#else
    fragColor = texture(uTexture, vUv) * vColor;
#endif
}
)";

// The same three-vertex triangle as the sky's, with uv running to 2 so that the visible part spans
// 0 to 1. It sits at middle depth, not at the far plane, so a depth test could hide it.
const char* const kFullscreenVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kBrightFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uSource;
uniform vec2 uTexel;      // of the source
uniform float uThreshold; // linear luminance where the glow starts
in vec2 vUv;
out vec4 fragColor;
vec3 toLinear(vec3 c) { return c * c; }
void main() {
    // Four taps: the half-size target averages the source instead of skipping pixels.
    vec3 c = toLinear(texture(uSource, vUv + uTexel * vec2(-0.5, -0.5)).rgb);
    c += toLinear(texture(uSource, vUv + uTexel * vec2(0.5, -0.5)).rgb);
    c += toLinear(texture(uSource, vUv + uTexel * vec2(-0.5, 0.5)).rgb);
    c += toLinear(texture(uSource, vUv + uTexel * vec2(0.5, 0.5)).rgb);
    c *= 0.25;
    float luminance = dot(c, vec3(0.2126, 0.7152, 0.0722));
    float knee = smoothstep(uThreshold, uThreshold + 0.25, luminance);
    fragColor = vec4(c * knee, 1.0);
}
)";

// The weights add up to 1 (0.227 + 2 * 0.316 + 2 * 0.070), so a pass neither brightens nor dims.
// Each offset falls between two texels, and the linear filter blends them in the right proportion;
// with nearest filtering the kernel would be wrong. One pass blurs in one direction, so a round
// glow takes two, and the source must not be the texture being drawn to.
const char* const kBlurFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uSource;
uniform vec2 uStep; // one texel along the blur's direction
in vec2 vUv;
out vec4 fragColor;
void main() {
    // Nine-tap Gaussian in five filtered fetches.
    vec3 c = texture(uSource, vUv).rgb * 0.2270270;
    c += texture(uSource, vUv + uStep * 1.3846154).rgb * 0.3162162;
    c += texture(uSource, vUv - uStep * 1.3846154).rgb * 0.3162162;
    c += texture(uSource, vUv + uStep * 3.2307692).rgb * 0.0702703;
    c += texture(uSource, vUv - uStep * 3.2307692).rgb * 0.0702703;
    fragColor = vec4(c, 1.0);
}
)";

// Smoothing starts where the luma contrast reaches 0.06, or 12 percent of the brightest value once
// that exceeds 0.5. The direction is limited to 4 texels and the taps sit at a sixth of it, so
// they stray at most two thirds of a texel on each axis. In GRADE, a saturation of 0 gives grey
// and 1 changes nothing; above 1 a channel can turn negative, hence the clamp before the square
// root. Without GRADE the encoded colour is passed on and the glow is not read.
const char* const kCompositeFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform float uBloomStrength;
uniform float uSaturation;
uniform vec2 uSceneTexel;
in vec2 vUv;
out vec4 fragColor;

// Edge smoothing on the finished picture, where multisampling costs too much (a CPU
// rasteriser, on which every filtered tap counts): the pixel and its four diagonal
// neighbours are read unfiltered; only along an edge found from their luma is the picture
// blended with itself a little further along the edge, in two filtered taps. Drawn at the
// scene's own size, so a fragment's position is its scene pixel.
vec3 smoothed() {
#ifndef ANTIALIAS
    return texture(uScene, vUv).rgb;
#else
    ivec2 p = ivec2(gl_FragCoord.xy);
    // Unfiltered reads outside the picture are undefined: the border pixels read themselves.
    ivec2 lo_ = max(p - 1, ivec2(0)), hi_ = min(p + 1, textureSize(uScene, 0) - 1);
    vec3 m = texelFetch(uScene, p, 0).rgb;
    const vec3 toLuma = vec3(0.299, 0.587, 0.114);
    float nw = dot(texelFetch(uScene, ivec2(lo_.x, lo_.y), 0).rgb, toLuma);
    float ne = dot(texelFetch(uScene, ivec2(hi_.x, lo_.y), 0).rgb, toLuma);
    float sw = dot(texelFetch(uScene, ivec2(lo_.x, hi_.y), 0).rgb, toLuma);
    float se = dot(texelFetch(uScene, ivec2(hi_.x, hi_.y), 0).rgb, toLuma);
    float lm = dot(m, toLuma);
    float lo = min(lm, min(min(nw, ne), min(sw, se)));
    float hi = max(lm, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.06, hi * 0.12)) return m;
    vec2 dir = vec2((sw + se) - (nw + ne), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-4.0), vec2(4.0)) * uSceneTexel;
    return 0.5 * (texture(uScene, vUv - dir * (1.0 / 6.0)).rgb + texture(uScene, vUv + dir * (1.0 / 6.0)).rgb);
#endif
}

void main() {
#ifdef GRADE
    vec3 c = smoothed();
    c *= c;
    c += texture(uBloom, vUv).rgb * uBloomStrength;
    float luminance = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = max(mix(vec3(luminance), c, uSaturation), vec3(0.0));
    fragColor = vec4(sqrt(c), 1.0);
#else
    fragColor = vec4(smoothed(), 1.0);
#endif
}
)";

} // namespace engine::gl::shaders

#pragma once
// The renderer's GLSL ES 3.00 programs, one dialect for OpenGL ES 3 and WebGL 2. Colours
// arrive as authored (sRGB-like); the scene shaders light in linear space and write
// gamma-encoded colour (gamma 2: close to sRGB, and cheap), and the UI is drawn in gamma
// space as it was designed.

namespace engine::gl::shaders {

// Meshes. Variants by define: LIT (diffuse, specular, hemisphere ambient, rim), SHADOWS
// (the sun's shadow map; SOFT_SHADOWS in four taps), FINE_SURFACE (two texture taps along
// a grazing surface's footprint), else unlit (colour and texture, darkened a little in
// shadow).
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Depth from the sun; ALPHA_CLIP lets a see-through texture (the net) cast its pattern.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// The sky behind everything: a gradient from the horizon up, and a glow round the sun.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Camera-facing and screen geometry: particles, trails, 3-D text, the UI. DISTANCE_FIELD
// draws the font atlas's glyphs; SCREEN takes pixel positions.
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;
// Image effects: a full-screen triangle, the bright parts, a blur and the composite
// (ANTIALIAS: edge smoothing; GRADE: the glow added and the saturation changed).
extern const char* const kFullscreenVertex;
extern const char* const kBrightFragment;
extern const char* const kBlurFragment;
extern const char* const kCompositeFragment;

} // namespace engine::gl::shaders

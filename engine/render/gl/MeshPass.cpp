/*
 * Draws a RenderList in three ways: into the shadow map, as opaque surfaces and as transparent
 * ones. Each pass culls the list into _items, which the colour passes also sort; prepareRuns()
 * then groups neighbours that can share an instanced draw, and drawRun() issues one call per run.
 * _items, the run lists and the placement buffer are scratch state refilled by every pass, so
 * passes cannot overlap. setDetail() must have built the programs and setSun() must have set the
 * light before the colour passes, and opaque surfaces go before transparent ones, which test depth
 * without writing it.
 */
#include "engine/render/gl/MeshPass.h"

#include "engine/render/Material.h"
#include "engine/render/gl/Frustum.h"
#include "engine/render/gl/GpuMeshCache.h"
#include "engine/render/gl/ShaderSources.h"
#include "engine/render/gl/ShadowMap.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstdint>
#include <string>

#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#endif

namespace engine::gl {

namespace {
// Must agree with the GL_TEXTURE1 that bindSharedState() binds the map on.
constexpr int kShadowUnit = 1;
// Fog starts beyond the court and never hides more than about half of what it covers.
constexpr float kFogStart = 22.0f;
constexpr float kFogRange = 60.0f;
// A placement in the instance buffer: the model matrix's columns, then the normal matrix's.
constexpr std::size_t kPlacementFloats = 16 + 9;
constexpr std::size_t kReserved = 512; // meshes a pass holds without growing its lists

// Maps a distance to 24 bits for the sort keys: half of `far` gives 8388607. Anything behind the
// camera becomes 0 and anything beyond `far` the maximum, so the result cannot spill into the
// key's higher bits. The lower limit on `far` avoids a division by zero.
std::uint64_t depthBits(float distance, float far) {
    const float t = std::clamp(distance / std::max(far, 1e-3f), 0.0f, 1.0f);
    return static_cast<std::uint64_t>(t * 16777215.0f);
}
} // namespace

// To be called after a successful build, as locations belong to one linked program. A variant that
// leaves a uniform out gets -1, and begin() and draw() can still write to it without effect.
void MeshPass::Program::locate() {
    const GlShader& s = shader;
    viewProjection = s.uniform("uViewProjection");
    lightMatrix = s.uniform("uLightMatrix");
    textureScale = s.uniform("uTextureScale");
    normalOffset = s.uniform("uNormalOffset");
    color = s.uniform("uColor");
    cameraPosition = s.uniform("uCameraPosition");
    toLight = s.uniform("uToLight");
    sunColor = s.uniform("uSunColor");
    skyAmbient = s.uniform("uSkyAmbient");
    groundAmbient = s.uniform("uGroundAmbient");
    glossiness = s.uniform("uGlossiness");
    shadowTexel = s.uniform("uShadowTexel");
    shadowShare = s.uniform("uShadowShare");
    fogColor = s.uniform("uFogColor");
    fog = s.uniform("uFog");
    s.setSampler("uMainTexture", 0);
    s.setSampler("uShadowMap", kShadowUnit);
}

MeshPass::MeshPass(float anisotropy) : _hardwareAnisotropy(anisotropy > 1) {
    _items.reserve(kReserved);
    _runLength.reserve(kReserved);
    _runStart.reserve(kReserved);
    _placements.reserve(kReserved * kPlacementFloats);
    glGenBuffers(1, &_instanceBuffer);
    // While bound to unit 0 this sampler overrides the wrap and filter settings stored in each
    // texture, so even a texture created with clamped edges repeats in these passes.
    glGenSamplers(1, &_tiling);
    glSamplerParameteri(_tiling, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(_tiling, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glSamplerParameteri(_tiling, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(_tiling, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (anisotropy > 1) glSamplerParameterf(_tiling, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
    // The two programs fail separately: without the plain one no shadows are drawn, and without
    // the clipped one cut-out surfaces cast the shadow of their whole shape.
    for (auto* p : {&_shadow, &_shadowClip}) {
        if (!p->shader.build(p == &_shadow ? "shadow" : "shadow-clip", shaders::kShadowVertex, shaders::kShadowFragment,
                             p == &_shadow ? "" : "#define ALPHA_CLIP\n"))
            continue;
        p->lightViewProjection = p->shader.uniform("uLightViewProjection");
        p->textureScale = p->shader.uniform("uTextureScale");
        p->alpha = p->shader.uniform("uAlpha");
        p->shader.setSampler("uMainTexture", 0);
    }
}

MeshPass::~MeshPass() {
    glDeleteSamplers(1, &_tiling);
    glDeleteBuffers(1, &_instanceBuffer);
}

void MeshPass::setDetail(bool softShadows, bool fineSurfaces) {
    _softShadows = softShadows;
    // Hardware anisotropic filtering takes the place of the shader's fine surfaces, so the two are
    // never on together.
    _fineSurfaces = fineSurfaces && !_hardwareAnisotropy;
    // Builds each combination that variantFor() can ask for under the current settings. Programs
    // built for earlier settings are kept, so switching back compiles nothing. With fine surfaces
    // off, the inner loop meets the same variant twice, and the valid() test skips it once built.
    for (bool lit : {false, true})
        for (bool shadowed : {false, true})
            for (bool fine : {false, _fineSurfaces}) {
                const unsigned v = variantOf(lit, shadowed, _softShadows, fine);
                Program& p = program(v);
                if (p.shader.valid()) continue;
                std::string defines;
                if (v & kLit) defines += "#define LIT\n";
                if (v & kShadowed) defines += "#define SHADOWS\n";
                if (v & kSoftShadows) defines += "#define SOFT_SHADOWS\n";
                if (v & kFineSurface) defines += "#define FINE_SURFACE\n";
                const std::string name = std::string(lit ? "lit" : "unlit") + (shadowed ? _softShadows ? "-soft" : "-hard" : "") +
                                         (fine ? "-fine" : "");
                if (p.shader.build(name.c_str(), shaders::kMeshVertex, shaders::kMeshFragment, defines)) p.locate();
            }
}

unsigned MeshPass::variantOf(bool lit, bool shadowed, bool soft, bool fine) {
    // The soft bit is dropped when there is no shadow, so both settings share one unshadowed
    // program.
    return (lit ? kLit : 0u) | (shadowed ? kShadowed : 0u) | (shadowed && soft ? kSoftShadows : 0u) | (fine ? kFineSurface : 0u);
}

unsigned MeshPass::variantFor(const MeshInstance& m) const {
    const Material& mat = *m.material;
    // Transparent surfaces take the light too; unlit and additive ones do not. An unlit surface
    // may still receive shadows.
    const bool lit = mat.shading == Shading::Lit || mat.shading == Shading::Transparent;
    const bool shadowed = _shadowed && mat.receiveShadows && mat.shading != Shading::Additive &&
                          _shadowReach.intersects(m.center, m.extent + _shadowMargin);
    // Ground: a textured surface lying flat, which the cameras see at a grazing angle.
    const bool ground = mat.mainTexture && m.extent.y < 0.02f * std::max(m.extent.x, m.extent.z);
    return variantOf(lit, shadowed, _softShadows, _fineSurfaces && ground);
}

void MeshPass::setSun(const SunLight& sun, const ShadowMap& shadow, bool shadowed) {
    _sun = sun;
    // Only the address is kept, so the shadow map must outlive the draws that follow.
    _shadowMap = &shadow;
    _shadowed = shadowed;
    // The reach and margin keep their old values here, which is harmless because variantFor()
    // tests _shadowed before using them.
    if (!shadowed) return;
    _shadowReach = Frustum(shadow.lightViewProjection());
    // The shaders look the map up a little off the surface (see the normal offset).
    _shadowMargin = shadow.texelWorldSize() * 2;
}

void MeshPass::setCulling(bool cullBack, bool frontClockwise) {
    // The front face matters without culling too: the back of a double-sided surface turns
    // its normal round by it.
    const int want = (cullBack ? 1 : 0) | (frontClockwise ? 2 : 0);
    // _cull remembers the last setting as a number from 0 to 3, so repeated calls cost no GL work.
    // Code that changes culling behind its back must be followed by a reset to -1, as each pass
    // does at its start.
    if (want == _cull) return;
    _cull = want;
    if (cullBack) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
    glFrontFace(frontClockwise ? GL_CW : GL_CCW);
}

// Both colour passes sample the shadow map on unit 1 and tile the main texture on unit 0;
// culling is left unknown so the first draw sets it.
void MeshPass::bindSharedState() {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _shadowMap ? _shadowMap->texture() : 0);
    // Unit 0 is left active because draw() binds the material's texture without choosing a unit.
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, _tiling);
    _cull = -1;
}

// Draws into whatever framebuffer and viewport the caller has bound. Depth writes are not switched
// on here either, so earlier passes have to leave the depth mask true, as drawTransparent() does.
void MeshPass::drawShadowCasters(const RenderList& list, const ShadowMap& shadow) {
    if (!_shadow.shader.valid()) return;
    const Frustum frustum(shadow.lightViewProjection());
    _cull = -1;
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths away from the sun, more so on steep faces, so that a lit surface
    // does not shadow itself.
    glPolygonOffset(1.5f, 2.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, _tiling);
    // The casters keep the list's order, as depth alone is written and needs no sorting. Equal
    // meshes therefore share a draw only when they are neighbours in the list.
    _items.clear();
    for (std::size_t i = 0; i < list.meshes.size(); ++i) {
        const MeshInstance& m = list.meshes[i];
        const Material& mat = *m.material;
        if (!mat.castShadows || mat.shading == Shading::Additive || !frustum.intersects(m.center, m.extent)) continue;
        // Variant 1: cut out by the texture's alpha.
        const bool clip = mat.shading == Shading::Transparent && mat.mainTexture && _shadowClip.shader.valid();
        _items.push_back({0, i, clip ? 1u : 0u});
    }
    prepareRuns(list);
    ShadowProgram* bound = nullptr;
    for (std::size_t i = 0; i < _items.size(); i += _runLength[i]) {
        const MeshInstance& m = list.meshes[_items[i].index];
        ShadowProgram* p = _items[i].variant ? &_shadowClip : &_shadow;
        if (p != bound) {
            bound = p;
            p->shader.use();
            glUniformMatrix4fv(p->lightViewProjection, 1, GL_FALSE, glm::value_ptr(shadow.lightViewProjection()));
        }
        // A closed mesh's faces turned from the sun lie behind its faces towards it, so they
        // are culled (the map differs only where the depth offset of a face seen edge-on
        // puts it behind one turned away, at the mesh's outline); open surfaces cast from
        // both sides. The sun's view is not mirrored as the cameras' are: a front face winds
        // anticlockwise in it.
        setCulling(m.mesh->closed, m.mirrored);
        if (p == &_shadowClip) {
            // These values come from the run's first mesh and hold for the others, since runFrom()
            // puts only one material in a run.
            glUniform2fv(p->textureScale, 1, glm::value_ptr(m.material->textureScale));
            glUniform1f(p->alpha, m.material->color.w);
            glBindTexture(GL_TEXTURE_2D, m.texture);
        }
        // Depth needs no normals, so only the model matrix is supplied.
        drawRun(list, i, false);
    }
    glBindVertexArray(0);
    // A sampler left on unit 0 would also override the settings of textures drawn there later,
    // such as the scene in ImageEffectPass.
    glBindSampler(0, 0);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Sets what stays the same for all draws of one program in a pass. drawItems() calls it whenever
// the program changes, since each program keeps its own uniforms and may still hold another
// camera's.
void MeshPass::begin(Program& p, const CameraView& c) {
    p.shader.use();
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(c.viewProjection));
    glUniform3fv(p.cameraPosition, 1, glm::value_ptr(c.position));
    glUniform3fv(p.toLight, 1, glm::value_ptr(_sun.toLight));
    glUniform3fv(p.sunColor, 1, glm::value_ptr(_sun.color));
    glUniform3fv(p.skyAmbient, 1, glm::value_ptr(_sun.skyAmbient));
    glUniform3fv(p.groundAmbient, 1, glm::value_ptr(_sun.groundAmbient));
    glUniform3fv(p.fogColor, 1, glm::value_ptr(c.horizon));
    glUniform2f(p.fog, kFogStart, 1.0f / kFogRange);
    // Without shadows these are left alone, because variantFor() then picks no program that reads
    // the map.
    if (_shadowed) {
        const glm::mat4 m = _shadowMap->textureMatrix();
        glUniformMatrix4fv(p.lightMatrix, 1, GL_FALSE, glm::value_ptr(m));
        const float texel = 1.0f / static_cast<float>(_shadowMap->storedSize());
        glUniform2f(p.shadowTexel, texel, texel);
        const float share = _shadowMap->storedShare();
        glUniform2f(p.shadowShare, share, share);
        // Shifts the lookup by 1.5 texels, which must stay within the 2-texel margin of setSun();
        // otherwise a surface just outside the map could look up inside it and yet get a program
        // without shadows.
        glUniform1f(p.normalOffset, _shadowMap->texelWorldSize() * 1.5f);
    }
}

void MeshPass::draw(Program& p, const RenderList& list, std::size_t first) {
    const MeshInstance& m = list.meshes[_items[first].index];
    const Material& mat = *m.material;
    // The game's meshes wind clockwise seen from the front (its cameras see the world the
    // other way round from GL's view space); a mirrored placement reverses that.
    setCulling(!mat.doubleSided, !m.mirrored);
    glUniform2fv(p.textureScale, 1, glm::value_ptr(mat.textureScale));
    // Only the colour is converted to linear; alpha is passed on as it is.
    const glm::vec3 linear = toLinear(glm::vec3(mat.color));
    glUniform4f(p.color, linear.x, linear.y, linear.z, mat.color.w);
    glUniform1f(p.glossiness, std::clamp(mat.glossiness, 0.0f, 1.0f));
    glBindTexture(GL_TEXTURE_2D, m.texture);
    drawRun(list, first, true);
}

// Counts how many items from `first` on can go in one draw, at least 1; `first` must be a valid
// index. Mirrored meshes are kept apart because the front-face winding is set once per draw.
std::size_t MeshPass::runFrom(const RenderList& list, std::size_t first) const {
    const Item& a = _items[first];
    const MeshInstance& ma = list.meshes[a.index];
    std::size_t n = 1;
    for (; first + n < _items.size(); ++n) {
        const Item& b = _items[first + n];
        const MeshInstance& mb = list.meshes[b.index];
        if (b.variant != a.variant || mb.mesh != ma.mesh || mb.material != ma.material || mb.texture != ma.texture ||
            mb.mirrored != ma.mirrored)
            break;
    }
    return n;
}

// Must run after _items is final and before drawRun(). Only the first item of a run gets a length;
// the rest stay 0, and the drawing loops step over them. Runs of 3, 1 and 2 give lengths 3, 0, 0,
// 1, 2, 0, and the last run starts at float 75 (3 * 25), since a single mesh puts nothing in the
// buffer.
void MeshPass::prepareRuns(const RenderList& list) {
    _runLength.assign(_items.size(), 0);
    _runStart.assign(_items.size(), 0);
    _placements.clear();
    for (std::size_t i = 0; i < _items.size();) {
        const std::size_t n = runFrom(list, i);
        _runLength[i] = static_cast<std::uint32_t>(n);
        if (n > 1) {
            _runStart[i] = static_cast<std::uint32_t>(_placements.size());
            for (std::size_t k = i; k < i + n; ++k) {
                const MeshInstance& m = list.meshes[_items[k].index];
                const float* model = glm::value_ptr(m.model);
                const float* normal = glm::value_ptr(m.normalMatrix);
                _placements.insert(_placements.end(), model, model + 16);
                _placements.insert(_placements.end(), normal, normal + 9);
            }
        }
        i += n;
    }
    // With no placements there is no run longer than one, so drawRun() will not touch the buffer.
    if (_placements.empty()) return;
    // A fresh store each pass: the draws of an earlier pass may still read the last one.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_placements.size() * sizeof(float)), _placements.data(), GL_STREAM_DRAW);
}

void MeshPass::drawRun(const RenderList& list, std::size_t first, bool normals) {
    const MeshInstance& m = list.meshes[_items[first].index];
    const std::size_t count = _runLength[first];
    glBindVertexArray(m.mesh->vertexArray);
    if (count == 1) {
        // A disabled attribute array reads one constant value for all vertices, so a single mesh
        // needs no buffer. This relies on the instanced branch disabling its arrays again.
        for (int c = 0; c < 4; ++c) glVertexAttrib4fv(kModelAttribute + static_cast<GLuint>(c), glm::value_ptr(m.model[c]));
        if (normals)
            for (int c = 0; c < 3; ++c) glVertexAttrib3fv(kNormalAttribute + static_cast<GLuint>(c), glm::value_ptr(m.normalMatrix[c]));
        glDrawElements(GL_TRIANGLES, m.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    } else {
        // The placements are attributes of the mesh's vertex array only for this draw.
        glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
        constexpr GLsizei stride = kPlacementFloats * sizeof(float);
        const GLuint end = normals ? kNormalAttribute + 3 : kModelAttribute + 4;
        // The loop needs the normal columns to follow straight after the four model columns in the
        // attribute numbering.
        for (GLuint a = kModelAttribute; a < end; ++a) {
            const bool column4 = a < kNormalAttribute;
            // Counted in floats: in a run starting at 75, the third model column is at 75 + 8 = 83
            // and the second normal column at 75 + 16 + 3 = 94.
            const std::size_t at = _runStart[first] + (column4 ? (a - kModelAttribute) * 4 : 16 + (a - kNormalAttribute) * 3);
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, column4 ? 4 : 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(at * sizeof(float)));
            // Moves on once per instance rather than per vertex.
            glVertexAttribDivisor(a, 1);
        }
        glDrawElementsInstanced(GL_TRIANGLES, m.mesh->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
        // The vertex array belongs to the mesh cache and remembers enabled arrays, so leaving them
        // on would make a later single draw read stale placements.
        for (GLuint a = kModelAttribute; a < end; ++a) glDisableVertexAttribArray(a);
    }
    // A run counts as one call but as all of its meshes; shadow draws are included, as they come
    // through here too.
    ++_drawCalls;
    _meshesDrawn += count;
}

template <class InPass, class Key>
void MeshPass::collect(const RenderList& list, const CameraView& c, InPass inPass, Key key) {
    // Culls before choosing the variant, so meshes out of view cost neither the shadow test nor a
    // place in the sort.
    const Frustum frustum(c.viewProjection);
    _items.clear();
    for (std::size_t i = 0; i < list.meshes.size(); ++i) {
        const MeshInstance& m = list.meshes[i];
        if (!inPass(m.material->shading) || !frustum.intersects(m.center, m.extent)) continue;
        const unsigned variant = variantFor(m);
        _items.push_back({key(m, variant), i, variant});
    }
    std::sort(_items.begin(), _items.end());
}

template <class Before>
void MeshPass::drawItems(const RenderList& list, const CameraView& c, Before before) {
    prepareRuns(list);
    bindSharedState();
    Program* bound = nullptr;
    const MeshInstance* last = nullptr;
    for (std::size_t i = 0; i < _items.size(); i += _runLength[i]) {
        const Item& item = _items[i];
        const MeshInstance& m = list.meshes[item.index];
        Program* p = &program(item.variant);
        if (p != bound) {
            bound = p;
            begin(*p, c);
        }
        before(m, last); // a run shares its material, so what it sets holds for all of it
        // The last mesh of the run just about to be drawn, which the next call of `before`
        // compares with.
        last = &list.meshes[_items[i + _runLength[i] - 1].index];
        draw(*p, list, i);
    }
    glBindVertexArray(0);
    glBindSampler(0, 0);
}

void MeshPass::drawOpaque(const RenderList& list, const CameraView& c) {
    if (!ready()) return;
    // Program (the lit ones first), then texture, then front to back.
    collect(
        list, c, [](Shading s) { return s == Shading::Lit || s == Shading::Unlit; },
        [&](const MeshInstance& m, unsigned variant) {
            // The variant fills the top 4 bits and so must stay below 16; flipping kLit gives lit
            // programs a 0 there. Below it come 20 bits of texture name and 24 of depth. Two names
            // that agree in their low 20 bits only sort together: runFrom() compares whole names,
            // so they never share a draw.
            return (static_cast<std::uint64_t>(variant ^ kLit) << 60) | (static_cast<std::uint64_t>(m.texture & 0xFFFFF) << 24) |
                   depthBits(glm::dot(m.center - c.position, c.forward), c.projection.farPlane);
        });
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    drawItems(list, c, [](const MeshInstance&, const MeshInstance*) {});
}

void MeshPass::drawTransparent(const RenderList& list, const CameraView& c) {
    if (!ready()) return;
    // Back to front.
    collect(
        list, c, [](Shading s) { return s == Shading::Transparent || s == Shading::Additive; },
        [&](const MeshInstance& m, unsigned) { return 16777215u - depthBits(glm::distance(m.center, c.position), c.projection.farPlane); });
    if (_items.empty()) return;
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // Transparent surfaces are still hidden by opaque ones but do not hide each other, whatever
    // their order.
    glDepthMask(GL_FALSE);
    drawItems(list, c, [](const MeshInstance& m, const MeshInstance* last) {
        const bool additive = m.material->shading == Shading::Additive;
        // The blend function is set for the first run and then only when the kind changes; with no
        // `last` there is nothing to rely on.
        if (last && additive == (last->material->shading == Shading::Additive)) return;
        // Additive surfaces leave the target's alpha alone, while the others build up coverage:
        // 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
        if (additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    });
    // Turned on again for the next shadow pass and depth clear, which both need depth writes.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

} // namespace engine::gl

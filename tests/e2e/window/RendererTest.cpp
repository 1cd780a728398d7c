// The renderer's contracts, on small scenes of its own in a real window: cameras draw into
// their pixel rectangles in depth order with their clear settings, a UI camera draws no
// meshes, 3-D text reads from its front, the cameras' image effects change their pixels,
// meshes sharing an instanced draw look as drawn one by one, meshes and textures go to the
// GPU once, broken ones are skipped with one log line, and a steady frame of the match
// allocates nothing.
#if defined(QT_HAVE_WINDOW)

#include "tests/e2e/window/WindowedGame.h"
#include "tests/support/AllocationCounter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Light.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/gl/GLRenderBackend.h"
#include "engine/render/gl/GpuTextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/MeshFactory.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>

using engine_test::Picture;
using engine_test::WindowedGame;

namespace {

// A w x h rectangle in the object's XY plane, facing +Z, wound as the game's meshes are.
std::shared_ptr<engine::Mesh> quad(float w, float h) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "test quad";
    m->positions = {{-w / 2, -h / 2, 0}, {w / 2, -h / 2, 0}, {w / 2, h / 2, 0}, {-w / 2, h / 2, 0}};
    m->normals.assign(4, {0, 0, 1});
    m->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m->indices = {0, 1, 2, 0, 2, 3};
    return m;
}

std::shared_ptr<engine::Material> flat(glm::vec4 colour) {
    auto m = std::make_shared<engine::Material>();
    m->shading = engine::Shading::Unlit;
    m->color = colour;
    m->doubleSided = true;
    return m;
}

engine::Camera& camera(engine::Scene& s, const char* name, glm::vec3 at, glm::vec4 rect, float depth, glm::vec4 background) {
    auto& o = s.createObject(name);
    o.transform().setPosition(at);
    o.transform().lookAt(at + glm::vec3(0, 0, 1));
    auto& c = o.addComponent<engine::Camera>();
    c.rect = rect;
    c.depth = depth;
    c.backgroundColor = background;
    return c;
}

engine::MeshRenderer& panel(engine::Scene& s, const char* name, glm::vec3 at, std::shared_ptr<engine::Mesh> mesh,
                            std::shared_ptr<engine::Material> material) {
    auto& o = s.createObject(name);
    o.transform().setPosition(at);
    auto& r = o.addComponent<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.sharedMaterial = std::move(material);
    return r;
}

std::shared_ptr<engine::Material> lit(glm::vec4 colour) {
    auto m = flat(colour);
    m->shading = engine::Shading::Lit;
    return m;
}

bool reddish(glm::vec4 c) { return c.x > c.z + 40 && c.x > c.y + 40; }
bool bluish(glm::vec4 c) { return c.z > c.x + 40; }
bool green(glm::vec4 c) { return c.y > 150 && c.x < 90 && c.z < 90; }
bool magenta(glm::vec4 c) { return c.x > 150 && c.z > 150 && c.y < 90; }

class RendererTest : public testing::Test {
protected:
    void SetUp() override {
        if (!game.open()) GTEST_SKIP() << "no display: " << game.error();
    }
    // Builds a scene with `builder` and shows it for a few frames.
    template <class Builder>
    void show(Builder builder, int frames = 3) {
        game.runtime().registerScene("renderer test", builder);
        game.runtime().loadSceneNow("renderer test");
        game.frames(frames);
    }
    // Shows the scene `build(scene, false)` makes, then in its place the one
    // `build(scene, true)` makes: each one's picture and frame figures.
    struct Shown {
        Picture picture;
        engine::GLRenderBackend::FrameStats stats;
    };
    template <class Build>
    std::pair<Shown, Shown> showBoth(Build build) {
        std::pair<Shown, Shown> shown;
        for (bool second : {false, true}) {
            const char* name = second ? "renderer test, second" : "renderer test, first";
            game.runtime().registerScene(name, [&build, second](engine::Scene& s) { build(s, second); });
            game.runtime().loadScene(name);
            game.frames(3);
            Shown& out = second ? shown.second : shown.first;
            out.picture = game.picture();
            out.stats = game.renderer().lastFrame();
        }
        return shown;
    }
    WindowedGame game;
};

TEST_F(RendererTest, CamerasDrawIntoTheirRectanglesInDepthOrder) {
    show([](engine::Scene& s) {
        camera(s, "Left", {0, 0, 0}, {0, 0, 0.5f, 1}, 0, {0.9f, 0.1f, 0.1f, 1});
        camera(s, "Right", {0, 0, 0}, {0.5f, 0, 0.5f, 1}, 0, {0.1f, 0.2f, 0.9f, 1});
        // Over the middle, drawn later, keeping what is under it except its green panel.
        camera(s, "Overlay", {100, 0, 0}, {0.25f, 0.25f, 0.5f, 0.5f}, 2, {0, 0, 0, 1}).clearColor = false;
        panel(s, "Green", {100, 0, 3}, quad(1, 1), flat({0.1f, 0.9f, 0.1f, 1}));
        // A UI camera with a mesh right in front of it: it must not draw it.
        auto& ui = camera(s, "UI", {200, 0, 0}, {0, 0, 1, 1}, 3, {0, 0, 0, 1});
        ui.drawsUI = true;
        ui.clearColor = false;
        panel(s, "Magenta", {200, 0, 2}, quad(10, 10), flat({1, 0, 1, 1}));
    });
    const Picture p = game.picture();
    ASSERT_EQ(p.width, 1136);
    const int w = p.width, h = p.height;
    EXPECT_TRUE(reddish(p.at(w / 10, h * 9 / 10)));
    EXPECT_TRUE(bluish(p.at(w * 9 / 10, h * 9 / 10)));
    EXPECT_TRUE(green(p.at(w / 2, h / 2)));
    // Inside the overlay's rectangle but beside its panel: the left camera's sky remains.
    EXPECT_TRUE(reddish(p.at(w * 27 / 100, h * 27 / 100)));
    EXPECT_TRUE(bluish(p.at(w * 73 / 100, h * 27 / 100)));
    EXPECT_EQ(p.count(0, 0, w, h, magenta), 0);
}

// A screen's 2-D background drawn by its UI camera, with a 3-D window over it: the window's
// camera (higher depth) draws over that canvas, and with its camera off the canvas covers
// everything again.
TEST_F(RendererTest, ACanvasGivenACameraIsDrawnInThatCamerasPass) {
    engine::Camera* screenCamera = nullptr;
    show([&](engine::Scene& s) {
        screenCamera = &camera(s, "Screen", {0, 0, 0}, {0, 0, 1, 1}, 0, {0, 0, 0, 1});
        screenCamera->drawsUI = true;
        auto& canvasObject = s.createObject("Canvas");
        auto& canvas = canvasObject.addComponent<engine::Canvas>();
        canvas.worldCamera = screenCamera;
        auto& background = s.createObject("Background", &canvasObject);
        background.addComponent<engine::RectTransform>().stretchToParent();
        background.addComponent<engine::Image>().color = {1, 0, 1, 1};
        camera(s, "Window", {100, 0, 0}, {0.25f, 0.25f, 0.5f, 0.5f}, 1, {0, 0, 0, 1});
        panel(s, "Green", {100, 0, 3}, quad(10, 10), flat({0.1f, 0.9f, 0.1f, 1}));
    });
    Picture p = game.picture();
    ASSERT_GT(p.width, 0);
    EXPECT_TRUE(green(p.at(p.width / 2, p.height / 2)));
    EXPECT_TRUE(magenta(p.at(p.width / 10, p.height / 10)));
    EXPECT_TRUE(magenta(p.at(p.width * 9 / 10, p.height * 9 / 10)));

    ASSERT_NE(screenCamera, nullptr);
    screenCamera->setEnabled(false);
    game.frames(2);
    p = game.picture();
    EXPECT_TRUE(magenta(p.at(p.width / 2, p.height / 2)));
}

TEST_F(RendererTest, AUICameraShowsTheTrailsInFrontOfIt) {
    engine::TrailRenderer* trail = nullptr;
    show([&](engine::Scene& s) {
        auto& ui = camera(s, "UI", {0, 0, 0}, {0, 0, 1, 1}, 0, {0, 0, 0, 1});
        ui.drawsUI = true;
        trail = &s.createObject("Trail").addComponent<engine::TrailRenderer>();
        trail->time = 10; // nothing fades during the test
        trail->startColor = trail->endColor = {1, 1, 1, 1};
        trail->startWidth = trail->endWidth = 0.1f;
        trail->transform().setPosition({-0.4f, 0, 1});
        panel(s, "Hidden", {0, 0, 2}, quad(10, 10), flat({1, 0, 1, 1}));
    });
    ASSERT_NE(trail, nullptr);
    for (int i = 1; i <= 8; ++i) {
        trail->transform().setPosition({-0.4f + 0.1f * static_cast<float>(i), 0, 1});
        game.frames(1);
    }
    const Picture p = game.picture();
    // A white ribbon through the middle of the screen, narrow, and no mesh behind it.
    auto white = [](glm::vec4 c) { return c.x > 150 && c.y > 150 && c.z > 150; };
    EXPECT_TRUE(white(p.at(p.width / 2, p.height / 2)));
    EXPECT_FALSE(white(p.at(p.width / 2, p.height / 2 + p.height / 5)));
    EXPECT_EQ(p.count(0, 0, p.width, p.height, magenta), 0);
}

TEST_F(RendererTest, ThreeDTextReadsFromTheSideItsObjectFaces) {
    show([](engine::Scene& s) {
        // Looking along -Z at the text's front (its +Z side).
        auto& c = camera(s, "Camera", {0, 0, 5}, {0, 0, 1, 1}, 0, {0, 0, 0, 1});
        c.transform().lookAt({0, 0, 0});
        auto& t = s.createObject("Sign").addComponent<engine::TextMesh>();
        t.text = "L";
        t.characterSize = 2;
        t.color = {1, 1, 1, 1};
    });
    const Picture p = game.picture();
    auto white = [](glm::vec4 c) { return c.x > 200 && c.y > 200 && c.z > 200; };
    // An "L": its upright on the left, its foot along the bottom to the right.
    int x0 = p.width, x1 = 0, y0 = p.height, y1 = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (white(p.at(x, y))) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    ASSERT_LT(x0, x1);
    const int midX = (x0 + x1) / 2, midY = (y0 + y1) / 2;
    const int upperLeft = p.count(x0, midY, midX, y1 + 1, white), upperRight = p.count(midX, midY, x1 + 1, y1 + 1, white);
    EXPECT_GT(upperLeft, 4 * (upperRight + 1)) << "mirrored?";
    // Capitals are characterSize tall: 2 units seen from 5 away fill a third of the height.
    EXPECT_NEAR(static_cast<double>(y1 - y0) / p.height, 2.0 / (2 * 5 * std::tan(glm::radians(30.0))), 0.05);
}

TEST_F(RendererTest, ImageEffectsChangeTheirCamerasPicture) {
    engine::ImageEffects* fx = nullptr;
    show([&](engine::Scene& s) {
        auto& c = camera(s, "Camera", {0, 0, 0}, {0, 0, 1, 1}, 0, {0.2f, 0.4f, 0.9f, 1});
        fx = &c.gameObject().addComponent<engine::ImageEffects>();
        panel(s, "White", {0, 0, 4}, quad(1, 1), flat({1, 1, 1, 1}));
    });
    ASSERT_NE(fx, nullptr);
    const Picture plain = game.picture();
    const int w = plain.width, h = plain.height;
    const glm::vec4 sky = plain.at(w / 10, h / 2);
    ASSERT_TRUE(bluish(sky));

    fx->saturation = 0;
    game.frames(1);
    const glm::vec4 grey = game.picture().at(w / 10, h / 2);
    EXPECT_NEAR(grey.x, grey.z, 3);
    EXPECT_NEAR(grey.y, grey.z, 3);

    fx->saturation = 1;
    fx->bloom = 1.5f;
    game.frames(1);
    // Just above the white panel's top edge (at 0.108 of the height above the middle) the
    // glow brightens the sky.
    const glm::vec2 beside(w / 2.0f, h / 2.0f + h * 0.108f + 8);
    const glm::vec4 edge = plain.around(beside, 2);
    const glm::vec4 glowing = game.picture().around(beside, 2);
    EXPECT_GT(glowing.x + glowing.y + glowing.z, edge.x + edge.y + edge.z + 30);
}

// A camera at the origin looking along +Z at a lit wall, and the sun over the camera's left
// shoulder casting what stands before the wall onto it.
void sunlitWall(engine::Scene& s) {
    camera(s, "Camera", {0, 0, 0}, {0, 0, 1, 1}, 0, {0, 0, 0, 1});
    auto& sun = s.createObject("Sun");
    sun.transform().setPosition({-3, 4, -4});
    sun.transform().lookAt({0, 0, 7});
    sun.addComponent<engine::Light>().shadows = true;
    panel(s, "Wall", {0, 0, 8}, quad(30, 30), lit({0.9f, 0.9f, 0.9f, 1}));
}

bool orange(glm::vec4 c) { return c.x > c.z + 60; }
bool inShadowOnTheWall(glm::vec4 c) { return c.x < 100 && c.z > c.x + 10; }

// Pixels whose colour differs by more than `tolerance` levels in some channel.
int differingPixels(const Picture& a, const Picture& b, int tolerance) {
    int n = 0;
    for (std::size_t i = 0; i + 3 < std::min(a.rgba.size(), b.rgba.size()); i += 4)
        for (std::size_t k = 0; k < 3; ++k)
            if (std::abs(int(a.rgba[i + k]) - int(b.rgba[i + k])) > tolerance) {
                ++n;
                break;
            }
    return n;
}

// Meshes that share mesh and material go to the GPU as one instanced draw, in the shadow map
// and in the colour pass; they must look exactly as drawn one by one: each in its place, lit
// by its own turn, casting its own shadow, a mirrored one (which splits the run) included.
TEST_F(RendererTest, MeshesSharingADrawLookAsDrawnOneByOne) {
    const auto [apart, shared] = showBoth([](engine::Scene& s, bool share) {
        sunlitWall(s);
        auto material = lit({0.8f, 0.5f, 0.3f, 1});
        material->glossiness = 0.6f;
        const auto mesh = quad(0.8f, 0.8f);
        for (int i = 0; i < 6; ++i) {
            auto& r = panel(s, "Panel", {-2.5f + static_cast<float>(i), 0.3f * static_cast<float>(i % 2), 5}, mesh,
                            share ? material : std::make_shared<engine::Material>(*material));
            r.transform().setLocalRotation(glm::angleAxis(glm::radians(-50.0f + 20.0f * static_cast<float>(i)), glm::vec3(0, 1, 0)));
            if (i == 3) r.transform().setLocalScale({-1, 1, 1});
        }
    });
    EXPECT_EQ(shared.stats.meshesDrawn, apart.stats.meshesDrawn);
    // In each of the two passes, the six panels in three draws: two runs and the mirrored one.
    EXPECT_EQ(apart.stats.drawCalls - shared.stats.drawCalls, 6u);
    ASSERT_EQ(shared.picture.rgba.size(), apart.picture.rgba.size());
    EXPECT_EQ(differingPixels(shared.picture, apart.picture, 2), 0);
    // Not an empty picture: the panels stand out from the wall, and so do their shadows.
    const Picture& p = shared.picture;
    EXPECT_GT(p.count(0, 0, p.width, p.height, orange), 6 * 1500);
    EXPECT_GT(p.count(0, 0, p.width, p.height / 2, inShadowOnTheWall), 6 * 500);
}

// The shadow map takes only the faces of a closed mesh that turn towards the sun: its shadow
// and its own shading look as they do with every face drawn into the map. A coarse capsule,
// whose flat faces shade themselves in the map: culled the wrong way round, the faces turned
// away would be in it instead, and its lit side would shade differently.
TEST_F(RendererTest, AClosedMeshCastsItsShadowFromTheFacesTowardsTheSun) {
    const auto [everyFace, closed] = showBoth([](engine::Scene& s, bool isClosed) {
        sunlitWall(s);
        auto body = game::mesh::capsule(0.5f, 2.4f, 8, 3);
        body->closed = isClosed;
        auto material = lit({0.8f, 0.5f, 0.3f, 1});
        material->doubleSided = false;
        panel(s, "Body", {0.5f, -1.0f, 5}, body, material);
    });
    ASSERT_EQ(closed.picture.rgba.size(), everyFace.picture.rgba.size());
    EXPECT_LT(differingPixels(closed.picture, everyFace.picture, 8), 100);
    const Picture& p = closed.picture;
    EXPECT_GT(p.count(0, 0, p.width, p.height, orange), 10000);
    EXPECT_GT(p.count(0, 0, p.width, p.height, inShadowOnTheWall), 5000);
}

TEST_F(RendererTest, MeshesAndTexturesGoToTheGpuOnce) {
    std::shared_ptr<engine::Mesh> shared = quad(1, 1);
    auto texture = engine::Texture::solid("test", 10, 200, 30);
    auto material = flat({1, 1, 1, 1});
    material->mainTexture = texture;
    engine::MeshRenderer* copyHolder = nullptr;
    show([&](engine::Scene& s) {
        camera(s, "Camera", {0, 0, 0}, {0, 0, 1, 1}, 0, {0, 0, 0, 1});
        for (int i = 0; i < 3; ++i) panel(s, "Panel", {static_cast<float>(i) - 1, 0, 4}, shared, material);
        copyHolder = &panel(s, "Copy", {0, 1, 4}, nullptr, material);
    });
    engine::GLRenderBackend& r = game.renderer();
    EXPECT_EQ(r.meshUploads(), 1u);
    EXPECT_EQ(r.textureUploads(), 1u);

    ++shared->version;
    ++texture->version;
    game.frames(3);
    EXPECT_EQ(r.meshUploads(), 2u);
    EXPECT_EQ(r.textureUploads(), 2u);

    // A copy carries the original's handle; it still gets a copy of its own on the GPU,
    // and neither is uploaded again afterwards.
    copyHolder->mesh = std::make_shared<engine::Mesh>(*shared);
    game.frames(3);
    EXPECT_EQ(r.meshUploads(), 3u);
    EXPECT_NE(copyHolder->mesh->gpuHandle, shared->gpuHandle);
}

// A picture read from a file is held by the GPU alone once drawn; evicted after going
// undrawn, it is read from its file again when it is next drawn, and looks the same.
TEST_F(RendererTest, AFilePictureIsReadAgainAfterItsGpuCopyIsEvicted) {
    auto grass = engine::loadTexture(std::filesystem::path(QT_TEST_BINARY_DIR) / "Resources" / "nivel1.png");
    ASSERT_TRUE(grass);
    auto material = flat({1, 1, 1, 1});
    material->mainTexture = grass;
    engine::MeshRenderer* court = nullptr;
    show([&](engine::Scene& s) {
        camera(s, "Camera", {0, 0, 0}, {0, 0, 1, 1}, 0, {0, 0, 0, 1});
        court = &panel(s, "Court", {0, 0, 2}, quad(3, 3), material);
    });
    const auto greenish = [](glm::vec4 c) { return c.y > c.x + 20 && c.y > c.z + 20; };
    engine::GLRenderBackend& r = game.renderer();
    const Picture first = game.picture();
    EXPECT_TRUE(greenish(first.at(first.width / 2, first.height / 2)));
    EXPECT_TRUE(grass->pixels.empty());
    const std::size_t uploads = r.textureUploads();

    court->gameObject().setActive(false);
    game.frames(static_cast<int>(engine::gl::GpuTextureCache::kEvictAfterFrames) + 16);
    court->gameObject().setActive(true);
    game.frames(2);
    EXPECT_EQ(r.textureUploads(), uploads + 1);
    EXPECT_TRUE(grass->pixels.empty());
    const Picture again = game.picture();
    EXPECT_EQ(again.at(again.width / 2, again.height / 2), first.at(first.width / 2, first.height / 2));
}

TEST_F(RendererTest, BrokenMeshesAndTexturesAreSkippedWithOneLine) {
    auto broken = quad(1, 1);
    broken->name = "broken";
    broken->indices = {0, 1, 2, 0, 2, 99};
    auto shortTexture = std::make_shared<engine::Texture>();
    shortTexture->name = "short";
    shortTexture->width = shortTexture->height = 64;
    shortTexture->pixels.assign(16, 255);
    engine::LogCapture log;
    show([&](engine::Scene& s) {
        camera(s, "Camera", {0, 0, 0}, {0, 0, 1, 1}, 0, {0, 0, 0, 1});
        auto material = flat({1, 1, 1, 1});
        material->mainTexture = shortTexture;
        panel(s, "Broken", {0, 0, 4}, broken, material);
    }, 5);
    EXPECT_EQ(log.count("mesh \"broken\" has 1 triangles with indices past its vertices"), 1u);
    EXPECT_EQ(log.count("texture \"short\" has 16 bytes for 64 x 64 pixels; drawn white"), 1u);
    // The good triangle still shows, in white.
    const Picture p = game.picture();
    const glm::vec4 c = p.at(p.width / 2 + 20, p.height / 2 - 20);
    EXPECT_GT(c.x + c.y + c.z, 700);
}

TEST_F(RendererTest, ASteadyFrameOfTheMatchAllocatesNothing) {
    game.loadMatch();
    ASSERT_TRUE(game.runUntilPlay());
    game.frames(120); // every list at its working size, every glyph in the atlas
    engine::Runtime& rt = game.runtime();
    rt.resources().finishPrefetches(); // the next screens' pictures, decoded on the worker
    const std::size_t before = engine_test::allocationCount();
    for (int i = 0; i < 60; ++i) rt.renderBackend().render(rt);
    EXPECT_EQ(engine_test::allocationCount() - before, 0u);
    EXPECT_GT(game.renderer().lastFrame().meshesDrawn, 100u);
}

// Every tier draws the same scene into the same places: a tier that draws the scene at a
// share of the pixels scales its cameras' rectangles with it, and the picture that reaches
// the screen (and a screenshot) keeps the screen's size; the glow and the grey still apply.
TEST(RendererQualityTest, EveryTierDrawsCamerasIntoTheirRectangles) {
    for (const char* tier : {"lowest", "low", "medium", "high"}) {
        WindowedGame game;
        engine::SettingsStore::active().setString(engine::RenderQuality::kSettingKey, tier);
        if (!game.open()) GTEST_SKIP() << "no display: " << game.error();
        ASSERT_STREQ(game.renderer().quality().name(), tier);
        engine::ImageEffects* fx = nullptr;
        game.runtime().registerScene("tier test", [&](engine::Scene& s) {
            camera(s, "Left", {0, 0, 0}, {0, 0, 0.5f, 1}, 0, {0.9f, 0.1f, 0.1f, 1});
            auto& right = camera(s, "Right", {0, 0, 0}, {0.5f, 0, 0.5f, 1}, 0, {0.1f, 0.2f, 0.9f, 1});
            fx = &right.gameObject().addComponent<engine::ImageEffects>();
            camera(s, "Overlay", {100, 0, 0}, {0.25f, 0.25f, 0.5f, 0.5f}, 2, {0, 0, 0, 1}).clearColor = false;
            panel(s, "Green", {100, 0, 3}, quad(1, 1), flat({0.1f, 0.9f, 0.1f, 1}));
        });
        game.runtime().loadSceneNow("tier test");
        game.frames(3);
        Picture p = game.picture();
        ASSERT_EQ(p.width, 1136) << tier;
        ASSERT_EQ(p.height, 640) << tier;
        const int w = p.width, h = p.height;
        EXPECT_TRUE(reddish(p.at(w / 10, h * 9 / 10))) << tier;
        EXPECT_TRUE(bluish(p.at(w * 9 / 10, h * 9 / 10))) << tier;
        EXPECT_TRUE(green(p.at(w / 2, h / 2))) << tier;
        EXPECT_TRUE(reddish(p.at(w * 27 / 100, h * 27 / 100))) << tier;

        // The right camera's picture turns grey; the left one's keeps its colour.
        fx->saturation = 0;
        game.frames(1);
        p = game.picture();
        const glm::vec4 grey = p.at(w * 9 / 10, h * 9 / 10);
        EXPECT_NEAR(grey.x, grey.z, 3) << tier;
        EXPECT_TRUE(reddish(p.at(w / 10, h * 9 / 10))) << tier;
    }
}

// Each tier draws with programs of its own (soft or hard shadows, one or two texture taps
// on the court, edge smoothing or none), built when the tier is chosen: every one of them
// must compile and link, or what it draws silently goes missing.
TEST(RendererQualityTest, EveryTiersProgramsBuildForTheMatch) {
    for (const char* tier : {"lowest", "low", "medium", "high"}) {
        engine::LogCapture log;
        WindowedGame game;
        engine::SettingsStore::active().setString(engine::RenderQuality::kSettingKey, tier);
        if (!game.open()) GTEST_SKIP() << "no display: " << game.error();
        game.loadMatch();
        game.frames(60); // past the loader's fade
        EXPECT_FALSE(log.contains("renderer: shader")) << tier << ": " << (log.lines().empty() ? "" : log.lines().back());
        EXPECT_GT(game.renderer().lastFrame().meshesDrawn, 100u) << tier;
    }
}

} // namespace

#endif

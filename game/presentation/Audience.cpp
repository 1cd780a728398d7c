/*
 * Fills the stands around the court with randomly placed figures, turns them towards the ball and
 * makes them clap. start() builds the seats row by row through buildStands() and addFinger(),
 * which records each figure in _fingers. lateUpdate(), Applause() and StopApplause() then work
 * from that list. Each figure also points back to this object until onDestroy() clears the link.
 */
#include "game/presentation/Audience.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"
#include "game/match/Ball.h"
#include "game/match/Extensions.h"
#include "game/presentation/AudienceFinger.h"

#include <string>

namespace game {

const engine::OperationTable& Audience::operations() const {
    // Applause() passes the name "StopApplause" to invoke, so the two strings must stay equal.
    static const engine::OperationTable table{engine::operation<&Audience::Applause>("Applause"),
                                              engine::operation<&Audience::StopApplause>("StopApplause"),
                                              engine::operation<&Audience::Rest>("Rest")};
    return table;
}

void Audience::start() {
    // The slots must exist before buildStands() runs, since addFinger() stores a figure only if
    // its number is below the list's size. The resize afterwards drops the unused ones.
    _fingers.assign(kCapacity, nullptr);
    const int created = buildStands();
    _fingers.resize(static_cast<std::size_t>(created));
    _looks.resize(kCapacity);
    _turns.resize(kCapacity);
    _turning.resize(kCapacity);
}

void Audience::lateUpdate() {
    // In three passes: which figures turn and where to (loads and a few products each), the
    // turns (arithmetic only, so that many figures' square roots are in flight at once, where
    // one figure at a time would wait on each), then the transforms.
    glm::vec3 target(0);
    bool looksAhead = false; // nothing to watch: every figure looks along +z
    if (ball) target = ball->transform().position();
    else if (const auto* cam = engine::Camera::main(runtime())) target = cam->transform().position();
    else looksAhead = true;
    std::size_t n = 0;
    for (AudienceFinger* f : _fingers) {
        // The size check keeps n inside the scratch arrays, which share one index: entry i of
        // _looks, _turns and _turning belongs to the same figure.
        if (!f || !f->enabled() || n == _looks.size()) continue;
        engine::GameObject& o = f->gameObject();
        if (!o.activeSelf()) continue;
        const glm::vec3 look = looksAhead ? glm::vec3(0, 0, 1) : target - o.transform().position();
        if (!f->turnsFor(look)) continue;
        _looks[n] = look;
        _turning[n++] = &o.transform();
    }
    for (std::size_t i = 0; i < n; ++i) _turns[i] = engine::CameraMath::lookRotationUpright(_looks[i]);
    for (std::size_t i = 0; i < n; ++i) _turning[i]->setRotation(_turns[i]);
}

void Audience::onDestroy() {
    // Figures may outlive this object, so their back pointers are cleared before the list goes.
    for (AudienceFinger* f : _fingers)
        if (f) f->audience = nullptr;
    _fingers.clear();
}

int Audience::buildStands() {
    // Every seat draws first, so the number of draws never depends on where the seats are;
    // positions advance by repeated single-precision addition.
    int number = 0;
    auto seat = [&](float x, float y, float z) {
        const float r = engine::Random::range(0.0f, 1.0f);
        // Seats at z 2.1 or beyond stay empty, and about 70% of the others are filled. The number
        // advances only on success, so names and slots have no gaps.
        if (z < 2.1f && r < 0.7f && addFinger(x, y, z, number)) ++number;
    };
    float z = -5.4f, y = 1.4f;
    for (int i = 0; i < 5; ++i) {
        float x = -0.8f * static_cast<float>(i) - 3.5f;
        // Rows widen towards the back: the limits 10, 11.3, 12.6, 13.9 and 15.2 give 10, 12, 13,
        // 14 and 16 seats.
        for (int k = 1; static_cast<float>(k - 1) < 1.3f * static_cast<float>(i) + 10; ++k) {
            seat(x, y, z);
            x += 0.95f;
        }
        y += 0.35f;
        z -= 1.05f;
    }
    float x = -4.2f;
    y = 1.4f;
    for (int i = 0; i < 5; ++i) {
        float zz = -1.2f * static_cast<float>(i) - 4.5f;
        // The first row tries 16 places from z -4.5, but only the first 7, up to z 1.2, pass the
        // limit in seat().
        for (int k = 1; static_cast<float>(k - 1) < 1.3f * static_cast<float>(i) + 16; ++k) {
            seat(x, y, zz);
            // The opposite stand mirrors x: -4.2 pairs with 5.7, which addFinger()'s shift of -0.8
            // turns into -5.0 and 4.9, nearly even about the court's middle.
            seat(1.5f - x, y, zz);
            zz += 0.95f;
        }
        y += 0.35f;
        x -= 1.05f;
    }
    return number;
}

// Returns false only when the prefab can't be instantiated. A prefab without the component still
// counts and leaves a null slot, which is why the loops over _fingers test for null.
bool Audience::addFinger(float a_x, float a_y, float a_z, int a_number) {
    engine::GameObject* f = runtime().instantiate("Prefabs/AudienceFinger");
    if (!f) return false;
    const float u1 = engine::Random::range(-0.1f, 0.1f);
    const float u2 = engine::Random::range(-0.4f, 0.1f);
    const float u3 = engine::Random::range(-0.1f, 0.1f);
    f->transform().setPosition({a_x - 0.8f + u1, a_y + 0.037f + u2, a_z - 1.007f + u3});
    const float s1 = engine::Random::range(0.9f, 1.1f);
    const float s2 = engine::Random::range(0.9f, 1.1f);
    const float s3 = engine::Random::range(0.9f, 1.1f);
    f->transform().setLocalScale({s1, s2, s3});
    f->setName("audienceFinger" + std::to_string(a_number));
    f->setParent(&gameObject(), true);
    auto* finger = f->getComponent<AudienceFinger>();
    // A figure numbered past the list's end still sits in the stands, but is neither turned nor
    // made to clap from here.
    if (static_cast<std::size_t>(a_number) < _fingers.size()) _fingers[static_cast<std::size_t>(a_number)] = finger;
    if (finger) finger->audience = this;
    return true;
}

void Audience::Applause() {
    for (AudienceFinger* f : _fingers)
        if (f) f->Applause(true);
    if (sonidoAplausos) Extensions::PlayRandom(*sonidoAplausos, applauseAudios);
    // The clapping ends by itself: the delayed call resets the figures after two seconds.
    invoke("StopApplause", 2.0f);
}

void Audience::StopApplause() {
    for (AudienceFinger* f : _fingers)
        if (f) f->Applause(false);
}

} // namespace game

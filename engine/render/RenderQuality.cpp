/*
 * Builds a tier's settings from the struct's defaults, which are the full look, by overwriting
 * only what that tier gives up, and translates tiers to names and back.
 */
#include "engine/render/RenderQuality.h"

namespace engine {

RenderQuality RenderQuality::of(QualityTier tier) {
    RenderQuality q;
    q.tier = tier;
    switch (tier) {
    case QualityTier::High: break;
    case QualityTier::Medium:
        q.msaaSamples = 0;
        q.fineSurfaces = false;
        break;
    // Cases do not fall through, so each lower tier repeats the cuts of the one above; a new cut
    // in Medium has to be copied down.
    case QualityTier::Low:
        q.msaaSamples = 0;
        q.fineSurfaces = false;
        q.bloom = false;
        q.shadowMapSize = 1024;
        q.resolutionScale = 0.75f;
        break;
    case QualityTier::Lowest:
        q.msaaSamples = 0;
        q.fineSurfaces = false;
        q.bloom = false;
        q.shadowMapSize = 1024;
        q.shadowTaps = 1;
        q.resolutionScale = 0.5f;
        break;
    }
    return q;
}

const char* RenderQuality::nameOf(QualityTier tier) {
    switch (tier) {
    case QualityTier::High: return "high";
    case QualityTier::Medium: return "medium";
    case QualityTier::Low: return "low";
    case QualityTier::Lowest: return "lowest";
    }
    return "high";
}

std::optional<QualityTier> RenderQuality::tierNamed(std::string_view name) {
    // Compares with nameOf, so both directions share one spelling.
    for (QualityTier t : {QualityTier::High, QualityTier::Medium, QualityTier::Low, QualityTier::Lowest})
        if (name == nameOf(t)) return t;
    return std::nullopt;
}

} // namespace engine

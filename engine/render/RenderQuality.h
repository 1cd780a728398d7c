#pragma once
// The renderer's quality tiers, from the full look down to what a weak phone keeps at frame
// rate: each step gives up the least visible cost first (multisampling and the court's extra
// texture tap, then the glow and half the shadow map's texels, then a quarter of the
// pixels, then half of them). The player's choice is a setting: "auto" (the default) lets
// QualityGovernor pick the tier from measured frame times; a tier's name fixes it.

#include <optional>
#include <string_view>

namespace engine {

enum class QualityTier { Lowest = 0, Low = 1, Medium = 2, High = 3 };

struct RenderQuality {
    QualityTier tier = QualityTier::High;
    int msaaSamples = 4;         // 0: none
    bool edgeSmoothing = false;  // on the finished picture instead (see GLRenderBackend)
    int shadowMapSize = 2048;    // texels square
    int shadowTaps = 4;          // filtered taps per shaded pixel: 4 soft, 1 harder
    float resolutionScale = 1;   // of the screen's pixels the 3-D scene is drawn at
    bool bloom = true;           // the glow the end of a match asks for
    bool fineSurfaces = true;    // two texture taps on tiling surfaces where the GPU has no anisotropy

    static RenderQuality of(QualityTier tier);
    const char* name() const { return nameOf(tier); }
    static const char* nameOf(QualityTier tier);
    // "high", "medium", "low", "lowest"; nothing for any other word ("auto" included).
    static std::optional<QualityTier> tierNamed(std::string_view name);

    // The settings-store key of the player's choice ("auto" or a tier's name), and the key
    // under which the automatic choice is kept so that the next start begins at it.
    static constexpr std::string_view kSettingKey = "graphicsQuality";
    static constexpr std::string_view kAutoTierKey = "graphicsAutoTier";
    static constexpr std::string_view kAuto = "auto";
};

} // namespace engine

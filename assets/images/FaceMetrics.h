#pragma once
// Where the features sit on the face, relative to its centre (figure units): shared by the
// painters of the features and of the characters' trademarks, and tied to the skin layout.

#include "FingerSkinLayout.h"

namespace imagegen {

struct FaceMetrics {
    static constexpr float kEyeX = game::FingerSkinLayout::kEyeSpacing;
    static constexpr float kEyeY = game::FingerSkinLayout::kEyeHeight;
    static constexpr float kBrowY = 0.62f;
    static constexpr float kMouthY = -0.40f;
};

} // namespace imagegen

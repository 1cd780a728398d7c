#pragma once
// The skin layout's bands as heights in figure space (units of the finger's radius along
// the profile from the bottom edge), which is what the painters draw in.

#include "FingerSkinLayout.h"

namespace imagegen {

struct FigureHeights {
    using Layout = game::FingerSkinLayout;
    static constexpr float kLength = Layout::kProfileLength;
    static constexpr float kShirtTop = Layout::kShirtTopV * kLength;
    static constexpr float kCollarTop = Layout::kCollarTopV * kLength;
    static constexpr float kFace = Layout::kFaceCentreV * kLength;
    static constexpr float kBandLow = Layout::kHeadbandBottomV * kLength;
    static constexpr float kBandHigh = Layout::kHeadbandTopV * kLength;
    static constexpr float kBandMid = 0.5f * (kBandLow + kBandHigh);
    static constexpr float kTipStart = Layout::kCylinderHeight;
    static constexpr float kNailLow = Layout::kNailBottomV * kLength;
    static constexpr float kNailHigh = Layout::kNailTopV * kLength;
};

} // namespace imagegen

#pragma once
// Where things sit on a finger skin texture ("PlayerSkin/textura_<alias>", and the
// spectators' "Textures/crowd_finger", which is laid out the same at 64 x 128): the contract
// between the picture generator that paints the skins and the model builder that wraps
// them round the finger figure. Constants only, so both sides read the same numbers.
//
// The figure is a cylinder capped by a hemisphere (the finger tip). In units of its
// radius, the cylinder is kCylinderHeight tall; the profile, from the bottom edge up the
// side and over the tip to the pole, is kProfileLength long.
//
//   u  runs once round the finger: 0 (and 1) at the back, 0.5 at the front, the face.
//      A point at angle 2*pi*u lies at (x, z) = (-sin(2*pi*u), -cos(2*pi*u)) * radius, with
//      y up: the face looks along +z and u grows towards +x, so the face reads unmirrored
//      when seen from the front.
//   v  runs along the profile by arc length: 0 at the bottom edge, kTipStartV where the
//      cylinder meets the tip, 1 at the pole. On the cylinder the height is
//      v * kProfileLength; on the tip the angle from the pole is (1 - v) * kProfileLength
//      (radians, the radius being the unit).
//
// The picture is painted upright: its first (top) row is v = 1 and its last row v = 0.
// A loader that keeps the rows as stored must sample at t = 1 - v.
//
// Texels are nearly square on the model (the circumference, 2*pi, is close to the profile
// length), so the painter draws round things round. On the tip the rings shrink towards
// the pole; the painter widens what it draws there (the nail) to make up for it.

namespace game {

struct FingerSkinLayout {
    static constexpr int kTextureSize = 256;

    // Proportions the painter assumes, in units of the finger's radius.
    static constexpr float kRadius = 1.0f;
    static constexpr float kCylinderHeight = 5.5f;
    static constexpr float kProfileLength = kCylinderHeight + 1.5707963f * kRadius;
    static constexpr float kTipStartV = kCylinderHeight / kProfileLength;

    static constexpr float kBackU = 0.0f;
    static constexpr float kFrontU = 0.5f;

    // Horizontal bands, bottom to top (v).
    static constexpr float kShirtTopV = 0.25f;        // the shirt, in the country's colours
    static constexpr float kCollarTopV = 0.285f;      // its collar trim; bare finger above
    static constexpr float kFaceCentreV = 0.50f;      // the face, centred on u = kFrontU
    static constexpr float kHeadbandBottomV = 0.655f;
    static constexpr float kHeadbandTopV = 0.725f;

    // The nail, on the back (centred on u = kBackU), reaching over onto the tip.
    static constexpr float kNailBottomV = 0.75f;
    static constexpr float kNailTopV = 0.94f;
    static constexpr float kNailHalfWidthU = 0.085f;

    // Where the eyes are, in units of the radius along the surface from the face centre:
    // each eye's centre is kEyeSpacing to the side and kEyeHeight above it (for a builder
    // that wants to put something on the face, such as blinking lids).
    static constexpr float kEyeSpacing = 0.34f;
    static constexpr float kEyeHeight = 0.30f;
};

} // namespace game

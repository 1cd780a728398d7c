/*
 * Each flag is a plain colour function of one point, and the code turns such functions into
 * pixels. designOf finds the function for a country key in a constant table, and sample calls it
 * sixteen times around a point and averages the results, which smooths the hard colour edges
 * inside the designs. paintSprite uses both, laying down shadow, outline, flag and rim in that
 * order. Design points run from 0 to W across and from 0 to 1 down, and no state is kept between
 * calls.
 */
#include "FlagPainter.h"

#include "Sdf.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

namespace imagegen {

namespace {

using glm::vec2;
// Designs measure in flag heights, so W is also the x of the edge away from the hoist, about
// 1.333.
constexpr float W = FlagPainter::kAspect;

Color stripesH(float y, Color a, Color b, Color c)
{
    // A point on a border belongs to the band below it: y = 1/3 gives b and y = 2/3 gives c.
    return y < 1.0f / 3.0f ? a : (y < 2.0f / 3.0f ? b : c);
}

Color stripesV(float x, Color a, Color b, Color c)
{
    return x < W / 3.0f ? a : (x < 2.0f * W / 3.0f ? b : c);
}

// Distance from p to the infinite line through a and b.
float lineDistance(vec2 p, vec2 a, vec2 b)
{
    // With d of length one, the cross product below is the distance itself. a and b must differ,
    // or there is no direction to normalise. For p (0.2, 0.1) and the line from (0, 0) to (W, 1),
    // d is (0.8, 0.6) and the result is |0.12 - 0.08| = 0.04.
    const vec2 d = glm::normalize(b - a);
    const vec2 ap = p - a;
    return std::abs(ap.x * d.y - ap.y * d.x);
}

// A star with its point up in a y-down frame.
float starUp(vec2 p, vec2 c, float r, float angle = 0.0f)
{
    // Point and centre are both negated in y, so only their offset is mirrored and the star stays
    // where it was. The angle is applied in that mirrored frame, so on the image it turns the
    // opposite way.
    return sdf::star(vec2(p.x, -p.y), vec2(c.x, -c.y), r, 5, 2.6f, angle);
}

Color spain(vec2 p)
{
    const Color red = Color::hex(0xC60B1E);
    const Color yellow = Color::hex(0xFFC400);
    Color c = (p.y < 0.25f || p.y > 0.75f) ? red : yellow;
    // The arms, reduced to a crowned shield.
    const vec2 s(0.42f, 0.52f);
    // A box with a circle set 0.06 lower gives straight sides and a rounded foot.
    const float shield = sdf::unite(sdf::box(p, s - vec2(0.0f, 0.03f), vec2(0.075f, 0.07f)),
                                    sdf::circle(p, s + vec2(0.0f, 0.03f), 0.075f));
    const float crown = sdf::roundBox(p, s - vec2(0.0f, 0.135f), vec2(0.07f, 0.03f), 0.012f);
    if (crown < 0.0f)
        c = Color::hex(0xE0A000);
    // The gold covers the shield and 0.012 around it; the next test paints the inside over it,
    // which leaves a rim. With the two tests swapped, the arms would vanish under the gold.
    if (shield < 0.012f)
        c = Color::hex(0xE0A000);
    if (shield < 0.0f)
        c = p.x < s.x ? Color::hex(0xAD1519) : Color::hex(0xF1BF00).darker(0.1f);
    return c;
}

Color suiza(vec2 p)
{
    const vec2 c(W * 0.5f, 0.5f);
    const float cross = sdf::unite(sdf::box(p, c, vec2(0.32f, 0.1f)), sdf::box(p, c, vec2(0.1f, 0.32f)));
    return cross < 0.0f ? colors::kWhite : Color::hex(0xD52B1E);
}

Color reinoUnido(vec2 p)
{
    const Color blue = Color::hex(0x012169);
    const Color red = Color::hex(0xC8102E);
    const float diag = std::min(lineDistance(p, vec2(0, 0), vec2(W, 1)), lineDistance(p, vec2(0, 1), vec2(W, 0)));
    const vec2 c(W * 0.5f, 0.5f);
    // The distance to the nearer of the two centre lines, so one threshold draws both arms.
    const float cross = std::min(std::abs(p.x - c.x), std::abs(p.y - c.y));
    // The first match wins, so the tests run from the top layer down: the straight cross hides the
    // diagonals, and each red bar hides the middle of its white border. At (0.2, 0.1) the cross is
    // 0.4 away and a diagonal 0.04, so the point is white.
    if (cross < 0.09f)
        return red;
    if (cross < 0.16f)
        return colors::kWhite;
    if (diag < 0.035f)
        return red;
    if (diag < 0.1f)
        return colors::kWhite;
    return blue;
}

Color serbia(vec2 p)
{
    Color c = stripesH(p.y, Color::hex(0xC6363C), Color::hex(0x0C4076), colors::kWhite);
    const vec2 s(0.45f, 0.47f);
    const float shield = sdf::unite(sdf::box(p, s - vec2(0.0f, 0.04f), vec2(0.11f, 0.1f)),
                                    sdf::circle(p, s + vec2(0.0f, 0.04f), 0.11f));
    const float crown = sdf::roundBox(p, s - vec2(0.0f, 0.19f), vec2(0.08f, 0.035f), 0.015f);
    if (crown < 0.0f)
        c = Color::hex(0xE6B422);
    if (shield < 0.015f)
        c = Color::hex(0xE6B422);
    // The red field and its cross are nested in this test, so they cannot spill onto the gold rim
    // or the stripes.
    if (shield < 0.0f) {
        c = Color::hex(0xC6363C);
        const float cross = sdf::unite(sdf::box(p, s, vec2(0.08f, 0.02f)), sdf::box(p, s, vec2(0.02f, 0.09f)));
        if (cross < 0.0f)
            c = colors::kWhite;
    }
    return c;
}

Color usa(vec2 p)
{
    // y can be exactly 1, because sample clamps to the flag's edge; that would give stripe 13, an
    // odd and so white one. The clamp keeps it in stripe 12, which is red.
    const int stripe = std::clamp(static_cast<int>(p.y * 13.0f), 0, 12);
    Color c = stripe % 2 == 0 ? Color::hex(0xB22234) : colors::kWhite;
    const float cw = W * 0.4f;
    const float ch = 7.0f / 13.0f;
    if (p.x < cw && p.y < ch) {
        c = Color::hex(0x3C3B6E);
        // Nine rows, alternately six and five stars; only the nearest rows can hold p.
        const float rowStep = ch / 10.0f;
        // Star centres lie on a lattice of half steps: odd multiples of colStep in the rows of
        // six, even multiples in the rows of five, which staggers them.
        const float colStep = cw / 12.0f;
        // Row r sits at (r + 1) * rowStep, hence the - 1. Close to the canton's top this can be -1
        // and close to its foot 9, so the loop limits cut it back to 0 .. 8.
        const int row = static_cast<int>(std::lround(p.y / rowStep)) - 1;
        // A star's radius is 0.62 of a row step, more than half, so a star of the next row can
        // reach p as well.
        for (int r = std::max(0, row - 1); r <= std::min(8, row + 1); ++r) {
            const float y = static_cast<float>(r + 1) * rowStep;
            const int odd = r % 2;
            const int count = odd ? 5 : 6;
            const float first = odd ? 2.0f : 1.0f;
            // One column per row is enough, as the radius is smaller than colStep, half the gap
            // between neighbours. For p (0.09, 0.11), row is 1; there first is 2, (2.025 - 2) / 2
            // rounds to 0, and the star is centred near (0.089, 0.108).
            const int col = std::clamp(static_cast<int>(std::lround((p.x / colStep - first) / 2.0f)), 0, count - 1);
            const float x = (first + 2.0f * static_cast<float>(col)) * colStep;
            if (starUp(p, vec2(x, y), rowStep * 0.62f) < 0.0f)
                return colors::kWhite;
        }
    }
    return c;
}

Color rusia(vec2 p) { return stripesH(p.y, colors::kWhite, Color::hex(0x0039A6), Color::hex(0xD52B1E)); }

Color repChecha(vec2 p)
{
    // Tested before the halves, so the triangle lies over both of them, with its tip at the flag's
    // centre.
    const float tri = sdf::polygon(p, {vec2(0, 0), vec2(W * 0.5f, 0.5f), vec2(0, 1)});
    if (tri < 0.0f)
        return Color::hex(0x11457E);
    return p.y < 0.5f ? colors::kWhite : Color::hex(0xD7141A);
}

Color francia(vec2 p) { return stripesV(p.x, Color::hex(0x0055A4), colors::kWhite, Color::hex(0xEF4135)); }

Color bielorrusia(vec2 p)
{
    const Color red = Color::hex(0xC8313E);
    const float band = W * 0.11f;
    if (p.x < band) {
        // A chain of red diamonds with a dot in each, on white.
        const float cell = 0.125f;
        // The offset from the middle of the current cell. Cells are 0.125 high, so the pattern
        // repeats eight times down the flag.
        const float ly = std::fmod(p.y, cell) - cell * 0.5f;
        const float lx = p.x - band * 0.5f;
        // This is 0 at the diamond's centre and 1 on its outline. The half height, 0.46 of a cell,
        // leaves a thin white gap between one diamond and the next.
        const float diamond = std::abs(lx) / (band * 0.42f) + std::abs(ly) / (cell * 0.46f);
        if (diamond < 1.0f && diamond > 0.55f)
            return red;
        if (std::abs(lx) + std::abs(ly) < 0.012f)
            return red;
        return colors::kWhite;
    }
    return p.y < 2.0f / 3.0f ? red : Color::hex(0x4AA657);
}

Color italia(vec2 p) { return stripesV(p.x, Color::hex(0x009246), colors::kWhite, Color::hex(0xCE2B37)); }

Color argentina(vec2 p)
{
    const Color blue = Color::hex(0x74ACDF);
    Color c = stripesH(p.y, blue, colors::kWhite, blue);
    const vec2 s(W * 0.5f, 0.5f);
    const float rays = sdf::star(p, s, 0.15f, 16, 5.0f);
    const float disc = sdf::circle(p, s, 0.075f);
    if (rays < 0.0f)
        c = Color::hex(0xF6B40E);
    // The brown ring lies just outside the disc and is painted over the rays, so they seem to
    // start beyond it.
    if (disc < 0.012f && disc > 0.0f)
        c = Color::hex(0x85340A);
    else if (disc <= 0.0f)
        c = Color::hex(0xF6B40E);
    return c;
}

Color polonia(vec2 p) { return p.y < 0.5f ? colors::kWhite : Color::hex(0xDC143C); }

Color alemania(vec2 p) { return stripesH(p.y, Color::hex(0x141414), Color::hex(0xDD0000), Color::hex(0xFFCE00)); }

Color dinamarca(vec2 p)
{
    // The upright arm is centred at x = 0.505, nearer the hoist than the flag's middle at 0.667.
    const float cross = std::min(std::abs(p.x - W * 14.0f / 37.0f), std::abs(p.y - 0.5f));
    return cross < 0.075f ? colors::kWhite : Color::hex(0xC8102E);
}

Color china(vec2 p)
{
    const Color yellow = Color::hex(0xFFDE00);
    const vec2 big(W * 0.166f, 0.25f);
    if (starUp(p, big, 0.15f) < 0.0f)
        return yellow;
    const std::array<vec2, 4> small{vec2(W * 0.333f, 0.1f), vec2(W * 0.4f, 0.2f), vec2(W * 0.4f, 0.35f),
                                    vec2(W * 0.333f, 0.45f)};
    for (const vec2& s : small) {
        // Each small star points at the big one.
        const vec2 d = big - s;
        // Measured from straight up, positive to the right. For the first small star d is about
        // (-0.223, 0.15), down and to the left, giving about -124 degrees. It is negated in the
        // call because starUp works in a mirrored frame.
        const float angle = std::atan2(d.x, -d.y);
        if (starUp(p, s, 0.05f, -angle) < 0.0f)
            return yellow;
    }
    return Color::hex(0xDE2910);
}

Color mexico(vec2 p)
{
    Color c = stripesV(p.x, Color::hex(0x006847), colors::kWhite, Color::hex(0xCE1126));
    const vec2 e(W * 0.5f, 0.5f);
    const float wreath = sdf::intersect(sdf::ring(sdf::circle(p, e, 0.15f), 0.018f), p.y - (e.y - 0.02f));
    const float cactus = sdf::unite(sdf::roundBox(p, e + vec2(0.0f, 0.07f), vec2(0.025f, 0.07f), 0.02f),
                                    sdf::roundBox(p, e + vec2(0.045f, 0.05f), vec2(0.02f, 0.04f), 0.015f));
    const float body = sdf::ellipse(p, e + vec2(-0.005f, -0.02f), vec2(0.05f, 0.075f));
    const float wings = sdf::unite(sdf::ellipse(p, e + vec2(-0.06f, -0.06f), vec2(0.045f, 0.07f)),
                                   sdf::ellipse(p, e + vec2(0.055f, -0.07f), vec2(0.04f, 0.06f)));
    const float head = sdf::circle(p, e + vec2(-0.035f, -0.11f), 0.025f);
    if (wreath < 0.0f || cactus < 0.0f)
        c = Color::hex(0x3F8A3A);
    // Painted after the green, so the bird covers the parts of the plant behind it.
    if (sdf::unite(sdf::unite(body, wings), head) < 0.0f)
        c = Color::hex(0x7A4A1E);
    return c;
}

Color stars(vec2 p)
{
    // A made-up banner: a night sky with one great golden star and many small ones.
    const Color top = Color::hex(0x241F5E);
    const Color bottom = Color::hex(0x5A2D8C);
    // The weights add up to 1 at the far bottom corner, 0.8 + 0.15 * 4/3, so the blend just
    // reaches the bottom colour there.
    Color c = top.mixed(bottom, p.y * 0.8f + p.x * 0.15f);
    if (p.y < 0.07f || p.y > 0.93f)
        return Color::hex(0xFFC83D);
    if (starUp(p, vec2(W * 0.3f, 0.5f), 0.27f) < 0.0f)
        return Color::hex(0xFFC83D);
    constexpr std::array<vec2, 11> small{vec2(0.62f, 0.2f), vec2(0.8f, 0.32f), vec2(1.1f, 0.2f),
                                         vec2(0.95f, 0.55f), vec2(1.2f, 0.45f), vec2(0.7f, 0.72f),
                                         vec2(1.05f, 0.8f), vec2(0.16f, 0.2f), vec2(0.12f, 0.78f),
                                         vec2(0.5f, 0.85f), vec2(1.24f, 0.7f)};
    for (std::size_t i = 0; i < small.size(); ++i) {
        // Radii cycle through 0.035, 0.055 and 0.075, while the turn grows by 0.3 with each star,
        // so neighbours in the list differ in size and tilt.
        const float r = 0.035f + 0.02f * static_cast<float>(i % 3);
        if (starUp(p, small[i], r, 0.3f * static_cast<float>(i)) < 0.0f)
            return i % 2 == 0 ? colors::kWhite : Color::hex(0xFFE08A);
    }
    return c;
}

struct Entry {
    std::string_view key;
    FlagPainter::Design design;
};

// The size must match the list: too many entries do not compile, while too few would leave entries
// at the end with a null design. A new flag needs its function above, its entry here and a larger
// count.
constexpr std::array<Entry, 17> kFlags{{
    {"spain", spain},       {"suiza", suiza},         {"reino_unido", reinoUnido}, {"serbia", serbia},
    {"usa", usa},           {"rusia", rusia},         {"rep_checa", repChecha},    {"francia", francia},
    {"bielorrusia", bielorrusia}, {"italia", italia}, {"argentina", argentina},    {"polonia", polonia},
    {"alemania", alemania}, {"dinamarca", dinamarca}, {"china", china},            {"mexico", mexico},
    {"stars", stars},
}};

} // namespace

FlagPainter::Design FlagPainter::designOf(std::string_view country)
{
    // Keys must match exactly, including case. A plain scan is enough for so short a table.
    for (const Entry& e : kFlags)
        if (e.key == country)
            return e.design;
    throw std::out_of_range("no flag for country \"" + std::string(country) + "\"");
}

Color FlagPainter::sample(Design design, glm::vec2 p, float footprint)
{
    constexpr int kGrid = 4;
    Color sum{0, 0, 0, 0};
    for (int j = 0; j < kGrid; ++j) {
        for (int i = 0; i < kGrid; ++i) {
            // Offsets are -0.375, -0.125, 0.125 and 0.375 of the footprint on each axis, the
            // centres of a 4 x 4 grid over the pixel.
            const vec2 off((static_cast<float>(i) + 0.5f) / kGrid - 0.5f, (static_cast<float>(j) + 0.5f) / kGrid - 0.5f);
            // At the border some samples would fall off the flag; they take the colour of its
            // nearest edge point instead.
            const vec2 q = glm::clamp(p + off * footprint, vec2(0.0f), vec2(W, 1.0f));
            const Color c = design(q);
            sum.r += c.r;
            sum.g += c.g;
            sum.b += c.b;
        }
    }
    constexpr float inv = 1.0f / (kGrid * kGrid);
    // Alpha is fixed at 1, whatever alpha the design returns.
    return {sum.r * inv, sum.g * inv, sum.b * inv, 1.0f};
}

void FlagPainter::paintSprite(Canvas& canvas, std::string_view country)
{
    // Looked up before any drawing, so an unknown country throws with the canvas untouched.
    const Design design = designOf(country);
    const float w = static_cast<float>(canvas.width());
    const float h = static_cast<float>(canvas.height());
    // The flag keeps its 4:3 shape, centred, with room for its shadow.
    const float margin = 5.0f;
    // The tighter side decides. On a 128 x 96 canvas the height allows 86 and the width 118 / W =
    // 88.5, so fh is 86 and fw about 114.7. Both sides must be more than 10 pixels for fh to be
    // positive.
    const float fh = std::min(h - 2.0f * margin, (w - 2.0f * margin) / W);
    const float fw = fh * W;
    const vec2 centre(w * 0.5f, h * 0.5f - 1.0f);
    const vec2 half(fw * 0.5f, fh * 0.5f);
    const float radius = fh * 0.12f;
    const float footprint = 1.0f / fh;
    auto shape = [&](vec2 p) { return sdf::roundBox(p, centre, half, radius); };

    canvas.draw(canvas.bounds(), [&](vec2 p) { return shape(p - vec2(0.0f, 2.5f)); },
                [](vec2) { return colors::kBlack.withAlpha(0.35f); }, 4.0f);
    canvas.draw(canvas.bounds(), [&](vec2 p) { return shape(p) - 1.2f; },
                [](vec2) { return colors::kInk.withAlpha(0.85f); });
    canvas.draw(canvas.bounds(), shape, [&](vec2 p) {
        // Pixels from the flag's top left corner, divided by its height on both axes, give the
        // units the designs expect; footprint is one pixel in those units.
        const vec2 f = (p - (centre - half)) / fh;
        // A soft wave: light and shade run across in broad folds.
        const float wave = std::sin(f.x * 5.2f + f.y * 1.5f);
        Color c = sample(design, f, footprint);
        // In the dark folds wave is negative, so the minus sign makes the amount positive.
        c = wave > 0.0f ? c.lighter(0.10f * wave) : c.darker(-0.12f * wave);
        // Gloss on the upper half.
        c = c.lighter(0.10f * sdf::smoothstep(0.55f, 0.0f, f.y));
        return c;
    });
    // A thin light rim inside the outline gives the card edge.
    canvas.draw(canvas.bounds(), [&](vec2 p) { return sdf::ring(shape(p) + 1.2f, 0.6f); },
                [](vec2) { return colors::kWhite.withAlpha(0.35f); });
}

} // namespace imagegen

#pragma once
// Draws shapes given in figure space (see FigureView) onto a canvas: the shape's distance
// and paint are written once in figure units and land correctly in both the wrapped skin
// texture and a portrait. In a portrait a pen can clip every shape to the figure's
// silhouette, so bands and features never spill onto the card, or to the outside of it,
// for hair that sticks out round the head.

#include "Canvas.h"
#include "FigureView.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace imagegen {

class FigurePen {
public:
    FigurePen(Canvas& canvas, FigureView view) : _canvas(canvas), _view(view) {}

    enum class Clip { None, Inside, Outside };

    // The silhouette of a front view in pixels: a vertical capsule through x = centreX whose
    // top cap is centred at topY, open downwards. Outside keeps what lies beyond it, less
    // "margin" pixels, so that what is drawn there covers the silhouette's outline.
    void clipToSilhouette(Clip clip, float centreX, float topY, float radius, float margin = 0.0f)
    {
        _clip = clip;
        _margin = margin;
        _clipX = centreX;
        _clipTop = topY;
        _clipRadius = radius;
    }

    const FigureView& view() const { return _view; }
    Canvas& canvas() { return _canvas; }

    // lo .. hi bounds the shape in figure space; dist and paint take figure points; soft is an
    // extra blur in figure units (0 for a crisp edge).
    template <class Dist, class Paint>
    void draw(glm::vec2 lo, glm::vec2 hi, Dist&& dist, Paint&& paint, float soft = 0.0f)
    {
        const float s = _view.pixelsPerUnit();
        const float softPx = std::max(1.0f, soft * s);
        const Box box = _view.pixelBox(lo, hi);
        auto d = [&](glm::vec2 p) {
            const float dd = dist(_view.toFigure(p)) * s;
            switch (_clip) {
            case Clip::Inside: return std::max(dd, silhouette(p));
            case Clip::Outside: return std::max(dd, -(silhouette(p) + _margin));
            default: return dd;
            }
        };
        auto c = [&](glm::vec2 p) { return paint(_view.toFigure(p)); };
        if (_view.wraps())
            _canvas.drawWrapped(box, d, c, softPx);
        else
            _canvas.draw(box, d, c, softPx);
    }

    // The same with one colour.
    template <class Dist>
    void fill(glm::vec2 lo, glm::vec2 hi, Dist&& dist, Color color, float soft = 0.0f)
    {
        draw(lo, hi, dist, [color](glm::vec2) { return color; }, soft);
    }

    // The cartoon look: the shape over an outline "width" units wide.
    template <class Dist, class Paint>
    void inked(glm::vec2 lo, glm::vec2 hi, Dist&& dist, Paint&& paint, float width = 0.035f,
               Color ink = colors::kInk)
    {
        fill(lo - glm::vec2(width), hi + glm::vec2(width), [&](glm::vec2 q) { return dist(q) - width; }, ink);
        draw(lo, hi, dist, paint);
    }

    // Signed distance (pixels) to the silhouette; negative inside. Skin views have none.
    float silhouette(glm::vec2 p) const
    {
        if (_clip == Clip::None)
            return -1e9f;
        if (p.y < _clipTop)
            return glm::length(p - glm::vec2(_clipX, _clipTop)) - _clipRadius;
        return std::abs(p.x - _clipX) - _clipRadius;
    }

private:
    Canvas& _canvas;
    FigureView _view;
    Clip _clip = Clip::None;
    float _margin = 0.0f;
    float _clipX = 0.0f;
    float _clipTop = 0.0f;
    float _clipRadius = 0.0f;
};

} // namespace imagegen

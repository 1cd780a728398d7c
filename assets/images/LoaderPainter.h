#pragma once
// The loader screen's picture ("GUI/loader"): a tennis ball and a racket on a deep blue
// gradient, shown full screen while a scene loads behind it.

#include "Canvas.h"

namespace imagegen {

class LoaderPainter {
public:
    static void paint(Canvas& canvas);
};

} // namespace imagegen

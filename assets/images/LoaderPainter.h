#pragma once
// The loader screen: its picture ("GUI/loader"), a tennis ball and a racket over a court
// under a deep blue sky, shown at its own shape in the middle of the screen, and the
// backdrop ("GUI/loader_backdrop") that fills the rest of the screen at any width: the
// same sky and court without the picture, which change only from top to bottom.

#include "Canvas.h"

namespace imagegen {

class LoaderPainter {
public:
    static void paint(Canvas& canvas);
    static void paintBackdrop(Canvas& canvas);
};

} // namespace imagegen

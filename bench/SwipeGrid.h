#pragma once
// quobble-balance --grid: a grid of the swipes people make, sent through the real pointer path
// from the user's serve positions and from typical rally positions; prints the share that
// lands in per situation, the table by length and duration, and where the ball lands by the
// swipe's angle.

namespace bench {

// `coarse` plays a smaller grid (for quick turns while tuning). Returns the exit code.
int runSwipeGrid(bool coarse);

} // namespace bench

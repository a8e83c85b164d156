/*
 * Draws evenly on a logarithmic scale: from 1 to 3000, a fraction of 0.5 gives 55, not 1500.
 */
#include "tests/soak/soak_random.h"

#include <cmath>

int SoakRandom::Spread(int from, int to) {
    // Both bounds must be positive.
    const double span = std::log(double(to) / double(from));
    const double fraction = double(engine_()) / 4294967296.0;  // [0, 1)
    const int value = int(std::lround(double(from) * std::exp(span * fraction)));
    return value < from ? from : (value > to ? to : value);
}

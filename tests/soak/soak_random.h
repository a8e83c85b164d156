#pragma once
// The soak's one source of chance: a fixed-seed Mersenne Twister, whose sequence the standard
// fixes exactly, reduced to ranges by plain arithmetic so that every standard library and
// every build replays the same run.

#include <cstdint>
#include <random>

class SoakRandom {
  public:
    explicit SoakRandom(std::uint32_t seed) : engine_(seed) {}

    // 0 ... n - 1; n > 0.
    int Below(int n) { return int(engine_() % std::uint32_t(n)); }
    // from ... to, inclusive.
    int Between(int from, int to) { return from + Below(to - from + 1); }
    bool Percent(int chance) { return Below(100) < chance; }
    // from ... to with every order of magnitude about as likely as the next, so that the small
    // sizes, where the formulas reach their edges, come up as often as the large ones.
    int Spread(int from, int to);

  private:
    std::mt19937 engine_;
};

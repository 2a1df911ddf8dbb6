#pragma once

#include <cstdint>
#include <random>

namespace korax::server::demo {

// Seeded draws with our own arithmetic on top of mt19937_64, so the data is the
// same with every standard library.
class DemoRandom
{
public:
    explicit DemoRandom(std::uint64_t seed) : m_engine(seed) {}

    // Uniform in [low, high].
    std::int64_t between(std::int64_t low, std::int64_t high)
    {
        if (high <= low)
            return low;
        const std::uint64_t span = std::uint64_t(high - low) + 1;
        return low + std::int64_t(m_engine() % span);
    }
    // Uniform in [0, 1).
    double unit() { return double(m_engine() >> 11) * (1.0 / 9007199254740992.0); }
    bool chance(double p) { return unit() < p; }

private:
    std::mt19937_64 m_engine;
};

} // namespace korax::server::demo

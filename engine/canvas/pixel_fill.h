#pragma once
// Fills a run of pixels with one value. The project builds without auto-vectorisation of such
// loops at -O2, and a scalar store per pixel makes a full-screen clear several times slower than
// memset, so the run is written in 16-byte stores: from a vector of the compiler's where it has
// them, otherwise (or with KURVIX_PORTABLE_ONLY) from a plain array, which compilers turn into the
// same stores.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kurvix {

inline void FillPixels(std::uint32_t* pixels, std::size_t count, std::uint32_t value) {
#if defined(__GNUC__) && !defined(KURVIX_PORTABLE_ONLY)
    typedef std::uint32_t Quad __attribute__((vector_size(16)));
    const Quad quad = {value, value, value, value};
#else
    const std::uint32_t quad[4] = {value, value, value, value};
#endif
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::memcpy(pixels + i, &quad, sizeof quad);
        std::memcpy(pixels + i + 4, &quad, sizeof quad);
    }
    for (; i < count; ++i) pixels[i] = value;
}

}  // namespace kurvix

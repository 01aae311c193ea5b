// A copy's progress as the whole percentage a window shows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// copiados of total in whole percent, rounded down, from 0 to 100; 100 only once all is
// copied (and for 0 of 0, an empty file). Figures too large to multiply by 100 are first
// halved together, which changes nothing a bar can show.
constexpr int Porcentagem(std::uint64_t copiados, std::uint64_t total) {
    if (copiados >= total) return 100;
    while (copiados > std::numeric_limits<std::uint64_t>::max() / 100) {
        copiados /= 2;
        total /= 2;
    }
    return std::min(99, static_cast<int>(copiados * 100 / total));
}

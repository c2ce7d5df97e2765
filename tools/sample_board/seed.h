// A small deterministic number generator for the sample board, the same on every
// compiler and machine (SplitMix64 over an FNV-1a hash of what it is for).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sample {

class Seed {
public:
    explicit Seed(std::uint64_t state) : state_(state) {}

    // The next 64 random bits.
    std::uint64_t Next();
    // A number in [0, count); count > 0.
    int Below(int count);
    // A number in [low, high]; low <= high.
    int Between(int low, int high);
    // True about percent times in a hundred.
    bool Chance(int percent);

    template <class T, std::size_t N>
    const T& Pick(const T (&items)[N]) {
        return items[Below(static_cast<int>(N))];
    }

private:
    std::uint64_t state_;
};

// The generator for one thing on a board: kind says what (a post, a body, a page),
// number which one. The same three values always give the same numbers.
Seed SeedFor(std::string_view boardId, std::string_view kind, std::int64_t number);

}  // namespace sample

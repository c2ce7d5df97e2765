/*
 * Hashes a board ID, a kind and a number into the start state of a generator whose every draw
 * advances that one state, so the order of draws decides what each caller gets.
 */
#include "tools/sample_board/seed.h"

namespace sample {

std::uint64_t Seed::Next() {
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Seed::Below(int count) {
    return static_cast<int>(Next() % static_cast<std::uint64_t>(count));
}

int Seed::Between(int low, int high) {
    return low + Below(high - low + 1);
}

bool Seed::Chance(int percent) {
    return Below(100) < percent;
}

namespace {

std::uint64_t Fnv1a(std::uint64_t hash, std::string_view bytes) {
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

}  // namespace

Seed SeedFor(std::string_view boardId, std::string_view kind, std::int64_t number) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    hash = Fnv1a(hash, boardId);
    // The zero byte marks where the ID ends; without it "ab" with "c" would hash like "a" with
    // "bc".
    hash = Fnv1a(hash, std::string_view("\0", 1));
    hash = Fnv1a(hash, kind);
    hash = Fnv1a(hash, std::string_view("\0", 1));
    // Shifting takes the low byte first whatever the machine's byte order.
    for (int i = 0; i < 8; ++i) {
        hash ^= (static_cast<std::uint64_t>(number) >> (8 * i)) & 0xFF;
        hash *= 0x100000001B3ull;
    }
    Seed seed(hash);
    seed.Next();
    return seed;
}

}  // namespace sample

#pragma once
// The seeds of the mini-games' own random generators.
#include <cstdint>
#include <optional>


namespace minigame {

// Fixes the seed of every mini-game generator (a replayable run); without it each game
// seeds from the system clock when it is built.
void setFixedSeed(std::optional<std::uint64_t> seed);
std::optional<std::uint64_t> fixedSeed();

// The seed of one generator of a game being built: the fixed seed or the system clock's
// tick count (sub-second resolution), plus `stream` times a large odd constant so that two
// generators of one game draw apart (stream 0 takes the seed as it is).
std::uint64_t generatorSeed(std::uint64_t stream);

// The seed of a minimal-standard generator (modulus 2^31 - 1) made from a raw seed: its
// low 32 bits reduced modulo 2^31 - 1, a result of 0 (which would stick) becoming 1.
std::uint32_t minimalStandardSeed(std::uint64_t raw);


}  // namespace minigame

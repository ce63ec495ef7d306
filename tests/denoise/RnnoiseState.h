#pragma once

#include <rnnoise.h>

#include <array>
#include <cstddef>
#include <memory>

// RNNoise's frame and an owned state, for the tests that call the library directly.
namespace denoisetest {

constexpr std::size_t kFrame = 480;
using Frame = std::array<float, kFrame>;

struct StateDeleter {
    void operator()(DenoiseState *st) const { rnnoise_destroy(st); }
};
using State = std::unique_ptr<DenoiseState, StateDeleter>;

} // namespace denoisetest

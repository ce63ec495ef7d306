/*
 * Calls the RNNoise library directly on 480-sample frames of the synthetic signal. The built-in
 * model must give finite, bounded output and a voice probability in [0, 1], separate states must
 * not disturb each other, and in-place processing must match separate buffers. In the translated
 * build a foreign model pointer must be refused.
 */
#include "DenoiseSignals.h"
#include "RnnoiseState.h"

#include <rnnoise.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

using namespace denoisetest;

namespace {

// A null model asks rnnoise_create for its built-in model, and State destroys it when it leaves
// scope.
State createState() { return State(rnnoise_create(nullptr)); }

// Converts samples [index*480, (index+1)*480) to float, so the signal must hold at least that many
// samples.
Frame frameAt(const Samples &signal, std::size_t index)
{
    Frame frame{};
    std::transform(signal.begin() + static_cast<long>(index * kFrame),
                   signal.begin() + static_cast<long>((index + 1) * kFrame), frame.begin(),
                   [](int16_t s) { return static_cast<float>(s); });
    return frame;
}

} // namespace

TEST(Rnnoise, ProcessesFramesWithTheBuiltInModel)
{
    const State st = createState();
    ASSERT_NE(st, nullptr);
    // 300 frames of 480 samples make 144000 samples, which is three seconds at the signal's 48 kHz
    // rate.
    const Samples signal = testSignal(kFrame * 300);
    double outputEnergy = 0.0;
    for (std::size_t i = 0; i < 300; ++i) {
        const Frame in = frameAt(signal, i);
        Frame out{};
        const float vad = rnnoise_process_frame(st.get(), out.data(), in.data());
        ASSERT_GE(vad, 0.0f) << "frame " << i;
        ASSERT_LE(vad, 1.0f) << "frame " << i;
        for (const float x : out) {
            ASSERT_TRUE(std::isfinite(x));
            // The bound of 1e5 is far above the input's peak of about ±4000.
            ASSERT_LT(std::fabs(x), 1.0e5f);
            outputEnergy += static_cast<double>(x) * x;
        }
    }
    EXPECT_GT(outputEnergy, 0.0);
}

TEST(Rnnoise, StatesAreIndependentAndInPlaceMatchesSeparateBuffers)
{
    // Interleaving two states over different signals must give what each gives alone.
    const Samples a = testSignal(kFrame * 60, 11);
    const Samples b = testSignal(kFrame * 60, 97);
    std::vector<Frame> aloneA;
    {
        const State st = createState();
        ASSERT_NE(st, nullptr);
        for (std::size_t i = 0; i < 60; ++i) {
            Frame frame = frameAt(a, i);
            // Passing the same pointer as output and input makes this reference run the in-place
            // case.
            rnnoise_process_frame(st.get(), frame.data(), frame.data()); // in place
            aloneA.push_back(frame);
        }
    }
    const State first = createState();
    const State second = createState();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    for (std::size_t i = 0; i < 60; ++i) {
        const Frame inA = frameAt(a, i);
        const Frame inB = frameAt(b, i);
        Frame outA{};
        Frame outB{};
        // In each frame the second state runs first, so any state the two shared would change the
        // first state's output.
        rnnoise_process_frame(second.get(), outB.data(), inB.data());
        rnnoise_process_frame(first.get(), outA.data(), inA.data());
        // std::array equality compares every float exactly, so the interleaved run must match the
        // lone run bit for bit.
        ASSERT_EQ(outA, aloneA[i]) << "frame " << i;
    }
}

#ifdef OSTRIVAN_RNNOISE_FROM_WASM
TEST(Rnnoise, OnlyTheBuiltInModelIsAvailable)
{
    // The translated module holds its own model; a native model cannot be passed into it.
    alignas(16) std::array<unsigned char, 64> notAModel{};
    EXPECT_EQ(rnnoise_create(reinterpret_cast<RNNModel *>(notAModel.data())), nullptr);
    rnnoise_destroy(nullptr); // harmless
}
#endif

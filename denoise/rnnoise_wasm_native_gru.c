/* The translated RNNoise with its recurrent layer, over half of the running time, computed
 * natively: the translated loops add one product at a time into one sum, so they wait on every
 * addition, while the native loops keep a sum per output in vector lanes. The layout read below
 * (layer fields, stack frame, weight scale, activation codes) is that of the one rnnoise.wasm the
 * build checks by hash; anything outside what that layout allows runs the translated function. */
#include "rnnoise_wasm_body.c"

#include "rnnoise_gru_kernel.h"

#include <string.h>

int ov_rnnoise_translated_gru;
unsigned long ov_rnnoise_native_gru_runs;

enum {
    LAYER_BYTES = 24,     /* bias, input weights, recurrent weights, inputs, neurons, activation */
    FRAME_BYTES = 1536,   /* the translated function's stack frame: h, r, z of 128 floats each */
    MAX_NEURONS = 128,
    MAX_INPUTS = 1024,
    ACTIVATION_TANH = 0,
    ACTIVATION_SIGMOID = 1
};
#define WEIGHTS_SCALE 0.00390625f

static u32 read_u32(const u8 *data, u32 offset)
{
    u32 value;
    memcpy(&value, data + offset, sizeof value);
    return value;
}

static int within(const wasm_rt_memory_t *memory, uint64_t offset, uint64_t bytes)
{
    return offset + bytes <= memory->size;
}

static int apart(uint64_t a, uint64_t a_bytes, uint64_t b, uint64_t b_bytes)
{
    return a + a_bytes <= b || b + b_bytes <= a;
}

static f32 activate(Z_rnnoise_instance_t *instance, u32 activation, f32 x)
{
    if (activation == ACTIVATION_TANH)
        return w2c_tansig_approx(instance, x);
    if (activation == ACTIVATION_SIGMOID)
        return w2c_sigmoid_approx(instance, x);
    return w2c_relu(instance, x);
}

static void w2c_compute_gru(Z_rnnoise_instance_t *instance, u32 layer, u32 state_at, u32 input_at)
{
    const wasm_rt_memory_t *memory = &instance->w2c_c;
    if (ov_rnnoise_translated_gru || !within(memory, layer, LAYER_BYTES)) {
        w2c_compute_gru_translated(instance, layer, state_at, input_at);
        return;
    }
    u8 *data = memory->data;
    const u32 bias = read_u32(data, layer), input_weights = read_u32(data, layer + 4),
              recurrent_weights = read_u32(data, layer + 8), activation = read_u32(data, layer + 20);
    const s32 m = (s32)read_u32(data, layer + 12), n = (s32)read_u32(data, layer + 16);
    const u32 stack = instance->w2c___stack_pointer;
    const uint64_t stride = 3 * (uint64_t)n, frame = (uint64_t)stack - FRAME_BYTES;
    /* What the layer reads must lie in memory, and apart from the frame the translated code writes
     * while it reads: only then is the result the same in any order. */
    const struct { uint64_t at, bytes; } reads[] = {
        {layer, LAYER_BYTES},
        {bias, stride},
        {input_weights, m > 0 ? (m - 1) * stride + stride : 0},
        {recurrent_weights, (n - 1) * stride + stride},
        {input_at, 4 * (uint64_t)m},
        {state_at, 4 * (uint64_t)n},
    };
    int usable = n > 0 && n <= MAX_NEURONS && m >= 0 && m <= MAX_INPUTS && stack >= FRAME_BYTES
        && within(memory, frame, FRAME_BYTES);
    for (size_t i = 0; usable && i < sizeof reads / sizeof reads[0]; i++)
        usable = reads[i].bytes == 0
            || (within(memory, reads[i].at, reads[i].bytes) && apart(frame, FRAME_BYTES, reads[i].at, reads[i].bytes));
    if (!usable) {
        w2c_compute_gru_translated(instance, layer, state_at, input_at);
        return;
    }

    float input[MAX_INPUTS], state[MAX_NEURONS], z[MAX_NEURONS], r[MAX_NEURONS], h[MAX_NEURONS], sum[MAX_NEURONS];
    memcpy(input, data + input_at, 4 * (size_t)m);
    memcpy(state, data + state_at, 4 * (size_t)n);
    const int8_t *b = (const int8_t *)(data + bias);
    const int8_t *w = (const int8_t *)(data + input_weights);
    const int8_t *u = (const int8_t *)(data + recurrent_weights);

    /* Update gate, reset gate, then the output: the gates' weights sit side by side in each row. */
    float *const gates[] = {z, r};
    for (s32 gate = 0; gate < 2; gate++) {
        for (s32 i = 0; i < n; i++)
            sum[i] = (f32)b[gate * n + i];
        ov_gru_accumulate(sum, w + gate * n, stride, input, m, n);
        ov_gru_accumulate(sum, u + gate * n, stride, state, n, n);
        for (s32 i = 0; i < n; i++)
            gates[gate][i] = w2c_sigmoid_approx(instance, sum[i] * WEIGHTS_SCALE);
    }

    for (s32 i = 0; i < n; i++)
        sum[i] = (f32)b[2 * n + i];
    ov_gru_accumulate(sum, w + 2 * n, stride, input, m, n);
    ov_gru_accumulate_reset(sum, u + 2 * n, stride, state, r, n, n);
    for (s32 i = 0; i < n; i++) {
        const f32 candidate = activate(instance, activation, sum[i] * WEIGHTS_SCALE);
        h[i] = z[i] * state[i] + candidate * (1 - z[i]);
    }

    /* The frame as the translated code leaves it, so the module's memory stays byte for byte the same. */
    memcpy(data + frame, h, 4 * (size_t)n);
    memcpy(data + frame + 512, r, 4 * (size_t)n);
    memcpy(data + frame + 1024, z, 4 * (size_t)n);
    memcpy(data + state_at, h, 4 * (size_t)n);
    ov_rnnoise_native_gru_runs++;
}

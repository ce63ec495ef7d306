/*
 * Adds int8 weight rows, each scaled by one input value, into per-output float sums, walking
 * inputs in the outer loop and outputs in the inner one so each sum[i] takes its terms in input
 * order.
 */
#include "rnnoise_gru_kernel.h"

/* Compiled without contraction: a fused multiply-add would round differently from the scalar code. */

void ov_gru_accumulate(float *restrict sum, const int8_t *restrict weights, size_t stride,
                       const float *restrict x, int count, int n)
{
    for (int j = 0; j < count; j++) {
        const int8_t *restrict row = weights + (size_t)j * stride;
        const float xj = x[j];
        for (int i = 0; i < n; i++)
            sum[i] = (float)row[i] * xj + sum[i];
    }
}

void ov_gru_accumulate_reset(float *restrict sum, const int8_t *restrict weights, size_t stride,
                             const float *restrict x, const float *restrict reset, int count, int n)
{
    for (int j = 0; j < count; j++) {
        const int8_t *restrict row = weights + (size_t)j * stride;
        const float xj = x[j];
        /* x[j] times the weight is formed first and the reset factor applied second, the grouping
           the header states; regrouping would round differently. */
        const float rj = reset[j];
        for (int i = 0; i < n; i++)
            sum[i] = (xj * (float)row[i]) * rj + sum[i];
    }
}

/* The recurrent layer's multiply-accumulate loops over plain memory. Each output keeps its own sum
 * and adds its terms in the same order as the scalar code, so results are bit-identical to it; the
 * loops run across outputs instead, which lets the compiler use vector lanes. */
#ifndef OSTRIVAN_RNNOISE_GRU_KERNEL_H
#define OSTRIVAN_RNNOISE_GRU_KERNEL_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* For j in [0, count), i in [0, n): sum[i] = weights[j * stride + i] * x[j] + sum[i]. */
void ov_gru_accumulate(float *sum, const int8_t *weights, size_t stride, const float *x, int count, int n);

/* The same with the reset gate applied: sum[i] = (x[j] * weights[j * stride + i]) * reset[j] + sum[i]. */
void ov_gru_accumulate_reset(float *sum, const int8_t *weights, size_t stride, const float *x,
                             const float *reset, int count, int n);

#ifdef __cplusplus
}
#endif

#endif

/* RNNoise's native API on top of its WebAssembly build translated to C by wasm2c
 * (module name "rnnoise"). Each state owns its own module instance, so states never share
 * linear memory. Frames are copied in and out of linear memory on every call, and only
 * offsets into it are kept, because growing the memory may move it. A trap (out-of-bounds access,
 * unreachable) becomes an error return: NULL from create, a negative value from process.
 *
 * With WASM_RT_MEMCHECK_SIGNAL_HANDLER the translated code does not check its memory accesses:
 * each linear memory sits at the start of a large inaccessible reservation, and the fault an
 * out-of-bounds access raises there is turned into a trap by the handler below. */
#include "rnnoise_wasm_state.h"
#include "wasm-rt-impl.h"

#include <pthread.h>
#include <signal.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#if WASM_RT_MEMCHECK_SIGNAL_HANDLER
#include <sys/mman.h>
#endif

enum {
    FRAME_SIZE = 480,
    FRAME_BYTES = FRAME_SIZE * sizeof(float),
    PAGE_BYTES = OV_RNNOISE_PAGE_BYTES,
    MAX_PAGES = OV_RNNOISE_MAX_PAGES
};

/* The runtime keeps its trap target in one global jmp_buf, so calls into any instance are
 * serialised. */
static pthread_mutex_t g_lock = PTHREAD_MUTEX_INITIALIZER;
static int g_runtime_ready;

u32 Z_aZ_a(struct Z_a_instance_t *env, u32 requested)
{
    wasm_rt_memory_t *memory = env->memory;
    const uint64_t pages = ((uint64_t)requested + PAGE_BYTES - 1) / PAGE_BYTES;
    if (pages > MAX_PAGES || pages > memory->max_pages)
        return 0;
    if (pages <= memory->pages)
        return 1;
    return wasm_rt_grow_memory(memory, (u32)(pages - memory->pages)) != (u32)-1;
}

void Z_aZ_b(struct Z_a_instance_t *env, u32 dest, u32 src, u32 n)
{
    wasm_rt_memory_t *memory = env->memory;
    if ((uint64_t)dest + n > memory->size || (uint64_t)src + n > memory->size)
        wasm_rt_trap(WASM_RT_TRAP_OOB);
    memmove(memory->data + dest, memory->data + src, n);
}

#if WASM_RT_MEMCHECK_SIGNAL_HANDLER
/* What wasm-rt-impl.c reserves for every memory: beyond any 32-bit address plus 32-bit offset. */
#define RESERVED_BYTES ((size_t)0x200000000u)

/* The reservation of the memory the calling thread is running module code in, NULL otherwise.
 * The handler only claims faults inside it, so every other fault stays a crash. */
static _Thread_local const uint8_t *volatile t_running;
static struct sigaction g_previous_segv;
static struct sigaction g_previous_bus;

static void on_fault(int sig, siginfo_t *info, void *context)
{
    const uint8_t *base = t_running;
    const uint8_t *address = info->si_addr;
    if (base != NULL && address >= base && address < base + RESERVED_BYTES) {
        t_running = NULL;
        wasm_rt_trap(WASM_RT_TRAP_OOB); /* siglongjmp back to the wasm_rt_impl_try below */
    }
    const struct sigaction *previous = sig == SIGBUS ? &g_previous_bus : &g_previous_segv;
    if (previous->sa_flags & SA_SIGINFO) {
        previous->sa_sigaction(sig, info, context);
    } else if (previous->sa_handler == SIG_DFL || previous->sa_handler == SIG_IGN) {
        /* Returning re-runs the faulting access, which now ends the process as it would have. */
        sigaction(sig, previous, NULL);
    } else {
        previous->sa_handler(sig);
    }
}

static void install_fault_handler(void)
{
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_sigaction = on_fault;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, &g_previous_segv);
    sigaction(SIGBUS, &action, &g_previous_bus);
}

static void enter_module(const DenoiseState *st) { t_running = st->module.w2c_c.data; }
static void leave_module(void) { t_running = NULL; }

/* The runtime unmaps only the memory's current size; the rest of the reservation goes here. */
static void free_instance(DenoiseState *st)
{
    uint8_t *data = st->module.w2c_c.data;
    const size_t size = st->module.w2c_c.size;
    Z_rnnoise_free(&st->module);
    munmap(data + size, RESERVED_BYTES - size);
}
#else
static void install_fault_handler(void) {}
static void enter_module(const DenoiseState *st) { (void)st; }
static void leave_module(void) {}
static void free_instance(DenoiseState *st) { Z_rnnoise_free(&st->module); }
#endif

static int in_bounds(const DenoiseState *st, u32 offset, u32 bytes)
{
    return offset != 0 && (uint64_t)offset + bytes <= st->module.w2c_c.size;
}

/* Instantiates the module and allocates the state and the frame inside it; 0 on a trap. */
static int start_instance(DenoiseState *st)
{
    if (wasm_rt_impl_try() != 0) {
        leave_module();
        return 0;
    }
    Z_rnnoise_instantiate(&st->module, &st->env);
    st->env.memory = &st->module.w2c_c;
    enter_module(st);
    Z_rnnoiseZ_d(&st->module); /* static constructors */
    st->state = Z_rnnoiseZ_f(&st->module, 0);
    st->frame = Z_rnnoiseZ_g(&st->module, FRAME_BYTES);
    leave_module();
    return 1;
}

DenoiseState *rnnoise_create(RNNModel *model)
{
    /* Only the built-in model exists inside the module; a native model cannot be handed to it. */
    if (model != NULL)
        return NULL;
    DenoiseState *st = calloc(1, sizeof *st);
    if (st == NULL)
        return NULL;
    pthread_mutex_lock(&g_lock);
    if (!g_runtime_ready) {
        wasm_rt_init();
        install_fault_handler();
        Z_rnnoise_init_module();
        g_runtime_ready = 1;
    }
    st->env.memory = &st->module.w2c_c;
    const int started = start_instance(st);
    const int usable = started && in_bounds(st, st->state, 1) && in_bounds(st, st->frame, FRAME_BYTES);
    if (!usable && st->module.w2c_c.data != NULL)
        free_instance(st);
    pthread_mutex_unlock(&g_lock);
    if (!usable) {
        free(st);
        return NULL;
    }
    return st;
}

static int run_frame(DenoiseState *st, float *vad)
{
    if (wasm_rt_impl_try() != 0) {
        leave_module();
        return 0;
    }
    enter_module(st);
    *vad = Z_rnnoiseZ_j(&st->module, st->state, st->frame, st->frame);
    leave_module();
    return 1;
}

float rnnoise_process_frame(DenoiseState *st, float *out, const float *in)
{
    if (st == NULL || st->broken)
        return -1.0f;
    pthread_mutex_lock(&g_lock);
    float vad = -1.0f;
    /* The frame's offset stays valid across memory growth; its address does not. */
    memcpy(st->module.w2c_c.data + st->frame, in, FRAME_BYTES);
    if (run_frame(st, &vad))
        memcpy(out, st->module.w2c_c.data + st->frame, FRAME_BYTES);
    else
        st->broken = 1;
    pthread_mutex_unlock(&g_lock);
    return st->broken ? -1.0f : vad;
}

static void stop_instance(DenoiseState *st)
{
    if (wasm_rt_impl_try() != 0) {
        leave_module();
        return;
    }
    enter_module(st);
    Z_rnnoiseZ_i(&st->module, st->frame);
    Z_rnnoiseZ_h(&st->module, st->state);
    leave_module();
}

void rnnoise_destroy(DenoiseState *st)
{
    if (st == NULL)
        return;
    pthread_mutex_lock(&g_lock);
    /* The whole linear memory goes with the instance; freeing inside it only matters when
     * the module is still sound. */
    if (!st->broken)
        stop_instance(st);
    free_instance(st);
    pthread_mutex_unlock(&g_lock);
    free(st);
}

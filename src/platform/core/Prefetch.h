#pragma once
// Prefetch: hints to the processor that memory will be read or written soon, for hot loops that
// walk an array in order but reach through it to objects elsewhere (a tween's target, a sprite's
// renderer). They change no result; where the compiler offers no such hint they do nothing.
//   prefetchRead(p)    the cache line holding p will be read soon
//   prefetchWrite(p)   the cache line holding p will be written soon
namespace tl {

/// The cache line holding p will be read soon.
inline void prefetchRead(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p, 0);
#else
    (void)p;
#endif
}

/// The cache line holding p will be written soon.
inline void prefetchWrite(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p, 1);
#else
    (void)p;
#endif
}

}  // namespace tl

// Slows the monotonic clock down for the program it is preloaded into (LD_PRELOAD), by the
// factor in TARVO_CLOCK_SLOWDOWN (default 100). Under callgrind a program runs some fifty times
// slower than natively, so its paced refreshes (once per display frame of the monotonic clock)
// would come fifty times as often per iteration; slowed down as much again, they come about as
// often as they do natively, and the instructions counted no longer follow the machine's load.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <time.h>

typedef int (*ClockGetTime)(clockid_t, struct timespec *);

int clock_gettime(clockid_t clock, struct timespec *now)
{
    static ClockGetTime real;
    static struct timespec start;
    static int started;
    static long double slowdown;
    if (!real) {
        real = (ClockGetTime)dlsym(RTLD_NEXT, "clock_gettime");
        const char *factor = getenv("TARVO_CLOCK_SLOWDOWN");
        slowdown = factor ? strtold(factor, NULL) : 100.0L;
        if (slowdown <= 0)
            slowdown = 1;
    }
    const int status = real(clock, now);
    if (status != 0 || (clock != CLOCK_MONOTONIC && clock != CLOCK_MONOTONIC_RAW &&
                        clock != CLOCK_MONOTONIC_COARSE && clock != CLOCK_BOOTTIME))
        return status;
    if (!started) {
        start = *now;
        started = 1;
    }
    const long double elapsed =
        ((long double)(now->tv_sec - start.tv_sec) * 1e9L + (now->tv_nsec - start.tv_nsec)) /
        slowdown;
    const long long ns = (long long)elapsed + start.tv_nsec;
    now->tv_sec = start.tv_sec + (time_t)(ns / 1000000000LL);
    now->tv_nsec = (long)(ns % 1000000000LL);
    return status;
}

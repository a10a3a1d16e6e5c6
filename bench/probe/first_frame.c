/* Preloaded into a program (LD_PRELOAD) to time its launch: writes the
 * CLOCK_MONOTONIC time, in microseconds, at which the program's first call
 * of SDL_UpdateWindowSurface returned, to the file named by
 * LARNIVO_FIRST_FRAME_FILE. The program itself is not changed.
 * Built by bench/run: cc -shared -fPIC first_frame.c -o first_frame.so -ldl */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef struct SDL_Window SDL_Window;
typedef int (*update_fn)(SDL_Window*);

int SDL_UpdateWindowSurface(SDL_Window* window) {
    static update_fn real = NULL;
    static int written = 0;
    if (!real) real = (update_fn)dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    const int result = real(window);
    if (!written) {
        written = 1;
        struct timespec t;
        clock_gettime(CLOCK_MONOTONIC, &t);
        const char* path = getenv("LARNIVO_FIRST_FRAME_FILE");
        FILE* out = path ? fopen(path, "w") : NULL;
        if (out) {
            fprintf(out, "%lld\n", (long long)t.tv_sec * 1000000LL + t.tv_nsec / 1000);
            fclose(out);
        }
    }
    return result;
}

/* Function-entry recorder for one test, linked into an instrumented test
   binary: from the entry of the function at offset TRACE_START (once the one
   at TRACE_BODY was entered) until TRACE_BODY returns, every instrumented
   function entered is noted once; the offsets are written to TRACE_OUT. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
static unsigned long seen[1 << 16];
static int n, on, init;
static unsigned long base, body, start;
__attribute__((no_instrument_function)) static unsigned long off(void* fn) {
    if (!init) {
        Dl_info i;
        init = 1;
        if (dladdr(fn, &i)) base = (unsigned long)i.dli_fbase;
        body = getenv("TRACE_BODY") ? strtoul(getenv("TRACE_BODY"), 0, 16) : 0;
        start = getenv("TRACE_START") ? strtoul(getenv("TRACE_START"), 0, 16) : 0;
    }
    return (unsigned long)fn - base;
}
__attribute__((no_instrument_function)) void __cyg_profile_func_enter(void* fn, void* site) {
    (void)site;
    unsigned long o = off(fn);
    if (on == 0 && o == body) on = 1;
    if (on == 1 && o == start) on = 2;
    if (on != 2) return;
    for (int k = 0; k < n; ++k) if (seen[k] == o) return;
    if (n < (1 << 16)) seen[n++] = o;
}
__attribute__((no_instrument_function)) void __cyg_profile_func_exit(void* fn, void* site) {
    (void)site;
    if (on == 2 && off(fn) == body) on = 3;
}
__attribute__((destructor, no_instrument_function)) static void dump(void) {
    FILE* f = fopen(getenv("TRACE_OUT"), "w");
    for (int k = 0; k < n; ++k) fprintf(f, "%lx\n", seen[k]);
    fclose(f);
}

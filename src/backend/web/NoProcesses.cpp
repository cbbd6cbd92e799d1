// A page cannot start programs: the C library call the desktop uses to open
// web addresses fails here, so Device::OpenURL reports it like any failed
// start. (The page routes addresses to window.open before it gets this far.)
#include <errno.h>
#include <spawn.h>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[]) {
    return ENOSYS;
}

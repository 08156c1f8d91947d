/*
 * Opens SDL2 by name once and looks up each function the list names in it.
 */
#include "sdl_library.h"

#include <dlfcn.h>

const SdlLibrary *SdlLibrary::get() {
  // Built on the first call only; every later call returns the same pointer, null included. Any
  // function not found makes the whole result null.
  static const SdlLibrary *const loaded = []() -> const SdlLibrary * {
    void *handle = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    static SdlLibrary library;
    bool complete = true;
#define DOMEDESK_SDL_LOAD(name)                                                                                        \
  library.name = reinterpret_cast<decltype(library.name)>(::dlsym(handle, #name));                                     \
  complete = complete && library.name != nullptr;
    DOMEDESK_SDL_FUNCTIONS(DOMEDESK_SDL_LOAD)
#undef DOMEDESK_SDL_LOAD
    return complete ? &library : nullptr;
  }();
  return loaded;
}

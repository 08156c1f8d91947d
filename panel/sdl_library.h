#pragma once
// SDL2, loaded only when a joystick is first looked for. Linked, it would load
// its audio and video libraries (PulseAudio, ALSA, codecs, Wayland ...) into
// every panel, with a joystick or not. The header gives the types; the
// functions come from the library at run time.

#include <SDL2/SDL.h>

#define DOMEDESK_SDL_FUNCTIONS(X)                                                                                      \
  X(SDL_WasInit)                                                                                                       \
  X(SDL_SetHint)                                                                                                       \
  X(SDL_InitSubSystem)                                                                                                 \
  X(SDL_QuitSubSystem)                                                                                                 \
  X(SDL_JoystickUpdate)                                                                                                \
  X(SDL_NumJoysticks)                                                                                                  \
  X(SDL_IsGameController)                                                                                              \
  X(SDL_GameControllerOpen)                                                                                            \
  X(SDL_GameControllerGetJoystick)                                                                                     \
  X(SDL_GameControllerClose)                                                                                           \
  X(SDL_GameControllerGetAxis)                                                                                         \
  X(SDL_GameControllerGetButton)                                                                                       \
  X(SDL_JoystickOpen)                                                                                                  \
  X(SDL_JoystickClose)                                                                                                 \
  X(SDL_JoystickPath)                                                                                                  \
  X(SDL_JoystickGetAttached)                                                                                           \
  X(SDL_JoystickGetAxis)                                                                                               \
  X(SDL_JoystickGetButton)

struct SdlLibrary {
#define DOMEDESK_SDL_POINTER(name) decltype(&::name) name = nullptr;
  DOMEDESK_SDL_FUNCTIONS(DOMEDESK_SDL_POINTER)
#undef DOMEDESK_SDL_POINTER

  // The library's functions, loaded on first use; null when it cannot be.
  static const SdlLibrary *get();
};

/* Drives ptzport.dll as a Windows program does: loaded by LoadLibrary, its
 * three exports found by GetProcAddress. Each argument is one step, and each
 * step prints one line with its result:
 *
 *   open N         ptzportOpen(N)                 "open N -> 0"
 *   send TEXT      ptzportSend of TEXT's bytes     "send -> 0 in 3 ms"
 *   close          ptzportClose()                 "close -> 0"
 *   other N        ptzportOpen(N) of a second copy of the DLL, loaded as
 *                  ptzport_other.dll: another holder of the same port
 *   wait MS        Sleep(MS); "wait"
 *   repeat N       sends an 18-byte frame N times:
 *                  "repeat -> 200 of 200 sent, the longest in 3 ms"
 *   fill           sends 18-byte frames until one fails (100 000 at most):
 *                  "fill -> 230 sent, the next failed in 10 ms"
 *   exports        the three names found, and nothing is found of a name
 *                  the DLL does not export
 *
 * The exit status is 0 when the DLL loaded and every step ran. */

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

static const char kFrame[] = "\002AD00;GC7:9028A00\003";

typedef int32_t (*OpenFn)(uint32_t);
typedef int32_t (*SendFn)(const void *, uint32_t);
typedef int32_t (*CloseFn)(void);

struct Library {
  HMODULE module;
  OpenFn open;
  SendFn send;
  CloseFn close;
};

static int load(struct Library *library, const char *name) {
  library->module = LoadLibraryA(name);
  if (!library->module) {
    printf("cannot load %s: error %lu\n", name, (unsigned long)GetLastError());
    return 0;
  }
  library->open = (OpenFn)(void (*)(void))GetProcAddress(library->module, "ptzportOpen");
  library->send = (SendFn)(void (*)(void))GetProcAddress(library->module, "ptzportSend");
  library->close = (CloseFn)(void (*)(void))GetProcAddress(library->module, "ptzportClose");
  if (!library->open || !library->send || !library->close) {
    printf("%s lacks an export\n", name);
    return 0;
  }
  return 1;
}

static double milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return (double)(to.QuadPart - from.QuadPart) * 1000.0 / (double)frequency.QuadPart;
}

int main(int argc, char **argv) {
  struct Library ptzport, other = {0};
  if (!load(&ptzport, "ptzport.dll")) return 1;
  for (int i = 1; i < argc; ++i) {
    const char *step = argv[i];
    const char *value = i + 1 < argc ? argv[i + 1] : "";
    if (strcmp(step, "open") == 0) {
      printf("open %s -> %d\n", value, (int)ptzport.open((uint32_t)strtoul(value, NULL, 10)));
      ++i;
    } else if (strcmp(step, "other") == 0) {
      if (!other.module &&
          (!CopyFileA("ptzport.dll", "ptzport_other.dll", FALSE) || !load(&other, "ptzport_other.dll")))
        return 1;
      printf("other %s -> %d\n", value, (int)other.open((uint32_t)strtoul(value, NULL, 10)));
      ++i;
    } else if (strcmp(step, "send") == 0) {
      LARGE_INTEGER before, after;
      QueryPerformanceCounter(&before);
      const int32_t result = ptzport.send(value, (uint32_t)strlen(value));
      QueryPerformanceCounter(&after);
      printf("send -> %d in %.0f ms\n", (int)result, milliseconds(before, after));
      ++i;
    } else if (strcmp(step, "repeat") == 0) {
      const int times = (int)strtol(value, NULL, 10);
      int sent = 0;
      double longest = 0;
      for (int n = 0; n < times; ++n) {
        LARGE_INTEGER before, after;
        QueryPerformanceCounter(&before);
        sent += ptzport.send(kFrame, 18) == 0;
        QueryPerformanceCounter(&after);
        if (milliseconds(before, after) > longest) longest = milliseconds(before, after);
      }
      printf("repeat -> %d of %d sent, the longest in %.0f ms\n", sent, times, longest);
      ++i;
    } else if (strcmp(step, "fill") == 0) {
      LARGE_INTEGER before, after;
      int sent = 0;
      int32_t result = 0;
      for (; sent < 100000; ++sent) {
        QueryPerformanceCounter(&before);
        result = ptzport.send(kFrame, 18);
        QueryPerformanceCounter(&after);
        if (result != 0) break;
      }
      if (result == 0)
        printf("fill -> %d sent, none failed\n", sent);
      else
        printf("fill -> %d sent, the next failed in %.0f ms\n", sent, milliseconds(before, after));
    } else if (strcmp(step, "close") == 0) {
      printf("close -> %d\n", (int)ptzport.close());
    } else if (strcmp(step, "wait") == 0) {
      Sleep((DWORD)strtoul(value, NULL, 10));
      printf("wait\n");
      ++i;
    } else if (strcmp(step, "exports") == 0) {
      printf("exports %s\n",
             GetProcAddress(ptzport.module, "ptzportOpen") && GetProcAddress(ptzport.module, "ptzportSend") &&
                     GetProcAddress(ptzport.module, "ptzportClose") && !GetProcAddress(ptzport.module, "thePort")
                 ? "three"
                 : "wrong");
    } else {
      printf("unknown step %s\n", step);
      return 1;
    }
    fflush(stdout);
  }
  return 0;
}

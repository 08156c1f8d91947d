/* A C program against the installed header and pkg-config: opens port 1
   (PTZPORT_COM1) through libptzport and sends one frame. Status 0 when both
   calls succeed. */
#include <ptzport.h>

int main(void) {
  static const char frame[18] = "\x02"
                                "AD07;GC7:9028100\x03";
  if (ptzportOpen(1) != 0) return 1;
  if (ptzportSend(frame, 18) != 0) return 2;
  return ptzportClose() == 0 ? 0 : 3;
}

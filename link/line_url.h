#pragma once
// A network line named in place of a device: socket://HOST:PORT (raw TCP) or
// rfc2217://HOST:PORT (Telnet with the COM-PORT option), with an optional
// ?timeout=SECONDS that bounds the open. HOST is a name, an IPv4 address or a
// bracketed IPv6 address; PORT is required. No allocation.

namespace ptz {

enum class LineScheme { Socket, Rfc2217 };

struct LineUrl {
  LineScheme scheme = LineScheme::Socket;
  char host[256] = {};
  char port[6] = {};
  long timeoutMs = 1000;
};

enum class UrlParse {
  NotAUrl,   // no "://": a device path
  Malformed, // a URL, but not one of the forms above: never tried as a path
  Parsed,
};

UrlParse parseLineUrl(const char *text, LineUrl &url);

} // namespace ptz

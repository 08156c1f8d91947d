/*
 * Parses a network-line URL by hand with one moving pointer: the scheme prefix, the host (plain or
 * bracketed IPv6), the required numeric port, then an optional ?timeout= query. Each part is
 * copied into the fixed arrays of LineUrl, and any leftover, empty, too long or out-of-range part
 * makes the whole name Malformed.
 */
#include "line_url.h"

#include <cstring>

namespace ptz {
namespace {

constexpr long kMaxTimeoutMs = 60'000;

bool startsWith(const char *text, const char *prefix, const char *&rest) {
  const std::size_t length = std::strlen(prefix);
  if (std::strncmp(text, prefix, length) != 0) return false;
  rest = text + length;
  return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isHostChar(char c) {
  return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-' || c == '_';
}

bool isV6Char(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.'; }

// Copies [begin, end) into `out` of `size` bytes; false when empty or too long.
bool copy(const char *begin, const char *end, char *out, std::size_t size) {
  const auto length = static_cast<std::size_t>(end - begin);
  if (length == 0 || length >= size) return false;
  std::memcpy(out, begin, length);
  out[length] = '\0';
  return true;
}

// "SECONDS" as a decimal with up to three places, more than 0 and at most a minute.
bool parseTimeout(const char *text, long &ms) {
  long whole = 0, fraction = 0, scale = 1000;
  const char *p = text;
  // The loop stops once `whole` passes the limit, so a long run of digits cannot overflow; the
  // range check at the end then rejects the value.
  for (; isDigit(*p) && whole <= kMaxTimeoutMs; ++p) whole = whole * 10 + (*p - '0');
  if (p == text) return false;
  if (*p == '.') {
    const char *digits = ++p;
    // Only three places are read, weighted 100, 10 and 1: "1.25" gives 1000 + 250 = 1250 ms; a
    // fourth place stops the loop and then fails the end-of-text check.
    for (; isDigit(*p) && p - digits < 3; ++p) fraction += (*p - '0') * (scale /= 10);
    if (p == digits) return false;
  }
  if (*p != '\0') return false;
  ms = whole * 1000 + fraction;
  return ms > 0 && ms <= kMaxTimeoutMs;
}

} // namespace

UrlParse parseLineUrl(const char *text, LineUrl &url) {
  // A name with "://" but an unknown scheme is Malformed, never opened as a path.
  if (std::strstr(text, "://") == nullptr) return UrlParse::NotAUrl;
  url = LineUrl{};
  const char *p = nullptr;
  if (startsWith(text, "socket://", p))
    url.scheme = LineScheme::Socket;
  else if (startsWith(text, "rfc2217://", p))
    url.scheme = LineScheme::Rfc2217;
  else
    return UrlParse::Malformed;

  const char *hostEnd = p;
  if (*p == '[') { // [v6]
    ++p;
    for (hostEnd = p; isV6Char(*hostEnd); ++hostEnd) {
    }
    // The brackets are not kept: `host` holds only the address between them.
    if (*hostEnd != ']' || !copy(p, hostEnd, url.host, sizeof url.host)) return UrlParse::Malformed;
    p = hostEnd + 1;
  } else {
    for (; isHostChar(*hostEnd); ++hostEnd) {
    }
    if (!copy(p, hostEnd, url.host, sizeof url.host)) return UrlParse::Malformed;
    p = hostEnd;
  }

  if (*p++ != ':') return UrlParse::Malformed;
  const char *portEnd = p;
  long port = 0;
  // The same bounded accumulation: "655360" stops at 65536 and is rejected; `copy` also rejects an
  // empty port.
  for (; isDigit(*portEnd) && port <= 65535; ++portEnd) port = port * 10 + (*portEnd - '0');
  if (port < 1 || port > 65535 || !copy(p, portEnd, url.port, sizeof url.port)) return UrlParse::Malformed;
  p = portEnd;

  if (*p == '\0') return UrlParse::Parsed;
  // Anything after the port other than a valid ?timeout= is Malformed.
  if (!startsWith(p, "?timeout=", p) || !parseTimeout(p, url.timeoutMs)) return UrlParse::Malformed;
  return UrlParse::Parsed;
}

} // namespace ptz

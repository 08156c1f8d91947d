// Network line names: any text is a path, a malformed URL or a parsed one;
// a parsed one has a host, a port from 1 to 65535 and a time-out of at most
// a minute, and writing it back out parses to the same.

#include "line_url.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), strnlen(reinterpret_cast<const char *>(data), size));
  ptz::LineUrl url;
  const ptz::UrlParse parsed = ptz::parseLineUrl(text.c_str(), url);
  if ((parsed == ptz::UrlParse::NotAUrl) != (text.find("://") == std::string::npos)) std::abort();
  if (parsed != ptz::UrlParse::Parsed) return 0;
  const long port = std::strtol(url.port, nullptr, 10);
  if (url.host[0] == '\0' || port < 1 || port > 65535 || url.timeoutMs < 1 || url.timeoutMs > 60000) std::abort();
  const bool v6 = std::strchr(url.host, ':') != nullptr;
  char again[400];
  std::snprintf(again, sizeof again, "%s://%s%s%s:%s?timeout=%ld.%03ld",
                url.scheme == ptz::LineScheme::Socket ? "socket" : "rfc2217", v6 ? "[" : "", url.host, v6 ? "]" : "",
                url.port, url.timeoutMs / 1000, url.timeoutMs % 1000);
  ptz::LineUrl same;
  if (ptz::parseLineUrl(again, same) != ptz::UrlParse::Parsed || same.scheme != url.scheme ||
      std::strcmp(same.host, url.host) != 0 || std::strcmp(same.port, url.port) != 0 || same.timeoutMs != url.timeoutMs)
    std::abort();
  return 0;
}

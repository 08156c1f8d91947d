/*
 * Reads ptzmon's arguments into Options in one pass, then checks that exactly one of a device and
 * --virtual was given and that --link comes only with --virtual.
 */
#include "options.h"

namespace ptzmon {

bool parseOptions(int argc, const char *const *argv, Options &options) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    options.help = true;
    return true;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--json")
      options.json = true;
    else if (arg == "--summary")
      options.summary = true;
    else if (arg == "--virtual")
      options.virtualLine = true;
    else if (arg == "--link" && i + 1 < argc)
      options.link = argv[++i];
    else if (options.device.empty() && (arg == "-" || arg[0] != '-'))
      options.device = arg;
    else
      return false;
  }
  // One of a device and --virtual is required, never both; for example, --virtual with no device
  // gives true != false, which passes.
  return options.virtualLine != !options.device.empty() && (options.link.empty() || options.virtualLine);
}

} // namespace ptzmon

#pragma once
// ptzmon's command line.

#include <string>

namespace ptzmon {

struct Options {
  bool help = false;
  bool json = false;
  bool summary = false;
  bool virtualLine = false;
  std::string link;
  std::string device;
};

// False for a command line that is not one of the forms of the usage;
// --help alone is one.
bool parseOptions(int argc, const char *const *argv, Options &options);

} // namespace ptzmon

// ptzmon's command line: arguments split from the input at NUL bytes. An
// accepted line is one of the usage's two forms: a device, or --virtual with
// an optional link; never both, never a link without --virtual.

#include "options.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::vector<std::string> words{"ptzmon"};
  std::string word;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  words.push_back(word);
  std::vector<const char *> argv;
  for (const std::string &w : words) argv.push_back(w.c_str());
  ptzmon::Options options;
  if (!ptzmon::parseOptions(static_cast<int>(argv.size()), argv.data(), options)) return 0;
  if (options.help) return 0;
  if (options.virtualLine == !options.device.empty()) std::abort();
  if (!options.link.empty() && !options.virtualLine) std::abort();
  return 0;
}

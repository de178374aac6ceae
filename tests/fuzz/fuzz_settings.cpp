// Fuzzes the settings file reader: no input may crash it or read out of bounds, and whatever it
// keeps (from a clean or a damaged file) must be written clean and survive a second read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/settings/Settings.h"

using engine::Settings;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  std::map<std::string, Settings::Entry> first;
  const Settings::ParseReport report = Settings::parse(text, first);
  if (report.refused && !first.empty()) std::abort();
  if (!report.clean() && report.problems.empty()) std::abort();
  const std::string written = Settings::serialize(first);
  std::map<std::string, Settings::Entry> second;
  if (!Settings::parse(written, second).clean() || second != first) std::abort();
  if (Settings::serialize(second) != written) std::abort();

  // The same bytes as an arbitrary key and value of every type must round-trip too.
  const size_t half = size / 2;
  const std::string key = text.substr(0, half), value = text.substr(half);
  std::map<std::string, Settings::Entry> in = {{key, {key, "string", value}}};
  for (const char* type : {"int", "bool", "float"}) {
    std::string k = key + type;
    in[k] = {k, type, value};
  }
  std::map<std::string, Settings::Entry> out;
  if (!Settings::parse(Settings::serialize(in), out).clean()) std::abort();
  if (out.count(key) != 1 || out[key] != in[key]) std::abort();
  return 0;
}

// Any bytes given to the plist reader: it must fail cleanly or give a tree whose lookups work.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/resources/Plist.h"

namespace {

void walk(const engine::PlistValue& v, int depth) {
  if (depth > engine::kPlistMaxDepth) __builtin_trap();
  for (size_t i = 0; i < v.size(); ++i) {
    const engine::PlistValue& child = v.valueAt(i);
    if (v.find(v.keyAt(i)) != &child) __builtin_trap();  // keys are unique
    (void)v.getReal(v.keyAt(i), 0);
    (void)v.getInt(v.keyAt(i), 0);
    (void)v.getFloat(v.keyAt(i), 0);
    (void)child.asString();
    walk(child, depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto v = engine::parsePlist(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (v) {
    walk(*v, 1);
  } else if (error.rfind("line ", 0) != 0) {
    __builtin_trap();  // every failure names its line
  }
  return 0;
}

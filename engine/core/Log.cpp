/*
 * Formats printf-style log calls and sends each line to the sink if one is set, otherwise to
 * stderr. The level functions go through vlog, which builds the text and passes it to logMessage.
 * The level filter applies to stderr alone, so a sink receives lines of every level.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace engine {
namespace {

LogLevel initialLevel() {
  // Test runs set SNUGGLO_QUIET to keep expected warnings out of the output.
  const char* quiet = std::getenv("SNUGGLO_QUIET");
  // Unset, empty or starting with '0' gives Info; other values give Error.
  return (quiet && *quiet && *quiet != '0') ? LogLevel::Error : LogLevel::Info;
}

LogLevel g_level = initialLevel();
std::function<void(LogLevel, const std::string&)> g_sink;

const char* levelName(LogLevel l) {
  switch (l) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warn: return "warn";
    case LogLevel::Error: return "error";
    default: return "";
  }
}

void vlog(LogLevel level, const char* fmt, va_list ap) {
  // Saves formatting a line that logMessage would drop.
  if (!g_sink && level < g_level) return;
  va_list copy;
  // Measuring the length uses up a va_list, so that pass takes a copy and leaves ap for the real
  // one.
  va_copy(copy, ap);
  int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  if (n < 0) return;
  std::vector<char> buf(static_cast<size_t>(n) + 1);
  std::vsnprintf(buf.data(), buf.size(), fmt, ap);
  logMessage(level, std::string(buf.data(), static_cast<size_t>(n)));
}

}  // namespace

void setLogLevel(LogLevel level) { g_level = level; }
LogLevel logLevel() { return g_level; }
void setLogSink(std::function<void(LogLevel, const std::string&)> sink) { g_sink = std::move(sink); }

void logMessage(LogLevel level, const std::string& message) {
  if (g_sink) {
    g_sink(level, message);
    return;
  }
  if (level < g_level) return;
  std::fprintf(stderr, "[%s] %s\n", levelName(level), message.c_str());
}

#define SNUGGLO_LOG_FN(name, lvl)        \
  void name(const char* fmt, ...) {      \
    va_list ap;                          \
    va_start(ap, fmt);                   \
    vlog(lvl, fmt, ap);                  \
    va_end(ap);                          \
  }
SNUGGLO_LOG_FN(logDebug, LogLevel::Debug)
SNUGGLO_LOG_FN(logInfo, LogLevel::Info)
SNUGGLO_LOG_FN(logWarn, LogLevel::Warn)
SNUGGLO_LOG_FN(logError, LogLevel::Error)
#undef SNUGGLO_LOG_FN

}  // namespace engine

#pragma once
// Levelled log to stderr. The game's own log lines go through here, so tests can capture them.
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3, Off = 4 };

void setLogLevel(LogLevel level);
LogLevel logLevel();
// Replaces stderr as the destination (nullptr restores stderr). Tests use it to read log lines.
void setLogSink(std::function<void(LogLevel, const std::string&)> sink);

void logMessage(LogLevel level, const std::string& message);
void logDebug(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logInfo(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logWarn(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine

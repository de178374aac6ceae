/*
 * Carries out a script's host commands and answers its questions about the calls the desktop host
 * has recorded. Each entry point first asks desktopHost() for the installed host and has its own
 * answer when there is none, from an error text to -1. Commands steer the simulated adverts and
 * the random source, while the queries walk calls(), which reaches back to the last
 * hostScriptBegin.
 */
#include "host/ScriptHooks.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Json.h"
#include "host/desktop/DesktopHost.h"

namespace host {
namespace {

// current() never yields null, so a null result means that the installed host is of another type,
// the null host included.
DesktopHost* desktopHost() { return dynamic_cast<DesktopHost*>(&current()); }

using engine::jsonString;

std::string describe(const HostCall& c) {
  std::string s = c.method + "(";
  for (size_t i = 0; i < c.args.size(); ++i) s += (i ? ", " : "") + jsonString(c.args[i]);
  return s + ")";
}

// With {"ad-loaded", "big", "banner"} and from = 1 this gives "big banner".
std::string join(const std::vector<std::string>& args, size_t from) {
  std::string s;
  for (size_t i = from; i < args.size(); ++i) s += (i > from ? " " : "") + args[i];
  return s;
}

}  // namespace

void hostScriptBegin() {
  if (DesktopHost* h = desktopHost()) {
    h->clearCalls();
    h->setVideoMode(DesktopHost::VideoMode::Auto);
    h->setFixedRandom(std::nullopt);
  }
}

bool hostScriptCommand(const std::vector<std::string>& all, std::string& error) {
  std::vector<std::string> args = all;
  // "host random 0.5" and "random 0.5" both end up as {"random", "0.5"}.
  if (!args.empty() && args[0] == "host") args.erase(args.begin());
  DesktopHost* h = desktopHost();
  if (!h) {
    error = "host: the desktop host is not installed";
    return false;
  }
  if (args.empty()) {
    error = "host: missing command (video-complete, video-fail, ad-loaded, video, random)";
    return false;
  }
  const std::string& cmd = args[0];
  const size_t n = args.size();
  // The argument count is tested together with the name, so a known command with too many or too
  // few arguments falls through to the "malformed" error at the end.
  if (cmd == "video-complete" && n == 1) {
    if (!h->completeVideo()) {
      error = "host video-complete: no rewarded video is playing";
      return false;
    }
    return true;
  }
  if (cmd == "video-fail" && n == 2) {
    int code = 0;
    const std::string& v = args[1];
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), code);
    // from_chars stops at the first character that does not fit, so "12x" parses as 12 with end
    // before the x; comparing end with the end of the text refuses it.
    if (ec != std::errc() || end != v.data() + v.size()) {
      error = "host video-fail: CODE must be an integer, got \"" + v + "\"";
      return false;
    }
    h->failVideo(code);
    return true;
  }
  if (cmd == "ad-loaded" && n >= 2) {
    h->reportAdLoaded(join(args, 1));
    return true;
  }
  if (cmd == "video" && n == 2) {
    if (args[1] == "auto") {
      h->setVideoMode(DesktopHost::VideoMode::Auto);
    } else if (args[1] == "closed") {
      h->setVideoMode(DesktopHost::VideoMode::Closed);
    } else if (args[1] == "never") {
      h->setVideoMode(DesktopHost::VideoMode::Never);
    } else {
      error = "host video: expected auto, closed or never, got \"" + args[1] + "\"";
      return false;
    }
    return true;
  }
  if (cmd == "random" && n == 2) {
    const std::string& v = args[1];
    char* end = nullptr;
    float value = std::strtof(v.c_str(), &end);
    // An empty text needs its own test, because there end equals the end of the string although
    // nothing was parsed. strtof also accepts "nan" and "inf", which isfinite turns away.
    if (v.empty() || end != v.c_str() + v.size() || !std::isfinite(value) || value < 0 || value >= 1) {
      error = "host random: V must be a number with 0 <= V < 1, got \"" + v + "\"";
      return false;
    }
    h->setFixedRandom(value);
    return true;
  }
  error = "host: unknown or malformed command \"" + join(args, 0) + "\"";
  return false;
}

bool hostExpectCall(const std::string& method, const std::string* firstArg, std::string& found) {
  found.clear();
  DesktopHost* h = desktopHost();
  if (!h) {
    found = "the desktop host is not installed";
    return false;
  }
  // same gathers every call of the method, matching or not, so a failed expectation can show the
  // arguments that were really passed.
  bool matched = false;
  std::string same;
  for (const HostCall& c : h->calls()) {
    if (c.method != method) continue;
    // Without firstArg any call matches; with it, a call recorded without arguments never does.
    if (!firstArg || (!c.args.empty() && c.args[0] == *firstArg)) matched = true;
    same += (same.empty() ? "" : ", ") + describe(c);
  }
  if (!same.empty()) {
    found = same;
    return matched;
  }
  // Not called at all: show the most recent calls instead.
  const auto& calls = h->calls();
  constexpr size_t kShown = 12;
  // With 15 calls, from is 3: the text says "(3 earlier)" and lists the last 12. The size is
  // compared first because the unsigned subtraction would wrap for shorter lists.
  size_t from = calls.size() > kShown ? calls.size() - kShown : 0;
  found = "no " + method + " call; host calls: ";
  if (calls.empty()) found += "none";
  if (from > 0) found += "(" + std::to_string(from) + " earlier) ";
  for (size_t i = from; i < calls.size(); ++i) found += (i > from ? ", " : "") + describe(calls[i]);
  return false;
}

int hostCountCalls(const std::string& method, const std::string* firstArg) {
  DesktopHost* h = desktopHost();
  if (!h) return -1;
  int n = 0;
  for (const HostCall& c : h->calls())
    if (c.method == method && (!firstArg || (!c.args.empty() && c.args[0] == *firstArg))) ++n;
  return n;
}

std::string hostCallsJson() {
  DesktopHost* h = desktopHost();
  if (!h) return "[]";
  std::string out = "[";
  bool first = true;
  for (const HostCall& c : h->calls()) {
    out += first ? "" : ",";
    first = false;
    out += "{\"method\":" + jsonString(c.method) + ",\"args\":[";
    for (size_t i = 0; i < c.args.size(); ++i) out += (i ? "," : "") + jsonString(c.args[i]);
    out += "]";
    if (c.result) {
      char buf[32];
      // Nine significant digits are enough to read the same float back.
      std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(*c.result));
      out += ",\"result\":";
      out += buf;
    }
    out += "}";
  }
  return out + "]";
}

}  // namespace host

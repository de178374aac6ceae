#pragma once
// What the app's script runner asks of the desktop host. Method names are the host's own
// ("SendFlurryinfo", "ShowChartboost", "openURL", "showRewardedVideo", ...).
#include <string>
#include <vector>

namespace host {

// Starts a script: forgets the calls recorded so far, videos end as watched again and the random
// source is the seeded engine source again.
void hostScriptBegin();

// One "host ..." script line, with or without the leading "host":
//   video-complete        the oldest playing rewarded video is watched to the end
//   video-fail CODE       an advert fails to load with CODE; the oldest playing video ends unpaid
//   ad-loaded TEXT        an advert finished loading (TEXT may contain spaces)
//   video auto|closed|never   how videos end from now on
//   random V              every later getRandomZerotoOne returns V (0 <= V < 1)
// False with `error` set when the line is wrong or the desktop host is not installed.
bool hostScriptCommand(const std::vector<std::string>& args, std::string& error);

// "expect-host-call METHOD [ARG]": true when METHOD was called since the script began (with ARG as
// its first argument when given). `found` describes the calls seen, for the error message.
bool hostExpectCall(const std::string& method, const std::string* firstArg, std::string& found);

// How many times METHOD was called since the script began (with ARG as its first argument when
// given); -1 when the desktop host is not installed.
int hostCountCalls(const std::string& method, const std::string* firstArg);

// Every recorded host call in order: [{"method":"...","args":[...]}, ...]; getRandomZerotoOne
// entries carry their "result". "[]" when the desktop host is not installed.
std::string hostCallsJson();

}  // namespace host

/*
 * Runs a text script against the engine. parse() splits the text into words and has checkShape()
 * vet every line before any is run; run() then passes the lines in order to execute(), which
 * drives the Director. Because of that check, execute() indexes words and converts numbers without
 * testing them again, so the two functions must change together. Game time moves on through
 * frame(), which wait, frames, tap, drag and monkey call. A failed expectation is counted and the
 * script continues, while an error from execute() ends it.
 */
#include "app/ScriptRunner.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "engine/settings/Settings.h"
#include "app/Dump.h"
#include "app/Monkey.h"

namespace app {
namespace {

using engine::Director;

// The whole word has to be a number: "12px" is refused because strtod stops early, and "inf" and
// "nan", which strtod accepts, are refused by isfinite.
bool parseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && std::isfinite(out);
}

// Base 10 is fixed, so "010" is ten and not octal, and "2.5" is refused because strtol stops at
// the dot.
bool parseInt(const std::string& s, long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtol(s.c_str(), &end, 10);
  return end && *end == '\0';
}

// Joins the words from index `from` with single spaces, which lets paths and values contain
// blanks; a run of blanks in the script comes back as one. Past the last word the result is empty.
std::string rest(const std::vector<std::string>& w, size_t from) {
  std::string s;
  for (size_t i = from; i < w.size(); ++i) {
    if (i > from) s += ' ';
    s += w[i];
  }
  return s;
}

// Rounds to the nearest frame: at 60 frames a second, 0.5 s is 30 frames, 0.02 s is 1 and 0.005 s
// is 0.
int framesFor(double seconds) {
  return static_cast<int>(std::lround(seconds / Director::getInstance()->getAnimationInterval()));
}

// Arity rules checked before anything runs. A point is "X Y" or "@NAME".
bool pointShape(const std::vector<std::string>& w, size_t& i) {
  if (i >= w.size()) return false;
  // A lone "@" has no name, so it falls through to the number test and is refused. On success i
  // moves past the point, by one word here and by two for a pair; on failure it stays put.
  if (w[i].size() > 1 && w[i][0] == '@') { ++i; return true; }
  double x, y;
  if (i + 1 >= w.size() || !parseNumber(w[i], x) || !parseNumber(w[i + 1], y)) return false;
  i += 2;
  return true;
}

// Each false return sets `why`. A new command needs a branch here as well as in execute(), or it
// is rejected as unknown.
bool checkShape(const std::vector<std::string>& w, std::string& why) {
  const std::string& c = w[0];
  const size_t n = w.size();
  double d;
  long l;
  size_t i = 1;
  auto points = [&](int count) {
    for (int k = 0; k < count; ++k)
      if (!pointShape(w, i)) { why = "expected a point (X Y or @NAME)"; return false; }
    return true;
  };
  if (c == "wait") {
    if (n != 2 || !parseNumber(w[1], d) || d < 0) { why = "usage: wait SECONDS"; return false; }
  } else if (c == "frames") {
    if (n != 2 || !parseInt(w[1], l) || l < 0) { why = "usage: frames N"; return false; }
  } else if (c == "tap" || c == "press" || c == "move" || c == "release") {
    if (!points(1)) return false;
    // After points(), i is the index of the first unread word, so this catches leftovers: "tap 10
    // 20 30" has i = 3 but n = 4.
    if (i != n) { why = "usage: " + c + " X Y | @NAME"; return false; }
  } else if (c == "drag") {
    if (!points(2)) return false;
    // Points take one or two words, so the position of SECONDS varies. In "drag @a 10 20 0.5" i
    // goes from 1 to 2 to 4, leaving exactly one word, w[4].
    if (i + 1 != n || !parseNumber(w[i], d) || d < 0) { why = "usage: drag P1 P2 SECONDS"; return false; }
  } else if (c == "monkey") {
    // The upper limit is the largest uint32_t, so the cast in execute() keeps the seed unchanged.
    if (n < 2 || n > 3 || !parseInt(w[1], l) || l < 0 || (n == 3 && (!parseInt(w[2], l) || l < 0 || l > 4294967295L))) {
      why = "usage: monkey EVENTS [SEED]";
      return false;
    }
  } else if (c == "back" || c == "background" || c == "foreground" || c == "expect-ended") {
    if (n != 1) { why = "usage: " + c + " takes no arguments"; return false; }
  } else if (c == "accel") {
    double x, y, z;
    if (n != 4 || !parseNumber(w[1], x) || !parseNumber(w[2], y) || !parseNumber(w[3], z)) {
      why = "usage: accel X Y Z";
      return false;
    }
  } else if (c == "screenshot" || c == "dump") {
    // There is no upper limit on words, since execute() joins them all into one path.
    if (n < 2) { why = "usage: " + c + " PATH"; return false; }
  } else if (c == "expect-scene") {
    if (n != 2) { why = "usage: expect-scene CLASS"; return false; }
  } else if (c == "expect") {
    static const char* fields[] = {"visible", "opacity", "tag", "texture", "x", "y", "scale", "scalex", "scaley",
                                   "rotation", "z"};
    bool known = false;
    // w[2] exists only from three words on, and the n < 4 test below returns before w[3] is read.
    if (n >= 3)
      for (const char* f : fields) known = known || w[2] == f;
    if (n < 4 || !known) {
      why = "usage: expect NAME FIELD VALUE (FIELD: visible opacity tag texture x y scale scalex scaley rotation z)";
      return false;
    }
    if (w[2] == "visible" && w[3] != "true" && w[3] != "false") { why = "visible takes true or false"; return false; }
    // Numeric fields take exactly one word, while a texture name may span several and is joined by
    // rest().
    if (w[2] != "visible" && w[2] != "texture" && (n != 4 || !parseNumber(w[3], d))) {
      why = w[2] + " takes a number";
      return false;
    }
  } else if (c == "expect-setting") {
    if (n < 3) { why = "usage: expect-setting KEY VALUE"; return false; }
  } else if (c == "host") {
    if (n < 2) { why = "usage: host COMMAND ..."; return false; }
  } else if (c == "expect-host-call") {
    if (n < 2) { why = "usage: expect-host-call METHOD [ARG]"; return false; }
  } else if (c == "expect-host-calls") {
    if (n < 3 || !parseInt(w[1], l) || l < 0) { why = "usage: expect-host-calls N METHOD [ARG]"; return false; }
  } else {
    why = "unknown command '" + c + "'";
    return false;
  }
  return true;
}

std::string fmt(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}

std::vector<engine::Node*> searchRoots() {
  std::vector<engine::Node*> roots;
  engine::Scene* s = Director::getInstance()->getRunningScene();
  if (!s) return roots;
  // During a transition the incoming scene is what the player is heading for.
  if (auto* t = dynamic_cast<engine::TransitionScene*>(s)) {
    if (t->getInScene()) roots.push_back(t->getInScene());
    // The outgoing scene comes second, so a name present in both scenes resolves to the incoming
    // one.
    if (t->getOutScene()) roots.push_back(t->getOutScene());
  } else {
    roots.push_back(s);
  }
  return roots;
}

}  // namespace

// Gives the first match over the search roots, or null. point() asks for visible nodes only,
// because a touch needs something on show; "expect" also accepts hidden ones.
engine::Node* findNode(const std::string& name, bool visibleOnly) {
  for (engine::Node* root : searchRoots())
    if (engine::Node* n = root->findByName(name, visibleOnly)) return n;
  return nullptr;
}

// Stops at the first bad line with its number in `error`; lines_ then holds just the lines before
// it, so the script should be run only after a true result.
bool ScriptRunner::parse(const std::string& text, std::string& error) {
  lines_.clear();
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    // Blank and comment lines are counted too, so messages give the line as an editor shows it.
    ++number;
    // A '#' starts a comment even in the middle of a word, so no argument can contain one.
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    ScriptLine line{number, {}};
    for (std::string w; words >> w;) line.words.push_back(w);
    if (line.words.empty()) continue;
    std::string why;
    if (!checkShape(line.words, why)) {
      error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
    lines_.push_back(std::move(line));
  }
  return true;
}

void ScriptRunner::frame() {
  Director* d = Director::getInstance();
  // The hook runs before the engine's loop and receives the nominal frame interval, not measured
  // time.
  if (hooks_.everyFrame) hooks_.everyFrame(static_cast<float>(d->getAnimationInterval()));
  d->mainLoop();
}

// Ends early once the application has ended, so a long wait doesn't keep driving a finished game.
void ScriptRunner::frames(int n) {
  for (int i = 0; i < n && !Director::getInstance()->isEnded(); ++i) frame();
}

// Reads the point at w[i] and moves i past it, in step with pointShape(), so a second call reads
// the next point. Names are looked up at this moment, which is why an unknown one is an error here
// and not in parse(). A named node gives the centre of its world bounding box.
std::optional<engine::Vec2> ScriptRunner::point(const std::vector<std::string>& w, size_t& i,
                                                std::string& error) const {
  if (w[i][0] == '@') {
    const std::string name = w[i].substr(1);
    ++i;
    engine::Node* n = findNode(name, true);
    if (!n) {
      error = "no visible node named '" + name + "' in the running scene";
      return std::nullopt;
    }
    return n->getWorldBoundingBox().center();
  }
  double x = 0, y = 0;
  parseNumber(w[i], x);
  parseNumber(w[i + 1], y);
  i += 2;
  return engine::Vec2(static_cast<float>(x), static_cast<float>(y));
}

// Only counts and prints; run() turns the count into its return value at the end.
void ScriptRunner::fail(int line, const std::string& what, const std::string& expected, const std::string& found) {
  ++failures_;
  std::fprintf(stderr, "line %d: %s: expected %s, found %s\n", line, what.c_str(), expected.c_str(), found.c_str());
}

// False means the script can't go on, with the reason in `error`. A failed expectation still
// returns true, so that later lines are run and one pass reports all mismatches it meets.
bool ScriptRunner::execute(const ScriptLine& line, std::string& error) {
  Director* d = Director::getInstance();
  const auto& w = line.words;
  const std::string& c = w[0];
  double num = 0;
  // Scripted touches all use finger id 0, so a press, its moves and its release belong to one
  // touch.
  auto touch = [&](auto method, engine::Vec2 p) { (d->*method)({{0, p}}); };

  if (c == "wait") {
    parseNumber(w[1], num);
    frames(framesFor(num));
  } else if (c == "frames") {
    frames(std::stoi(w[1]));
  } else if (c == "tap" || c == "press" || c == "move" || c == "release") {
    size_t i = 1;
    auto p = point(w, i, error);
    if (!p) return false;
    if (c == "tap") {
      touch(&Director::handleTouchesBegin, *p);
      // The frame between the two calls lets the game see the finger down before it lifts. No
      // frame follows the release; the script needs a wait or frames for that.
      frame();
      touch(&Director::handleTouchesEnd, *p);
    } else if (c == "press") {
      touch(&Director::handleTouchesBegin, *p);
      pressed_ = true;
    } else if (c == "move") {
      touch(&Director::handleTouchesMove, *p);
    } else {
      touch(&Director::handleTouchesEnd, *p);
      pressed_ = false;
    }
  } else if (c == "drag") {
    size_t i = 1;
    auto from = point(w, i, error);
    if (!from) return false;
    // Both ends are fixed before the finger goes down, so a target that moves during the drag
    // doesn't bend the path.
    auto to = point(w, i, error);
    if (!to) return false;
    parseNumber(w[i], num);
    // At least one step keeps the division below valid and gives a move even for zero seconds.
    // Half a second at 60 frames a second makes 30 steps: k = 15 is halfway and k = 30 is the end
    // point.
    const int n = std::max(1, framesFor(num));
    touch(&Director::handleTouchesBegin, *from);
    for (int k = 1; k <= n; ++k) {
      frame();
      const float t = static_cast<float>(k) / static_cast<float>(n);
      touch(&Director::handleTouchesMove, *from + (*to - *from) * t);
    }
    touch(&Director::handleTouchesEnd, *to);
  } else if (c == "monkey") {
    // Without a SEED word the runner's own seed is used; it is printed so that the run can be
    // repeated.
    long events = 0, seed = hooks_.seed;
    parseInt(w[1], events);
    if (w.size() == 3) parseInt(w[2], seed);
    Monkey monkey(*this, hooks_, static_cast<uint32_t>(seed));
    std::fprintf(stderr, "monkey: %ld events with seed %ld\n", events, seed);
    std::string problem;
    // A stuck game counts as a failed expectation, and the script continues after it.
    if (!monkey.run(events, problem)) fail(line.number, "monkey", "a game that keeps taking input", problem);
    std::fprintf(stderr, "monkey: done, %ld frames, %d restart(s), ending on %s\n", monkey.framesPlayed(),
                 monkey.restarts(),
                 engine::sceneClassName(d->getRunningScene()).c_str());
    pressed_ = false;
  } else if (c == "back") {
    d->handleKeyBack();
  } else if (c == "accel") {
    engine::Acceleration a;
    parseNumber(w[1], a.x);
    parseNumber(w[2], a.y);
    parseNumber(w[3], a.z);
    a.timestamp = d->getTotalTime();
    d->handleAcceleration(a);
  } else if (c == "background" || c == "foreground") {
    if (!hooks_.application) {
      error = "no application object to send " + c + " to";
      return false;
    }
    if (c == "background") hooks_.application->applicationDidEnterBackground();
    else hooks_.application->applicationWillEnterForeground();
  } else if (c == "screenshot") {
    if (!hooks_.screenshot) {
      error = "screenshots need the compositor";
      return false;
    }
    if (!hooks_.screenshot(rest(w, 1), error)) return false;
  } else if (c == "dump") {
    const std::string path = rest(w, 1);
    if (!writeTextFile(path, dumpJson(hooks_))) {
      error = "cannot write " + path;
      return false;
    }
  } else if (c == "expect-scene") {
    const std::string found = engine::sceneClassName(d->getRunningScene());
    if (found != w[1]) fail(line.number, "expect-scene", w[1], found.empty() ? "no scene" : found);
  } else if (c == "expect") {
    // Hidden nodes are included, otherwise "expect NAME visible false" could never find its node.
    engine::Node* n = findNode(w[1], false);
    const std::string& field = w[2];
    const std::string want = rest(w, 3);
    const std::string what = "expect " + w[1] + " " + field;
    if (!n) {
      fail(line.number, what, want, "no node named '" + w[1] + "'");
      // A missing node has been counted as a failure above, so the script goes on.
      return true;
    }
    if (field == "visible") {
      const std::string found = n->isVisible() ? "true" : "false";
      if (found != want) fail(line.number, what, want, found);
    } else if (field == "texture") {
      auto* s = dynamic_cast<engine::Sprite*>(n);
      const std::string found = s ? s->getTextureName() : std::string("not a sprite");
      if (found != want) fail(line.number, what, "\"" + want + "\"", "\"" + found + "\"");
    } else {
      double value = 0;
      // "scale" reads the horizontal scale only; a node scaled unevenly needs scalex and scaley
      // checked separately.
      if (field == "opacity") value = n->getOpacity();
      else if (field == "tag") value = n->getTag();
      else if (field == "x") value = n->getPositionX();
      else if (field == "y") value = n->getPositionY();
      else if (field == "scale" || field == "scalex") value = n->getScaleX();
      else if (field == "scaley") value = n->getScaleY();
      else if (field == "rotation") value = n->getRotation();
      else if (field == "z") value = n->getLocalZOrder();
      parseNumber(want, num);
      // The tolerance absorbs float rounding: 1.005 passes for 1, while 1.02 fails.
      if (std::fabs(value - num) > 0.01) fail(line.number, what, want, fmt(value));
    }
  } else if (c == "expect-setting") {
    const std::string want = rest(w, 2);
    // A key with no entry reads as "absent", so "expect-setting KEY absent" checks that it was
    // never stored.
    std::string found = "absent";
    for (const auto& e : engine::Settings::getInstance().entries())
      if (e.key == w[1]) found = e.value;
    if (found != want) fail(line.number, "expect-setting " + w[1], want, found);
  } else if (c == "host") {
    if (!hooks_.host) {
      error = "no host bridge in this build";
      return false;
    }
    if (!hooks_.host(std::vector<std::string>(w.begin() + 1, w.end()), error)) return false;
  } else if (c == "expect-host-call") {
    if (!hooks_.expectHostCall) {
      error = "no host bridge in this build";
      return false;
    }
    const std::string arg = rest(w, 2);
    std::string found;
    // Null tells the hook that the script named no argument. The hook's `found` text goes into the
    // failure message.
    if (!hooks_.expectHostCall(w[1], w.size() > 2 ? &arg : nullptr, found))
      fail(line.number, "expect-host-call " + w[1], w.size() > 2 ? "first argument \"" + arg + "\"" : "a call", found);
  } else if (c == "expect-host-calls") {
    if (!hooks_.countHostCalls) {
      error = "no host bridge in this build";
      return false;
    }
    // The count comes first in this command, so the method is w[2] and its argument starts at
    // w[3].
    const std::string arg = rest(w, 3);
    const int found = hooks_.countHostCalls(w[2], w.size() > 3 ? &arg : nullptr);
    const int want = std::stoi(w[1]);
    if (found != want)
      fail(line.number, "expect-host-calls " + w[2] + (w.size() > 3 ? " \"" + arg + "\"" : ""),
           std::to_string(want) + " call(s)", std::to_string(found));
  } else if (c == "expect-ended") {
    if (!d->isEnded()) fail(line.number, "expect-ended", "the application to have ended", "it still runs");
  }
  return true;
}

// Returns 0 when all expectations that ran were met, 1 when some failed and 2 when a line couldn't
// be carried out, whatever had failed before it.
int ScriptRunner::run() {
  Director* d = Director::getInstance();
  for (size_t i = 0; i < lines_.size(); ++i) {
    const ScriptLine& line = lines_[i];
    if (d->isEnded() && line.words[0] != "expect-ended") {
      // The game is over: the rest of the script cannot run, but a closing expect-ended still checks it.
      std::fprintf(stderr, "runner: the application ended before line %d; stopping the script\n", line.number);
      // Sets i one short of the last line because the loop's ++i follows: with ten lines i becomes
      // 8 and line index 9 runs next. The lines skipped are not counted as failures.
      if (lines_.back().words[0] == "expect-ended" && i + 1 < lines_.size()) i = lines_.size() - 2;
      else break;
      continue;
    }
    std::string error;
    if (!execute(line, error)) {
      std::fprintf(stderr, "line %d: %s\n", line.number, error.c_str());
      return 2;
    }
  }
  if (failures_ > 0) {
    std::fprintf(stderr, "runner: %d expectation(s) failed\n", failures_);
    return 1;
  }
  return 0;
}

// The app:: prefix is needed, as the plain name would find this member instead of the free
// function.
std::string ScriptRunner::dumpJson(const RunnerHooks& hooks) { return app::dumpJson(hooks.hostCallsJson); }

}  // namespace app

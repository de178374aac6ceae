/*
 * Streams the engine's current state into one JSON document, and separately writes text to disk.
 * dumpJson() emits the top-level keys in a fixed order and hands the running scene to node(),
 * which calls itself for each child; with no scene the tree is null. Commas and brackets are
 * written by hand, so any new field must keep them balanced.
 */
#include "app/Dump.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Json.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/Sprite.h"
#include "engine/settings/Settings.h"

namespace app {
namespace {

using engine::jsonString;

// Six significant digits keep dumps short: 1.0 becomes 1 and a third becomes 0.333333.
std::string num(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.6g", v);
  return b;
}

// Writes one object without a trailing comma or newline; the caller adds those, since it knows
// whether a sibling follows.
void node(std::ostringstream& o, engine::Node* n, int depth) {
  const std::string pad(static_cast<size_t>(depth) * 2, ' ');
  const engine::Rect box = n->getWorldBoundingBox();
  o << pad << "{\"name\": " << jsonString(n->getName()) << ", \"type\": " << jsonString(n->typeName());
  if (auto* s = dynamic_cast<engine::Sprite*>(n)) o << ", \"texture\": " << jsonString(s->getTextureName());
  o << ", \"x\": " << num(n->getPositionX()) << ", \"y\": " << num(n->getPositionY())
    << ", \"box\": [" << num(box.getMinX()) << ", " << num(box.getMinY()) << ", " << num(box.size.width) << ", "
    << num(box.size.height) << "]"
    << ", \"visible\": " << (n->isVisible() ? "true" : "false") << ", \"opacity\": " << int(n->getOpacity())
    << ", \"scaleX\": " << num(n->getScaleX()) << ", \"scaleY\": " << num(n->getScaleY())
    << ", \"rotation\": " << num(n->getRotation()) << ", \"tag\": " << n->getTag() << ", \"z\": " << n->getLocalZOrder()
    << ", \"actions\": " << n->getNumberOfRunningActions();
  const auto& kids = n->sortedChildren();
  // A leaf has no "children" key at all, so a reader must take its absence as an empty list.
  if (kids.empty()) {
    o << "}";
    return;
  }
  o << ",\n" << pad << " \"children\": [\n";
  for (size_t i = 0; i < kids.size(); ++i) {
    node(o, kids[i], depth + 1);
    o << (i + 1 < kids.size() ? ",\n" : "\n");
  }
  o << pad << " ]}";
}

}  // namespace


std::string dumpJson(const std::function<std::string()>& hostCallsJson) {
  engine::Director* d = engine::Director::getInstance();
  std::ostringstream o;
  o << "{\n\"frame\": " << d->getTotalFrames() << ",\n\"time\": " << num(d->getTotalTime()) << ",\n";
  o << "\"scene\": " << jsonString(engine::sceneClassName(d->getRunningScene())) << ",\n\"tree\": ";
  if (engine::Scene* s = d->getRunningScene()) node(o, s, 0);
  else o << "null";
  o << ",\n\"settings\": {";
  // The separator goes before each entry but the first, so an empty list still gives valid JSON.
  bool first = true;
  for (const auto& e : engine::Settings::getInstance().entries()) {
    o << (first ? "\n" : ",\n") << "  " << jsonString(e.key) << ": {\"type\": " << jsonString(e.type)
      << ", \"value\": " << jsonString(e.value) << "}";
    first = false;
  }
  o << "\n},\n\"sounds\": [";
  first = true;
  // Calls are available only from the recording engine; with another one the list stays empty,
  // which doesn't mean the game was silent.
  if (auto* rec = dynamic_cast<engine::RecordingAudioEngine*>(&engine::AudioEngine::getInstance())) {
    for (const auto& c : rec->calls()) {
      o << (first ? "\n" : ",\n") << "  {\"frame\": " << c.frame << ", \"method\": " << jsonString(c.method)
        << ", \"path\": " << jsonString(c.path) << ", \"arg\": " << jsonString(c.arg) << "}";
      first = false;
    }
  }
  // The host's text goes in unquoted, so it must already be a complete JSON value.
  o << "\n],\n\"host\": " << (hostCallsJson ? hostCallsJson() : std::string("[]")) << "\n}\n";
  return o.str();
}

bool writeTextFile(const std::string& path, const std::string& text) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target(path);
  // The result isn't tested here: if the directory can't be made, opening the temporary file below
  // fails and reports it.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  const fs::path tmp = target.string() + ".tmp";
  {
    // The inner block closes the stream before the rename.
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f << text;
    // Flushing brings out write errors while the old target is still untouched.
    if (!f.flush()) return false;
  }
  fs::rename(tmp, target, ec);
  return !ec;
}

}  // namespace app

/*
 * Keeps a process-wide list of scene factories by class name, and works out a screen name for a
 * scene that already exists. Lookups walk the list in the order names were first added. Adding a
 * known name swaps its factory in place, so a name occurs once. sceneClassName does not consult
 * the list: it reads the scene itself.
 */
#include "engine/scene/SceneRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

namespace engine {

SceneRegistry& SceneRegistry::getInstance() {
  static SceneRegistry registry;
  return registry;
}

void SceneRegistry::add(const std::string& className, Factory factory) {
  for (auto& [name, f] : factories_)
    if (name == className) {
      f = std::move(factory);
      return;
    }
  factories_.emplace_back(className, std::move(factory));
}

Scene* SceneRegistry::create(const std::string& className) const {
  for (const auto& [name, f] : factories_)
    if (name == className) return f();
  return nullptr;
}

bool SceneRegistry::has(const std::string& className) const {
  for (const auto& entry : factories_)
    if (entry.first == className) return true;
  return false;
}

std::vector<std::string> SceneRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& entry : factories_) out.push_back(entry.first);
  return out;
}

std::string sceneClassName(const Scene* scene) {
  if (!scene) return "";
  if (!scene->getClassName().empty()) return scene->getClassName();
  if (scene->isTransition()) return "TransitionScene";
  // An unnamed scene takes the type of its first child, or its own type when it has no children.
  const Node* shown = scene->getChildren().empty() ? static_cast<const Node*>(scene) : scene->getChildren().front();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(*shown).name(), nullptr, nullptr, &status),
                                              std::free);
  // A failed demangling leaves the raw type name, so the result is still usable as a label.
  std::string s = status == 0 && name ? name.get() : typeid(*shown).name();
  // Drop namespaces: screens are known by their bare class names.
  auto pos = s.rfind("::");
  // "game::MenuScene" becomes "MenuScene".
  return pos == std::string::npos ? s : s.substr(pos + 2);
}

}  // namespace engine

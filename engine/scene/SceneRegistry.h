#pragma once
// Screen classes by class name, so the runner and tests can open any screen directly.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Scene;

class SceneRegistry {
 public:
  using Factory = std::function<Scene*()>;
  static SceneRegistry& getInstance();
  void add(const std::string& className, Factory factory);
  // A new scene of that class (autoreleased), or null for an unknown name.
  Scene* create(const std::string& className) const;
  bool has(const std::string& className) const;
  std::vector<std::string> names() const;

 private:
  std::vector<std::pair<std::string, Factory>> factories_;
};

// Name of the screen a scene shows: its class name if set, else the type of its first layer.
std::string sceneClassName(const Scene* scene);

}  // namespace engine

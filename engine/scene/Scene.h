#pragma once
#include "engine/scene/Node.h"

namespace engine {

// The root of what the director runs. Its class name is the screen's layer class, for the runner.
class Scene : public Node {
 public:
  static Scene* create();
  bool init() override;
  const char* typeName() const override { return "Scene"; }
  // Name of the screen class this scene shows ("MenuScene"); the scene() of each screen sets it.
  void setClassName(const std::string& n) { className_ = n; }
  const std::string& getClassName() const { return className_; }
  // True for transition scenes, which hold the incoming and outgoing scenes.
  virtual bool isTransition() const { return false; }

 private:
  std::string className_;
};

}  // namespace engine

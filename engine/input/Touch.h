#pragma once
// One finger. Points are in design space (640 x 960, origin bottom left, y up).
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

class Touch : public Ref {
 public:
  Touch() = default;
  int getID() const { return id_; }
  Vec2 getLocation() const { return point_; }
  Vec2 getPreviousLocation() const { return previous_; }
  Vec2 getStartLocation() const { return start_; }
  Vec2 getDelta() const { return point_ - previous_; }

  void begin(int id, Vec2 p) { id_ = id; point_ = previous_ = start_ = p; }
  void moveTo(Vec2 p) { previous_ = point_; point_ = p; }

 private:
  int id_ = 0;
  Vec2 point_, previous_, start_;
};

using TouchSet = std::vector<Touch*>;

struct Acceleration {
  double x = 0, y = 0, z = 0;  // in g
  double timestamp = 0;
};

}  // namespace engine

#pragma once
// What the progress actions drive: a node that shows a percentage (a progress-timer bar). The node
// class implements this next to deriving from Node; it decides how it keeps the value in range.
namespace engine {

class ProgressTarget {
 public:
  virtual float getPercentage() const = 0;
  virtual void setPercentage(float percentage) = 0;

 protected:
  ~ProgressTarget() = default;
};

}  // namespace engine

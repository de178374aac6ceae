#pragma once
// Draws frames into a compositor, recompositing only the pixels that can differ from the last frame it
// drew there. Most screens are a still background with a few moving things; a still screen then costs a
// walk of the scene graph and nothing else, and says so, so the window need not be presented again.
//
// How: while the scene is visited, every draw is recorded (texture and its version, source rectangle,
// transform, colour, blend, flips, clip) with the pixels it can touch. At the end of the frame the list is
// matched against the last frame's: the longest run of identical draws in the same order stays, and the
// pixels of every other draw, old or new, are damaged; a draw whose only change is its texture's version
// (a render texture drawn into) damages only where the changed texels show. A pixel outside the damage is touched by the same
// draws in the same order in both frames, so it keeps its value. The damaged rows are then cleared and
// the frame's draws replayed clipped to them. docs/compositor.md has the rules.
#include <cstdint>
#include <vector>

#include "engine/render/Compositor.h"

namespace engine {

class DamageRenderer : public Renderer {
 public:
  // Draws into `target`, which it takes to hold the last frame drawn through this renderer; anything
  // else drawing there must call invalidate() before the next frame.
  explicit DamageRenderer(Compositor& target) : target_(target) {}

  void beginFrame() override;
  void endFrame() override;
  // Another scene or a transition: the whole target is damaged.
  void showingScene(uint64_t serial, bool transition) override;
  // The next frame redraws the whole target.
  void invalidate() { all_ = true; }

  void drawTexture(const Texture2D* texture, const Rect& src, const Affine& quadToWorld, Color4B color,
                   BlendFunc blend, bool flipX, bool flipY) override;
  void fillRect(const Rect& rect, const Affine& toWorld, Color4B color, BlendFunc blend) override;
  void pushScissor(const Rect& worldRect) override;
  void popScissor() override;

  Compositor& target() { return target_; }

  // The last frame: whether any pixel was recomposited (the frame needs presenting) and which rows, as
  // full-width bands top to bottom (whole rows: see docs/compositor.md).
  bool frameChanged() const { return !bands_.empty(); }
  const std::vector<span::Box>& damagedBands() const { return bands_; }
  // The bounding box of the bands (empty when nothing changed).
  span::Box damageBounds() const;

  struct Stats {
    uint64_t frames = 0;
    uint64_t unchangedFrames = 0;  // nothing recomposited, nothing to present
    uint64_t fullFrames = 0;       // the whole target redrawn
    uint64_t damagedPixels = 0;    // pixels recomposited, all frames
  };
  const Stats& stats() const { return stats_; }
  void resetStats() { stats_ = {}; }

 private:
  struct Command {
    const Texture2D* texture = nullptr;  // null: a fill; only dereferenced in the frame that recorded it
    uint64_t version = 0;
    Rect rect;  // the texture's source rectangle, or the filled rectangle
    Affine transform;
    Color4B color;
    BlendFunc blend;
    bool flipX = false, flipY = false;
    span::Box clip;  // the clip it was drawn under
    span::Box box;   // the pixels it can touch, inside the clip
    uint64_t shape = 0;  // hash of all but the version
    uint64_t hash = 0;   // and with it
    bool sameShape(const Command& o) const;  // all but the version equal
    bool sameDraw(const Command& o) const;
  };
  void record(Command c);
  void findDamage();
  void addDamage(const span::Box& box);
  void mergeBands();
  void replay();

  Compositor& target_;
  std::vector<Command> previous_, current_;
  std::vector<span::Box> bands_;
  bool all_ = true;  // nothing drawn yet
  bool inFrame_ = false;
  uint64_t scene_ = 0;
  Color4B clearColor_;
  Size designSize_;
  Stats stats_;
  // Scratch space of the matching, kept between frames.
  std::vector<std::pair<uint64_t, int>> byHash_;
  std::vector<int> candidate_, tails_, links_;
  std::vector<char> kept_, used_, soft_;
};

}  // namespace engine

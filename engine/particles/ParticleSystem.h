#pragma once
// Particle emitters: from a particle definition file (docs/format-particles.md), from a particle count,
// or one of the built-in looks (ParticleFlower, ParticleSmoke, ParticleExplosion).
//
// Behaviour in brief:
// - The system updates from the scheduler once it enters the scene (so it freezes while paused). Each
//   update first emits (emission rate per second while active, never more than the total alive), then
//   ages every particle by dt (a new one included) and drops those whose life ran out.
// - Duration -1 emits for ever; otherwise the system stops itself once it has been active that long.
//   stopSystem() ends emission and lets living particles finish; resetSystem() drops every particle and
//   emits again from the start.
// - Angles are in degrees with 0 along +x, counter-clockwise (y up). Spin (start/end spin) follows
//   Node::setRotation: degrees, clockwise on screen. Positive tangential acceleration and rotation per
//   second turn counter-clockwise.
// - Position types: Free (default) leaves a particle where it was emitted in the world, so moving,
//   turning or scaling the emitter or any parent afterwards does not drag it along; Relative makes it
//   follow the parent but not the emitter's own later moves; Grouped makes it follow the emitter.
//   In each case the particle keeps the scale and turn its emitter had when it was emitted.
// - Random draws come from particleRandomUnit(), the particle stream that seedRandom() seeds, so a seeded
//   run repeats its effects exactly and emission never shifts the game's own random draws.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

// What a particle definition file holds; the member defaults are the file format's defaults.
struct ParticleDefinition {
  int maxParticles = 100;
  float duration = -1;
  int emitterMode = 0;  // 0 gravity, 1 radius ("emitterType" in the file, "emitterMode" read too)
  int positionType = 0;  // 0 free, 1 relative, 2 grouped
  bool rotationIsDir = false;  // gravity mode: a particle's picture points where it flies
  bool yFlipped = false;       // "yCoordFlipped" -1: the effect was made with y down; mirror it
  float life = 1, lifeVar = 0;
  float angle = 90, angleVar = 0;
  float speed = 100, speedVar = 0;
  Vec2 gravity;
  float radialAccel = 0, radialAccelVar = 0;
  float tangentialAccel = 0, tangentialAccelVar = 0;
  float startRadius = 0, startRadiusVar = 0, endRadius = 0, endRadiusVar = 0;
  float rotatePerSecond = 0, rotatePerSecondVar = 0;
  float startSize = 32, startSizeVar = 0, endSize = -1, endSizeVar = 0;
  Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
  Color4F endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};
  float emissionRate = -1;  // -1: maxParticles / life
  Vec2 posVar;
  float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
  BlendFunc blend = BlendFunc::normal();
  std::string textureFileName;  // empty: the built-in soft dot
  // The picture embedded in the file: base64 of a gzip or zlib stream (or of the plain file) holding a
  // PNG, JPEG or TIFF. Used when the named texture file is not there.
  std::string textureImageData;
};

// Parses a particle definition (plist-style XML). False, with `error` saying why, on malformed text, a
// value of the wrong type, a number out of range or a texture name outside the file's folder.
bool parseParticleDefinition(std::string_view text, ParticleDefinition& out, std::string* error = nullptr);

class ParticleSystem : public Node {
 public:
  enum class Mode { Gravity = 0, Radius = 1 };
  enum class PositionType { Free, Relative, Grouped };
  static constexpr float kDurationInfinity = -1;
  static constexpr float kStartSizeEqualToEndSize = -1;
  static constexpr float kStartRadiusEqualToEndRadius = -1;
  static constexpr int kMaxParticles = 100000;

  ParticleSystem();
  // From a definition file; a missing or malformed file gives a system that shows no particles (one log
  // line), never null.
  static ParticleSystem* create(const std::string& plistFile);
  // The file format's defaults with room for `count` particles.
  static ParticleSystem* createWithTotalParticles(int count);
  bool initWithFile(const std::string& plistFile);
  virtual bool initWithTotalParticles(int count);
  // `folder` is where a named texture is looked up ("" or ending in '/').
  bool initWithDefinition(const ParticleDefinition& def, const std::string& folder);
  const char* typeName() const override { return "ParticleSystem"; }

  // --- running
  void resetSystem();
  void stopSystem();
  bool isActive() const { return active_; }
  size_t particleCount() const { return particles_.size(); }
  size_t getParticleCount() const { return particles_.size(); }
  bool isFull() const { return particles_.size() >= static_cast<size_t>(totalParticles_); }
  // Removes the system from its parent once it has stopped and its last particle died.
  void setAutoRemoveOnFinish(bool v) { autoRemoveOnFinish_ = v; }
  bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

  // --- fields
  void setTotalParticles(int n);  // 0 .. kMaxParticles; extra living particles are dropped
  int getTotalParticles() const { return totalParticles_; }
  void setDuration(float d) { duration_ = d; }
  float getDuration() const { return duration_; }
  void setEmitterMode(Mode m) { mode_ = m; }
  Mode getEmitterMode() const { return mode_; }
  void setPositionType(PositionType t) { positionType_ = t; }
  // Gravity mode: each particle's picture is turned to point along its start velocity.
  void setRotationIsDir(bool v) { rotationIsDir_ = v; }
  bool getRotationIsDir() const { return rotationIsDir_; }
  PositionType getPositionType() const { return positionType_; }
  void setLife(float v) { life_ = v; }
  float getLife() const { return life_; }
  void setLifeVar(float v) { lifeVar_ = v; }
  float getLifeVar() const { return lifeVar_; }
  void setAngle(float v) { angle_ = v; }
  float getAngle() const { return angle_; }
  void setAngleVar(float v) { angleVar_ = v; }
  float getAngleVar() const { return angleVar_; }
  void setEmissionRate(float v) { emissionRate_ = v; }
  float getEmissionRate() const { return emissionRate_; }
  // Where particles start, relative to the node's position, and how far they may stray from it.
  void setSourcePosition(Vec2 v) { sourcePos_ = v; }
  Vec2 getSourcePosition() const { return sourcePos_; }
  void setPosVar(Vec2 v) { posVar_ = v; }
  Vec2 getPosVar() const { return posVar_; }
  // gravity mode
  void setGravity(Vec2 v) { gravity_ = v; }
  Vec2 getGravity() const { return gravity_; }
  void setSpeed(float v) { speed_ = v; }
  float getSpeed() const { return speed_; }
  void setSpeedVar(float v) { speedVar_ = v; }
  float getSpeedVar() const { return speedVar_; }
  void setRadialAccel(float v) { radialAccel_ = v; }
  float getRadialAccel() const { return radialAccel_; }
  void setRadialAccelVar(float v) { radialAccelVar_ = v; }
  float getRadialAccelVar() const { return radialAccelVar_; }
  void setTangentialAccel(float v) { tangentialAccel_ = v; }
  float getTangentialAccel() const { return tangentialAccel_; }
  void setTangentialAccelVar(float v) { tangentialAccelVar_ = v; }
  float getTangentialAccelVar() const { return tangentialAccelVar_; }
  // radius mode: particles circle from the start radius to the end radius over their life
  void setStartRadius(float v) { startRadius_ = v; }
  float getStartRadius() const { return startRadius_; }
  void setStartRadiusVar(float v) { startRadiusVar_ = v; }
  float getStartRadiusVar() const { return startRadiusVar_; }
  void setEndRadius(float v) { endRadius_ = v; }
  float getEndRadius() const { return endRadius_; }
  void setEndRadiusVar(float v) { endRadiusVar_ = v; }
  float getEndRadiusVar() const { return endRadiusVar_; }
  void setRotatePerSecond(float v) { rotatePerSecond_ = v; }
  float getRotatePerSecond() const { return rotatePerSecond_; }
  void setRotatePerSecondVar(float v) { rotatePerSecondVar_ = v; }
  float getRotatePerSecondVar() const { return rotatePerSecondVar_; }
  // looks
  void setStartSize(float v) { startSize_ = v; }
  float getStartSize() const { return startSize_; }
  void setStartSizeVar(float v) { startSizeVar_ = v; }
  float getStartSizeVar() const { return startSizeVar_; }
  void setEndSize(float v) { endSize_ = v; }  // kStartSizeEqualToEndSize: keep the start size
  float getEndSize() const { return endSize_; }
  void setEndSizeVar(float v) { endSizeVar_ = v; }
  float getEndSizeVar() const { return endSizeVar_; }
  void setStartColor(Color4F c) { startColor_ = c; }
  Color4F getStartColor() const { return startColor_; }
  void setStartColorVar(Color4F c) { startColorVar_ = c; }
  Color4F getStartColorVar() const { return startColorVar_; }
  void setEndColor(Color4F c) { endColor_ = c; }
  Color4F getEndColor() const { return endColor_; }
  void setEndColorVar(Color4F c) { endColorVar_ = c; }
  Color4F getEndColorVar() const { return endColorVar_; }
  void setStartSpin(float v) { startSpin_ = v; }
  float getStartSpin() const { return startSpin_; }
  void setStartSpinVar(float v) { startSpinVar_ = v; }
  float getStartSpinVar() const { return startSpinVar_; }
  void setEndSpin(float v) { endSpin_ = v; }
  float getEndSpin() const { return endSpin_; }
  void setEndSpinVar(float v) { endSpinVar_ = v; }
  float getEndSpinVar() const { return endSpinVar_; }
  void setBlendFunc(BlendFunc b) { blend_ = b; }
  BlendFunc getBlendFunc() const { return blend_; }
  // Null selects the built-in soft dot. A missing file also falls back to the dot (with a log line).
  void setTexture(Texture2D* texture);
  void setTexture(const std::string& file);
  Texture2D* getTexture() const { return texture_.get(); }
  // The soft round dot used when no texture is named (made in memory, shared).
  static Texture2D* defaultTexture();

  // --- inspection (tests, dumps)
  struct ParticleView {
    Vec2 position;  // in the emitter's space at emission, from the emission point
    Color4F color;
    float size, rotation, timeToLive;
  };
  std::vector<ParticleView> particles() const;

  void onEnter() override;
  void update(float dt) override;
  void draw(Renderer& renderer, const Affine& nodeToWorld) override;

 private:
  struct Particle {
    Vec2 pos;     // from the emission point, in the emitter's space at emission
    Vec2 base;    // radius mode: the start offset the circle is centred on
    Affine frame; // the emitter's transform at emission (Free: to world; Relative: to parent)
    Color4F color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;
    float timeToLive = 0;
    Vec2 dir;                        // gravity mode velocity
    float radialAccel = 0, tangentialAccel = 0;
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;  // radius mode (radians)
  };
  void addParticle(const Affine& frame);

  std::vector<Particle> particles_;
  bool active_ = true;
  bool autoRemoveOnFinish_ = false;
  double elapsed_ = 0;
  double emitCounter_ = 0;

  int totalParticles_ = 0;
  float duration_ = kDurationInfinity;
  Mode mode_ = Mode::Gravity;
  PositionType positionType_ = PositionType::Free;
  bool rotationIsDir_ = false;
  float life_ = 1, lifeVar_ = 0;
  float angle_ = 90, angleVar_ = 0;
  float emissionRate_ = 0;
  Vec2 sourcePos_, posVar_;
  Vec2 gravity_;
  float speed_ = 100, speedVar_ = 0;
  float radialAccel_ = 0, radialAccelVar_ = 0, tangentialAccel_ = 0, tangentialAccelVar_ = 0;
  float startRadius_ = 0, startRadiusVar_ = 0, endRadius_ = 0, endRadiusVar_ = 0;
  float rotatePerSecond_ = 0, rotatePerSecondVar_ = 0;
  float startSize_ = 32, startSizeVar_ = 0, endSize_ = kStartSizeEqualToEndSize, endSizeVar_ = 0;
  Color4F startColor_{1, 1, 1, 1}, startColorVar_{0, 0, 0, 0}, endColor_{1, 1, 1, 0}, endColorVar_{0, 0, 0, 0};
  float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
  BlendFunc blend_ = BlendFunc::normal();
  RefPtr<Texture2D> texture_;
};

// Petals: particles leave the centre in every direction and curl back towards it. Additive, for ever.
class ParticleFlower : public ParticleSystem {
 public:
  static ParticleFlower* create();
  static ParticleFlower* createWithTotalParticles(int count);
  bool initWithTotalParticles(int count) override;
  const char* typeName() const override { return "ParticleFlower"; }
};

// A grey puff drifting upwards, for ever.
class ParticleSmoke : public ParticleSystem {
 public:
  static ParticleSmoke* create();
  static ParticleSmoke* createWithTotalParticles(int count);
  bool initWithTotalParticles(int count) override;
  const char* typeName() const override { return "ParticleSmoke"; }
};

// One short burst flying out in every direction and fading.
class ParticleExplosion : public ParticleSystem {
 public:
  static ParticleExplosion* create();
  static ParticleExplosion* createWithTotalParticles(int count);
  bool initWithTotalParticles(int count) override;
  const char* typeName() const override { return "ParticleExplosion"; }
};

}  // namespace engine

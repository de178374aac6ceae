/*
 * Turns particle definitions, or a plain count, into emitters that spawn, move and draw particles.
 * A definition is parsed and checked into a ParticleDefinition, which is then copied into the
 * system's fields; presets start from the defaults and overwrite them through setters. Each update
 * spends elapsed time on new particles, then ages the living ones in place, and drawing places
 * each one through the transform saved at its birth. Settings are read at emission, so most
 * changes affect only later particles, though gravity, mode and position type act on living ones
 * too.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/EmbeddedData.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Plist.h"
#include "engine/resources/TextureCache.h"

namespace engine {
namespace {

// A uniform number in [-1, 1).
float rnd11() { return static_cast<float>(particleRandomUnit() * 2.0 - 1.0); }

// NaN fails the comparison and becomes 0, so what comes out is always within 0 to 1.
float clamp01(float v) { return v >= 0 ? std::min(v, 1.0f) : 0.0f; }

// Each channel takes its own draw, even with zero variance, so the number of draws does not depend
// on the colours. A red of 0.6 with variance 0.4 lands between 0.2 and 1.
Color4F varied(Color4F c, Color4F var) {
  Color4F out;
  out.r = clamp01(c.r + var.r * rnd11());
  out.g = clamp01(c.g + var.g * rnd11());
  out.b = clamp01(c.b + var.b * rnd11());
  out.a = clamp01(c.a + var.a * rnd11());
  return out;
}

// The parser has already limited the number to 16 bits; this narrows it to the factors listed
// here.
bool knownBlendFactor(int64_t f) {
  switch (f) {
    case kBlendZero: case kBlendOne: case kBlendSrcColor: case kBlendOneMinusSrcColor: case kBlendSrcAlpha:
    case kBlendOneMinusSrcAlpha: case kBlendDstAlpha: case kBlendOneMinusDstAlpha: case kBlendDstColor:
    case kBlendOneMinusDstColor:
      return true;
    default:
      return false;
  }
}


// Limit on an embedded picture once inflated (a 2048 x 2048 uncompressed TIFF is 16 MiB).
constexpr size_t kMaxEmbeddedBytes = 64u * 1024u * 1024u;

// Decodes a definition's embedded picture, once per picture: every burst of the same effect shares
// it, and a broken one is reported once. Null when it cannot be decoded.
Texture2D* embeddedTexture(const std::string& name, const std::string& base64) {
  // Kept for the whole run, like the built-in dot; a game embeds a handful, so the bound only keeps
  // endless distinct payloads (a fuzzer's) from piling up. Systems hold the textures they use.
  static auto* decoded = new std::unordered_map<std::string, RefPtr<Texture2D>>();
  // Runs before the lookup, so once 64 entries exist the next call empties the map even if its
  // picture was in it, and that picture is decoded again.
  if (decoded->size() >= 64) decoded->clear();
  // Name, hash and length together tell apart different pictures under one name without keeping
  // the long base64 text as the key.
  const std::string key = name + "#" + std::to_string(std::hash<std::string>()(base64)) + ":" +
                          std::to_string(base64.size());
  // A stored null counts as a hit too: a broken picture returns null here without being decoded or
  // logged again while its entry lasts.
  if (auto it = decoded->find(key); it != decoded->end()) return it->second.get();
  std::string error;
  Texture2D* texture = nullptr;
  std::optional<std::string> bytes = decodeBase64(base64);
  if (!bytes) {
    error = "it is not base64";
  } else {
    std::string image;
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    // Plain data skips inflation and goes straight to the image decoder, so `image` is filled only
    // in the compressed case.
    const bool compressed = looksCompressed(*bytes);
    if (compressed && !inflateStream(*bytes, kMaxEmbeddedBytes, image, error)) {
      error = "its compressed data is broken (" + error + ")";
    } else if (!tryDecodeImage(compressed ? image : *bytes, w, h, px, error)) {
      error = "its picture is broken (" + error + ")";
    } else {
      texture = new Texture2D();  // the map's reference, not the autorelease pool's
      texture->init(w, h, std::move(px), name + " (embedded)");
    }
  }
  if (!texture)
    logWarn("particle texture \"%s\": the embedded picture is unusable: %s; using the built-in dot", name.c_str(),
            error.c_str());
  (*decoded)[key] = texture;
  // The map holds its own reference by now, so the one that came with `new` is given up. Releasing
  // before the store would destroy the texture.
  if (texture) texture->release();
  return texture;
}

// Keeps the slash so a file name can be appended directly: "fx/fire.plist" gives "fx/", and a bare
// "fire.plist" gives an empty string.
std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Reads the definition's keys into `out`, checking each value.
class DefinitionReader {
 public:
  // Keeps references only, so `root` must outlive the reader. `error` may be null.
  DefinitionReader(const PlistValue& root, std::string* error) : root_(root), error_(error) {}

  // A missing key is a success that leaves `v` alone, which is how the defaults survive. The
  // finite and 1e9 checks come before the cast, so the float is finite too.
  bool real(std::string_view key, float& v) {
    const PlistValue* p = root_.find(key);
    if (!p) return true;
    std::optional<double> d = p->asReal();
    if (!d) return fail(std::string(key) + " must be a number");
    if (!std::isfinite(*d) || std::fabs(*d) > 1e9) return fail(std::string(key) + " is out of range");
    v = static_cast<float>(*d);
    return true;
  }

  // Both bounds are inclusive. The value stays 64 bits wide until it has been checked, so a huge
  // number is refused instead of wrapping into range when the caller narrows it.
  bool integer(std::string_view key, int64_t& v, int64_t lo, int64_t hi) {
    const PlistValue* p = root_.find(key);
    if (!p) return true;
    std::optional<int64_t> i = p->asInteger();
    if (!i) return fail(std::string(key) + " must be a whole number");
    if (*i < lo || *i > hi) return fail(std::string(key) + " is out of range");
    v = *i;
    return true;
  }

  // true/false, or a number (0 is false), as tools differ.
  bool flag(std::string_view key, bool& v) {
    const PlistValue* p = root_.find(key);
    if (!p) return true;
    if (std::optional<bool> b = p->asBool()) {
      v = *b;
      return true;
    }
    std::optional<double> d = p->asReal();
    if (!d) return fail(std::string(key) + " must be true, false or a number");
    v = *d != 0;
    return true;
  }

  // Joins prefix and channel into a key, such as "startColor" and "Red" into "startColorRed". The
  // first bad channel ends the chain, possibly after earlier ones were written.
  bool color(const char* prefix, Color4F& c) {
    const std::string p(prefix);
    return real(p + "Red", c.r) && real(p + "Green", c.g) && real(p + "Blue", c.b) && real(p + "Alpha", c.a);
  }

  // The constant false lets a check record its message and leave in one return statement.
  bool fail(const std::string& what) {
    if (error_) *error_ = what;
    return false;
  }

 private:
  const PlistValue& root_;
  std::string* error_;
};

}  // namespace

// Works on a local definition and assigns `out` only at the very end, so a failure leaves the
// caller's object as it was.
bool parseParticleDefinition(std::string_view text, ParticleDefinition& out, std::string* error) {
  std::string plistError;
  std::optional<PlistValue> root = parsePlist(text, &plistError);
  if (!root) {
    if (error) *error = plistError;
    return false;
  }
  if (!root->isDict()) {
    if (error) *error = "the root is not a dict";
    return false;
  }
  ParticleDefinition d;
  DefinitionReader r(*root, error);
  // The reader needs 64-bit targets, so these start from the defaults and are narrowed once all
  // checks have passed.
  int64_t maxParticles = d.maxParticles, mode = d.emitterMode, positionType = d.positionType;
  int64_t blendSrc = d.blend.src, blendDst = d.blend.dst;
  float yFlip = 1;
  // The tools write "emitterType"; our older files "emitterMode". The tools' name wins.
  const char* modeKey = root->contains("emitterType") ? "emitterType" : "emitterMode";
  // The && chain stops at the first failure, so the error names the first bad key in this order,
  // not in the file's order.
  bool ok = r.integer("maxParticles", maxParticles, 0, ParticleSystem::kMaxParticles) &&
            r.real("duration", d.duration) && r.integer(modeKey, mode, 0, 1) &&
            r.integer("positionType", positionType, 0, 2) && r.flag("rotationIsDir", d.rotationIsDir) &&
            r.real("yCoordFlipped", yFlip) && r.real("minRadiusVariance", d.endRadiusVar) &&
            r.real("particleLifespan", d.life) && r.real("particleLifespanVariance", d.lifeVar) &&
            r.real("angle", d.angle) && r.real("angleVariance", d.angleVar) && r.real("speed", d.speed) &&
            r.real("speedVariance", d.speedVar) && r.real("gravityx", d.gravity.x) &&
            r.real("gravityy", d.gravity.y) && r.real("radialAcceleration", d.radialAccel) &&
            r.real("radialAccelVariance", d.radialAccelVar) &&
            r.real("tangentialAcceleration", d.tangentialAccel) &&
            r.real("tangentialAccelVariance", d.tangentialAccelVar) && r.real("maxRadius", d.startRadius) &&
            r.real("maxRadiusVariance", d.startRadiusVar) && r.real("minRadius", d.endRadius) &&
            r.real("rotatePerSecond", d.rotatePerSecond) &&
            r.real("rotatePerSecondVariance", d.rotatePerSecondVar) &&
            r.real("startParticleSize", d.startSize) && r.real("startParticleSizeVariance", d.startSizeVar) &&
            r.real("finishParticleSize", d.endSize) && r.real("finishParticleSizeVariance", d.endSizeVar) &&
            r.color("startColor", d.startColor) && r.color("startColorVariance", d.startColorVar) &&
            r.color("finishColor", d.endColor) && r.color("finishColorVariance", d.endColorVar) &&
            r.real("emissionRate", d.emissionRate) && r.real("sourcePositionVariancex", d.posVar.x) &&
            r.real("sourcePositionVariancey", d.posVar.y) && r.real("rotationStart", d.startSpin) &&
            r.real("rotationStartVariance", d.startSpinVar) && r.real("rotationEnd", d.endSpin) &&
            r.real("rotationEndVariance", d.endSpinVar) &&
            r.integer("blendFuncSource", blendSrc, 0, 0xFFFF) &&
            r.integer("blendFuncDestination", blendDst, 0, 0xFFFF);
  if (!ok) return false;
  if (!knownBlendFactor(blendSrc) || !knownBlendFactor(blendDst)) return r.fail("unknown blend factor");
  // Tested only when the key is present, because the default of -1 means the rate is still to be
  // derived. An explicit 0 is accepted and emits nothing.
  if (root->contains("emissionRate") && d.emissionRate < 0) return r.fail("emissionRate is negative");
  if (const PlistValue* t = root->find("textureFileName")) {
    std::optional<std::string> name = t->asString();
    if (!name) return r.fail("textureFileName must be a string");
    // An empty name passes: it means no file is named, and the embedded picture or the dot is
    // used.
    if (!name->empty() && !FileUtils::isSafeRelativeName(*name))
      return r.fail("textureFileName must name a file inside the definition's folder");
    d.textureFileName = *name;
  }
  if (const PlistValue* t = root->find("textureImageData")) {
    std::optional<std::string> data = t->asString();
    if (!data) return r.fail("textureImageData must be a string");
    d.textureImageData = std::move(*data);
  }
  d.positionType = static_cast<int>(positionType);
  d.yFlipped = yFlip < 0;
  d.maxParticles = static_cast<int>(maxParticles);
  d.emitterMode = static_cast<int>(mode);
  d.blend = {static_cast<uint32_t>(blendSrc), static_cast<uint32_t>(blendDst)};
  // Spreads the full count over one lifetime: 100 particles living 2 s give 50 per second. With no
  // positive life the count itself becomes the rate, which avoids dividing by zero.
  if (!root->contains("emissionRate"))
    d.emissionRate = d.life > 0 ? static_cast<float>(d.maxParticles) / d.life : static_cast<float>(d.maxParticles);
  out = std::move(d);
  return true;
}

// ---------------------------------------------------------------- creation

ParticleSystem::ParticleSystem() = default;

// The result of the init can be ignored because a failed load still leaves a usable, empty system.
ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
  auto* s = new ParticleSystem();
  s->initWithFile(plistFile);
  s->autorelease();
  return s;
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int count) {
  auto* s = new ParticleSystem();
  s->initWithTotalParticles(count);
  s->autorelease();
  return s;
}

// Textures are looked up in the definition's own folder. On failure the system is set up with a
// total of 0 so its fields are still valid.
bool ParticleSystem::initWithFile(const std::string& plistFile) {
  std::optional<std::string> text = FileUtils::getInstance().readFile(plistFile);
  std::string error;
  ParticleDefinition def;
  if (!text) {
    error = "not found";
  } else if (!parseParticleDefinition(*text, def, &error)) {
    error = "malformed: " + error;
  } else {
    return initWithDefinition(def, folderOf(plistFile));
  }
  logWarn("particle definition \"%s\" %s; the effect shows no particles", plistFile.c_str(), error.c_str());
  initWithTotalParticles(0);
  // Must follow the init, which switches the system on. Being inactive and empty, it also
  // qualifies for auto-removal at its next update.
  active_ = false;
  return false;
}

// A negative count becomes 0. The default life is 1 s, so the rate equals the count: 50 particles
// means 50 per second.
bool ParticleSystem::initWithTotalParticles(int count) {
  ParticleDefinition def;
  def.maxParticles = std::clamp(count, 0, kMaxParticles);
  def.emissionRate = static_cast<float>(def.maxParticles) / def.life;
  return initWithDefinition(def, "");
}

// Overwrites the settings and restarts emission, so it can be called again on a used system. The
// source position and the auto-remove flag are not part of a definition and keep their values.
bool ParticleSystem::initWithDefinition(const ParticleDefinition& d, const std::string& folder) {
  particles_.clear();
  totalParticles_ = std::clamp(d.maxParticles, 0, kMaxParticles);
  // Every negative duration is folded into the one endless value.
  duration_ = d.duration < 0 ? kDurationInfinity : d.duration;
  mode_ = d.emitterMode == 1 ? Mode::Radius : Mode::Gravity;
  positionType_ = d.positionType == 1 ? PositionType::Relative
                  : d.positionType == 2 ? PositionType::Grouped
                                        : PositionType::Free;
  rotationIsDir_ = d.rotationIsDir;
  life_ = d.life;
  lifeVar_ = d.lifeVar;
  angle_ = d.angle;
  angleVar_ = d.angleVar;
  speed_ = d.speed;
  speedVar_ = d.speedVar;
  gravity_ = d.gravity;
  radialAccel_ = d.radialAccel;
  radialAccelVar_ = d.radialAccelVar;
  tangentialAccel_ = d.tangentialAccel;
  tangentialAccelVar_ = d.tangentialAccelVar;
  startRadius_ = d.startRadius;
  startRadiusVar_ = d.startRadiusVar;
  endRadius_ = d.endRadius;
  endRadiusVar_ = d.endRadiusVar;
  rotatePerSecond_ = d.rotatePerSecond;
  rotatePerSecondVar_ = d.rotatePerSecondVar;
  startSize_ = d.startSize;
  startSizeVar_ = d.startSizeVar;
  endSize_ = d.endSize;
  endSizeVar_ = d.endSizeVar;
  startColor_ = d.startColor;
  startColorVar_ = d.startColorVar;
  endColor_ = d.endColor;
  endColorVar_ = d.endColorVar;
  // Covers definitions built in code with the rate left at -1; parsed ones arrive with it filled
  // in.
  emissionRate_ = d.emissionRate < 0 ? (d.life > 0 ? static_cast<float>(totalParticles_) / d.life
                                                   : static_cast<float>(totalParticles_))
                                     : d.emissionRate;
  posVar_ = d.posVar;
  startSpin_ = d.startSpin;
  startSpinVar_ = d.startSpinVar;
  endSpin_ = d.endSpin;
  endSpinVar_ = d.endSpinVar;
  blend_ = d.blend;
  if (d.yFlipped) {
    // Made with y pointing down: mirror top to bottom. Directions, gravity, turning and spin change sign
    // on screen; the pull towards the emission point does not.
    angle_ = -angle_;
    gravity_.y = -gravity_.y;
    tangentialAccel_ = -tangentialAccel_;
    rotatePerSecond_ = -rotatePerSecond_;
    startSpin_ = -startSpin_;
    endSpin_ = -endSpin_;
  }
  // Cleared so that a texture from an earlier init cannot pass the null check below.
  texture_ = nullptr;
  const std::string named = folder + d.textureFileName;
  // As the tools do: the file beside the definition first, the embedded picture when it is not there.
  if (!d.textureImageData.empty() && (d.textureFileName.empty() || !FileUtils::getInstance().isFileExist(named)))
    texture_ = embeddedTexture(named, d.textureImageData);
  else if (!d.textureFileName.empty())
    setTexture(named);
  // Reached with null when no picture was given or the embedded one could not be decoded.
  if (!texture_) texture_ = defaultTexture();
  active_ = true;
  elapsed_ = 0;
  emitCounter_ = 0;
  return true;
}

// The static initialiser runs once, on the first call; later calls return the same texture.
Texture2D* ParticleSystem::defaultTexture() {
  static Texture2D* dot = [] {
    constexpr int kSize = 32;
    std::vector<uint32_t> px(kSize * kSize);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // The half pixel samples pixel centres, which keeps the dot symmetric: columns 15 and 16
        // give -0.03125 and 0.03125.
        const float dx = (static_cast<float>(x) + 0.5f - kSize / 2.0f) / (kSize / 2.0f);
        const float dy = (static_cast<float>(y) + 0.5f - kSize / 2.0f) / (kSize / 2.0f);
        // Without the cap the corners would light up again: there the sum is about 1.88, and (1 -
        // 1.88) squared is about 0.77.
        const float d2 = std::min(dx * dx + dy * dy, 1.0f);
        const float fall = (1.0f - d2) * (1.0f - d2);  // soft towards the rim, zero at it
        const auto a = static_cast<uint32_t>(std::lround(fall * 255.0f));
        px[static_cast<size_t>(y) * kSize + x] = (a << 24) | (a << 16) | (a << 8) | a;  // premultiplied white
      }
    Texture2D* t = Texture2D::create(kSize, kSize, std::move(px), "<particle dot>");
    t->retain();  // kept for the whole run, like the texture cache's placeholder
    return t;
  }();
  return dot;
}

void ParticleSystem::setTexture(Texture2D* texture) { texture_ = texture ? texture : defaultTexture(); }

void ParticleSystem::setTexture(const std::string& file) {
  if (!FileUtils::getInstance().isFileExist(file)) {
    logWarn("particle texture \"%s\" not found; using the built-in dot", file.c_str());
    texture_ = defaultTexture();
    return;
  }
  // The file exists, but loading may still give null or the cache's placeholder; both are replaced
  // by the dot.
  Texture2D* t = TextureCache::getInstance().addImage(file);
  texture_ = (t && !t->isPlaceholder()) ? t : defaultTexture();
}

// ---------------------------------------------------------------- running

void ParticleSystem::setTotalParticles(int n) {
  // Changes the limit only; the emission rate stays as set. Particles are appended in order of
  // birth, so shrinking drops the youngest.
  totalParticles_ = std::clamp(n, 0, kMaxParticles);
  if (particles_.size() > static_cast<size_t>(totalParticles_)) particles_.resize(static_cast<size_t>(totalParticles_));
}

// Settings and texture are kept, so the same effect can be replayed.
void ParticleSystem::resetSystem() {
  particles_.clear();
  active_ = true;
  elapsed_ = 0;
  emitCounter_ = 0;
}

// Only emission ends: update keeps ageing what is alive, and unspent emission time is discarded.
void ParticleSystem::stopSystem() {
  active_ = false;
  emitCounter_ = 0;
}

void ParticleSystem::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

// Draws each property once as base plus or minus its variance, then turns start and end values
// into change per second. The order and number of draws matter: altering them changes what a given
// seed produces from here on.
void ParticleSystem::addParticle(const Affine& frame) {
  Particle p;
  const float life = std::max(0.0f, life_ + lifeVar_ * rnd11());
  p.timeToLive = life;
  // Turns a total change into a rate: over a life of 4 s, alpha going from 1 to 0 changes by -0.25
  // per second. A life of 0 gives zero rates instead of a division by zero.
  const float inv = life > 0 ? 1.0f / life : 0.0f;
  p.pos = sourcePos_ + Vec2(posVar_.x * rnd11(), posVar_.y * rnd11());

  const Color4F start = varied(startColor_, startColorVar_);
  const Color4F end = varied(endColor_, endColorVar_);
  p.color = start;
  p.deltaColor = {(end.r - start.r) * inv, (end.g - start.g) * inv, (end.b - start.b) * inv, (end.a - start.a) * inv};

  p.size = std::max(0.0f, startSize_ + startSizeVar_ * rnd11());
  // Only the exact value -1 means "keep the start size", leaving deltaSize at 0 and taking no
  // draw. Other negative end sizes are raised to 0.
  if (endSize_ != kStartSizeEqualToEndSize) {
    const float endSize = std::max(0.0f, endSize_ + endSizeVar_ * rnd11());
    p.deltaSize = (endSize - p.size) * inv;
  }
  p.rotation = startSpin_ + startSpinVar_ * rnd11();
  const float endSpin = endSpin_ + endSpinVar_ * rnd11();
  p.deltaRotation = (endSpin - p.rotation) * inv;

  p.frame = frame;

  const float a = degToRad(angle_ + angleVar_ * rnd11());
  if (mode_ == Mode::Gravity) {
    const float speed = speed_ + speedVar_ * rnd11();
    p.dir = Vec2(std::cos(a), std::sin(a)) * speed;
    // Spin is clockwise on screen, directions counter-clockwise.
    if (rotationIsDir_ && (p.dir.x != 0 || p.dir.y != 0))
      p.rotation = -std::atan2(p.dir.y, p.dir.x) * 180.0f / kPi;
    p.radialAccel = radialAccel_ + radialAccelVar_ * rnd11();
    p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * rnd11();
  } else {
    const float startRadius = startRadius_ + startRadiusVar_ * rnd11();
    const float endRadius = endRadius_ + endRadiusVar_ * rnd11();
    p.radius = startRadius;
    // Going from radius 100 to 20 in 4 s gives -20 per second. The end radius was drawn either
    // way, so the special value does not shift later draws.
    p.deltaRadius = endRadius_ == kStartRadiusEqualToEndRadius ? 0.0f : (endRadius - startRadius) * inv;
    p.angle = a;
    // Stored in radians per second, to match p.angle.
    p.degreesPerSecond = degToRad(rotatePerSecond_ + rotatePerSecondVar_ * rnd11());
    // The centre must be saved before pos is moved out onto the circle.
    p.base = p.pos;
    p.pos = p.base + Vec2(std::cos(a), std::sin(a)) * p.radius;
  }
  particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
  // Written as a negation so NaN is refused along with zero and negative steps; one such step
  // would spoil every position and timer.
  if (!(dt > 0) || !std::isfinite(dt)) return;
  if (active_) {
    // Without a usable rate nothing is emitted, but the active time below still runs towards the
    // duration.
    if (emissionRate_ > 0 && std::isfinite(emissionRate_)) {
      // Seconds between two particles, not particles per second.
      const double rate = 1.0 / emissionRate_;
      // Where this frame's particles are anchored (see the position types).
      Affine frame;
      // Taken once, so all particles of this update share it. Grouped keeps the default, since
      // drawing ignores the saved frame for that type.
      if (positionType_ == PositionType::Free) frame = getNodeToWorldTransform();
      else if (positionType_ == PositionType::Relative) frame = getNodeToParentTransform();
      if (!isFull()) emitCounter_ += dt;
      // Frame times are floats; a counter a hair short of the period still counts, so 60 per second at
      // 1/60 s frames emits one every frame.
      while (!isFull() && emitCounter_ + 1e-9 >= rate) {
        addParticle(frame);
        // The remainder carries over: at 50 per second a 0.05 s step emits two particles and
        // leaves 0.01 s.
        emitCounter_ -= rate;
      }
      // Caps saved time at one period while full, so freed places are not filled by a burst of
      // banked emissions.
      if (isFull()) emitCounter_ = std::min(emitCounter_, rate);
    }
    elapsed_ += dt;
    // Checked after emitting, so the final step still produces particles. The small slack accepts
    // a sum of frame times that falls just short of the duration.
    if (duration_ >= 0 && elapsed_ >= duration_ - 1e-6) stopSystem();
  }

  // Survivors are moved down over the dead in one pass, keeping their order and so the drawing
  // order. If the second of three dies, the third moves to index 1 and the list is cut to two.
  size_t alive = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle& p = particles_[i];
    p.timeToLive -= dt;
    // Also removes a particle born this update whose life is no longer than the step, so it is
    // never drawn.
    if (!(p.timeToLive > 0)) continue;
    if (mode_ == Mode::Gravity) {
      Vec2 radial;
      // A particle exactly at the origin of its space has no outward direction; skipping the
      // division avoids NaN.
      const float len = p.pos.length();
      if (len > 0) radial = p.pos / len;
      // The outward direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
      const Vec2 tangential(-radial.y, radial.x);
      const Vec2 accel = gravity_ + radial * p.radialAccel + tangential * p.tangentialAccel;
      // Velocity changes first and the new value moves the particle: from rest, gravity -10 over
      // 0.1 s gives velocity -1 and a move of -0.1.
      p.dir += accel * dt;
      p.pos += p.dir * dt;
    } else {
      p.angle += p.degreesPerSecond * dt;
      p.radius += p.deltaRadius * dt;
      // Recomputed from the fixed centre rather than accumulated, so the circle does not drift.
      p.pos = p.base + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
    if (alive != i) particles_[alive] = p;
    ++alive;
  }
  particles_.resize(alive);

  // Last thing: removing may destroy this node.
  if (!active_ && particles_.empty() && autoRemoveOnFinish_ && getParent()) removeFromParent();
}

// Returns copies that stay valid after later updates. The saved frame is left out, so these
// positions are not world positions.
std::vector<ParticleSystem::ParticleView> ParticleSystem::particles() const {
  std::vector<ParticleView> out;
  out.reserve(particles_.size());
  for (const Particle& p : particles_) out.push_back({p.pos, p.color, p.size, p.rotation, p.timeToLive});
  return out;
}

// ---------------------------------------------------------------- drawing

void ParticleSystem::draw(Renderer& renderer, const Affine& nodeToWorld) {
  if (particles_.empty() || !texture_) return;
  const uint8_t opacity = getDisplayedOpacity();
  if (opacity == 0) return;
  const Color3B tint = getDisplayedColor();
  const float tw = static_cast<float>(texture_->width()), th = static_cast<float>(texture_->height());
  const Rect src(0, 0, tw, th);

  // `nodeToWorld` may place the scene somewhere else than the graph does (a render texture), so free
  // particles, kept in graph world space, go through the difference between the two.
  Affine base;
  // Takes what a saved frame produces (world space for Free, parent space for Relative) into the
  // target space. When nodeToWorld equals the graph's own transform, the Free case cancels to the
  // identity and particles stay where they were born.
  switch (positionType_) {
    case PositionType::Free: base = nodeToWorld * getNodeToWorldTransform().inverse(); break;
    case PositionType::Relative: base = nodeToWorld * getNodeToParentTransform().inverse(); break;
    case PositionType::Grouped: base = nodeToWorld; break;
  }
  // Scales a 0 to 1 channel by the node's tint or opacity: 0.5 with 200 gives 100. The clamp keeps
  // the result within a byte.
  auto channel = [](float v, uint8_t k) {
    return static_cast<uint8_t>(std::lround(clamp01(v) * static_cast<float>(k)));
  };
  for (const Particle& p : particles_) {
    if (p.size <= 0) continue;
    const Color4B c{channel(p.color.r, tint.r), channel(p.color.g, tint.g), channel(p.color.b, tint.b),
                    channel(p.color.a, opacity)};
    // Tested after rounding, so particles too faint to reach alpha 1 cost no draw call.
    if (c.a == 0) continue;
    const Affine frame = positionType_ == PositionType::Grouped ? base : base * p.frame;
    // Read from right to left: centre the picture on the origin, scale it to size by size, turn
    // it, move it to its position, then apply the frame. A 32-pixel picture at size 16 is scaled
    // by 0.5, and one that is not square is stretched to a square. The angle is negated because
    // spin is clockwise.
    const Affine quad = frame * Affine::translation(p.pos.x, p.pos.y) * Affine::rotation(-degToRad(p.rotation)) *
                        Affine::scaling(p.size / tw, p.size / th) * Affine::translation(-tw / 2, -th / 2);
    renderer.drawTexture(texture_.get(), src, quad, c, blend_, false, false);
  }
}

// ---------------------------------------------------------------- presets

namespace {
// A template because each preset must be constructed as its own type for its override of the init
// to run.
template <class T>
T* createPreset(int count) {
  auto* s = new T();
  s->initWithTotalParticles(count);
  s->autorelease();
  return s;
}
}  // namespace

ParticleFlower* ParticleFlower::create() { return createPreset<ParticleFlower>(250); }
ParticleFlower* ParticleFlower::createWithTotalParticles(int n) { return createPreset<ParticleFlower>(n); }

// The base init comes first because it resets the fields the setters then fill in; calling it
// later would wipe the look.
bool ParticleFlower::initWithTotalParticles(int count) {
  ParticleSystem::initWithTotalParticles(count);
  setDuration(kDurationInfinity);
  setEmitterMode(Mode::Gravity);
  setGravity({0, 0});
  setSpeed(70);
  setSpeedVar(12);
  // The negative value pulls particles back inwards while the tangential push bends their path
  // counter-clockwise.
  setRadialAccel(-55);
  setRadialAccelVar(0);
  setTangentialAccel(20);
  setTangentialAccelVar(0);
  setAngle(90);
  // Plus or minus 360 degrees around 90 covers every direction.
  setAngleVar(360);
  setPosVar({0, 0});
  setLife(3.5f);
  setLifeVar(1);
  setStartSize(28);
  setStartSizeVar(8);
  setEndSize(kStartSizeEqualToEndSize);
  setStartColor({0.6f, 0.55f, 0.6f, 1});
  setStartColorVar({0.4f, 0.45f, 0.4f, 0.3f});
  setEndColor({0.2f, 0.1f, 0.2f, 0});
  setEndColorVar({0, 0, 0, 0});
  // Needs the life set above: 250 particles over 3.5 s is about 71 per second, which keeps the
  // system near its limit.
  setEmissionRate(static_cast<float>(getTotalParticles()) / getLife());
  setBlendFunc(BlendFunc::additive());
  return true;
}

ParticleSmoke* ParticleSmoke::create() { return createPreset<ParticleSmoke>(200); }
ParticleSmoke* ParticleSmoke::createWithTotalParticles(int n) { return createPreset<ParticleSmoke>(n); }

// Acceleration variances are not set here because the base init has already put them at 0.
bool ParticleSmoke::initWithTotalParticles(int count) {
  ParticleSystem::initWithTotalParticles(count);
  setDuration(kDurationInfinity);
  setEmitterMode(Mode::Gravity);
  setGravity({0, 0});
  setSpeed(25);
  setSpeedVar(10);
  setRadialAccel(0);
  setTangentialAccel(0);
  setAngle(90);
  // Directions stay between 82 and 98 degrees, a narrow upward cone, while the position variance
  // starts particles up to 20 units to either side.
  setAngleVar(8);
  setPosVar({20, 0});
  setLife(4);
  setLifeVar(1);
  setStartSize(60);
  setStartSizeVar(12);
  setEndSize(kStartSizeEqualToEndSize);
  setStartColor({0.8f, 0.8f, 0.8f, 1});
  setStartColorVar({0.02f, 0.02f, 0.02f, 0});
  setEndColor({0.6f, 0.6f, 0.6f, 0});
  setEndColorVar({0, 0, 0, 0});
  // By default 200 over 4 s, so 50 per second.
  setEmissionRate(static_cast<float>(getTotalParticles()) / getLife());
  setBlendFunc(BlendFunc::normal());
  return true;
}

ParticleExplosion* ParticleExplosion::create() { return createPreset<ParticleExplosion>(700); }
ParticleExplosion* ParticleExplosion::createWithTotalParticles(int n) { return createPreset<ParticleExplosion>(n); }

// The short duration makes this a burst; the system then stops itself and the particles live on
// for 3 to 7 s.
bool ParticleExplosion::initWithTotalParticles(int count) {
  ParticleSystem::initWithTotalParticles(count);
  setDuration(0.1f);
  setEmitterMode(Mode::Gravity);
  setGravity({0, 0});
  setSpeed(70);
  setSpeedVar(40);
  setRadialAccel(0);
  setTangentialAccel(0);
  setAngle(90);
  setAngleVar(360);
  setPosVar({0, 0});
  setLife(5);
  setLifeVar(2);
  setStartSize(15);
  setStartSizeVar(10);
  setEndSize(kStartSizeEqualToEndSize);
  setStartColor({0.7f, 0.1f, 0.2f, 1});
  setStartColorVar({0.5f, 0.5f, 0.5f, 0});
  setEndColor({0.5f, 0.5f, 0.5f, 0});
  setEndColorVar({0.5f, 0.5f, 0.5f, 0});
  // Divides by the duration, not the life, so the whole count leaves within the burst: 700 over
  // 0.1 s is 7000 per second, or about 117 in a 1/60 s frame. The duration must be set before this
  // line.
  setEmissionRate(static_cast<float>(getTotalParticles()) / getDuration());
  setBlendFunc(BlendFunc::normal());
  return true;
}

}  // namespace engine

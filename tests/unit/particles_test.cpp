// Particle systems: emission and life over time, motion in both emitter modes, position types,
// definition files (good, malformed, unsafe), presets, pausing and repeatability with the seed.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/resources/PngWriter.h"
#include "engine/scene/Scene.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Steps particle systems by hand with fixed time steps and compares counts, positions, sizes and
// colours with worked numbers. Rendering is checked through a recorder that keeps the submitted
// quads, and definition files are written to a temporary directory for each test that needs them.
// The fixture resets the Director and reseeds the random generator first, so tests do not inherit
// a running scene or a random sequence. The final test is the exception in timing: there the
// updates come from the Director's ticks, which depend on the scene running and on pause state.
struct TextureDraw {
  const Texture2D* texture;
  Affine quad;
  Color4B color;
  BlendFunc blend;
};

// Keeps the blend function along with the quad because the preset test checks it at the draw call;
// the source rectangle is dropped.
class Recorder : public Renderer {
 public:
  void drawTexture(const Texture2D* t, const Rect&, const Affine& q, Color4B c, BlendFunc b, bool, bool) override {
    draws.push_back({t, q, c, b});
  }
  void fillRect(const Rect&, const Affine&, Color4B, BlendFunc) override {}
  void pushScissor(const Rect&) override {}
  void popScissor() override {}
  std::vector<TextureDraw> draws;
};

class ParticlesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::getInstance()->reset();
    // Life, angle and other variances draw random values, so a fixed seed makes a failure repeat.
    seedRandom(1234);
    std::string pattern = (fs::temp_directory_path() / "snugglo-particles-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    setLogSink([this](LogLevel level, const std::string& msg) {
      // Only warnings and errors are kept, so an empty list means that loading had nothing to
      // complain about.
      if (level >= LogLevel::Warn) logs_.push_back(msg);
    });
  }
  void TearDown() override {
    // Removed first, so nothing logged while the Director resets reaches this fixture's list.
    setLogSink(nullptr);
    Director::getInstance()->reset();
    fs::remove_all(dir_);
  }
  // A definition file from key/value-element pairs.
  std::string writeDefinition(const std::string& name,
                              const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    // Values are complete XML elements pasted in without escaping, which lets a case give a key an
    // element of the wrong type.
    for (const auto& [k, v] : entries) xml += "  <key>" + k + "</key>" + v + "\n";
    xml += "</dict>\n</plist>\n";
    return writeText(name, xml);
  }
  std::string writeText(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  // At the default step eight frames make exactly one second, the life of a particle from
  // steadyEmitter.
  static void run(ParticleSystem* s, int frames, float dt = 0.125f) {
    for (int i = 0; i < frames; ++i) s->update(dt);
  }

  fs::path dir_;
  std::vector<std::string> logs_;
};

// std::to_string prints six decimals, so 0.25 becomes 0.250000; values needing more precision or
// an exponent have to be written out by hand.
std::string real(double v) { return "<real>" + std::to_string(v) + "</real>"; }
std::string integer(long v) { return "<integer>" + std::to_string(v) + "</integer>"; }

// A plain emitter: 8 a second, each living exactly 1 s, frames of 1/8 s (exact in binary).
ParticleSystem* steadyEmitter(int total = 100) {
  ParticleSystem* s = ParticleSystem::createWithTotalParticles(total);
  s->setEmissionRate(8);
  s->setLife(1);
  // Without variance the counts below do not depend on the random seed.
  s->setLifeVar(0);
  // Emission goes on until a test sets a duration or stops the system, so timed cases override
  // this.
  s->setDuration(ParticleSystem::kDurationInfinity);
  return s;
}

TEST_F(ParticlesTest, EmissionRateLifeAndDurationGiveTheCounts) {
  ParticleSystem* s = steadyEmitter();
  std::vector<size_t> counts;
  for (int i = 0; i < 10; ++i) {
    // A new particle is also aged in the frame it is born. One born in frame n therefore dies in
    // frame n + 7, and in frame 8 a birth and a death leave the count at 7.
    s->update(0.125f);
    counts.push_back(s->particleCount());
  }
  // One more each frame until the first dies, aged 1 s, in the frame the eighth is born.
  EXPECT_EQ(counts, (std::vector<size_t>{1, 2, 3, 4, 5, 6, 7, 7, 7, 7}));

  ParticleSystem* timed = steadyEmitter();
  // Eight steps of 0.125 s use up the duration. Eight particles have been emitted by then and the
  // first has died in the same frame, which leaves 7.
  timed->setDuration(1);
  run(timed, 8);
  EXPECT_FALSE(timed->isActive());  // stopped itself after 1 s
  EXPECT_EQ(timed->particleCount(), 7u);
  counts.clear();
  // With emission over, one particle dies per frame, down to 0 after seven frames; the eighth
  // shows that the count stays there.
  for (int i = 0; i < 8; ++i) {
    timed->update(0.125f);
    counts.push_back(timed->particleCount());
  }
  EXPECT_EQ(counts, (std::vector<size_t>{6, 5, 4, 3, 2, 1, 0, 0}));

  // Reset drops what is alive and emits from the start again, duration included.
  run(timed, 3);
  // The system had already stopped itself, so reaching 7 and stopping again after eight more
  // frames shows that the elapsed time was cleared too.
  timed->resetSystem();
  EXPECT_TRUE(timed->isActive());
  EXPECT_EQ(timed->particleCount(), 0u);
  run(timed, 8);
  EXPECT_EQ(timed->particleCount(), 7u);
  EXPECT_FALSE(timed->isActive());

  // Stop lets the living finish.
  ParticleSystem* stopped = steadyEmitter();
  run(stopped, 4);
  // Four particles are alive here. Those born in frames 1, 2 and 3 die in frames 8, 9 and 10, so
  // after 4 + 1 + 5 = 10 frames one is left.
  stopped->stopSystem();
  EXPECT_FALSE(stopped->isActive());
  run(stopped, 1);
  EXPECT_EQ(stopped->particleCount(), 4u);
  run(stopped, 5);
  EXPECT_EQ(stopped->particleCount(), 1u);  // the youngest, born in frame 4, dies in frame 11
  run(stopped, 1);
  EXPECT_EQ(stopped->particleCount(), 0u);
}

TEST_F(ParticlesTest, NeverMoreThanTheTotalAndNoBurstWhenRoomFrees) {
  // Emission runs before ageing within a frame. In frame 8 the system is still full when it would
  // emit, then loses one and ends at 2. In frames 9 and 10 a birth is cancelled by a death, and in
  // frame 11 nothing dies, so the count returns to 3.
  ParticleSystem* s = steadyEmitter(3);
  std::vector<size_t> counts;
  for (int i = 0; i < 12; ++i) {
    s->update(0.125f);
    counts.push_back(s->particleCount());
  }
  // Full from the third frame; the first dies in frame 8 and its place refills one per frame.
  EXPECT_EQ(counts, (std::vector<size_t>{1, 2, 3, 3, 3, 3, 3, 2, 2, 2, 3, 3}));
  // Lowering the limit takes effect at once, without an update: two of the three living particles
  // are dropped.
  s->setTotalParticles(1);
  EXPECT_EQ(s->particleCount(), 1u);
  EXPECT_TRUE(s->isFull());

  // Zero or negative lives never show; emission at zero rate never starts.
  ParticleSystem* none = steadyEmitter();
  none->setLife(0);
  run(none, 5);
  EXPECT_EQ(none->particleCount(), 0u);
  // Life is restored so that the zero rate alone keeps the emitter empty in the second half.
  none->setLife(1);
  none->setEmissionRate(0);
  run(none, 5);
  EXPECT_EQ(none->particleCount(), 0u);
}

TEST_F(ParticlesTest, GravityAndRadiusModesMoveAndChangeParticles) {
  // A limit of one keeps a single particle to inspect, so index 0 is unambiguous in the three
  // parts of this test.
  ParticleSystem* g = steadyEmitter(1);
  g->setAngle(0);
  g->setAngleVar(0);
  g->setSpeed(100);
  g->setSpeedVar(0);
  g->setGravity({0, -100});
  g->setStartSize(10);
  g->setStartSizeVar(0);
  g->setEndSize(30);
  g->setEndSizeVar(0);
  g->setStartColor({1, 0, 0, 1});
  g->setEndColor({0, 0, 1, 0});
  g->setStartSpin(0);
  g->setEndSpin(80);
  // This one update both emits the particle and advances it, so the values below are those after
  // an eighth of its life.
  g->update(0.125f);
  auto p = g->particles();
  ASSERT_EQ(p.size(), 1u);
  // Velocity first, then position: (100, -12.5) then (12.5, -1.5625).
  EXPECT_FLOAT_EQ(p[0].position.x, 12.5f);
  EXPECT_FLOAT_EQ(p[0].position.y, -1.5625f);
  // Values move linearly from start to end. After an eighth of the life, size is 10 + 20 / 8 =
  // 12.5, red has dropped by 0.125 and rotation is 80 / 8 = 10.
  EXPECT_FLOAT_EQ(p[0].size, 12.5f);
  EXPECT_FLOAT_EQ(p[0].color.r, 0.875f);
  EXPECT_FLOAT_EQ(p[0].color.b, 0.125f);
  EXPECT_FLOAT_EQ(p[0].color.a, 0.875f);
  EXPECT_FLOAT_EQ(p[0].rotation, 10);
  EXPECT_FLOAT_EQ(p[0].timeToLive, 0.875f);

  // Radial acceleration pulls towards the emission point, tangential turns counter-clockwise.
  ParticleSystem* r = steadyEmitter(1);
  r->setAngle(0);
  r->setSpeed(0);
  r->setPosVar({0, 0});
  // The offset of 10 gives the particle a direction from the emitter's origin; at the origin
  // itself there would be no radial direction to accelerate along.
  r->setSourcePosition({10, 0});
  r->setRadialAccel(-80);
  r->setTangentialAccel(80);
  r->update(0.125f);
  p = r->particles();
  ASSERT_EQ(p.size(), 1u);
  // With zero speed the movement comes from the accelerations alone: the negative radial one
  // pushes towards -x and the positive tangential one towards +y. The checks cover direction, not
  // distance.
  EXPECT_LT(p[0].position.x, 10);
  EXPECT_GT(p[0].position.y, 0);

  ParticleSystem* c = steadyEmitter(1);
  c->setEmitterMode(ParticleSystem::Mode::Radius);
  c->setAngle(0);
  c->setStartRadius(50);
  c->setEndRadius(10);
  c->setRotatePerSecond(90);
  c->update(0.125f);
  p = c->particles();
  ASSERT_EQ(p.size(), 1u);
  // After an eighth of the life the radius is 50 - 40 / 8 = 45 and the angle 90 / 8 = 11.25
  // degrees. The comparison needs a tolerance because sine and cosine round.
  const float a = degToRad(11.25f), radius = 45;
  EXPECT_NEAR(p[0].position.x, radius * std::cos(a), 1e-4);
  EXPECT_NEAR(p[0].position.y, radius * std::sin(a), 1e-4);
}

TEST_F(ParticlesTest, PositionTypesDecideWhatEmittedParticlesFollow) {
  struct Case {
    ParticleSystem::PositionType type;
    Vec2 afterEmitterMove, afterParentMove;  // world centre of the one particle
  };
  // The particle is born at 100 + 10 = 110. Free ignores both moves; Relative ignores the
  // emitter's move of 200 but takes the parent's 50; Grouped takes both, giving 300 + 10 and 100 +
  // 50.
  const Case cases[] = {
      {ParticleSystem::PositionType::Free, {110, 100}, {110, 100}},
      {ParticleSystem::PositionType::Relative, {110, 100}, {110, 150}},
      {ParticleSystem::PositionType::Grouped, {310, 100}, {310, 150}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Node* parent = Node::create();
    ParticleSystem* s = steadyEmitter(1);
    s->setPositionType(c.type);
    s->setSourcePosition({10, 0});
    s->setSpeed(0);
    s->setStartSize(16);
    s->setStartSizeVar(0);
    // A constant size of 16 is needed for the exact scale of 0.5 checked below, since the particle
    // has already aged when it is drawn.
    s->setEndSize(ParticleSystem::kStartSizeEqualToEndSize);
    s->setStartColor({1, 1, 1, 1});
    s->setEndColor({1, 1, 1, 1});
    s->setLife(10);
    s->setPosition(100, 100);
    parent->addChild(s);
    // The single update. Both later visits happen without another one, so a change in the drawn
    // position can come only from moving the nodes.
    s->update(0.125f);

    auto centre = [&] {
      Recorder r;
      parent->visit(r, Affine::identity());
      // An ASSERT macro cannot be used in a lambda that returns a value, so a missing draw is
      // reported here and a zero vector returned.
      EXPECT_EQ(r.draws.size(), 1u);
      if (r.draws.empty()) return Vec2();
      // The quad is the 32-pixel dot scaled to 16 points around the particle.
      EXPECT_FLOAT_EQ(r.draws[0].quad.a, 0.5f);
      // (16, 16) is the middle of the 32-pixel dot in texture space, so the result is the
      // particle's centre in world space.
      return r.draws[0].quad.apply({16, 16});
    };
    s->setPosition(300, 100);
    EXPECT_EQ(centre(), c.afterEmitterMove);
    // This move comes on top of the emitter's earlier one, so the second expected value in a case
    // includes both.
    parent->setPosition(0, 50);
    EXPECT_EQ(centre(), c.afterParentMove);
  }
}

TEST_F(ParticlesTest, ReadsADefinitionFile) {
  // The image goes beside the definition, which refers to it by bare file name. The temporary
  // vector lives until the full expression ends, so its pointer stays valid during the write.
  ASSERT_TRUE(writePng((dir_ / "spark.png").string(), 4, 2, std::vector<uint32_t>(8, 0xFFFFFFFFu).data()));
  const std::string file = writeDefinition(
      "burst.plist",
      {{"maxParticles", integer(40)}, {"duration", real(0.5)}, {"emitterMode", integer(0)},
       {"particleLifespan", real(2)}, {"particleLifespanVariance", real(0.25)}, {"angle", real(45)},
       {"speed", real(250)}, {"gravityx", real(1)}, {"gravityy", real(-2)}, {"radialAcceleration", real(-3)},
       {"tangentialAccelVariance", real(4)}, {"maxRadius", real(60)}, {"minRadius", real(6)},
       {"startParticleSize", real(10)}, {"finishParticleSize", real(40)}, {"startColorRed", real(0.25)},
       {"finishColorAlpha", real(0.5)}, {"startColorVarianceGreen", real(0.1)},
       {"sourcePositionVariancex", real(7)}, {"rotationEnd", real(90)}, {"blendFuncSource", integer(770)},
       {"blendFuncDestination", integer(1)}, {"textureFileName", "<string>spark.png</string>"},
       {"someToolKey", "<string>ignored</string>"}});
  ParticleSystem* s = ParticleSystem::create(file);
  // No warning is expected even though the file holds someToolKey: unknown keys are skipped
  // silently.
  EXPECT_TRUE(logs_.empty());
  EXPECT_EQ(s->getTotalParticles(), 40);
  EXPECT_FLOAT_EQ(s->getDuration(), 0.5f);
  EXPECT_EQ(s->getEmitterMode(), ParticleSystem::Mode::Gravity);
  EXPECT_FLOAT_EQ(s->getLife(), 2);
  EXPECT_FLOAT_EQ(s->getLifeVar(), 0.25f);
  EXPECT_FLOAT_EQ(s->getAngle(), 45);
  EXPECT_FLOAT_EQ(s->getSpeed(), 250);
  EXPECT_EQ(s->getGravity(), Vec2(1, -2));
  EXPECT_FLOAT_EQ(s->getRadialAccel(), -3);
  EXPECT_FLOAT_EQ(s->getTangentialAccelVar(), 4);
  // In radius mode particles travel from maxRadius to minRadius, so the larger key feeds the start
  // radius.
  EXPECT_FLOAT_EQ(s->getStartRadius(), 60);
  EXPECT_FLOAT_EQ(s->getEndRadius(), 6);
  EXPECT_FLOAT_EQ(s->getStartSize(), 10);
  EXPECT_FLOAT_EQ(s->getEndSize(), 40);
  // The file sets one channel of each colour and the rest keep their defaults: white and opaque at
  // the start, no variance, white and transparent at the end.
  EXPECT_EQ(s->getStartColor(), (Color4F{0.25f, 1, 1, 1}));
  EXPECT_EQ(s->getStartColorVar(), (Color4F{0, 0.1f, 0, 0}));
  EXPECT_EQ(s->getEndColor(), (Color4F{1, 1, 1, 0.5f}));
  EXPECT_EQ(s->getPosVar(), Vec2(7, 0));
  EXPECT_FLOAT_EQ(s->getEndSpin(), 90);
  EXPECT_EQ(s->getBlendFunc(), (BlendFunc{kBlendSrcAlpha, kBlendOne}));
  // 40 particles over a life of 2 s give 20 a second, enough to keep the system about full.
  EXPECT_FLOAT_EQ(s->getEmissionRate(), 20);  // absent: maxParticles / life
  ASSERT_NE(s->getTexture(), nullptr);
  // The width of 4 tells the loaded image from the 32-pixel default dot.
  EXPECT_EQ(s->getTexture()->width(), 4);

  // Only the defaults: white 32-point dots going up at 100 points a second, fading out.
  ParticleSystem* d = ParticleSystem::create(writeDefinition("empty.plist", {}));
  EXPECT_EQ(d->getTotalParticles(), 100);
  EXPECT_FLOAT_EQ(d->getEmissionRate(), 100);
  EXPECT_FLOAT_EQ(d->getAngle(), 90);
  EXPECT_FLOAT_EQ(d->getStartSize(), 32);
  EXPECT_EQ(d->getEndColor(), (Color4F{1, 1, 1, 0}));
  EXPECT_EQ(d->getBlendFunc(), BlendFunc::normal());
  // Compares pointers, so the default texture has to be one shared object and not a new one per
  // call.
  EXPECT_EQ(d->getTexture(), ParticleSystem::defaultTexture());
  EXPECT_TRUE(d->isActive());

  // A texture that is not there falls back to the dot, with one line, and the effect still plays.
  ParticleSystem* m = ParticleSystem::create(
      writeDefinition("lost.plist", {{"textureFileName", "<string>lost.png</string>"}}));
  // An image that cannot be found is tolerated, unlike a texture path that leaves the directory,
  // which the next test expects to reject the whole definition.
  EXPECT_EQ(m->getTexture(), ParticleSystem::defaultTexture());
  ASSERT_EQ(logs_.size(), 1u);
  EXPECT_NE(logs_[0].find("lost.png"), std::string::npos);
  run(m, 2);
  EXPECT_GT(m->particleCount(), 0u);
}

TEST_F(ParticlesTest, MalformedDefinitionsShowNoParticlesWithOneLogLine) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> entries;
  };
  // Each case sets a single key and leaves the rest to the defaults, so that key alone must cause
  // the rejection. The value 1e300 is a valid double but lies far beyond the range of a float.
  const Case cases[] = {
      {"number as string", {{"speed", "<string>fast</string>"}}},
      {"negative count", {{"maxParticles", integer(-1)}}},
      {"absurd count", {{"maxParticles", integer(1000000000)}}},
      {"fractional count", {{"maxParticles", real(2.5)}}},
      {"unknown mode", {{"emitterMode", integer(2)}}},
      {"unknown blend factor", {{"blendFuncSource", integer(42)}}},
      {"negative rate", {{"emissionRate", real(-1)}}},
      {"huge real", {{"speed", "<real>1e300</real>"}}},
      {"texture climbs out", {{"textureFileName", "<string>../x.png</string>"}}},
      {"absolute texture", {{"textureFileName", "<string>/etc/passwd</string>"}}},
      {"texture as number", {{"textureFileName", integer(3)}}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logs_.clear();
    // The file name carries the case number, so the log check can tell that this definition was
    // reported and not an earlier one.
    const std::string name = "bad" + std::to_string(n++) + ".plist";
    ParticleSystem* s = ParticleSystem::create(writeDefinition(name, c.entries));
    ASSERT_NE(s, nullptr);
    // One second is ample for the default 100 a second to show something, so a count of zero means
    // the system really was disabled.
    run(s, 8);
    EXPECT_EQ(s->particleCount(), 0u);
    EXPECT_FALSE(s->isActive());
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_NE(logs_[0].find(name), std::string::npos) << logs_[0];
  }
  // These fail as documents rather than through one value, for example by leaving plist unclosed.
  // The counter carries on from the loop above, so file names stay distinct.
  for (const std::string& text : {std::string("not xml at all"), std::string("<plist><dict><key>a</key></dict>"),
                                 std::string()}) {
    logs_.clear();
    const std::string name = "broken" + std::to_string(n++) + ".plist";
    ParticleSystem* s = ParticleSystem::create(writeText(name, text));
    run(s, 8);
    EXPECT_EQ(s->particleCount(), 0u);
    EXPECT_EQ(logs_.size(), 1u) << text;
  }
  logs_.clear();
  // The path is never written. The caller still gets a system that can be updated, and the log
  // line must name the file.
  ParticleSystem* missing = ParticleSystem::create((dir_ / "nothere.plist").string());
  run(missing, 8);
  EXPECT_EQ(missing->particleCount(), 0u);
  ASSERT_EQ(logs_.size(), 1u);
  EXPECT_NE(logs_[0].find("nothere.plist"), std::string::npos);
}

TEST_F(ParticlesTest, PresetsNeedNoFilesAndPlayAsNamed) {
  ParticleFlower* flower = ParticleFlower::createWithTotalParticles(2000);
  flower->setLife(0.5f);
  ParticleSmoke* smoke = ParticleSmoke::create();
  // With a life of 0 the drawn lives come from the variance alone; the ones that are not positive
  // are never shown.
  smoke->setLife(0);  // the preset's life variance still lets some live
  smoke->setDuration(0.5f);
  ParticleExplosion* boom = ParticleExplosion::createWithTotalParticles(10);
  boom->setDuration(0.25f);
  EXPECT_STREQ(flower->typeName(), "ParticleFlower");
  EXPECT_STREQ(smoke->typeName(), "ParticleSmoke");
  EXPECT_STREQ(boom->typeName(), "ParticleExplosion");
  // The casts give the list a single element type, which the range-for needs to deduce it.
  for (ParticleSystem* s : {static_cast<ParticleSystem*>(flower), static_cast<ParticleSystem*>(smoke),
                            static_cast<ParticleSystem*>(boom)}) {
    EXPECT_EQ(s->getTexture(), ParticleSystem::defaultTexture());
    EXPECT_TRUE(s->isActive());
  }
  EXPECT_EQ(flower->getDuration(), ParticleSystem::kDurationInfinity);
  EXPECT_EQ(flower->getBlendFunc(), BlendFunc::additive());

  // 15 / 60 s uses up the explosion's 0.25 s but only half of the smoke's 0.5 s, which is why one
  // has stopped and the other is still active below.
  for (int i = 0; i < 15; ++i) {  // a quarter of a second
    flower->update(1.0f / 60);
    smoke->update(1.0f / 60);
    boom->update(1.0f / 60);
  }
  EXPECT_GT(flower->particleCount(), 50u);
  EXPECT_GT(smoke->particleCount(), 0u);
  EXPECT_GT(boom->particleCount(), 0u);
  EXPECT_LE(boom->particleCount(), 10u);
  EXPECT_FALSE(boom->isActive());
  EXPECT_TRUE(smoke->isActive());
  // These 90 frames bring the smoke to 1.75 s. Emission ended at 0.5 s and the longest life is 1
  // s, so the last particle is gone by about 1.5 s.
  for (int i = 0; i < 90; ++i) smoke->update(1.0f / 60);
  EXPECT_FALSE(smoke->isActive());
  EXPECT_EQ(smoke->particleCount(), 0u);  // lives were at most the 1 s variance

  Recorder r;
  flower->visit(r, Affine::identity());
  ASSERT_FALSE(r.draws.empty());
  // Checks that the blend function reaches the renderer, not just that the property was set.
  EXPECT_EQ(r.draws[0].blend, BlendFunc::additive());
  EXPECT_EQ(r.draws[0].texture, ParticleSystem::defaultTexture());
}

TEST_F(ParticlesTest, RepeatsWithTheSeedAndLeavesTheGameDrawsAlone) {
  auto play = [](uint32_t seed) {
    // Seeding comes before the system is created, so its whole random sequence follows from the
    // seed.
    seedRandom(seed);
    ParticleSystem* s = ParticleExplosion::createWithTotalParticles(50);
    s->setPosVar({30, 30});
    for (int i = 0; i < 20; ++i) s->update(1.0f / 60);
    std::vector<float> out;
    // Flattens the state into plain floats so that two runs can be compared exactly, without a
    // tolerance; one differing draw is enough to tell them apart.
    for (const auto& p : s->particles()) {
      out.push_back(p.position.x);
      out.push_back(p.position.y);
      out.push_back(p.size);
      out.push_back(p.color.r);
      out.push_back(p.timeToLive);
    }
    return out;
  };
  const auto first = play(99);
  // Without this, two runs that emitted nothing would count as equal.
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(play(99), first);
  EXPECT_NE(play(100), first);

  // Emitting between two game draws does not shift the game's own sequence.
  seedRandom(5);
  // Records two successive game draws. After reseeding, the first is taken again, a system emits
  // for half a second, and the next draw must still equal the second.
  const double a1 = randomUnit(), a2 = randomUnit();
  seedRandom(5);
  EXPECT_EQ(randomUnit(), a1);
  ParticleSystem* s = ParticleFlower::create();
  for (int i = 0; i < 30; ++i) s->update(1.0f / 60);
  // Makes sure particles were emitted; otherwise the unchanged sequence would prove nothing.
  ASSERT_GT(s->particleCount(), 0u);
  EXPECT_EQ(randomUnit(), a2);
}

TEST_F(ParticlesTest, UpdatesFromTheSchedulerFreezeWhenPausedAndCanRemoveThemselves) {
  RefPtr<Scene> scene = Scene::create();  // kept across the frames before it runs
  ParticleSystem* s = steadyEmitter();
  // At 60 a second a tick of 1/60 s emits about one particle.
  s->setEmissionRate(60);
  scene->addChild(s);
  Director* d = Director::getInstance();
  for (int i = 0; i < 3; ++i) d->tick(1.0f / 60);
  EXPECT_EQ(s->particleCount(), 0u);  // not in a running scene yet

  d->runWithScene(scene);
  for (int i = 0; i < 10; ++i) d->tick(1.0f / 60);
  const size_t count = s->particleCount();
  // Ten ticks should give ten particles, but 1/60 is not exact in binary, so the accumulated
  // emission may still be just short of one.
  EXPECT_GE(count, 9u);
  s->pause();
  // Half a second of ticks while paused. An unchanged count means that no particle is born and
  // none ages out.
  for (int i = 0; i < 30; ++i) d->tick(1.0f / 60);
  EXPECT_EQ(s->particleCount(), count);
  s->resume();
  d->tick(1.0f / 60);
  // Exactly one more: the time spent paused is not made up with a burst on resuming.
  EXPECT_EQ(s->particleCount(), count + 1);

  ParticleSystem* once = steadyEmitter();
  // Emission ends after 0.25 s and the particles live 1 s, so the last dies at about 1.25 s. The
  // 30 ticks reach 0.5 s and the 60 after them 1.5 s, one check on either side.
  once->setDuration(0.25f);
  once->setAutoRemoveOnFinish(true);
  scene->addChild(once);
  for (int i = 0; i < 30; ++i) d->tick(1.0f / 60);
  EXPECT_EQ(once->getParent(), scene.get());  // still has living particles
  for (int i = 0; i < 60; ++i) d->tick(1.0f / 60);
  // Counts the scene's children instead of asking the removed system, which may no longer exist;
  // the one left is the first emitter.
  EXPECT_EQ(scene->getChildrenCount(), 1u);  // gone once the last particle died
}

}  // namespace

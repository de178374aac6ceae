// Every screen, with every patient, is built from real pictures: a sprite that shows the magenta
// placeholder is a picture asked for under a wrong (or empty) name.
#include "tests/game/GameFixture.h"

#include "engine/resources/Texture2D.h"
#include "game/frontend/SelectionScene.h"

using namespace engine;

namespace {

void collectPlaceholders(const Node* n, std::vector<std::string>& out) {
  if (const auto* s = dynamic_cast<const Sprite*>(n); s && s->getTexture() && s->getTexture()->isPlaceholder())
    out.push_back(s->getName() + " (\"" + s->getTextureName() + "\")");
  for (const Node* c : n->getChildren()) collectPlaceholders(c, out);
}

class ScreenPictures : public GameFixture {};

TEST_F(ScreenPictures, NoSpriteOfAnyScreenShowsThePlaceholder) {
  for (const std::string& screenName : SceneRegistry::getInstance().names()) {
    for (int patient = 1; patient <= 7; ++patient) {
      Director::getInstance()->reset();
      SelectionScene::characterseleted = patient;
      open(screenName);
      ASSERT_EQ(screen(), screenName);
      std::vector<std::string> missing;
      collectPlaceholders(running(), missing);
      std::string list;
      for (const auto& m : missing) list += " " + m;
      EXPECT_TRUE(missing.empty()) << screenName << " with patient " << patient << ":" << list;
    }
  }
}

}  // namespace

#pragma once
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

// The story card between two stages, with the play button into the stage and the quit dialog.
class StoryDialogueScene : public engine::Layer {
 public:
  static engine::Scene* scene();
  static StoryDialogueScene* create();
  bool init() override;
  void onTouchesBegan(const engine::TouchSet& touches) override;
  void onTouchesEnded(const engine::TouchSet& touches) override;
  void ShowQuitDilogue(bool show);

  // The stage the story hub opens next: 1 cleaning, 2 bath, 3 care, 4 dress-up.
  static int SCENETAG;

 private:
  // Hit test of a button inside the quit dialog; nothing inside can be hit while it is shrunk to 0.
  bool hitInDialog(engine::Sprite* button, engine::Vec2 p) const;
  // The quit dialog is up (its overlay shows from the first frame of its bounce to its "no").
  bool quitOpen() const;

  engine::Size winSize;
  engine::Sprite* background = nullptr;
  engine::Sprite* storyCard = nullptr;
  engine::Sprite* playButton = nullptr;
  engine::Sprite* closeButton = nullptr;
  engine::Sprite* caption = nullptr;
  engine::Sprite* quitOverlay = nullptr;
  engine::Sprite* quitDialog = nullptr;
  engine::Sprite* yesButton = nullptr;
  engine::Sprite* noButton = nullptr;
};

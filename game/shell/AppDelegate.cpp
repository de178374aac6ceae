/*
 * Sets up the director and opens the splash screen at launch, then halts and restarts animation,
 * music and effects together as the app leaves and re-enters the foreground.
 */
#include "game/shell/AppDelegate.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "game/shell/SplashScene.h"

bool AppDelegate::applicationDidFinishLaunching() {
  engine::Director* director = engine::Director::getInstance();
  director->setDisplayStats(false);
  // The 640 x 960 design space is stretched on both axes to fill the screen exactly.
  director->setDesignResolutionSize(640, 960);
  director->setAnimationInterval(1.0 / 60);
  // Comes after the design size is set, because SplashScene::init reads the window size to centre
  // its picture.
  director->runWithScene(SplashScene::scene());
  return true;
}

void AppDelegate::applicationDidEnterBackground() {
  engine::Director::getInstance()->stopAnimation();
  engine::AudioEngine::getInstance().pauseBackgroundMusic();
  engine::AudioEngine::getInstance().pauseAllEffects();
}

void AppDelegate::applicationWillEnterForeground() {
  engine::Director::getInstance()->startAnimation();
  engine::AudioEngine::getInstance().resumeBackgroundMusic();
  engine::AudioEngine::getInstance().resumeAllEffects();
}

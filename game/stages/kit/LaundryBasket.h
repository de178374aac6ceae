#pragma once
// Drag-to-basket: the patient's dirty garment goes into a laundry basket that slides in from the left,
// with a hand showing the way; then the basket leaves and the scene's tools can arrive.
#include <functional>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Types.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace kit {

struct BasketLayout {
  std::string garmentFile;
  engine::Vec2 garmentAt;     // on the patient, in the garment parent's space
  int garmentZ = 3;           // its z at the pick-up
  int garmentReleaseZ = 3;    // its z when it goes back on the patient
  float pickScale = 0.7f;

  std::string inBasketFile;
  engine::Vec2 basketOut;     // back and front, waiting off-screen
  engine::Vec2 basketIn;      // on screen
  engine::Vec2 inBasketOut;   // the garment-in-basket's start
  engine::Vec2 inBasketArrive;// where the basket's arrival sends it (still hidden)
  engine::Vec2 dropShowAt;    // it appears above the basket...
  engine::Vec2 dropEndAt;     // ...and spins down into it
  engine::Vec2 inBasketLeave; // where it goes when the basket leaves

  engine::Vec2 handAt;        // the guide hand's start on the garment (its top-left corner)
  engine::BezierConfig handPath;

  std::string backFile = "cleaningscene/luna/basket_02.png";
  std::string frontFile = "cleaningscene/luna/basket_01.png";
  std::string handFile = "BathScene/toyhand.png";
};

class LaundryBasket {
 public:
  engine::Sprite* garment = nullptr;
  engine::Sprite* basketBack = nullptr;
  engine::Sprite* basketFront = nullptr;
  engine::Sprite* garmentInBasket = nullptr;
  engine::Sprite* guideHand = nullptr;
  bool basketShown = false;

  // The garment goes on `garmentParent` (a part of the patient); the basket and the hand on `layer`.
  void build(engine::Node* layer, engine::Node* garmentParent, const BasketLayout& layout);

  // BucketMovesIn: the basket slides in (0.5 s) and the hand starts its demonstration.
  void moveIn(const std::function<void()>& comingSound);
  // Touch began: picks the garment up (only once the basket is there). True when it did.
  bool touchBegan(engine::Vec2 p);
  // Touch moved: the held garment follows; over the basket it drops in. True at the drop (once).
  bool touchMoved(engine::Vec2 p);
  // Touch ended: a held garment goes back on the patient.
  void touchEnded();

  bool held() const { return garment && garment->getTag() == 1; }

 private:
  BasketLayout layout_;
};

}  // namespace kit

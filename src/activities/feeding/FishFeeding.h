#pragma once
// The fish tank: fish swim back and forth between two points each, every leg at a random whole
// number of seconds from 5 to 9, turned about the vertical axis to face the way they swim.
//   FishFeed   the swimming plus the feeding: the food packet is dragged to the top of the tank
//              (`tanktop`, closer than 3), the food shows in the water and 1.5 s later
//              onFishFood is raised
//   FishMove   the same swimming without feeding, every fish mirrored horizontally
// The scene binds beginDrag(self) / onDrag / endDrag to the packet's pointer drag events. While
// dragged the packet is invisible (its UI group alpha lowered by 1) and a picture (`runobj`)
// follows the pointer (depth 100 from "Main Camera").
// Steps called by name: "resetFish"(i) and "loopFish"(i) (each leg's tween completion),
// "completed" (a delayed call, FishFeed).
//
// Fish i uses startPoss[i], endPos[i], Srot[i] and Erot[i]: a fish whose entry is missing in one
// of them is left where it is, with one log line, and the other fish swim on.
#include <glm/glm.hpp>
#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/core/Core.h"

class SettingsManager;

/// The fish tank with its feeding.
class FishFeed : public tl::Component {
    TL_COMPONENT(FishFeed);

  public:
    using ObjList = std::vector<tl::Ref<tl::SceneObject>>;

    /// The food packet to drag; hidden by its group alpha while dragged.
    tl::Ref<tl::SceneObject> fishfood;
    /// End of the first hand guide.
    tl::Ref<tl::SceneObject> fishtank;
    /// Guiding hand (optional).
    tl::Ref<tl::SceneObject> Hand;
    /// The picture that follows the pointer while the packet is dragged.
    tl::Ref<tl::SceneObject> runobj;
    /// Drop target.
    tl::Ref<tl::SceneObject> tanktop;
    /// The food in the water.
    tl::Ref<tl::SceneObject> Food;
    /// Made draggable (interactive) when the feeding completes.
    tl::Ref<tl::SceneObject> Bird;
    /// Hidden at scene start.
    tl::Ref<tl::SceneObject> Arrow;
    /// Effect shown from the drop until the feeding completes.
    tl::Ref<tl::SceneObject> PartFood;
    /// The fish.
    ObjList cupFish;
    /// Fish i's start point.
    ObjList startPoss;
    /// Fish i's end point.
    ObjList endPos;
    /// Fish i's rotation about y (degrees) while it swims towards endPos.
    std::vector<float> Srot;
    /// Fish i's rotation about y (degrees) while it swims back towards startPoss.
    std::vector<float> Erot;
    /// The picture of the food while dragged.
    tl::Sprite DragSprs;
    /// The object whose drag began.
    tl::Ref<tl::SceneObject> curobj;
    /// World position where that drag began.
    glm::vec3 pos{0.0f};
    /// Raised when the feeding completes.
    tl::SceneEvent onFishFood;

    /// Makes the packet draggable, hides Arrow, guides the hand from the packet to the tank (1 s),
    /// then starts every fish's first leg.
    void start() override;
    /// Drag begin (obj: the packet): the packet turns invisible and runobj, showing DragSprs at
    /// scale 1, takes its place; hides the hand.
    void beginDrag(tl::SceneObject* obj);
    /// Drag movement: runobj follows the pointer.
    void onDrag();
    /// Drag end: runobj closer than 3 to tanktop feeds (food and effect shown, drop sound, the
    /// packet stays invisible and takes no more drags); otherwise the packet shows again. runobj
    /// is hidden in every case.
    void endDrag();

  private:
    void setFishonScreen();
    void resetFish(int i);
    void loopFish(int i);
    void foodfish();
    void completed();
    SettingsManager* sound();

    bool reportedNoSound_ = false;
};

/// The fish tank's swimming alone, every fish mirrored horizontally.
class FishMove : public tl::Component {
    TL_COMPONENT(FishMove);

  public:
    using ObjList = std::vector<tl::Ref<tl::SceneObject>>;

    /// The fish.
    ObjList cupFish;
    /// Fish i's start point.
    ObjList startPoss;
    /// Fish i's end point.
    ObjList endPos;
    /// Fish i's rotation about y (degrees) while it swims towards endPos.
    std::vector<float> Srot;
    /// Fish i's rotation about y (degrees) while it swims back towards startPoss.
    std::vector<float> Erot;

    /// Starts every fish's first leg.
    void start() override;

  private:
    void setFishonScreen();
    void resetFish(int i);
    void loopFish(int i);
};

// A skeletal animation node: a skeleton folder at a scale, lower left at the origin, tracks 0-3 and
// one listener; it advances in the node's own per-frame update, so pausing the node stops it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/node/Node.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/texture/Texture2D.h"

namespace eng {

// The pictures of an atlas, loaded or not: a skeleton without them keeps its timing and pose.
struct SkeletonAtlas {
  Atlas atlas;
  std::string folder;  // where the page files lie, ending with "/"
};

class SkeletonNode : public Node {
 public:
  using Listener = std::function<void(const SkeletonEvent&)>;
  static constexpr int kTracks = AnimationState::kTracks;

  // "<folder>/skeleton.json" and "<folder>/skeleton.atlas".
  static Ptr<SkeletonNode> createFromFolder(const std::string& folder, double scale = 1);
  // A file that cannot be read is logged; without the json the skeleton is empty (every
  // animation is missing), without the atlas it plays but draws nothing.
  static Ptr<SkeletonNode> createWithFiles(const std::string& jsonPath,
                                           const std::string& atlasPath, double scale = 1);
  static Ptr<SkeletonNode> createWithData(std::shared_ptr<const SkeletonData> data,
                                          std::shared_ptr<const SkeletonAtlas> atlas,
                                          std::string source = "skeleton");

  SkeletonNode(std::shared_ptr<const SkeletonData> data, std::shared_ptr<const SkeletonAtlas> atlas,
               std::string source);

  // ---- playing ----
  // A missing animation is logged and its entry finishes at the next update; false then.
  bool setAnimation(int track, const std::string& name, bool loop);
  bool addAnimation(int track, const std::string& name, bool loop);
  void setMix(const std::string& from, const std::string& to, double seconds);
  void clearTracks();
  void setTimeScale(double scale) { state_.setTimeScale(scale); }
  double getTimeScale() const { return state_.getTimeScale(); }
  // The one listener; setting another replaces it. Dropped at cleanup.
  void setListener(Listener listener) { listener_ = std::move(listener); }

  bool hasAnimation(const std::string& name) const { return data_->findAnimation(name) != nullptr; }
  // Empty when the track plays nothing.
  std::string getCurrentAnimation(int track) const;
  const AnimationState& state() const { return state_; }

  // ---- pose ----
  const Skeleton& skeleton() const { return skeleton_; }
  const BonePose* findBone(std::string_view name) const { return skeleton_.findBone(name); }
  // The current pose's box in the node's space.
  Rect getPoseBounds() const;
  // The current pose's box in the parent's space (Node's own gives the setup box).
  Rect getBoundingBox() const override;
  // Skeleton space to the node's space: the setup box's lower left goes to the origin.
  Affine skeletonToNode() const;

  bool isLoaded() const { return loaded_; }
  bool hasAtlas() const { return atlas_ != nullptr; }
  const SkeletonAtlas* atlas() const { return atlas_.get(); }
  const std::string& source() const { return source_; }

  // Advances the animation by dt and sends the callbacks; the per-frame update calls it.
  void updateSkeleton(Micros dt);

  void onEnter() override;
  void cleanup() override;
  void draw(RenderContext& ctx, const Affine& nodeToWorld) override;

 private:
  void dispatch();
  void findRegions();
  void loadPages();

  std::shared_ptr<const SkeletonData> data_;
  std::shared_ptr<const SkeletonAtlas> atlas_;
  std::string source_;
  bool loaded_ = false;
  Skeleton skeleton_;
  AnimationState state_;
  Listener listener_;
  // The atlas region each slot shows, -1 for none; page pictures once drawing needs them.
  std::vector<int> regions_;
  std::vector<Ptr<Texture2D>> pages_;
  bool dispatching_ = false;
  bool updating_ = false;
};

}  // namespace eng

// The skeleton node: loading, playing, callbacks and the per-frame advance.
#include "engine/skeleton/SkeletonNode.h"

#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/RenderContext.h"
#include "engine/skeleton/SkeletonCache.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/texture/TextureCache.h"

namespace eng {

namespace {
// Relative names resolve through the running director's search paths.
std::optional<std::string> readFile(const std::string& path) {
  // Without a director the path goes straight to the file system, as it stands.
  if (auto* d = Director::getInstance()) return d->fileUtils().getStringFromFile(path);
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

std::string resolved(const std::string& path) {
  auto* d = Director::getInstance();
  std::string full = d ? d->fileUtils().fullPathForFilename(path) : std::string();
  // A name that the search paths do not resolve is used as given, so there is still a cache key
  // and a folder.
  return full.empty() ? path : full;
}

std::string folderOf(const std::string& path) {
  // Keeps the slash so that a page name can be appended directly: "hero/skeleton.atlas" gives
  // "hero/", and a bare file name gives an empty folder.
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
}  // namespace

Ptr<SkeletonNode> SkeletonNode::createFromFolder(const std::string& folder, double scale) {
  // An empty folder stays empty, because adding a slash would turn the names into paths from the
  // file system's root.
  std::string f = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  return createWithFiles(f + "skeleton.json", f + "skeleton.atlas", scale);
}

// Returns a node even when a file fails. Both files are tried regardless of each other, so one
// call logs the problems of both.
Ptr<SkeletonNode> SkeletonNode::createWithFiles(const std::string& jsonPath,
                                                const std::string& atlasPath, double scale) {
  SkeletonCache& cache = SkeletonCache::getInstance();
  auto* director = Director::getInstance();
  static const std::string kNoContext;
  const std::string& context = director ? director->fileUtils().lookupContext() : kNoContext;
  if (director) {
    // A hit skips reading and resolving both files. The shared pointers are copied into the call,
    // so the node does not depend on the table's entry.
    if (const auto* files = cache.checked(jsonPath, atlasPath, scale, context))
      return createWithData(files->data, files->atlas, jsonPath);
  }
  std::shared_ptr<const SkeletonData> data;
  if (auto text = readFile(jsonPath)) {
    std::string error;
    data = cache.data(resolved(jsonPath), *text, scale, error);
    if (!data) log::error("skeleton " + jsonPath + ": " + error);
  } else {
    log::error("skeleton " + jsonPath + ": cannot be read");
  }

  std::shared_ptr<const SkeletonAtlas> atlas;
  if (auto text = readFile(atlasPath)) {
    std::string error;
    const std::string full = resolved(atlasPath);
    atlas = cache.atlas(full, *text, folderOf(full), error);
    if (!atlas) log::error("atlas " + atlasPath + ": " + error);
  } else {
    log::error("atlas " + atlasPath + ": cannot be read");
  }
  // Recorded only when both files were good, so a failed pair is read again at the next call.
  // Without a director no pair is recorded and the files are read each time, though unchanged text
  // is still not parsed again.
  if (director && data && atlas) cache.markChecked(jsonPath, atlasPath, scale, context, {data, atlas});
  return createWithData(std::move(data), std::move(atlas), jsonPath);
}

Ptr<SkeletonNode> SkeletonNode::createWithData(std::shared_ptr<const SkeletonData> data,
                                               std::shared_ptr<const SkeletonAtlas> atlas,
                                               std::string source) {
  return make<SkeletonNode>(std::move(data), std::move(atlas), std::move(source));
}

namespace {
// Lets the rest of the node use data_ without null checks; a missing description acts as one with
// no bones, slots or animations.
std::shared_ptr<const SkeletonData> orEmpty(std::shared_ptr<const SkeletonData> d) {
  return d ? std::move(d) : std::make_shared<const SkeletonData>();
}
}  // namespace

// The parameter data is copied, not moved, into data_ because loaded_ tests it afterwards.
// skeleton_ and state_ are built from data_, so data_ must stay declared before them.
SkeletonNode::SkeletonNode(std::shared_ptr<const SkeletonData> data,
                           std::shared_ptr<const SkeletonAtlas> atlas, std::string source)
    : data_(orEmpty(data)),
      atlas_(std::move(atlas)),
      source_(std::move(source)),
      loaded_(data != nullptr),
      skeleton_(data_),
      state_(data_) {
  setAnchorPoint({0, 0});
  setContentSize(data_->bounds.size);
  findRegions();
}

void SkeletonNode::findRegions() {
  // One entry per slot even without an atlas, so a slot index is always valid here.
  regions_.assign(data_->slots.size(), -1);
  if (!atlas_) return;
  for (size_t i = 0; i < data_->slots.size(); ++i) {
    const SlotData& slot = data_->slots[i];
    // Leaves -1 for a slot that shows nothing. draw() skips those, and for that reason may use
    // slot.attachment as an index without testing it.
    if (slot.attachment < 0) continue;
    const std::string& name = slot.attachments[static_cast<size_t>(slot.attachment)].region;
    const AtlasRegion* r = atlas_->atlas.findRegion(name);
    if (r)
      regions_[i] = static_cast<int>(r - atlas_->atlas.regions.data());
    else
      log::error("skeleton " + source_ + ": region \"" + name + "\" is not in the atlas");
  }
}

// ---- playing ----

bool SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
  // Checked here so that a bad track is logged and changes neither the state nor the event queue.
  if (track < 0 || track >= kTracks) {
    log::error("skeleton " + source_ + ": no track " + std::to_string(track) + " for \"" + name +
               "\"");
    return false;
  }
  bool found = state_.setAnimation(track, name, loop);
  if (!found)
    log::error("skeleton " + source_ + ": no animation \"" + name + "\"; it ends at once");
  // Sends what the change raised before returning, so the listener may run inside this call,
  // unless a delivery is already under way.
  dispatch();
  return found;
}

bool SkeletonNode::addAnimation(int track, const std::string& name, bool loop) {
  if (track < 0 || track >= kTracks) {
    log::error("skeleton " + source_ + ": no track " + std::to_string(track) + " for \"" + name +
               "\"");
    return false;
  }
  bool found = state_.addAnimation(track, name, loop);
  if (!found)
    log::error("skeleton " + source_ + ": no animation \"" + name + "\"; it ends at once");
  dispatch();
  return found;
}

void SkeletonNode::setMix(const std::string& from, const std::string& to, double seconds) {
  state_.setMix(from, to, seconds);
}

void SkeletonNode::clearTracks() {
  state_.clearTracks();
  dispatch();
}

std::string SkeletonNode::getCurrentAnimation(int track) const {
  const std::string* name = state_.currentAnimation(track);
  return name ? *name : std::string();
}

void SkeletonNode::updateSkeleton(Micros dt) {
  // The whole step is finished before callbacks go out, so a listener that changes tracks does not
  // do so in the middle of an update.
  state_.update(dt, skeleton_);
  dispatch();
}

// Callbacks raised while one is being delivered (the listener sets or clears animations) join
// the same queue, so they still arrive in order and one at a time.
void SkeletonNode::dispatch() {
  // A nested call only returns; the loop further up the stack picks up the new events.
  if (dispatching_) return;
  dispatching_ = true;
  // A listener may release the last outside reference to this node, and the loop still uses its
  // members afterwards.
  Ptr<Node> keep(this);
  auto* director = Director::getInstance();
  while (state_.hasEvents()) {
    SkeletonEvent e = state_.takeEvent();
    // Events are taken off the queue even when nobody listens, so they do not pile up and reach a
    // listener set later.
    if (!listener_) continue;
    Listener call = listener_;  // the listener may replace itself
    if (director)
      director->errors().run("skeleton listener", [&] { call(e); });
    else
      call(e);
  }
  dispatching_ = false;
}

// ---- pose ----

Affine SkeletonNode::skeletonToNode() const {
  // With a setup box that starts at (-50, -10), the point (-50, -10) moves to (0, 0).
  return Affine::translation(-data_->bounds.origin.x, -data_->bounds.origin.y);
}

Rect SkeletonNode::getPoseBounds() const {
  return skeletonToNode().applyToRect(skeleton_.bounds());
}

Rect SkeletonNode::getBoundingBox() const {
  return nodeToParentTransform().applyToRect(getPoseBounds());
}

// ---- lifetime ----

void SkeletonNode::onEnter() {
  // The flag stays set until cleanup(), so a node that leaves and enters again does not schedule a
  // second update and run at double speed. Without a director nothing is scheduled, and
  // updateSkeleton() must be called by hand.
  if (!updating_ && Director::getInstance()) {
    updating_ = true;
    scheduleUpdate([this](double dt) { updateSkeleton(toMicros(dt)); });
  }
  Node::onEnter();
}

void SkeletonNode::cleanup() {
  // Lets a later onEnter() schedule the update again.
  updating_ = false;
  listener_ = nullptr;
  Node::cleanup();
}

// ---- drawing ----

void SkeletonNode::loadPages() {
  // Pages are appended in atlas order because a region's page number is used as an index into this
  // list.
  for (const AtlasPage& p : atlas_->atlas.pages)
    pages_.push_back(TextureCache::getInstance().addImage(atlas_->folder + p.file));
}

// Each slot's region, back to front, laid on its attachment's box through the bone's transform.
void SkeletonNode::draw(RenderContext& ctx, const Affine& nodeToWorld) {
  Node::draw(ctx, nodeToWorld);
  if (!atlas_) return;
  // Pictures are loaded at the first draw, so a node that is never drawn keeps its timing and pose
  // without them.
  if (pages_.empty()) loadPages();
  const Affine toWorld = nodeToWorld * skeletonToNode();
  const Color3B tint = shownColor(ctx);
  const uint8_t opacity = shownOpacity(ctx);
  const Ptr<Texture2D> missing = TextureCache::placeholder();
  for (int slotIndex : skeleton_.drawOrder()) {
    int region = regions_[static_cast<size_t>(slotIndex)];
    if (region < 0) continue;
    const SlotData& slot = data_->slots[static_cast<size_t>(slotIndex)];
    const RegionAttachment& a = slot.attachments[static_cast<size_t>(slot.attachment)];
    const AtlasRegion& r = atlas_->atlas.regions[static_cast<size_t>(region)];
    const Texture2D* page = pages_[static_cast<size_t>(r.page)].get();
    // A page that failed to load shows the placeholder whole on every region.
    Rect source = page == missing.get() ? Rect(0, 0, page->width(), page->height()) : r.pixels;
    // The box is centred on the origin, since an attachment's position is its centre: 40 by 20
    // runs from (-20, -10) to (20, 10).
    TextureQuad quad{page, source, false, {-a.width / 2, -a.height / 2, a.width, a.height}};
    // Multiplies as int, so the product does not overflow a byte. 255 leaves the other value
    // unchanged, and 200 with 128 gives 100.
    auto mul = [](int x, int y) { return static_cast<uint8_t>(x * y / 255); };
    Paint paint{{mul(tint.r, slot.r), mul(tint.g, slot.g), mul(tint.b, slot.b)},
                mul(opacity, slot.a),
                getProgram()};
    ctx.drawQuad(quad, toWorld * skeleton_.attachmentTransform(slotIndex), paint);
  }
}

}  // namespace eng

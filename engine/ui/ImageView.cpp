// Picture widgets.
#include "engine/ui/ImageView.h"

namespace eng::ui {

// Shows one Picture over the widget's box, mirrored on request. A load or a copy swaps the picture
// and then calls updateContentSize(), as the widget may take its size from the picture through
// contentAdaptSize().
ImageView::ImageView() {
  setAnchorPoint({0.5, 0.5});
  ignoreContentAdaptWithSize(true);
}

Ptr<ImageView> ImageView::create(const std::string& name, TextureResType type) {
  auto v = make<ImageView>();
  v->loadTexture(name, type);
  return v;
}

void ImageView::loadTexture(const std::string& name, TextureResType type) {
  name.empty() ? picture_.clear() : picture_.load(name, type);
  updateContentSize();
}

void ImageView::draw(RenderContext& ctx, const Affine& nodeToWorld) {
  const Size& s = getContentSize();
  Affine world = nodeToWorld;
  // Negating an axis throws the picture to the far side of the origin, and the shift by the box's
  // size brings it back: with a width of 100, x = 30 lands on 70.
  if (flipX_ || flipY_)
    world =
        nodeToWorld * Affine{flipX_ ? -1.0 : 1.0,  0, 0, flipY_ ? -1.0 : 1.0, flipX_ ? s.width : 0,
                             flipY_ ? s.height : 0};
  picture_.draw(ctx, world, {0, 0, s.width, s.height},
                shownPaint(ctx));
}

void ImageView::copySpecialProperties(const Widget& source) {
  const auto& s = static_cast<const ImageView&>(source);
  picture_ = s.picture_;
  flipX_ = s.flipX_;
  flipY_ = s.flipY_;
  updateContentSize();
}

}  // namespace eng::ui

// The demo scene and its painted pictures.
#include "engine/app/DemoScene.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/sprite/Animation.h"
#include "engine/sprite/ClippingNode.h"
#include "engine/sprite/LayerColor.h"
#include "engine/sprite/ProgressTimer.h"
#include "engine/sprite/ProgressTo.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/sprite/Sprite.h"
#include "engine/text/Label.h"
#include "engine/texture/TextureCache.h"

namespace eng {

namespace {
uint32_t argb(int a, int r, int g, int b) {
  auto m = [a](int c) { return static_cast<uint32_t>(c * a / 255); };
  return (static_cast<uint32_t>(a) << 24) | (m(r) << 16) | (m(g) << 8) | m(b);
}

// A card: a vertical gradient in a hue, a light border, a soft transparent edge.
Ptr<Texture2D> paintCard(int r, int g, int b) {
  const int w = 96, h = 128;
  std::vector<uint32_t> px(w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int edge = std::min({x, y, w - 1 - x, h - 1 - y});
      double k = 0.55 + 0.45 * (1.0 - static_cast<double>(y) / h);
      int a = edge == 0 ? 90 : 255;
      bool border = edge < 5;
      px[y * w + x] = border ? argb(a, 240, 220, 160)
                             : argb(a, static_cast<int>(r * k), static_cast<int>(g * k), static_cast<int>(b * k));
    }
  return Texture2D::createWithPixels(w, h, std::move(px));
}

// A face: a skin disc with two eyes, on a coloured square.
Ptr<Texture2D> paintHead() {
  const int n = 100;
  std::vector<uint32_t> px(n * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      double dx = x - 49.5, dy = y - 49.5;
      bool face = dx * dx + dy * dy < 40 * 40;
      bool eye = (std::hypot(x - 35, y - 42) < 6) || (std::hypot(x - 64, y - 42) < 6);
      bool mouth = std::abs(y - 68) < 3 && std::abs(x - 50) < 14;
      px[y * n + x] = eye || mouth ? argb(255, 40, 20, 20) : face ? argb(255, 250, 205, 160) : argb(255, 180, 60, 60);
    }
  return Texture2D::createWithPixels(n, n, std::move(px));
}

// The cut for round heads: opaque around, fully transparent inside the circle.
Ptr<Texture2D> paintCut() {
  const int n = 100;
  std::vector<uint32_t> px(n * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      double dx = x - 49.5, dy = y - 49.5;
      px[y * n + x] = dx * dx + dy * dy < 36 * 36 ? 0u : argb(255, 255, 255, 255);
    }
  return Texture2D::createWithPixels(n, n, std::move(px));
}

// A panel for nine-slicing: 12-pixel gold frame, dark translucent middle.
Ptr<Texture2D> paintPanel() {
  const int n = 48;
  std::vector<uint32_t> px(n * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      int edge = std::min({x, y, n - 1 - x, n - 1 - y});
      px[y * n + x] = edge < 4 ? argb(255, 200, 160, 60) : edge < 12 ? argb(255, 120, 80, 30) : argb(200, 30, 20, 40);
    }
  return Texture2D::createWithPixels(n, n, std::move(px));
}

Ptr<Texture2D> paintBar() {
  const int w = 300, h = 20;
  std::vector<uint32_t> px(w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[y * w + x] = argb(255, 60 + x * 150 / w, 200 - y * 4, 80);
  return Texture2D::createWithPixels(w, h, std::move(px));
}

// Four frames of a pulsing star: squares of growing size in one strip.
std::vector<Ptr<SpriteFrame>> paintPulse() {
  const int n = 48, frames = 4;
  std::vector<uint32_t> px(n * frames * n, 0);
  for (int f = 0; f < frames; ++f) {
    int half = 8 + f * 5;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x)
        if (std::abs(x - 24) + std::abs(y - 24) < half) px[y * n * frames + f * n + x] = argb(255, 255, 230 - f * 40, 60);
  }
  auto tex = Texture2D::createWithPixels(n * frames, n, std::move(px));
  std::vector<Ptr<SpriteFrame>> out;
  for (int f = 0; f < frames; ++f) out.push_back(SpriteFrame::create(tex, {static_cast<double>(f * n), 0, n, n}));
  return out;
}
}  // namespace

Ptr<DemoScene> DemoScene::create() { return make<DemoScene>(); }

DemoScene::DemoScene() {
  auto& cache = TextureCache::getInstance();
  cache.addTexture("demo/card_red.png", paintCard(220, 70, 60));
  cache.addTexture("demo/card_blue.png", paintCard(60, 110, 220));
  cache.addTexture("demo/card_green.png", paintCard(60, 180, 90));

  addChild(LayerColor::create({24, 30, 52, 255}), -10);

  // A row of cards: one turning for ever, one hopping, one mirrored, one grey.
  const char* cards[] = {"demo/card_red.png", "demo/card_blue.png", "demo/card_green.png", "demo/card_red.png"};
  for (int i = 0; i < 4; ++i) {
    auto s = Sprite::create(cards[i]);
    s->setPosition(110 + i * 130, 470);
    addChild(s);
    if (i == 0) s->runAction(RepeatForever::create(RotateBy::create(4, 360)));
    if (i == 1) s->runAction(RepeatForever::create(JumpBy::create(1.2, {0, 0}, 30, 1)));
    if (i == 2) s->setFlippedX(true);
    if (i == 3) {
      s->setName(kGreyCard);
      s->setColor({255, 0, 0});  // the grey program ignores this tint
      s->setProgram(DrawProgram::grey());
    }
  }

  // A round head: the picture shows only where the cut is transparent.
  auto clip = ClippingNode::create(Sprite::createWithTexture(paintCut()));
  clip->setAlphaThreshold(0);
  clip->setInverted(true);
  clip->setPosition(680, 470);
  clip->setName(kRoundHead);
  auto head = Sprite::createWithTexture(paintHead());
  head->setPositionY(-4);
  head->setScale(0.8);
  clip->addChild(head);
  addChild(clip);

  // A nine-slice panel with Chinese text.
  auto panel = Scale9Sprite::createWithSpriteFrame(
      SpriteFrame::create(paintPanel(), {0, 0, 48, 48}), {12, 12, 24, 24});
  panel->setPreferredSize({460, 230});
  panel->setPosition(330, 200);
  panel->setName(kPanel);
  addChild(panel);

  auto title = Label::createWithTTF("神话卡牌 · 绘制演示", Label::kDefaultFont, 30);
  title->setName(kTitle);
  title->setColor({255, 220, 120});
  title->setPosition(230, 185);
  panel->addChild(title);
  auto body = Label::createWithTTF("精灵、九宫格面板、圆形头像裁剪、灰色效果与中文文字，"
                                   "都由同一个合成器画进同一块画布。",
                                   Label::kDefaultFont, 22, {400, 0});
  body->setPosition(230, 95);
  panel->addChild(body);

  // A bar filling over and over.
  auto bar = ProgressTimer::create(Sprite::createWithTexture(paintBar()));
  bar->setPosition(820, 200);
  bar->runAction(RepeatForever::create(Sequence::create(
      {ProgressTo::create(2, 100), DelayTime::create(0.5), ProgressTo::create(0, 0)})));
  addChild(bar);

  // A frame animation on an empty sprite, looping for ever.
  auto pulse = Sprite::create();
  pulse->setPosition(820, 470);
  pulse->setScale(2);
  pulse->runAction(RepeatForever::create(Animate::create(Animation::create(paintPulse(), 0.15))));
  addChild(pulse);

  auto moving = Sprite::create("demo/card_blue.png");
  moving->setScale(0.5);
  moving->setPosition(960, 330);
  moving->runAction(RepeatForever::create(
      Sequence::create({MoveBy::create(1.5, {120, 0}), MoveBy::create(1.5, {-120, 0})})));
  addChild(moving);

  addHero();
}

// The sample hero stands, and every few seconds attacks; its hit event raises a damage number.
void DemoScene::addHero() {
  auto hero = SkeletonNode::createFromFolder("res/battle/act/101020");
  hero->setName(kHero);
  hero->setPosition(1000, 30);
  hero->setAnimation(0, "stand", true);
  addChild(hero, 2);
  SkeletonNode* raw = hero.get();
  hero->setListener([this, raw](const SkeletonEvent& e) {
    if (e.type != SkeletonEvent::Type::Event) return;
    ++hits_;
    auto number = Label::createWithTTF("-128", Label::kDefaultFont, 28);
    number->setColor({255, 90, 60});
    number->setPosition(raw->getPositionX() + 40, raw->getPositionY() + 150);
    addChild(number, 3);
    number->runAction(Sequence::create(
        {Spawn::create({MoveBy::create(0.8, {0, 50}), FadeOut::create(0.8)}), RemoveSelf::create()}));
  });
  hero->runAction(RepeatForever::create(Sequence::create(
      {DelayTime::create(2.5), CallFunc::create([raw] { raw->setAnimation(1, "attack", false); })})));
}

}  // namespace eng

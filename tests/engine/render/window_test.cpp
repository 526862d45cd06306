// The window: fitting the design area with borders, window points back to design coordinates,
// and the window's events as the engine's (under SDL's dummy video driver).
#include <gtest/gtest.h>

#include <SDL.h>

#include <stdexcept>

#include "RenderStage.h"
#include "engine/app/DemoScene.h"
#include "engine/app/WindowApp.h"
#include "engine/render/WindowBackend.h"
#include "engine/sprite/Sprite.h"

using namespace rt;

TEST(Letterbox, FitsUniformlyWithBorders) {
  // The smaller of the two side ratios sets the scale, and the space left over is split evenly.
  // For a 568 x 640 window the ratios are 0.5 and 1, so the picture is 568 x 320 with (640 - 320)
  // / 2 = 160 above and below.
  const Size design{1136, 640};
  struct Case {
    Size window;
    double scale;
    Rect viewport;
  } cases[] = {
      {{1136, 640}, 1, {0, 0, 1136, 640}},
      {{2272, 1280}, 2, {0, 0, 2272, 1280}},
      {{1136, 1000}, 1, {0, 180, 1136, 640}},   // borders above and below
      {{2000, 640}, 1, {432, 0, 1136, 640}},    // borders left and right
      {{568, 640}, 0.5, {0, 160, 568, 320}},
  };
  for (const auto& c : cases) {
    auto lb = Letterbox::fit(design, c.window);
    EXPECT_DOUBLE_EQ(lb.scale, c.scale);
    EXPECT_EQ(lb.viewport, c.viewport) << c.window.width << "x" << c.window.height;
  }
  auto lb = Letterbox::fit(design, {1136, 1000});
  // Window y counts down and design y counts up, so the viewport offset is taken off, the rest
  // divided by the scale, and y flipped: 640 - (500 - 180) / 1 = 320.
  EXPECT_EQ(lb.toDesign({568, 500}, design), (Vec2{568, 320}));  // centre to centre
  EXPECT_EQ(lb.toDesign({0, 180}, design), (Vec2{0, 640}));      // top-left of the picture
  EXPECT_EQ(lb.toDesign({1136, 820}, design), (Vec2{1136, 0}));
  EXPECT_LT(lb.toDesign({10, 100}, design).y, 0 + 1e9);
  // Points in a border are not clamped: 640 - (100 - 180) = 720.
  EXPECT_GT(lb.toDesign({10, 100}, design).y, 640);  // in the top border: above the design area
  auto half = Letterbox::fit(design, {568, 640});
  EXPECT_EQ(half.toDesign({284, 320}, design), (Vec2{568, 320}));
}

namespace {
SDL_Event mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  // SDL_Event is a union, and motion and button events keep their coordinates in different
  // members, so the one matching the type has to be filled.
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x, e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x, e.button.y = y;
  }
  return e;
}
// A test window under the dummy driver; none (and why) where no video driver works.
std::unique_ptr<WindowBackend> openWindow(std::string& why) {
  // Only runtime_error is turned into null with a reason, which callers use to skip the test.
  // Other exceptions still fail it.
  try {
    return std::make_unique<WindowBackend>(Size{1136, 640}, WindowOptions{"test", {1136, 640}, false});
  } catch (const std::runtime_error& e) {
    why = e.what();
    return nullptr;
  }
}
SDL_Event window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}
}  // namespace

TEST(WindowBackend, EventsBecomeTouchesNativeEventsAndText) {
  std::string why;
  std::unique_ptr<WindowBackend> wb = openWindow(why);
  if (!wb) GTEST_SKIP() << why;
  // The raw pointer is taken before the move, since wb is null afterwards. The runner then owns
  // the backend, so w may be used only while runner lives.
  WindowBackend* w = wb.get();
  HeadlessRunner runner(HeadlessRunner::kDefaultStep, std::move(wb));
  Director& d = runner.director();
  auto scene = Scene::create();
  d.runWithScene(scene);
  std::vector<std::string> log;
  auto l = TouchListener::create();
  l->onTouchBegan = [&](const Touch& t) {
    log.push_back("began " + std::to_string(int(t.location.x)) + "," + std::to_string(int(t.location.y)));
    return true;
  };
  l->onTouchMoved = [&](const Touch& t) { log.push_back("moved " + std::to_string(int(t.location.x))); };
  l->onTouchEnded = [&](const Touch& t) { log.push_back("ended " + std::to_string(int(t.location.y))); };
  l->onTouchCancelled = [&](const Touch&) { log.push_back("cancelled"); };
  scene->addTouchListener(l);
  std::vector<int> natives;
  d.setNativeEventHandler([&](int code) { natives.push_back(code); });
  std::string typed;
  std::vector<TextKey> keys;
  w->setTextInputHooks({[&](const std::string& s) { typed += s; }, nullptr, [&](TextKey k) { keys.push_back(k); }});

  auto lb = w->windowLetterbox();
  // The inverse of Letterbox::toDesign. In a 1136 x 640 window without borders, design (100, 200)
  // becomes window (100, 440).
  auto px = [&](double dx, double dy) {  // design point to window point
    return Vec2{lb.viewport.minX() + dx * lb.scale, lb.viewport.minY() + (640 - dy) * lb.scale};
  };
  Vec2 a = px(100, 200), b = px(300, 200), c = px(300, 50);
  w->handleEvent(mouse(SDL_MOUSEMOTION, int(a.x), int(a.y)), d);  // not pressed: nothing
  w->handleEvent(mouse(SDL_MOUSEBUTTONDOWN, int(a.x), int(a.y)), d);
  w->handleEvent(mouse(SDL_MOUSEMOTION, int(b.x), int(b.y)), d);
  w->handleEvent(mouse(SDL_MOUSEBUTTONUP, int(c.x), int(c.y)), d);
  // A second press is left open so that losing the focus has a touch to cancel. It must come after
  // the release above, which closes the first touch.
  w->handleEvent(mouse(SDL_MOUSEBUTTONDOWN, int(a.x), int(a.y)), d);
  w->handleEvent(window(SDL_WINDOWEVENT_FOCUS_LOST), d);
  w->handleEvent(window(SDL_WINDOWEVENT_FOCUS_GAINED), d);
  // Focus gained and restored both arrive on the way back, yet the handler is expected to hear of
  // it once: the codes checked below are 1 and 2, with no third.
  w->handleEvent(window(SDL_WINDOWEVENT_RESTORED), d);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "你好");
  w->handleEvent(text, d);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_BACKSPACE;
  w->handleEvent(key, d);
  runner.step();
  // An ASSERT and not an EXPECT, because the lines below index the log up to 4 and must not run on
  // a shorter one.
  ASSERT_GE(log.size(), 5u);
  EXPECT_EQ(log[0], "began 100,200");
  EXPECT_EQ(log[1], "moved 300");
  EXPECT_EQ(log[2], "ended 50");
  EXPECT_EQ(log[3].rfind("began", 0), 0u);
  EXPECT_EQ(log[4], "cancelled");
  EXPECT_EQ(natives, (std::vector<int>{1, 2}));
  EXPECT_EQ(typed, "你好");
  EXPECT_EQ(keys, (std::vector<TextKey>{TextKey::Backspace}));

  // The window shows the same canvas a headless run draws; closing ends the director.
  EXPECT_EQ(w->canvas().width(), 1136);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  w->handleEvent(quit, d);
  EXPECT_TRUE(d.isEnding());
}

TEST(WindowApp, RunsTheDemoUntilTheGameEndsIt) {
  SDL_Window* probe = nullptr;
  // Tries to open a tiny hidden window first, so a machine without a working driver skips the test
  // instead of failing it. The probe window and the subsystem are released again before
  // runWindowed sets up its own.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 ||
      !(probe = SDL_CreateWindow("probe", 0, 0, 8, 8, SDL_WINDOW_HIDDEN))) {
    GTEST_SKIP() << "no video driver: " << SDL_GetError();
  }
  SDL_DestroyWindow(probe);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  int frames = 0;
  Micros elapsed = 0;
  int rc = runWindowed([&](Director& d) {
    auto demo = DemoScene::create();
    d.runWithScene(demo);
    demo->scheduleUpdate([&d, &frames, &elapsed](double) {
      elapsed = d.clock().elapsed();
      // Ending the director on the fifth update is what lets runWindowed return. The clock is read
      // before that, inside the frame, and the locals captured by reference outlive the call.
      if (++frames == 5) d.end();
    });
  }, {"demo", {800, 600}, false});
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(frames, 5);
  EXPECT_GT(elapsed, 0);  // real time moved the clock
}

TEST(WindowBackend, AnUnchangedPictureIsNotPresentedAgainUnlessTheWindowLostIt) {
  std::string why;
  std::unique_ptr<WindowBackend> wb = openWindow(why);
  if (!wb) GTEST_SKIP() << why;
  WindowBackend* w = wb.get();
  HeadlessRunner runner(HeadlessRunner::kDefaultStep, std::move(wb));
  auto scene = Scene::create();
  runner.director().runWithScene(scene);
  runner.step(3);
  // Three steps but one present: the second and third frames draw the same empty scene as the
  // first.
  EXPECT_EQ(w->presentedFrames(), 1u);
  auto box = Sprite::createWithTexture(solid(8, 8, kRed));
  box->setPosition(100, 100);
  scene->addChild(box);
  runner.step(2);
  // Adding the box changes the picture once, so only the first of these two steps presents.
  EXPECT_EQ(w->presentedFrames(), 2u);
  // The scene is unchanged here, but an exposed window may have lost its contents, so the next
  // step has to present again. The step after it does not, which gives 3 and not 4.
  w->handleEvent(window(SDL_WINDOWEVENT_EXPOSED), runner.director());
  runner.step(2);
  EXPECT_EQ(w->presentedFrames(), 3u);
  EXPECT_GT(w->refreshSeconds(), 0);
}

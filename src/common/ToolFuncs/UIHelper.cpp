// The toolkit's toast.
#include "common/ToolFuncs/UIHelper.h"

#include <string>

#include "common/common.h"
#include "engine/director/Director.h"
#include "Layer/Alert/AlertBar.h"

namespace UIHelper {

void showAlertBar(std::string_view text) {
  if (text.empty()) return;
  auto* director = eng::Director::getInstance();
  eng::Scene* scene = director ? director->getRunningScene() : nullptr;
  if (!scene) return;
  auto bar = AlertBar::create(std::string(text));
  bar->setPosition(pWinSize.width / 2, pWinSize.height / 2);
  scene->addChild(bar, kAlertBarZ);
}

}  // namespace UIHelper

// The hub scene's class operations.
#include "scene/IndexScene.h"

void IndexScene::updatePower() {}
void IndexScene::updateExp() {}
void IndexScene::updateSilver() {}
void IndexScene::updateGold() {}
void IndexScene::updateInfo() {}
void IndexScene::setVipDown() {}
void IndexScene::setTopVisible(bool visible) { (void)visible; }

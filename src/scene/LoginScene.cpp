// The login scene.
#include "scene/LoginScene.h"

#include "lib/Data.h"

void LoginScene::new_() { Data::status = Data::kStatusLogin; }
void LoginScene::createSprite() {}
void LoginScene::createServerInfo() {}

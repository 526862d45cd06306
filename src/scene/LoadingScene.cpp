// The loading scene.
#include "scene/LoadingScene.h"

#include "lib/Data.h"

void LoadingScene::new_(const nlohmann::json& gameLoginReply) {
  Data::status = Data::kStatusLoading;
  Data::startList = gameLoginReply;
}

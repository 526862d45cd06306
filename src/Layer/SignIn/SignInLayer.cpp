// The monthly sign-in screen (an empty layer of its name for now).
#include "Layer/SignIn/SignInLayer.h"

eng::Ptr<SignInLayer> SignInLayer::create(DataParser::SignInCalendar calendar) {
  auto layer = eng::make<SignInLayer>();
  layer->setName("SignInLayer");
  layer->m_calendar = std::move(calendar);
  return layer;
}

// The card catalogue singleton.
#include "common/CardFactory.h"

#include <memory>

namespace {
std::unique_ptr<CardFactory>& instance() {
  static std::unique_ptr<CardFactory> factory;
  return factory;
}
}  // namespace

CardFactory& CardFactory::getInstance() {
  auto& f = instance();
  if (!f) f = std::make_unique<CardFactory>();
  return *f;
}

void CardFactory::destroyInstance() { instance().reset(); }

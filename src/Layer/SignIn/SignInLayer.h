// The monthly sign-in screen; for now an empty layer of its name holding its calendar.
#pragma once

#include "common/DataParser.h"
#include "engine/node/Scene.h"

class SignInLayer : public eng::Layer {
 public:
  // The caller adds it to the running scene at z 5.
  static eng::Ptr<SignInLayer> create(DataParser::SignInCalendar calendar);

  DataParser::SignInCalendar m_calendar;
};

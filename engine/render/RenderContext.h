// What a node draws into during a frame's visit. The null backend's context only counts.
#pragma once

#include <cstddef>

namespace eng {

class RenderContext {
 public:
  virtual ~RenderContext() = default;
  // Nodes whose draw ran this frame.
  size_t drawnNodes = 0;
};

}  // namespace eng

// The screen preload cache: the shared sprite sheets and each screen's preloaded pictures.
#pragma once

class LoadAsync {
 public:
  // Loads the shared sprite sheets into the frame cache.
  static void createCache();
};

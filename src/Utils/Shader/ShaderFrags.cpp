// Filling the parametric grey program.
#include "Utils/Shader/ShaderFrags.h"

#include <cstdio>

namespace ShaderFrags {

std::string fillFrag2(double wr, double wg, double wb, double fa) {
  // The program text is fixed; four numbers of six decimals cannot outgrow this.
  char buf[1024];
  int n = std::snprintf(buf, sizeof buf, Frag2Fmt, wr, wg, wb, fa);
  if (n < 0 || static_cast<size_t>(n) >= sizeof buf) return {};
  return std::string(buf, static_cast<size_t>(n));
}

}  // namespace ShaderFrags

// Filling the parametric grey program.
#include "Utils/Shader/ShaderFrags.h"

#include <cstdio>
#include <vector>

namespace ShaderFrags {

std::string fillFrag2(double wr, double wg, double wb, double fa) {
  int n = std::snprintf(nullptr, 0, Frag2Fmt, wr, wg, wb, fa);
  if (n < 0) return {};
  std::vector<char> buf(static_cast<size_t>(n) + 1);
  std::snprintf(buf.data(), buf.size(), Frag2Fmt, wr, wg, wb, fa);
  return std::string(buf.data(), static_cast<size_t>(n));
}

}  // namespace ShaderFrags

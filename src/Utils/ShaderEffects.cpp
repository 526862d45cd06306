// The grey effects: program sources to drawing programs, set on the node.
#include "Utils/ShaderEffects.h"

#include <cstdio>
#include <string>

#include "Utils/Shader/ShaderFrags.h"
#include "Utils/Shader/ShaderVetexs.h"
#include "engine/base/Log.h"

namespace ShaderEffects {

namespace {

// Maps shader source texts to the engine's ready-made drawing programs and sets them on nodes. The
// setters hand a vertex and a pixel source to apply(), which goes through buildProgram(). There
// the vertex source is only checked for being known, and the pixel source alone picks the program.
bool knownVertex(std::string_view v) {
  return v == ShaderVetexs::PosTextureColor_noMVP || v == ShaderVetexs::PosTextureColor_noMVP2;
}

// The four numbers of a filled Frag2Fmt, when the text is exactly that template filled.
bool readFrag2(std::string_view fragment, double& wr, double& wg, double& wb, double& fa) {
  // sscanf needs a terminated string, which a string_view does not promise.
  std::string text(fragment);
  size_t weights = text.find("vec3(");
  size_t alpha = text.find("c.a * ");
  if (weights == std::string::npos || alpha == std::string::npos) return false;
  if (std::sscanf(text.c_str() + weights + 5, "%lf, %lf, %lf", &wr, &wg, &wb) != 3) return false;
  if (std::sscanf(text.c_str() + alpha + 6, "%lf", &fa) != 1) return false;
  // Filling the template again and comparing the whole text rejects anything that merely contains
  // similar numbers.
  return ShaderFrags::fillFrag2(wr, wg, wb, fa) == text;
}

void apply(eng::Node* node, std::string_view vertex, std::string_view fragment) {
  if (!node) return;
  node->setProgram(buildProgram(vertex, fragment));
}

}  // namespace

eng::DrawProgram buildProgram(std::string_view vertex, std::string_view fragment) {
  if (!knownVertex(vertex)) {
    eng::log::warn("unknown vertex program; drawing normally");
    return eng::DrawProgram::normal();
  }
  if (fragment == ShaderFrags::Normal) return eng::DrawProgram::normal();
  if (fragment == ShaderFrags::GreyScale) return eng::DrawProgram::grey();
  // Needs its own comparison: readFrag2() would read its 0.2 but refill it as 0.200000, which does
  // not match.
  if (fragment == ShaderFrags::GreyAndFade) return eng::DrawProgram::greyFade();
  double wr = 0, wg = 0, wb = 0, fa = 0;
  if (readFrag2(fragment, wr, wg, wb, fa)) return eng::DrawProgram::parametric(wr, wg, wb, fa);
  eng::log::warn("unknown pixel program; drawing normally");
  return eng::DrawProgram::normal();
}

void setGreyEffect(eng::Node* node) {
  apply(node, ShaderVetexs::PosTextureColor_noMVP, ShaderFrags::GreyScale);
}

void setGreyFadeEffect(eng::Node* node) {
  apply(node, ShaderVetexs::PosTextureColor_noMVP, ShaderFrags::GreyAndFade);
}

// The numbers pass through text with six decimals, so 0.3333333 arrives as 0.333333.
void setShaderEffect(eng::Node* node, double wr, double wg, double wb, double fa) {
  apply(node, ShaderVetexs::PosTextureColor_noMVP, ShaderFrags::fillFrag2(wr, wg, wb, fa));
}

// The weights add up to 1, so white stays white, while pure red becomes a grey of 0.4.
void setGreyEffect1(eng::Node* node) { setShaderEffect(node, 0.4, 0.4, 0.2, 1); }

void setGreyEffect2(eng::Node* node) {
  apply(node, ShaderVetexs::PosTextureColor_noMVP2, ShaderFrags::GreyScale);
}

void resetGLState(eng::Node* node) {
  apply(node, ShaderVetexs::PosTextureColor_noMVP, ShaderFrags::Normal);
}

}  // namespace ShaderEffects

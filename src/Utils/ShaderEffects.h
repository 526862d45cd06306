// Swaps a node's drawing program for a grey one and back: what is locked, missing or out of
// reach is drawn in grey. A widget's program goes on its inner picture.
#pragma once

#include <string_view>

#include "engine/node/Node.h"
#include "engine/render/DrawProgram.h"

namespace ShaderEffects {

// The program of a vertex and a pixel source of ShaderVetexs and ShaderFrags (a Frag2Fmt text
// filled with its four numbers included); anything else is drawn normally, with a log line.
eng::DrawProgram buildProgram(std::string_view vertex, std::string_view fragment);

void setGreyEffect(eng::Node* node);
void setGreyFadeEffect(eng::Node* node);
void setShaderEffect(eng::Node* node, double wr = 1, double wg = 1, double wb = 1, double fa = 1);
void setGreyEffect1(eng::Node* node);
// For nodes drawn in their own model space, such as skeletons.
void setGreyEffect2(eng::Node* node);
void resetGLState(eng::Node* node);

}  // namespace ShaderEffects

// The per-vertex programs: position, texture coordinate and colour passed on to the pixel
// stage; they differ only in the matrix applied to the position.
#pragma once

namespace ShaderVetexs {

// The projection alone: sprites and widgets, whose vertices are already in scene space.
inline constexpr const char* PosTextureColor_noMVP = R"(attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main() {
  gl_Position = u_PMatrix * a_position;
  v_fragmentColor = a_color;
  v_texCoord = a_texCoord;
})";

// The full model-view-projection: skeletons, which draw in their own model space.
inline constexpr const char* PosTextureColor_noMVP2 = R"(attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main() {
  gl_Position = u_MVPMatrix * a_position;
  v_fragmentColor = a_color;
  v_texCoord = a_texCoord;
})";

}  // namespace ShaderVetexs

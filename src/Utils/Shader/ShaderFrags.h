// The per-pixel programs: ordinary textured drawing and the greys (c is the texture colour).
#pragma once

#include <string>

namespace ShaderFrags {

// vertex colour x c.
inline constexpr const char* Normal = R"(varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main() {
  gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
})";

// Rec. 709 luma in all three channels, alpha kept; the vertex colour is ignored.
inline constexpr const char* GreyScale = R"(varying mediump vec2 v_texCoord;
void main() {
  mediump vec4 c = texture2D(u_texture, v_texCoord);
  mediump float grey = dot(c.rgb, vec3(0.2126, 0.7152, 0.0722));
  gl_FragColor = vec4(grey, grey, grey, c.a);
})";

// The same grey with a fifth of the alpha.
inline constexpr const char* GreyAndFade = R"(varying mediump vec2 v_texCoord;
void main() {
  mediump vec4 c = texture2D(u_texture, v_texCoord);
  mediump float grey = dot(c.rgb, vec3(0.2126, 0.7152, 0.0722));
  gl_FragColor = vec4(grey, grey, grey, c.a * 0.2);
})";

// Weights wr, wg, wb and alpha factor fa, filled in that order with six decimals.
inline constexpr const char* Frag2Fmt = R"(varying mediump vec2 v_texCoord;
void main() {
  mediump vec4 c = texture2D(u_texture, v_texCoord);
  mediump float grey = dot(c.rgb, vec3(%.6f, %.6f, %.6f));
  gl_FragColor = vec4(grey, grey, grey, c.a * %.6f);
})";

// Frag2Fmt filled with the four numbers.
std::string fillFrag2(double wr, double wg, double wb, double fa);

}  // namespace ShaderFrags

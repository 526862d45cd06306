// The LAME encoder call.
#include "Mp3Writer.h"

#include <lame/lame.h>

#include <memory>
#include <stdexcept>

namespace soundgen {

// Encodes all samples in one call and returns the whole MP3 stream in memory. The settings go on
// the LAME handle first, lame_init_params then puts them into effect, and encoding and a final
// flush follow in that order. A failure at any step throws, and the handle is closed on each way
// out.
std::vector<unsigned char> encodeMp3(const std::vector<int16_t>& samples, int sampleRate,
                                     int kbps) {
  std::unique_ptr<lame_global_flags, int (*)(lame_global_flags*)> lame(lame_init(), lame_close);
  if (!lame) throw std::runtime_error("lame_init failed");
  lame_global_flags* gf = lame.get();
  lame_set_num_channels(gf, 1);
  lame_set_in_samplerate(gf, sampleRate);
  lame_set_out_samplerate(gf, sampleRate);
  lame_set_mode(gf, MONO);
  lame_set_VBR(gf, vbr_off);
  lame_set_brate(gf, kbps);
  lame_set_quality(gf, 5);
  lame_set_bWriteVbrTag(gf, 0);
  lame_set_write_id3tag_automatic(gf, 0);
  if (lame_init_params(gf) < 0) throw std::runtime_error("LAME refused the settings");

  // LAME's own bound for the output of one call, plus room for the flush.
  std::vector<unsigned char> out(samples.size() * 5 / 4 + 7200 + 7200);
  // With one channel, the same samples are passed for left and right.
  auto* pcm = const_cast<short*>(reinterpret_cast<const short*>(samples.data()));
  int n = lame_encode_buffer(gf, pcm, pcm, static_cast<int>(samples.size()), out.data(),
                             static_cast<int>(out.size()));
  if (n < 0) throw std::runtime_error("LAME failed to encode (" + std::to_string(n) + ")");
  // Writes the samples LAME still holds after the first n bytes. For 44100 samples the buffer has
  // 55125 + 14400 = 69525 bytes.
  int tail = lame_encode_flush(gf, out.data() + n, static_cast<int>(out.size()) - n);
  if (tail < 0) throw std::runtime_error("LAME failed to flush (" + std::to_string(tail) + ")");
  out.resize(static_cast<size_t>(n + tail));
  return out;
}

}  // namespace soundgen

/*
 * Feeds PCM samples through libvorbisenc and collects the finished Ogg pages in memory.
 * EncodeOggVorbis sets up the encoder, writes the header pages and submits the samples in chunks;
 * after each chunk Drain moves finished blocks into packets and packets into pages, which
 * AppendPage copies out. The dsp, block and stream states carry over from chunk to chunk, so the
 * order of calls matters.
 */
#include "tools/makedemo/sounds/OggVorbisWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace demo {

namespace {

constexpr int kSerialNumber = 0x53696C76;  // fixed, for byte-identical files
constexpr int kChunkFrames = 1024;

// Copies at once, because the page only points into the stream's own buffers, which later calls
// reuse.
void AppendPage(Bytes& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

// Takes every finished block through the encoder into pages.
void Drain(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream, Bytes& out) {
  ogg_packet packet;
  ogg_page page;
  while (vorbis_analysis_blockout(&dsp, &block) == 1) {
    // The null packet leaves the output to the bitrate manager, which the next two calls feed and
    // empty.
    vorbis_analysis(&block, nullptr);
    vorbis_bitrate_addblock(&block);
    while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
      ogg_stream_packetin(&stream, &packet);
      while (ogg_stream_pageout(&stream, &page) != 0) AppendPage(out, page);
    }
  }
}

}  // namespace

Bytes EncodeOggVorbis(const std::vector<int16_t>& samples, uint32_t rate, float quality) {
  Bytes out;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 1, static_cast<long>(rate), quality) != 0) {
    // Only info has been set up by now, so it alone is cleared.
    vorbis_info_clear(&info);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ENCODER", "makedemo");
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, kSerialNumber);

  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  // Flushing, unlike pageout, also emits a part-filled page, so the audio starts on a fresh page
  // as Vorbis requires.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);

  for (size_t at = 0; at < samples.size(); at += kChunkFrames) {
    // The last chunk may be short: 2500 samples go in as 1024, 1024 and 452.
    const size_t frames = std::min<size_t>(kChunkFrames, samples.size() - at);
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(frames));
    for (size_t i = 0; i < frames; ++i) buffer[0][i] = static_cast<float>(samples[at + i]) / 32768.0f;
    vorbis_analysis_wrote(&dsp, static_cast<int>(frames));
    Drain(dsp, block, stream, out);
  }
  // A count of zero marks the end of the stream and releases the blocks still held back.
  vorbis_analysis_wrote(&dsp, 0);
  Drain(dsp, block, stream, out);
  while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);

  // Taken down in reverse order of setup, since the block refers to dsp and dsp to info.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace demo

/*
 * Simulates playback with a clock instead of sound. Loading reads a file only to work out its
 * length; starting a voice stamps a slot with the current clock, and whether it still plays and
 * where it has got to are computed from that stamp on demand. Nothing ticks per voice, so Advance
 * only moves the clock.
 */
#include "platform/audio/SilentAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "platform/core/Assert.h"
#include "platform/core/ContentFiles.h"

namespace bv {

namespace {

// Little-endian: bytes 44 AC 00 00 give 0xAC44, or 44100. The top byte is widened to unsigned
// first, because shifting 0x80 or more by 24 does not fit a signed int.
uint32_t Le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Walks the chunks after the 12-byte header and divides the data size by the bytes per second from
// the format chunk: 176400 bytes at 88200 a second last 2 seconds.
bool WavLength(std::span<const unsigned char> b, double& seconds, std::string& error) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  uint32_t byteRate = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = Le32(&b[at + 4]);
    const unsigned char* body = &b[at + 8];
    if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16 && at + 8 + 16 <= b.size()) {
      byteRate = Le32(body + 8);
    } else if (std::memcmp(&b[at], "data", 4) == 0) {
      // A data chunk ahead of the format chunk has no rate to divide by, so the search ends in the
      // error below.
      if (byteRate == 0) break;
      // The size in the header can exceed what a cut-off file holds; only the bytes present count.
      const uint64_t available = b.size() - (at + 8);
      seconds = static_cast<double>(std::min<uint64_t>(size, available)) / byteRate;
      return true;
    }
    // Chunks are padded to an even size: one of 5 bytes moves on by 8 + 5 + 1 = 14.
    at += 8 + static_cast<size_t>(size) + (size & 1);
  }
  error = "WAVE file without a usable format or data chunk";
  return false;
}

// The sample rate comes from the identification header on the first page, the length from
// the granule position (samples so far) of the last page.
bool OggLength(std::span<const unsigned char> b, double& seconds, std::string& error) {
  if (b.size() < 28 || std::memcmp(b.data(), "OggS", 4) != 0) {
    error = "not an Ogg file";
    return false;
  }
  const size_t segments = b[26];
  // The first packet follows the 27-byte page header and its segment table, whose entry count is
  // byte 26.
  const size_t packet = 27 + segments;
  if (b.size() < packet + 16 || b[packet] != 1 || std::memcmp(&b[packet + 1], "vorbis", 6) != 0) {
    error = "Ogg file without a Vorbis stream";
    return false;
  }
  const uint32_t rate = Le32(&b[packet + 12]);
  // Searches backwards, so the first match is the last page. Starting 14 bytes before the end
  // keeps the 8 granule bytes at offset 6 inside the buffer.
  for (size_t at = b.size() - 14; rate > 0 && at > 0; --at) {
    if (std::memcmp(&b[at], "OggS", 4) != 0) continue;
    uint64_t granule = 0;
    for (int i = 7; i >= 0; --i) granule = (granule << 8) | b[at + 6 + i];
    seconds = static_cast<double>(granule) / rate;
    return true;
  }
  error = "Ogg Vorbis file without a sample rate or length";
  return false;
}

}  // namespace

// A slot number must fit the low byte of a voice id, hence the upper limit.
SilentAudioDevice::SilentAudioDevice(int maxVoices) : voices_(static_cast<size_t>(std::clamp(maxVoices, 1, 255))) {
  plays_.reserve(kPlayRecordLimit);
}

ClipId SilentAudioDevice::LoadClip(const std::string& file, std::string& error) {
  std::string text, why;
  if (ContentFiles::Read(file, text, why) != ContentFiles::ReadResult::Ok) {
    error = "cannot open " + file;
    return kNoClip;
  }
  // The bytes as read, looked at in place: a copy would touch every byte of a long music file.
  const std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  double length = 0;
  const bool ok = bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0 ? OggLength(bytes, length, error)
                                                                                 : WavLength(bytes, length, error);
  if (!ok) return kNoClip;
  ++loads_;
  clips_.push_back({file, length});
  return static_cast<ClipId>(clips_.size() - 1);
}

float SilentAudioDevice::ClipLength(ClipId clip) const {
  return clip >= 0 && clip < static_cast<ClipId>(clips_.size()) ? static_cast<float>(clips_[clip].length) : 0.f;
}

const std::string& SilentAudioDevice::ClipFile(ClipId clip) const {
  static const std::string none;
  return clip >= 0 && clip < static_cast<ClipId>(clips_.size()) ? clips_[clip].file : none;
}

const SilentAudioDevice::Voice* SilentAudioDevice::Find(VoiceId voice) const {
  if (voice == kNoVoice) return nullptr;
  // The slot alone is not enough: comparing the whole id rejects a stale one whose slot has since
  // been reused.
  const size_t slot = voice & 0xFF;
  return slot < voices_.size() && voices_[slot].id == voice ? &voices_[slot] : nullptr;
}

// A finished voice keeps its id until its slot is reused; only the clock tells that it has ended.
// A loop of zero length counts as not running, which also keeps Position from taking a remainder
// by zero.
bool SilentAudioDevice::Running(const Voice& v) const {
  if (v.id == kNoVoice) return false;
  return v.loop ? clips_[v.clip].length > 0 : clock_ - v.started < clips_[v.clip].length;
}

VoiceId SilentAudioDevice::Start(const VoiceRequest& request) {
  // Audio starts only clips this device loaded; kNoClip never gets here.
  BV_ASSERT(request.clip >= 0 && request.clip < static_cast<ClipId>(clips_.size()), "a clip id this device never made");
  if (request.clip < 0 || request.clip >= static_cast<ClipId>(clips_.size())) return kNoVoice;
  for (size_t slot = 0; slot < voices_.size(); ++slot) {
    Voice& v = voices_[slot];
    if (Running(v)) continue;
    // Serial above, slot in the low byte: serial 3 in slot 2 gives 0x302. Serials restart at 1,
    // not 0, so slot 0 never yields kNoVoice.
    v.id = (nextSerial_++ << 8) | static_cast<VoiceId>(slot);
    if (nextSerial_ >= (1u << 24)) nextSerial_ = 1;
    v.clip = request.clip;
    v.loop = request.loop;
    v.muted = request.muted;
    v.volume = request.volume;
    v.started = clock_;
    // Bounded: a long headless run keeps the most recent half.
    if (plays_.size() == kPlayRecordLimit) plays_.erase(plays_.begin(), plays_.begin() + kPlayRecordLimit / 2);
    // The record is a copy of the request as started; a later SetGain does not alter it.
    plays_.push_back(
        {clock_, v.id, request.clip, request.source, request.oneShot, request.loop, request.muted, request.volume});
    return v.id;
  }
  return kNoVoice;
}

void SilentAudioDevice::Stop(VoiceId voice) {
  if (Voice* v = Find(voice)) v->id = kNoVoice;
}

void SilentAudioDevice::SetGain(VoiceId voice, float volume, bool muted) {
  if (Voice* v = Find(voice)) {
    v->volume = volume;
    v->muted = muted;
  }
}

bool SilentAudioDevice::IsPlaying(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v && Running(*v);
}

bool SilentAudioDevice::IsAudible(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v && Running(*v) && !v->muted && v->volume > 0;
}

float SilentAudioDevice::Position(VoiceId voice) const {
  const Voice* v = Find(voice);
  if (!v || !Running(*v)) return 0;
  const double length = clips_[v->clip].length;
  const double elapsed = clock_ - v->started;
  // A 3-second loop started at clock 10 stands at 1 second when the clock reads 17.
  return static_cast<float>(v->loop ? std::fmod(elapsed, length) : std::min(elapsed, length));
}

int SilentAudioDevice::playingVoices() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [this](const Voice& v) { return Running(v); }));
}

void SilentAudioDevice::Advance(double seconds) {
  if (seconds > 0 && !paused_) clock_ += seconds;
}

}  // namespace bv

#include "platform/audio/backend/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
#include <string>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/core/ContentFiles.h"

namespace bv {

namespace {
bool g_open = false;

int Gain(float volume, bool muted) {
  return muted ? 0 : static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}
}  // namespace

struct MixerAudioDevice::State {
  struct Clip {
    Mix_Chunk* chunk = nullptr;
    float length = 0;
    // A compressed file (music) decodes on a thread of its own: a second of Vorbis costs a few
    // milliseconds, and the menu's first frame should not wait for its track.
    std::future<Mix_Chunk*> decoding;
  };
  struct Channel {
    VoiceId id = kNoVoice;
    ClipId clip = kNoClip;
    bool loop = false;
    bool waiting = false;  // started before its clip finished decoding: plays once it has
    Uint64 started = 0;
  };
  // Takes a finished decode; `wait` blocks for one still running.
  void Settle(Clip& clip, bool wait) {
    if (!clip.decoding.valid()) return;
    if (!wait && clip.decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    clip.chunk = clip.decoding.get();
    clip.length = clip.chunk && bytesPerSecond > 0 ? static_cast<float>(clip.chunk->alen) / bytesPerSecond : 0.f;
  }
  std::vector<Clip> clips;
  std::vector<Channel> channels;
  int bytesPerSecond = 0;
  uint32_t nextSerial = 1;
};

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Open(std::string& error, int voices) {
  if (g_open) {
    error = "a mixer audio device is already open";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("SDL audio: ") + SDL_GetError();
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);  // WAV needs no decoder library; a missing OGG one shows at load time
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = std::string("SDL_mixer: ") + Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  auto state = std::make_unique<State>();
  const int count = std::clamp(voices, 1, 255);
  Mix_AllocateChannels(count);
  state->channels.resize(static_cast<size_t>(count));
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  state->bytesPerSecond = frequency * channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
  g_open = true;
  return std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice(std::move(state)));
}

MixerAudioDevice::MixerAudioDevice(std::unique_ptr<State> state) : state_(std::move(state)) {}

MixerAudioDevice::~MixerAudioDevice() {
  Mix_HaltChannel(-1);
  for (auto& c : state_->clips) {
    state_->Settle(c, true);
    Mix_FreeChunk(c.chunk);
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_open = false;
}

ClipId MixerAudioDevice::LoadClip(const std::string& file, std::string& error) {
  auto bytes = std::make_shared<std::string>();
  std::string why;
  if (ContentFiles::Read(file, *bytes, why) != ContentFiles::ReadResult::Ok) {
    error = "cannot open " + file + " (" + why + ")";
    return kNoClip;
  }
  auto rw = [&bytes] { return SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())); };
  State::Clip clip;
  if (bytes->size() >= 4 && std::memcmp(bytes->data(), "OggS", 4) == 0) {
    // Opening the stream reads its headers: a file that does not decode is refused here, as a
    // whole decode would refuse it; the samples follow in the background.
    Mix_Music* probe = Mix_LoadMUS_RW(rw(), 1);
    if (!probe) {
      error = Mix_GetError();
      return kNoClip;
    }
    Mix_FreeMusic(probe);
    clip.decoding = std::async(std::launch::async, [bytes] {
      Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
      SDL_TLSCleanup();  // SDL's per-thread state (its error text), which a thread it did not start keeps
      return chunk;
    });
  } else {
    // The chunk is decoded whole, so the bytes need not outlive this call.
    clip.chunk = Mix_LoadWAV_RW(rw(), 1);
    if (!clip.chunk) {
      error = Mix_GetError();
      return kNoClip;
    }
    clip.length = state_->bytesPerSecond > 0 ? static_cast<float>(clip.chunk->alen) / state_->bytesPerSecond : 0.f;
  }
  state_->clips.push_back(std::move(clip));
  return static_cast<ClipId>(state_->clips.size() - 1);
}

float MixerAudioDevice::ClipLength(ClipId clip) const {
  if (clip < 0 || clip >= static_cast<ClipId>(state_->clips.size())) return 0.f;
  state_->Settle(state_->clips[clip], true);
  return state_->clips[clip].length;
}

void MixerAudioDevice::Advance(double) {
  for (int channel = 0; channel < static_cast<int>(state_->channels.size()); ++channel) {
    State::Channel& c = state_->channels[channel];
    if (!c.waiting) continue;
    State::Clip& clip = state_->clips[c.clip];
    state_->Settle(clip, false);
    if (clip.decoding.valid()) continue;  // still decoding
    c.waiting = false;
    // The gain is already set on the channel. A clip that failed to decode ends the voice.
    if (!clip.chunk || Mix_PlayChannel(channel, clip.chunk, c.loop ? -1 : 0) != channel) {
      c.id = kNoVoice;
      continue;
    }
    c.started = SDL_GetPerformanceCounter();
  }
}

int MixerAudioDevice::maxVoices() const { return static_cast<int>(state_->channels.size()); }

int MixerAudioDevice::Channel(VoiceId voice) const {
  if (voice == kNoVoice) return -1;
  const int channel = static_cast<int>(voice & 0xFF);
  if (channel >= static_cast<int>(state_->channels.size()) || state_->channels[channel].id != voice) return -1;
  return state_->channels[channel].waiting || Mix_Playing(channel) ? channel : -1;
}

VoiceId MixerAudioDevice::Start(const VoiceRequest& request) {
  // Audio starts only clips this device loaded; kNoClip never gets here.
  BV_ASSERT(request.clip >= 0 && request.clip < static_cast<ClipId>(state_->clips.size()),
            "a clip id this device never made");
  if (request.clip < 0 || request.clip >= static_cast<ClipId>(state_->clips.size())) return kNoVoice;
  State::Clip& clip = state_->clips[request.clip];
  state_->Settle(clip, false);
  const bool waiting = clip.decoding.valid();
  if (!waiting && !clip.chunk) return kNoVoice;  // decoded in the background and failed
  for (int channel = 0; channel < static_cast<int>(state_->channels.size()); ++channel) {
    if (state_->channels[channel].waiting || Mix_Playing(channel)) continue;
    // Gain first, so a muted voice never lets its first samples through.
    Mix_Volume(channel, Gain(request.volume, request.muted));
    if (!waiting && Mix_PlayChannel(channel, clip.chunk, request.loop ? -1 : 0) != channel) return kNoVoice;
    State::Channel& c = state_->channels[channel];
    c.waiting = waiting;
    c.id = (state_->nextSerial++ << 8) | static_cast<VoiceId>(channel);
    if (state_->nextSerial >= (1u << 24)) state_->nextSerial = 1;
    c.clip = request.clip;
    c.loop = request.loop;
    c.started = SDL_GetPerformanceCounter();
    return c.id;
  }
  return kNoVoice;
}

void MixerAudioDevice::SetPaused(bool paused) {
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

void MixerAudioDevice::Stop(VoiceId voice) {
  if (int channel = Channel(voice); channel >= 0) {
    Mix_HaltChannel(channel);
    state_->channels[channel].id = kNoVoice;
    state_->channels[channel].waiting = false;
  }
}

void MixerAudioDevice::SetGain(VoiceId voice, float volume, bool muted) {
  if (int channel = Channel(voice); channel >= 0) Mix_Volume(channel, Gain(volume, muted));
}

bool MixerAudioDevice::IsPlaying(VoiceId voice) const { return Channel(voice) >= 0; }

// SDL_mixer reports no position for chunks; the card plays in real time, so the clock does.
float MixerAudioDevice::Position(VoiceId voice) const {
  const int channel = Channel(voice);
  if (channel < 0) return 0;
  const State::Channel& c = state_->channels[channel];
  if (c.waiting) return 0;
  const float length = state_->clips[c.clip].length;
  const double elapsed =
      static_cast<double>(SDL_GetPerformanceCounter() - c.started) / static_cast<double>(SDL_GetPerformanceFrequency());
  if (length <= 0) return 0;
  return static_cast<float>(c.loop ? std::fmod(elapsed, static_cast<double>(length))
                                   : std::min<double>(elapsed, length));
}

}  // namespace bv

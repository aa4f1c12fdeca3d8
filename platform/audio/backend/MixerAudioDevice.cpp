#include "platform/audio/backend/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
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

// Voice ids carry their channel in the low byte; channels stop at 254, so 255 is the music stream.
constexpr int kMusicChannel = 0xFF;

struct MixerAudioDevice::State {
  struct Clip {
    Mix_Chunk* chunk = nullptr;  // for a streamed clip, made only when it must overlap the stream
    // A streamed clip keeps its compressed file: the music stream decodes from it as it plays.
    std::string encoded;
    bool streamed = false;
    float length = 0;
  };
  struct Channel {
    VoiceId id = kNoVoice;
    ClipId clip = kNoClip;
    bool loop = false;
    Uint64 started = 0;
  };
  std::vector<Clip> clips;
  std::vector<Channel> channels;
  Channel music;                // the one voice on the music stream
  Mix_Music* stream = nullptr;  // what the music stream plays; reads Clip::encoded
  int musicGain = MIX_MAX_VOLUME;

  Channel& Slot(int channel) { return channel == kMusicChannel ? music : channels[static_cast<size_t>(channel)]; }
  const Channel& Slot(int channel) const {
    return channel == kMusicChannel ? music : channels[static_cast<size_t>(channel)];
  }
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
  // One channel: every sound of the game is mono, and chunks are decoded whole into the device's
  // format, so a stereo device would hold each sample twice (a minute of music is 10 MB in
  // stereo). SDL spreads the one channel over the speakers.
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 1, 1024) != 0) {
    error = std::string("SDL_mixer: ") + Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  auto state = std::make_unique<State>();
  const int count = std::clamp(voices, 1, kMusicChannel - 1);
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
  Mix_HaltMusic();
  if (state_->stream) Mix_FreeMusic(state_->stream);
  for (auto& c : state_->clips) Mix_FreeChunk(c.chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_open = false;
}

namespace {
Mix_Music* OpenStream(const std::string& encoded) {
  return Mix_LoadMUS_RW(SDL_RWFromConstMem(encoded.data(), static_cast<int>(encoded.size())), 1);
}
}  // namespace

ClipId MixerAudioDevice::LoadClip(const std::string& file, std::string& error) {
  std::string bytes, why;
  if (ContentFiles::Read(file, bytes, why) != ContentFiles::ReadResult::Ok) {
    error = "cannot open " + file + " (" + why + ")";
    return kNoClip;
  }
  State::Clip clip;
  // Compressed files are the game's music: a track decoded whole is megabytes, its file a tenth of
  // that, so it streams. Uncompressed ones are short effects, decoded once to play on any channel.
  if (bytes.size() >= 4 && bytes.compare(0, 4, "OggS") == 0) {
    Mix_Music* probe = OpenStream(bytes);
    if (!probe) {
      error = Mix_GetError();
      return kNoClip;
    }
    clip.length = static_cast<float>(std::max(Mix_MusicDuration(probe), 0.0));
    Mix_FreeMusic(probe);
    clip.encoded = std::move(bytes);
    clip.streamed = true;
  } else {
    // The chunk is decoded whole, so the bytes need not outlive this call.
    clip.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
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
  return clip >= 0 && clip < static_cast<ClipId>(state_->clips.size()) ? state_->clips[clip].length : 0.f;
}

int MixerAudioDevice::maxVoices() const { return static_cast<int>(state_->channels.size()); }

int MixerAudioDevice::Channel(VoiceId voice) const {
  if (voice == kNoVoice) return -1;
  const int channel = static_cast<int>(voice & 0xFF);
  if (channel == kMusicChannel) return state_->music.id == voice && Mix_PlayingMusic() ? channel : -1;
  if (channel >= static_cast<int>(state_->channels.size()) || state_->channels[channel].id != voice) return -1;
  return Mix_Playing(channel) ? channel : -1;
}

VoiceId MixerAudioDevice::Start(const VoiceRequest& request) {
  // Audio starts only clips this device loaded; kNoClip never gets here.
  BV_ASSERT(request.clip >= 0 && request.clip < static_cast<ClipId>(state_->clips.size()),
            "a clip id this device never made");
  if (request.clip < 0 || request.clip >= static_cast<ClipId>(state_->clips.size())) return kNoVoice;
  State::Clip& clip = state_->clips[request.clip];
  int channel = -1;
  if (clip.streamed && !Mix_PlayingMusic()) {
    if (state_->stream) Mix_FreeMusic(state_->stream);
    state_->stream = OpenStream(clip.encoded);
    if (!state_->stream) return kNoVoice;
    // Gain first, so a muted voice never lets its first samples through.
    state_->musicGain = Gain(request.volume, request.muted);
    Mix_VolumeMusic(state_->musicGain);
    if (Mix_PlayMusic(state_->stream, request.loop ? -1 : 0) != 0) return kNoVoice;
    channel = kMusicChannel;
  } else {
    // A second track while one streams (a sting over the music) decodes whole, once.
    if (!clip.chunk)
      clip.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(clip.encoded.data(), static_cast<int>(clip.encoded.size())), 1);
    if (!clip.chunk) return kNoVoice;
    for (int c = 0; c < static_cast<int>(state_->channels.size()) && channel < 0; ++c) {
      if (Mix_Playing(c)) continue;
      Mix_Volume(c, Gain(request.volume, request.muted));
      if (Mix_PlayChannel(c, clip.chunk, request.loop ? -1 : 0) != c) return kNoVoice;
      channel = c;
    }
    if (channel < 0) return kNoVoice;
  }
  State::Channel& c = state_->Slot(channel);
  c.id = (state_->nextSerial++ << 8) | static_cast<VoiceId>(channel);
  if (state_->nextSerial >= (1u << 24)) state_->nextSerial = 1;
  c.clip = request.clip;
  c.loop = request.loop;
  c.started = SDL_GetPerformanceCounter();
  return c.id;
}

void MixerAudioDevice::SetPaused(bool paused) {
  if (paused) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  } else {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
}

void MixerAudioDevice::Stop(VoiceId voice) {
  const int channel = Channel(voice);
  if (channel < 0) return;
  if (channel == kMusicChannel)
    Mix_HaltMusic();
  else
    Mix_HaltChannel(channel);
  state_->Slot(channel).id = kNoVoice;
}

void MixerAudioDevice::SetGain(VoiceId voice, float volume, bool muted) {
  const int channel = Channel(voice);
  if (channel < 0) return;
  if (channel != kMusicChannel) {
    Mix_Volume(channel, Gain(volume, muted));
  } else if (const int gain = Gain(volume, muted); gain != state_->musicGain) {
    state_->musicGain = gain;
    Mix_VolumeMusic(gain);
  }
}

bool MixerAudioDevice::IsPlaying(VoiceId voice) const { return Channel(voice) >= 0; }

// SDL_mixer reports no position for chunks; the card plays in real time, so the clock does. The
// stream knows where its decoder is (a looping track starts again from zero).
float MixerAudioDevice::Position(VoiceId voice) const {
  const int channel = Channel(voice);
  if (channel < 0) return 0;
  const State::Channel& c = state_->Slot(channel);
  const float length = state_->clips[c.clip].length;
  if (channel == kMusicChannel) {
    const double at = Mix_GetMusicPosition(state_->stream);
    if (at >= 0) return static_cast<float>(length > 0 ? std::min<double>(at, length) : at);
  }
  const double elapsed =
      static_cast<double>(SDL_GetPerformanceCounter() - c.started) / static_cast<double>(SDL_GetPerformanceFrequency());
  if (length <= 0) return 0;
  return static_cast<float>(c.loop ? std::fmod(elapsed, static_cast<double>(length))
                                   : std::min<double>(elapsed, length));
}

}  // namespace bv

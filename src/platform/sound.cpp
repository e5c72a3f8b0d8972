#include "platform/sound.h"

#include <algorithm>

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QPointer>
#include <QString>
#include <QThread>

namespace platform::Sound {

namespace {

int playCount = 0;

std::vector<uint8_t>& Last() {
  static std::vector<uint8_t> last;
  return last;
}

// The sink of the sound now playing; its buffer (holding a copy of the samples) is its child.
QPointer<QAudioSink>& Current() {
  static QPointer<QAudioSink> sink;
  return sink;
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
bool Tag(const std::vector<uint8_t>& b, size_t at, const char* tag) {
  return b[at] == uint8_t(tag[0]) && b[at + 1] == uint8_t(tag[1]) && b[at + 2] == uint8_t(tag[2]) &&
         b[at + 3] == uint8_t(tag[3]);
}

// On a machine without a sound server the audio backend complains on the console when
// it is first asked for a device. The editor simply stays silent there, so those lines
// are dropped while we ask; every other message goes on to the handler that was in place.
QtMessageHandler outerHandler = nullptr;

void DropAudioBackendNoise(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  const bool backend = message.startsWith(QLatin1String("PulseAudioService:")) ||
                       (context.category && qstrncmp(context.category, "qt.multimedia", 13) == 0);
  if (!backend && outerHandler) outerHandler(type, context, message);
}

QAudioDevice DefaultOutput() {
  outerHandler = qInstallMessageHandler(DropAudioBackendNoise);
  QAudioDevice device = QMediaDevices::defaultAudioOutput();
  qInstallMessageHandler(outerHandler);
  return device;
}

void Release(QAudioSink* sink) {
  if (!sink) return;
  sink->disconnect();
  sink->stop();
  sink->deleteLater();
}

}  // namespace

std::optional<WavPcm> ParseWav(const std::vector<uint8_t>& wav) {
  if (wav.size() < 12 || !Tag(wav, 0, "RIFF") || !Tag(wav, 8, "WAVE")) return std::nullopt;
  // The RIFF size may overstate what is there (a cut file); the bytes we have bound it.
  const size_t end = std::min<uint64_t>(wav.size(), uint64_t(U32(wav, 4)) + 8);
  std::optional<WavPcm> format;
  size_t at = 12;
  while (at + 8 <= end) {
    const size_t size = U32(wav, at + 4);
    const size_t body = at + 8;
    const size_t available = end - body;
    if (Tag(wav, at, "fmt ")) {
      if (size < 16 || size > available) return std::nullopt;
      uint16_t tag = U16(wav, body);
      // The extensible header names plain PCM by the first two bytes of its sub-format.
      if (tag == 0xFFFE && size >= 40) tag = U16(wav, body + 24);
      WavPcm pcm;
      pcm.Channels = U16(wav, body + 2);
      const uint32_t rate = U32(wav, body + 4);
      const uint16_t blockAlign = U16(wav, body + 12);
      pcm.BitsPerSample = U16(wav, body + 14);
      if (tag != 1 || (pcm.Channels != 1 && pcm.Channels != 2) ||
          (pcm.BitsPerSample != 8 && pcm.BitsPerSample != 16) || rate == 0 || rate > 1'000'000 ||
          blockAlign != pcm.Channels * pcm.BitsPerSample / 8)
        return std::nullopt;
      pcm.SampleRate = int32_t(rate);
      format = pcm;
    } else if (Tag(wav, at, "data")) {
      if (!format) return std::nullopt;
      const size_t frame = size_t(format->Channels) * size_t(format->BitsPerSample / 8);
      const size_t bytes = std::min(size, available);
      format->DataOffset = body;
      format->DataSize = bytes - bytes % frame;
      if (format->DataSize == 0) return std::nullopt;
      return format;
    }
    if (size > available) break;
    at = body + size + (size & 1);  // chunks are padded to even lengths
  }
  return std::nullopt;
}

bool PlayWav(const std::vector<uint8_t>& wav) {
  ++playCount;
  Last() = wav;
  Stop();

  const std::optional<WavPcm> pcm = ParseWav(wav);
  if (!pcm) return false;
  // The sink lives in the event loop of the interface thread.
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() != app->thread()) return false;
  const QAudioDevice device = DefaultOutput();
  if (device.isNull()) return false;

  QAudioFormat format;
  format.setSampleRate(pcm->SampleRate);
  format.setChannelCount(pcm->Channels);
  format.setSampleFormat(pcm->BitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
  if (!device.isFormatSupported(format)) return false;

  auto* sink = new QAudioSink(device, format, app);
  auto* buffer = new QBuffer(sink);
  buffer->setData(reinterpret_cast<const char*>(wav.data() + pcm->DataOffset), qsizetype(pcm->DataSize));
  buffer->open(QIODevice::ReadOnly);
  QObject::connect(sink, &QAudioSink::stateChanged, sink, [sink](QAudio::State state) {
    // Idle: the buffer ran dry, the sound is over. Stopped: the device gave up.
    if (state == QAudio::IdleState || state == QAudio::StoppedState) {
      if (Current() == sink) Current() = nullptr;
      Release(sink);
    }
  });
  sink->start(buffer);
  if (sink->error() != QAudio::NoError) {
    Release(sink);
    return false;
  }
  Current() = sink;
  return true;
}

void Stop() {
  QAudioSink* sink = Current();
  Current() = nullptr;
  Release(sink);
}

int PlayCount() { return playCount; }

const std::vector<uint8_t>& LastPlayed() { return Last(); }

}  // namespace platform::Sound

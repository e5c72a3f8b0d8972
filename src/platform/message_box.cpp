#include "platform/message_box.h"

#include <algorithm>

#include "platform/message_box_watch.h"
#include "platform/resources.h"
#include "platform/sound.h"

namespace MessageBox {

namespace {

// One box at a time, so the module state is plain process-wide data.
Presenter* presenter = nullptr;
Captions captions;  // persists between calls: a kind sets only the ids it names
std::vector<Watcher*> watchers;

void Tell(void (Watcher::*event)()) {
  const std::vector<Watcher*> now = watchers;  // a watcher may leave while told
  for (Watcher* w : now) (w->*event)();
}

struct KindCaption {
  int32_t id;
  const char* text;
};

// The captions a kind stores and the button set it adds to the style.
void ApplyKind(int32_t kind, int32_t& buttons) {
  auto store = [](std::initializer_list<KindCaption> list) {
    for (const KindCaption& c : list) captions[size_t(c.id)] = c.text;
  };
  switch (kind) {
    case 0:
      store({{IdOk, "确定"}});
      break;
    case 1:
      store({{IdOk, "确认"}, {IdCancel, "取消"}});
      buttons |= 1;
      break;
    case 2:
      store({{IdYes, "是(&Y)"}, {IdNo, "否(&N)"}});
      buttons |= 4;
      break;
    case 3:
      store({{IdYes, "是(&Y)"}, {IdNo, "否(&N)"}, {IdCancel, "取消(&C)"}});
      buttons |= 3;
      break;
    case 4:
      // The third button is the cancel button under another name; it still answers 2.
      store({{IdYes, "是(&Y)"}, {IdNo, "否(&N)"}, {IdCancel, "追加(&A)"}});
      buttons |= 3;
      break;
    default:
      store({{IdOk, "确定"}, {IdCancel, "取消"}, {IdYes, "是"}, {IdNo, "否"},
             {IdAbort, "终止"}, {IdRetry, "重试"}, {IdIgnore, "忽略"}});
      break;
  }
}

}  // namespace

Presenter* SetPresenter(Presenter* p) {
  Presenter* old = presenter;
  presenter = p;
  return old;
}

const Captions& StoredCaptions() { return captions; }

std::vector<int32_t> ButtonIdsOfStyle(int32_t style) {
  switch (style & StyleButtonMask) {
    case 1: return {IdOk, IdCancel};
    case 2: return {IdAbort, IdRetry, IdIgnore};
    case 3: return {IdYes, IdNo, IdCancel};
    case 4: return {IdYes, IdNo};
    case 5: return {IdRetry, IdCancel};
    default: return {IdOk};
  }
}

int32_t DefaultButtonOfStyle(int32_t style) {
  const std::vector<int32_t> ids = ButtonIdsOfStyle(style);
  const size_t pick = size_t((style & StyleDefaultMask) >> 8);
  return pick < ids.size() ? ids[pick] : ids.front();
}

const char* SoundNameOfIcon(int32_t iconId) {
  switch (iconId) {
    case 101: return "Normal";
    case 102: return "CRITICAL";
    case 103: return "EXCLAMATION";
    case 104: return "INFORMATION";
    default: return nullptr;
  }
}

int32_t ShowMessageBox(const std::string& prompt, int32_t& buttons, std::string& title, int32_t kind,
                       int32_t iconId, const std::string& checkText, bool& checkState) {
  if (title.empty()) title = kDefaultTitle;
  ApplyKind(kind, buttons);

  Request request;
  request.Prompt = prompt;
  request.Style = buttons | (iconId != 0 ? StyleUserIcon : 0);
  request.Title = title;
  request.ButtonCaptions = captions;
  request.CheckText = checkText;
  request.IconId = iconId;

  if (const char* sound = SoundNameOfIcon(iconId)) {
    const std::vector<uint8_t> wav = platform::Resources::Load("SOUND", sound);
    if (!wav.empty()) platform::Sound::PlayWav(wav);
  }

  Reply reply;
  Tell(&Watcher::BoxOpened);
  if (presenter) reply = presenter->Show(request);
  else reply.ButtonId = DefaultButtonOfStyle(request.Style);
  Tell(&Watcher::BoxClosed);

  // The sound belongs to the box and ends with it.
  if (SoundNameOfIcon(iconId)) platform::Sound::Stop();
  // Only a tick counts; without a check box the setting stays on.
  checkState = checkText.empty() || !reply.Checked;
  return reply.ButtonId;
}

int32_t ShowMessageBox(const std::string& prompt, int32_t buttons, const std::string& title, int32_t kind,
                       int32_t iconId, const std::string& checkText) {
  std::string t = title;
  bool checkState = true;
  return ShowMessageBox(prompt, buttons, t, kind, iconId, checkText, checkState);
}

void AddWatcher(Watcher* watcher) {
  if (std::find(watchers.begin(), watchers.end(), watcher) == watchers.end()) watchers.push_back(watcher);
}

void RemoveWatcher(Watcher* watcher) { std::erase(watchers, watcher); }

}  // namespace MessageBox

#include "app/image_menu.h"

#include "app/frm_main.h"
#include "app/menu_context.h"
#include "app/menu_dialogs.h"
#include "filterui/filter_state.h"
#include "image/cimage.h"
#include "platform/message_box.h"
#include "settings/app_settings.h"
#include "view/canvas.h"

namespace ImageMenu {

namespace {

// Stores the dialog's key and shows the dialog for the active document.
template <class Show>
void OpenDialog(const MenuContext& ctx, const char* key, Show show) {
  Canvas* view = ctx.ActiveView();
  if (!view || !view->Cimg || !ctx.Dialogs) return;
  if (key) FilterState::CurrentFilterKey = key;
  show(*ctx.Dialogs, *view);
}

void MultiUse(const MenuContext& ctx, const char* key) {
  OpenDialog(ctx, key, [&](MenuDialogs::Dialogs& d, Canvas& v) { d.MultiUse(ctx.Window, v); });
}

// True when the user agrees to drop the colour (or was not to be asked).
bool AskToDropColour(bool full) {
  if (!AppSettings::ShowPromptChangeToGrayMode) return true;
  int32_t style = 64;
  std::string title = "信息";
  // The check box's state comes back as "ask again": false once "不再提示" is ticked.
  bool askAgain = true;
  const int32_t answer = MessageBox::ShowMessageBox(GrayPrompt(full), style, title, 2, 0, "不再提示", askAgain);
  AppSettings::ShowPromptChangeToGrayMode = askAgain;
  return answer == MessageBox::IdYes;
}

void ToGray(CImage& img) {
  switch (img.PixelFormat()) {
    case PixelFormat24bppRGB:
    case PixelFormat32bppARGB:
      if (!AskToDropColour(true)) return;
      img.ChangeToGrayMode(AppSettings::RGBWorkingSpace);
      break;
    case PixelFormat1bppIndexed:
      img.ChangeToGrayMode(0);
      break;
    case PixelFormat8bppIndexed:
      if (!AskToDropColour(false)) return;
      img.ChangeToGrayMode(0);
      break;
    default:
      break;
  }
}

}  // namespace

std::string GrayPrompt(bool full) {
  std::string text = "是否要扔掉颜色信息?" + std::string(28, ' ');
  if (full) text += "\r\n\r\n要控制转换,请使用\r\n图像->调整 ->转换.";
  return text;
}

void Duplicate(const MenuContext& ctx) {
  const Canvas* source = ctx.ActiveView();
  if (!ctx.Window || !source || !source->Cimg) return;
  const std::string name = source->Cimg->FileName() + "副本";
  // A copy that cannot be made gives its slot back and is reported as a refused view.
  ctx.Window->NewDocument([source, &name](DocumentView& view) {
    Canvas* canvas = view.CanvasView();
    if (!canvas || canvas == source || !canvas->CopyFormCanvas(*source) || !canvas->Cimg) return false;
    canvas->Cimg->SetFileName(name);
    return true;
  });
}

void Click(const MenuContext& ctx, int16_t index) {
  CImage* img = ctx.ActiveImage();
  switch (index) {
    case 2:
      return MultiUse(ctx, "ImageSize");
    case 4:
      if (img) img->CropImage();
      return;
    case 5:
      return MultiUse(ctx, "TrimImage");
    case 7:
      return Duplicate(ctx);
    case 11:
      return OpenDialog(ctx, "ImageProperty",
                        [&](MenuDialogs::Dialogs& d, Canvas& v) { d.PropertyAndSysInfo(ctx.Window, v); });
    default:
      return;
  }
}

void ModeClick(const MenuContext& ctx, int16_t index) {
  CImage* img = ctx.ActiveImage();
  if (!img) return;
  switch (index) {
    case 0:
      MultiUse(ctx, "ChangeToBitMap");
      break;
    case 1:
      ToGray(*img);
      break;
    case 2:
      // A grey image only changes its label; any other needs the dialog's palette.
      if (img->PixelFormat() != PixelFormat8bppGray) MultiUse(ctx, "ChangeToIndexMode");
      else img->ChangeToIndexMode({}, 2, false, false, 32);
      break;
    case 3:
      img->ChangeToRGB24Mode(AppSettings::SystemBackColor, AppSettings::Ignore24Alpha);
      break;
    case 4:
      img->ChangeToRGBA32Mode();
      break;
    default:
      return;
  }
  // The click ticked the item itself; the ticks follow the image's mode again, also when
  // a question or dialog was cancelled.
  ctx.UpdateMenuState();
}

void ColorTableClick(const MenuContext& ctx) {
  OpenDialog(ctx, "ColorTable", [&](MenuDialogs::Dialogs& d, Canvas& v) { d.Adjust(ctx.Window, v); });
}

void RotateClick(const MenuContext& ctx, int16_t index) {
  CImage* img = ctx.ActiveImage();
  if (!img) return;
  switch (index) {
    case 0: img->Rotate180(); break;
    case 1: img->Rotate270(); break;
    case 2: img->Rotate90(); break;
    case 3: MultiUse(ctx, "Rotate"); break;
    case 5: img->FlipHorizontal(); break;
    case 6: img->FlipVertical(); break;
    case 8: img->MirrorX(false); break;
    case 9: img->MirrorX(true); break;
    case 10: img->MirrorY(false); break;
    case 11: img->MirrorY(true); break;
    default: break;
  }
}

}  // namespace ImageMenu

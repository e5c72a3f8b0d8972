/*
 * Runs the Adjust menu's commands on the active view. Click looks the index up in a table of rows,
 * refuses when the selection is empty, stores the row's filter key if it has one, and calls the
 * row's action. An action either changes the image directly or opens a dialog. The key travels
 * through the global FilterState::CurrentFilterKey, so it has to be written before the shared
 * dialog opens.
 */
#include "app/adjust_menu.h"

#include "app/frm_main.h"
#include "app/menu_context.h"
#include "app/menu_dialogs.h"
#include "filterui/filter_state.h"
#include "image/cimage.h"
#include "platform/message_box.h"
#include "view/canvas.h"

namespace AdjustMenu {

namespace {

// One menu entry. Indexes without a row, such as 7 and 12, do nothing when clicked.
struct Command {
  int16_t Index;
  const char* Name;  // as the refusal names it
  const char* Key;   // stored for the shared adjustment dialog, or null
  void (*Act)(const MenuContext&, Canvas&);
};

// Takes no key of its own: the dialog relies on the one Click stored just before.
void Shared(const MenuContext& ctx, Canvas& v) { ctx.Dialogs->Adjust(ctx.Window, v); }

// The lambdas capture nothing, which is what lets them convert to the plain function pointer in
// Act.
const Command kCommands[] = {
    {0, "自动色阶", nullptr, [](const MenuContext&, Canvas& v) { v.Cimg->AutoLevel(); }},
    {1, "自动对比度", nullptr, [](const MenuContext&, Canvas& v) { v.Cimg->AutoContrast(); }},
    {2, "自动颜色", nullptr, [](const MenuContext&, Canvas& v) { v.Cimg->AutoColor(); }},
    {3, "色阶", nullptr, [](const MenuContext& c, Canvas& v) { c.Dialogs->Level(c.Window, v); }},
    {4, "曲线", nullptr, [](const MenuContext& c, Canvas& v) { c.Dialogs->Curve(c.Window, v); }},
    {5, "亮度/对比度", "BrightAndContrast", Shared},
    {6, "曝光度", "Exposure", Shared},
    {8, "色相/饱和度", "AdjustHSB", Shared},
    {9, "色彩平衡", "ColorBalance", Shared},
    {10, "黑白", nullptr, [](const MenuContext& c, Canvas& v) { c.Dialogs->BlackAndWhite(c.Window, v); }},
    {11, "通道混合器", nullptr, [](const MenuContext& c, Canvas& v) { c.Dialogs->ChannelMixer(c.Window, v); }},
    {13, "反色", nullptr, [](const MenuContext&, Canvas& v) { v.Cimg->Invert(); }},
    {14, "色调分离", "Posterize", Shared},
    {15, "阈值", "Threshold", Shared},
    {16, "渐变隐射", "GradientMap", Shared},
    {17, "可选颜色", nullptr, [](const MenuContext& c, Canvas& v) { c.Dialogs->SelectiveColor(c.Window, v); }},
    {19, "去色", nullptr, [](const MenuContext&, Canvas& v) { v.Cimg->Desaturate(); }},
    {21, "色调均化", nullptr,
     [](const MenuContext& c, Canvas& v) {
       // The whole image is equalised at once; a selection asks how it is to be used.
       if (!v.Selection || v.Selection->UseDefaultSetting()) {
         v.Cimg->Equalize(true, true);
         return;
       }
       // The key is set here and not in the row, because the branch above opens no dialog and
       // leaves the stored key as it was.
       FilterState::CurrentFilterKey = "Equalize";
       c.Dialogs->Adjust(c.Window, v);
     }},
    {23, "阴影/高光", "HighLow", Shared},
};

}  // namespace

std::string EmptySelectionText(const std::string& name) {
  return "不能完成\"\"" + name + "\"\"命令,因为所选区域是空的.";
}

void Click(const MenuContext& ctx, int16_t index) {
  Canvas* view = ctx.ActiveView();
  // The actions use the image and the dialogs unchecked, so this line guards them all. It also
  // stops the commands that need no dialog.
  if (!view || !view->Cimg || !ctx.Dialogs) return;
  for (const Command& c : kCommands) {
    if (c.Index != index) continue;
    // Tested once the row is known, since the message needs its name; an unknown index therefore
    // shows no message.
    if (view->Cimg->IsSelectionEmpty()) {
      // Auto levels refuses with the stop icon and OK; the others plainly.
      if (index == 0) MessageBox::ShowMessageBox(EmptySelectionText(c.Name), 16, "", 0);
      else MessageBox::ShowMessageBox(EmptySelectionText(c.Name), 0, "", 5);
      return;
    }
    // Rows without a key leave the last one in place.
    if (c.Key) FilterState::CurrentFilterKey = c.Key;
    c.Act(ctx, *view);
    return;
  }
}

}  // namespace AdjustMenu

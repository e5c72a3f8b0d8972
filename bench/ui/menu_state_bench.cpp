// The full menu state of the main window's menus for a 24-bit document with a
// selection (every item, the captions and the blend list), as a tab switch runs it. The
// clipboard is read from the kept state only, so the figure holds whatever another
// program has put on the clipboard. Goal: well within 1 ms.
#include <benchmark/benchmark.h>

#include <QMenuBar>
#include <QWidget>

#include "app/canvas_document_view.h"
#include "app/clipboard_watch.h"
#include "app/main_menu.h"
#include "app/menu_state.h"
#include "controls/xp_combox.h"
#include "view/canvas.h"
#include "view_bench_main.h"

namespace {

void BM_UpdateMenuState(benchmark::State& state) {
  QWidget window;
  QMenuBar bar(&window);
  MainMenu menu(&bar);
  controls::XpCombox blend(&window);
  for (int i = 0; i < 32; ++i) blend.AddItem(QString::number(i));
  ClipboardWatch clipboard;
  EditorMenuState menus;
  menus.Attach(menu, &blend, &clipboard, [] { return 5; });
  CanvasDocumentView view(&window, nullptr);
  view.View().CreateNewImage(800, 600, 24, 0xFFFFFF, 72, "bench");
  int32_t x1 = 10, y1 = 10, x2 = 300, y2 = 200;
  view.View().Selection->AddRectangle(x1, y1, x2, y2);
  // Alternating with the empty state, so every item really changes each round.
  CanvasDocumentView empty(&window, nullptr);
  for (auto _ : state) {
    menus.UpdateMenuState(view);
    menus.UpdateMenuState(empty);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_UpdateMenuState)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunViewBenchmarks(argc, argv); }

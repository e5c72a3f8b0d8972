#pragma once
#include <memory>

#include "view/tools/pointer_tool.h"

// The pointer tools of the view, one file each.
namespace view::tools {

std::unique_ptr<PointerTool> MakeMarqueeTool();       // selection sub-tools 1 to 9
std::unique_ptr<PointerTool> MakeOutlineDragTool();   // working mode 4
std::unique_ptr<PointerTool> MakePolygonTool();       // sub-tool 11
std::unique_ptr<PointerTool> MakeLassoTool();         // sub-tool 12
std::unique_ptr<PointerTool> MakeMagicWandTool();     // sub-tool 13
std::unique_ptr<PointerTool> MakeHandTool();          // working mode 2
std::unique_ptr<PointerTool> MakeColorPickerTool();   // working mode 7
std::unique_ptr<PointerTool> MakeGradientTool();      // working mode 11
std::unique_ptr<PointerTool> MakeZoomInTool();        // working mode 12
std::unique_ptr<PointerTool> MakeZoomOutTool();       // working mode 13
std::unique_ptr<PointerTool> MakePaintBucketTool();   // working mode 14
std::unique_ptr<PointerTool> MakeRedEyeTool();        // working mode 10
std::unique_ptr<PointerTool> MakeEraserTool();        // working mode 15

}  // namespace view::tools

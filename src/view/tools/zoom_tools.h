#pragma once
#include <cstdint>

class Canvas;

// What the two zoom tools share.
namespace view::tools {

// A content rectangle sorted and cut to the zoomed image; nothing left gives zeros.
void ClipZoomRectangle(const Canvas& c, int32_t& left, int32_t& top, int32_t& right, int32_t& bottom);
// After a new zoom and scroll: offsets held in range, the view and rulers redrawn.
void AfterToolZoom(Canvas& c);
// The zoom box, the ruler markers and the side panels follow the new zoom.
void FinishToolZoom(Canvas& c);

}  // namespace view::tools

// Pictures of the caption screens, drawn for the data pack: drawPicture asks here first.
#pragma once

#include "picture_canvas.h"

namespace wqcontent {

// Draws picture `p` when it is one of these screens' and returns true; false leaves it to
// the common pictures.
inline bool drawCaptionPicture(PictureCanvas&, const picture_def&, PictureFont) { return false; }

}  // namespace wqcontent

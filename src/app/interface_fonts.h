#pragma once

namespace StartUp {

// Answers the faces the windows ask for by name with faces the set-up installs: a face
// whose Chinese and Latin letters both read well at 8 to 9 points for "宋体", a serif
// face for the rulers' "MS Serif" and the font dialog's "Times New Roman".
void InstallFontSubstitutes();

}  // namespace StartUp

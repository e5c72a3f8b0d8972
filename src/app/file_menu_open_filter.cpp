/*
 * Builds the type list of the open dialog once and hands out the same string on each call. A table
 * pairs each description with its patterns, and a loop joins the pairs with bars.
 */
#include "app/file_menu_open_filter.h"

#include <utility>
#include <vector>

namespace FileMenu {

const std::string& OpenFilter() {
  // The lambda runs on the first call only; later calls return a reference to the finished text,
  // which lives until the program ends.
  static const std::string filter = [] {
    // Table order is the order of the entries in the text. A new extension belongs both in its own
    // entry and in the first, which repeats them all; a bar inside either string would split the
    // entry.
    static const std::vector<std::pair<const char*, const char*>> entries = {
        {"所有支持格式",
         "*.bmp;*.rle;*.dib;*.jpg;*.jpeg;*.jpe;*.jfif;*.png;*.gif;*.tif;*.tiff;*.ico;*.wmf;*.emf;*.psd;*.tga;*.vda;"
         "*.ict;*.vst;*.pcx;*.pcc;*.dds;*.pbm;*.pgm;*.pnm;*.ppm;*.pfm;*.pam;*.sct;*.sgi;*.rgb;*.bw;*.icon;*.ras;*.im1;"
         "*.im8;*.im24;*.im32;*.rsb;*.wbm;*.wbmp;*.iff;*.xbm;*.bitmap;*.xwd;*.ska;*.pcd;*.fit;*.fits;*.dcm;*.dicom;*.db"},
        {"所有文件", "*.*"},
        {"Bmp (*.bmp;*.rle;*.dib)", "*.bmp;*.rle;*.dib"},
        {"Jpeg (*.jpg;*.jpeg;*.jpe;*.jfif)", "*.jpg;*.jpeg;*.jpe;*.jfif"},
        {"Png (*.png)", "*.png"},
        {"CompuServe Gif (*.gif)", "*.gif"},
        {"Tiff (*.tif;*.tiff)", "*.tif;*.tiff"},
        {"Ico (*.ico)", "*.ico"},
        {"Targa (*.tga;*.vda;*.ict;*.vst)", "*.tga;*.vda;*.ict;*.vst"},
        {"Zsoft Pcx (*.pcx;*.pcc)", "*.pcx;*.pcc"},
        {"Sun Raster (*.ras;*.im1;*.im8;*.im24;*.im32)", "*.ras;*.im1;*.im8;*.im24;*.im32"},
        {"Silicon Graphics IRIS (*.sgi;*.rgb;*.bw;*.icon)", "*.sgi;*.rgb;*.bw;*.icon"},
        {"ANIM Iff (*.iff)", "*.iff"},
        {"便携位图 (*.pbm;*.pgm;*.pnm;*.ppm;*.pfm;*.pam)", "*.pbm;*.pgm;*.pnm;*.ppm;*.pfm;*.pam"},
        {"Photoshop (*.psd)", "*.psd"},
        {"X Windows 转存 (*.xwd)", "*.xwd"},
        {"Scitex CT (*.sct)", "*.sct"},
        {"灵活图像传输系统 (*.fit;*.fits)", "*.fit;*.fits"},
        {"DICOM (*.dcm;*.dicom)", "*.dcm;*.dicom"},
        {"DirectDraw Surface (*.dds)", "*.dds"},
        {"Red Storm (*.rsb)", "*.rsb"},
        {"Photo CD (*.pcd)", "*.pcd"},
        {"Ska (*.ska)", "*.ska"},
        {"无线位图 (*.wbm;*.wbmp)", "*.wbm;*.wbmp"},
        {"X Bitmap (*.xbm;*.bitmap)", "*.xbm;*.bitmap"},
        // Two blanks before the parenthesis, as the type list has always shown it.
        {"Microsoft Metafile  (*.wmf)", "*.wmf"},
        {"Microsoft Enhanced Metafile (*.emf)", "*.emf"},
        {"缩略图(*.db)", "*.db"},
    };
    std::string text;
    for (const auto& [description, patterns] : entries) {
      // No bar leads or ends the text: the second and third entries join as 所有文件|*.*|Bmp
      // (*.bmp;*.rle;*.dib)|*.bmp;*.rle;*.dib.
      if (!text.empty()) text += '|';
      text += description;
      text += '|';
      text += patterns;
    }
    return text;
  }();
  return filter;
}

}  // namespace FileMenu

#include "app/resources.h"
#include "platform/win_resources.h"

// Made at build time by tools/about_art (a wavelet decomposition of a drawing
// of ours).
extern const unsigned char about_bmp_file_data[];
extern const unsigned int about_bmp_file_data_size;
extern const unsigned char kor_icon_bmp_data[];
extern const unsigned int kor_icon_bmp_data_size;

void register_kor_pictures() {
  register_bitmap("ABOUT_BMP_FILE",
                  std::vector<unsigned char>(about_bmp_file_data, about_bmp_file_data + about_bmp_file_data_size));
  register_icon("KOR_ICON",
                std::vector<unsigned char>(kor_icon_bmp_data, kor_icon_bmp_data + kor_icon_bmp_data_size));
}

void register_kor_resources() {
  register_kor_menus();
  register_kor_dialogs();
  register_kor_pictures();
}

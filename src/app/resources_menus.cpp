/*
 * Builds the menu bars and hands each to register_menu under a string name. The names other than
 * "MainMenu" are the ones the mdi_kinds rows look for, so a spelling has to change in both places
 * together. Popups that several bars share come from helper functions, with a flag where the bars
 * differ, and each bar is put together from their results. An item is tied to its action only by
 * its CM_ id, and the same id may carry a different text in another bar.
 */
#include "framework/commands.h"
#include "app/resources.h"
#include "platform/win_resources.h"

namespace {

// The base list has nine entries and already ends with a separator. With the flag off the popup
// grows to twelve entries, with it on to fourteen. The caller supplies the About text because the
// bars place its mnemonic differently.
tmenu_entry file_popup(bool with_subtraction, const char* about_text) {
  std::vector<tmenu_entry> items = {
      menu_item(CM_OPEN_IMAGE, "&Open Image BMP file..."),
      menu_separator(),
      menu_item(CM_OPEN_WAVELET, "Open &Wavelet Compression Window..."),
      menu_separator(),
      menu_item(CM_OPEN_ZEROTREE_ENCODER, "Open Wavelet &Zerotree Encoding Window..."),
      menu_item(CM_OPEN_ZEROTREE_DECODER, "Open Wavelet Zerotree &Decoding Window..."),
      menu_separator(),
      menu_item(CM_OPEN_PLOT, "Open Wavelet &Plotting Window"),
      menu_separator(),
  };
  // The subtraction item goes in as a pair with its own separator. The list therefore ends with a
  // separator on both paths, and About stays set off without two separators in a row.
  if (with_subtraction) {
    items.push_back(menu_item(CM_OPEN_SUBTRACTION, "Open Su&btraction Window"));
    items.push_back(menu_separator());
  }
  items.push_back(menu_item(CM_ABOUT, about_text));
  items.push_back(menu_separator());
  items.push_back(menu_item(CM_QUIT, "&Quit"));
  return menu_popup("&File", std::move(items));
}

tmenu_entry main_file_popup() { return file_popup(false, "&About KOR..."); }

// The bars of the child windows put this popup last. Its zero-based place in the bar is repeated
// as window_position in mdi_kinds, so a popup added in front of it must be counted there too.
tmenu_entry window_popup() {
  return menu_popup("&Window", {
                                   menu_item(CM_CASCADE, "&Cascade"),
                                   menu_item(CM_TILE, "&Tile"),
                                   menu_item(CM_ARRANGE_ICONS, "Arrange &Icons"),
                                   menu_item(CM_CLOSE_ALL, "C&lose All"),
                               });
}

// Shared by image_popup and the plot bar, so the text and the id agree in both.
tmenu_entry copy_to_clipboard() { return menu_item(CM_COPY_TO_CLIPBOARD, "&Copy Image to Clipboard"); }
tmenu_entry save_image_as() { return menu_item(CM_SAVE_IMAGE_AS, "&Save Image As..."); }

// Gives four entries, or five with Bitmap Info in front. The plot bar does not use this helper
// because its Image popup has no Stretch item.
tmenu_entry image_popup(bool with_bitmap_info) {
  std::vector<tmenu_entry> items;
  if (with_bitmap_info) items.push_back(menu_item(CM_BITMAP_INFO, "&Bitmap Info..."));
  items.push_back(menu_item(CM_STRETCH, "St&retch Bitmap"));
  items.push_back(menu_separator());
  items.push_back(copy_to_clipboard());
  items.push_back(save_image_as());
  return menu_popup("&Image", std::move(items));
}

// Only the zerotree encoder's bar asks for the bit plane item; it is appended last, so the three
// items above it keep their places.
tmenu_entry wavelet_setup_popup(bool with_max_bit_plane) {
  std::vector<tmenu_entry> items = {
      menu_item(CM_WAVELET_TYPE, "&Wavelet Type..."),
      menu_item(CM_THRESHOLD_PERCENT, "&Transform Threshold Percent..."),
      menu_item(CM_COMPRESSION_PERCENT, "&Compression Percent..."),
  };
  if (with_max_bit_plane) items.push_back(menu_item(CM_MAX_BIT_PLANE, "Set Max &Bit Plane..."));
  return menu_popup("&Setup", std::move(items));
}

}  // namespace

// The order of popups within a bar matters, since window_position refers to it; the order of the
// register_menu calls follows the rows of mdi_kinds, after the main bar.
void register_kor_menus() {
  // This bar has the File popup alone, and no row of mdi_kinds names it.
  register_menu("MainMenu", {main_file_popup()});

  // File is 0, Run 1, Image 2 and Window 3, which is the window_position of the image row.
  register_menu("IMGMenu", {
                               main_file_popup(),
                               menu_popup("&Run", {menu_item(CM_RUN, "&Show Gray Image")}),
                               image_popup(false),
                               window_popup(),
                           });

  // The Setup popup comes before Image here and moves Window to position 4.
  register_menu("KORMenu", {
                               file_popup(true, "&About KOR..."),
                               menu_popup("&Run", {menu_item(CM_SHOW_GRAY_IMAGE, "Show &Gray Image"),
                                                   menu_separator(),
                                                   menu_item(CM_SHOW_TRANSFORM, "Show Wavelet &Transform"),
                                                   menu_separator(),
                                                   menu_item(CM_WAVELET_COMPRESS, "Show Wavelet &Compressed Image")}),
                               wavelet_setup_popup(false),
                               image_popup(true),
                               window_popup(),
                           });

  // CM_WAVELET_COMPRESS starts the encoding in this bar, shows the compressed image in "KORMenu"
  // and decodes a file in "KORDecZMenu". What the id means depends on the kind of window that
  // receives it, so a handler must not assume one meaning.
  register_menu("KOREncZMenu",
                {
                    main_file_popup(),
                    menu_popup("&Run", {menu_item(CM_SHOW_GRAY_IMAGE, "Show &Gray Image"),
                                        menu_separator(),
                                        menu_item(CM_SHOW_TRANSFORM, "Show Wavelet &Transform"),
                                        menu_separator(),
                                        menu_item(CM_SHOW_BIT_PLANES, "Show &Bit Planes During Encoding"),
                                        menu_item(CM_WAVELET_COMPRESS, "Wavelet &Zerotree Encoding..."),
                                        menu_separator(),
                                        menu_item(CM_PLOT_RATE_DISTORTION, "Plot &Rate-Distortion")}),
                    wavelet_setup_popup(true),
                    image_popup(true),
                    window_popup(),
                });

  // There is no Setup popup, so Window is back at position 3.
  register_menu("KORDecZMenu",
                {
                    file_popup(true, "&About KOR..."),
                    menu_popup("&Run", {menu_item(CM_SHOW_GRAY_IMAGE, "Show &Gray Image"),
                                        menu_separator(),
                                        menu_item(CM_PROGRESSIVE_DECODING, "&Show Progressive Decoding"),
                                        menu_item(CM_WAVELET_COMPRESS, "&Decode Wavelet Zerotree File")}),
                    image_popup(false),
                    window_popup(),
                });

  // The Image popup is spelled out here with copy and save only; with Setup present, Window stands
  // at position 4.
  register_menu("KORPLOTMenu", {
                                   main_file_popup(),
                                   menu_popup("&Run", {menu_item(CM_PLOT_HAAR, "Plot &Haar Wavelet"),
                                                       menu_item(CM_PLOT_DAUB4, "Plot &Daub4 Wavelet"),
                                                       menu_item(CM_PLOT_DAUB6, "Plot Daub&6 Wavelet")}),
                                   menu_popup("&Setup", {menu_item(CM_GRAPH_SETUP, "Setup &Graph..."),
                                                         menu_separator(),
                                                         menu_item(CM_STARTING_COMPONENT,
                                                                   "&Set Starting Component...")}),
                                   menu_popup("&Image", {copy_to_clipboard(), save_image_as()}),
                                   window_popup(),
                               });

  // About takes K as its mnemonic here, unlike the other bars, which use A.
  register_menu("SUBMenu", {
                               file_popup(false, "About &KOR..."),
                               menu_popup("&Run", {menu_item(CM_RUN, "&Run Image Subtraction")}),
                               image_popup(false),
                               window_popup(),
                           });
}

/*
 * Holds the constant tables that describe the kinds of child window and the orders in which they
 * are handled. The two order tables contain tkind_index values, which are row positions in
 * mdi_kinds, so the rows must stay in the order of that enum.
 */
#include "app/window_kinds.h"

#include "framework/commands.h"
#include "windows/timg_window_manager.h"
#include "windows/tdecode_zerotree_window_manager.h"
#include "windows/tsub_window_manager.h"
#include "windows/twavelet_plot_window_manager.h"
#include "windows/twavelet_window_manager.h"
#include "windows/twavelet_zerotree_window_manager.h"

// Window class names must differ from one another, because Windows refuses to register the same
// class name twice in a module.
const char* const szFrameClass = "IMGFrame";
const char* const szIMGSClass = "IMGChild";
const char* const szKORSClass = "KORChild";
const char* const szZENCClass = "ZENCChild";
const char* const szZDECClass = "ZDECChild";
const char* const szWPLOTClass = "WPLOTChild";
const char* const szSUBSClass = "SUBChild";

// KOR_title serves the wavelet, encoder and plot kinds, so a title does not identify a kind.
const char* const IMG_title = "IMG Window";
const char* const KOR_title = "KOR Window";
const char* const DEC_title = "DEC Window";
const char* const SUB_title = "SUB Window";

// The number in each row is the zero-based place of the Window popup in the named menu.
const tmdi_kind mdi_kinds[kind_count] = {
    {CM_OPEN_IMAGE, szIMGSClass, IMG_title, "IMGMenu", 3, make_img_window_manager},
    {CM_OPEN_WAVELET, szKORSClass, KOR_title, "KORMenu", 4, make_wavelet_window_manager},
    {CM_OPEN_ZEROTREE_ENCODER, szZENCClass, KOR_title, "KOREncZMenu", 4, make_wavelet_zerotree_window_manager},
    {CM_OPEN_ZEROTREE_DECODER, szZDECClass, DEC_title, "KORDecZMenu", 3, make_decode_zerotree_window_manager},
    {CM_OPEN_PLOT, szWPLOTClass, KOR_title, "KORPLOTMenu", 4, make_wavelet_plot_window_manager},
    {CM_OPEN_SUBTRACTION, szSUBSClass, SUB_title, "SUBMenu", 3, make_sub_window_manager},
};

const tkind_index registration_order[kind_count] = {
    wavelet_kind, zerotree_encoder_kind, zerotree_decoder_kind, image_kind, wavelet_plot_kind, subtraction_kind,
};

// The plot kind is the one left out, so its manager goes after the frame. An entry forgotten here
// would become zero, which is image_kind a second time.
const tkind_index released_before_frame[kind_count - 1] = {
    image_kind, wavelet_kind, zerotree_encoder_kind, zerotree_decoder_kind, subtraction_kind,
};

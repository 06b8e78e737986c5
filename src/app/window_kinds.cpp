#include "app/window_kinds.h"

#include "app/commands.h"

const char* const IMG_title = "IMG Window";
const char* const KOR_title = "KOR Window";
const char* const DEC_title = "DEC Window";
const char* const SUB_title = "SUB Window";

const tmdi_kind mdi_kinds[kind_count] = {
    {CM_OPEN_IMAGE, "IMGChild", IMG_title, "IMGMenu", 3, nullptr},
    {CM_OPEN_WAVELET, "KORChild", KOR_title, "KORMenu", 4, nullptr},
    {CM_OPEN_ZEROTREE_ENCODER, "ZENCChild", KOR_title, "KOREncZMenu", 4, nullptr},
    {CM_OPEN_ZEROTREE_DECODER, "ZDECChild", DEC_title, "KORDecZMenu", 3, nullptr},
    {CM_OPEN_PLOT, "WPLOTChild", KOR_title, "KORPLOTMenu", 4, nullptr},
    {CM_OPEN_SUBTRACTION, "SUBChild", SUB_title, "SUBMenu", 3, nullptr},
};

const tkind_index registration_order[kind_count] = {
    wavelet_kind, zerotree_encoder_kind, zerotree_decoder_kind, image_kind, wavelet_plot_kind, subtraction_kind,
};

const tkind_index released_before_frame[kind_count - 1] = {
    image_kind, wavelet_kind, zerotree_encoder_kind, zerotree_decoder_kind, subtraction_kind,
};

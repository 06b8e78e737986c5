#pragma once
// Everything the framework and the windows call: the Win32-style layer in one
// include.

#include "platform/win_types.h"
#include "platform/message_seam.h"
#include "platform/win_user.h"
#include "platform/win_gdi.h"
#include "platform/win_common_dialogs.h"
#include "platform/win_resources.h"

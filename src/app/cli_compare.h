#pragma once
// `kor compare`: the figures of the image subtraction window for two
// pictures, how each was read, and the mean squared and the largest
// absolute difference.
//
// The reading rule: ORIGINAL is read as the pipelines read an input, through
// the gray conversion of its colours; DECODED, when it is a gray-ramp BMP
// (every result of kor), is read as its levels, a .koz file is decoded, and
// any other BMP is converted like ORIGINAL. With --levels ORIGINAL follows
// DECODED's rule, so two results compare either way round; a DECODED that is
// the very file ORIGINAL names is read by ORIGINAL's rule.

#include "app/cli_figures.h"
#include "app/cli_options.h"

class timage;

// The whole command; 1, or 0 after the failure's message (a .koz whose data
// ends early is compared as far as it decodes, and the run then fails).
int compare_command(const tkor_request& request, tjob_result& result);

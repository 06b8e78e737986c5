/*
 * Holds the fixed texts of the command line and builds the one-line usage error. main writes the
 * usage and version texts unchanged to standard output and exits with 0, and writes the error line
 * to standard error and exits with 2. Since fputs adds no line end, the texts carry their own.
 */
#include "app/cli_usage.h"

// The adjacent literals join into one string, so a line that lacks its "\n" runs into the next.
// The text must not be used as a printf format, because "P %" holds a bare percent sign. The
// defaults it quotes are plain words, so a change of default needs an edit here as well.
const char* const kor_usage_text =
    "Usage: kor COMMAND ARGUMENTS [OPTIONS]\n"
    "The KOR System wavelet image compression workbench, without windows.\n"
    "\n"
    "Commands:\n"
    "  kor gray     IN.bmp OUT.bmp\n"
    "      the gray image of a picture: any common BMP, or a PNG (IN may be either\n"
    "      wherever a command reads a picture)\n"
    "  kor compress IN.bmp OUT.bmp [--wavelet W] [--percent P]\n"
    "      transform, keep the P % largest coefficients (default 10), rebuild;\n"
    "      other sides than powers of two are mirror-extended and cropped back\n"
    "  kor tmap     IN.bmp OUT.bmp [--wavelet W] [--percent P]\n"
    "      the transform map: black where a kept coefficient is positive (default 50)\n"
    "  kor encode   IN.bmp OUT.koz [--wavelet W] [--percent P] [--max-planes M] [--map MAP.bmp]\n"
    "      zerotree-encode; P default 0 = no decimation, M default 0 = every bit plane;\n"
    "      --map writes the significance map picture of the last pass\n"
    "  kor decode   IN.koz OUT.bmp [--every-pass PREFIX]\n"
    "      decode a zerotree file; --every-pass also writes PREFIX-1.bmp, PREFIX-2.bmp, ...\n"
    "      with the image rebuilt after each bit plane (PREFIX-0.bmp when the file\n"
    "      codes no plane)\n"
    "  kor compare  ORIGINAL.bmp DECODED.bmp|DECODED.koz\n"
    "      average pixel error and PSNR of DECODED against ORIGINAL; a .koz whose data\n"
    "      ends early is compared as far as it decodes, and the status is then 1\n"
    "  kor info     FILE.bmp|FILE.koz\n"
    "      the bitmap info of a BMP or the header of a zerotree file\n"
    "\n"
    "Options:\n"
    "  --wavelet W      haar, daub4, daub6, or the type code 0, 1, 2 (default haar)\n"
    "  --percent P      percent of coefficients kept, 0 to 100\n"
    "  --max-planes M   at most M bit planes, 0 to 32 (0: all)\n"
    "  --map MAP.bmp    (encode) where to write the map picture\n"
    "  --every-pass PREFIX  (decode) progressive images PREFIX-1.bmp ...\n"
    "  --help           this text\n"
    "  --version        the version\n"
    "\n"
    "Results are 8-bit BMPs whose colour table is the gray ramp (pixel index = gray\n"
    "level). Reports go to standard error; compare and info print their figures on\n"
    "standard output.\n"
    "Exit status: 0 success, 1 the operation failed, 2 usage error.\n";

const char* const kor_version_text = "kor (KOR System) 1.0\n";

// `problem` should be a phrase without a line end, since the hint follows on the same line: "no
// command" gives "kor: no command (see 'kor --help')".
std::string usage_error_text(const std::string& problem) {
  return "kor: " + problem + " (see 'kor --help')\n";
}

// kor-system: the windowed workbench.

#include "app/kor_program.h"
#include "platform/win_resources.h"

int main(int, char**) { return WinMain(GetModuleHandle(nullptr), nullptr, nullptr, SW_SHOWNORMAL); }

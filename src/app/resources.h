#pragma once
// The program's resource script: the seven menus, the dialog templates, the
// icon "KOR_ICON" and the bitmap "ABOUT_BMP_FILE", put into the layer's
// resource registry at start-up.

void register_kor_resources();

void register_kor_menus();
void register_kor_dialogs();
void register_kor_pictures();

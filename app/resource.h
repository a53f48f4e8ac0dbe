// Resource identifiers of pagewickvantro.exe.
#pragma once
// The program's icon (16, 32, 48 and 256 pixels), drawn by scripts/make-app-icon.py.
#define IDI_APP_ICON 1
#define IDS_ABOUT_US 1001
#define IDS_NOTEPAD_CANNOT_LAUNCH 1002
#define IDS_CALCULATOR_CANNOT_LAUNCH 1003
// The About window's logo (170 x 80).
#define IDB_ABOUT_LOGO 2001
// File-dialog filters of the file import, by the kind the page asks for.
#define IDS_FILTER_IMAGES 1101
#define IDS_FILTER_VIDEO 1102
#define IDS_FILTER_AUDIO 1103
#define IDS_FILTER_DOCUMENTS 1104
#define IDS_FILTER_ANY 1105

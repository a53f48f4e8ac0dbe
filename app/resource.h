// Resource identifiers of pagewickvantro.exe.
#pragma once
#define IDS_ABOUT_US 1001
#define IDS_NOTEPAD_CANNOT_LAUNCH 1002
#define IDS_CALCULATOR_CANNOT_LAUNCH 1003
// The About window's logo (170 x 80).
#define IDB_ABOUT_LOGO 2001

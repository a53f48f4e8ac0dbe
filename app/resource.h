// Resource identifiers of pagewickvantro.exe.
#pragma once
#define IDS_ABOUT_US 1001

// Process entry of pagewickvantro.exe.
#include <windows.h>

#include "app/Main.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return RunProgram(); }

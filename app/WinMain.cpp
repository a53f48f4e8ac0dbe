// Process entry of pagewickvantro.exe.
#include <windows.h>
#include <objbase.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const HRESULT com = ::CoInitialize(nullptr);
  if (SUCCEEDED(com)) ::CoUninitialize();
  return 0;
}

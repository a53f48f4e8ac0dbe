/*
 * Thin wrappers that pass COM setup and teardown to the system.
 */
#include <windows.h>
#include <objbase.h>

#include "platform/Com.h"

namespace platform {

HRESULT CoInitialize() { return ::CoInitialize(nullptr); }

void CoUninitialize() { ::CoUninitialize(); }

}  // namespace platform

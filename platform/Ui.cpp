// The parts of the user-interface framework that are the same on every platform.
#include "platform/Ui.h"

namespace platform {

void FormDeleter::operator()(TForm* form) const noexcept {
  if (!form) return;
  form->RunDestroy();
  std::default_delete<TForm>()(form);
}

void TForm::RunCreate() {
  live_ = true;
  RunHandler([this] { FormCreate(); });
}

void TForm::RunDestroy() noexcept {
  if (!live_) return;
  RunHandler([this] { FormDestroy(); });
  live_ = false;
}

bool TForm::WantChildKey(HWND, UINT, WPARAM, LPARAM) { return false; }

bool TForm::HandleMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

void ReportCurrentException() {
  // The report itself must not throw: it runs where nothing above would catch it.
  try {
    try {
      throw;
    } catch (const std::exception& error) {
      ReportException(error);
    } catch (...) {
      ReportException(std::runtime_error("Unknown error."));
    }
  } catch (...) {
  }
}

void TTimer::Tick() {
  if (onTimer_) RunHandler(onTimer_);
}

}  // namespace platform

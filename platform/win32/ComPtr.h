// Owning pointer to a COM interface: one reference, released when the pointer goes.
#pragma once
#include <unknwn.h>

#include <utility>

// Outside namespace platform: its HRESULT and other names would hide the Win32 ones.
namespace ole {

template <typename T>
class ComPtr {
public:
  ComPtr() = default;
  // Takes over a reference the caller already holds.
  static ComPtr Attach(T* p) {
    ComPtr out;
    out.p_ = p;
    return out;
  }
  // Adds a reference of its own.
  static ComPtr Share(T* p) {
    if (p) p->AddRef();
    return Attach(p);
  }
  ComPtr(const ComPtr& other) : p_(other.p_) {
    if (p_) p_->AddRef();
  }
  ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }
  ~ComPtr() { Reset(); }

  void Reset() {
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }
  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For out-parameters: releases what is held and gives the address to fill.
  T** Put() {
    Reset();
    return &p_;
  }
  void** PutVoid() { return reinterpret_cast<void**>(Put()); }
  // Hands the reference to the caller.
  T* Detach() { return std::exchange(p_, nullptr); }

  // QueryInterface for another interface; empty when the object lacks it (result in hr).
  template <typename U>
  ComPtr<U> As(REFIID iid, HRESULT* hr = nullptr) const {
    ComPtr<U> out;
    const HRESULT result = p_ ? p_->QueryInterface(iid, out.PutVoid()) : E_POINTER;
    if (hr) *hr = result;
    if (FAILED(result)) out.Reset();
    return out;
  }

private:
  T* p_ = nullptr;
};

}  // namespace ole

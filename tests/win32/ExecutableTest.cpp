// The shipped program as a file: a 32-bit GUI executable that needs no MinGW run-time DLL, with
// the version resource readers and installers see.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "VersionDlls.h"

namespace {

std::vector<char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

template <typename T>
T At(const std::vector<char>& image, size_t offset) {
  T value{};
  if (offset + sizeof(T) <= image.size()) std::memcpy(&value, image.data() + offset, sizeof(T));
  return value;
}

struct PeView {
  std::vector<char> image;
  IMAGE_NT_HEADERS32 nt{};
  std::vector<IMAGE_SECTION_HEADER> sections;

  explicit PeView(const std::string& path) : image(ReadAll(path)) {
    const auto dos = At<IMAGE_DOS_HEADER>(image, 0);
    if (dos.e_magic != IMAGE_DOS_SIGNATURE) return;
    nt = At<IMAGE_NT_HEADERS32>(image, dos.e_lfanew);
    const size_t first = dos.e_lfanew + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) +
                         nt.FileHeader.SizeOfOptionalHeader;
    for (unsigned i = 0; i < nt.FileHeader.NumberOfSections; ++i)
      sections.push_back(At<IMAGE_SECTION_HEADER>(image, first + i * sizeof(IMAGE_SECTION_HEADER)));
  }

  size_t Offset(DWORD rva) const {
    for (const auto& s : sections)
      if (rva >= s.VirtualAddress && rva < s.VirtualAddress + std::max(s.Misc.VirtualSize, s.SizeOfRawData))
        return rva - s.VirtualAddress + s.PointerToRawData;
    return image.size();
  }

  std::vector<std::string> ImportedDlls() const {
    std::vector<std::string> out;
    const DWORD rva = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    for (size_t at = Offset(rva);; at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
      const auto d = At<IMAGE_IMPORT_DESCRIPTOR>(image, at);
      if (d.Name == 0) break;
      const size_t name = Offset(d.Name);
      if (name >= image.size()) break;
      out.emplace_back(image.data() + name, strnlen(image.data() + name, image.size() - name));
    }
    return out;
  }
};

std::string VersionString(const std::string& file, const std::string& subBlock) {
  ::DWORD handle = 0;
  const DWORD size = ::GetFileVersionInfoSizeA(file.c_str(), &handle);
  std::vector<char> block(size);
  if (!size || !::GetFileVersionInfoA(file.c_str(), handle, size, block.data())) return "????";
  char* value = nullptr;
  UINT length = 0;
  if (!::VerQueryValueA(block.data(), subBlock.c_str(), reinterpret_cast<void**>(&value), &length) || !length)
    return "";
  return std::string(value, strnlen(value, length));
}

}  // namespace

TEST(Executable, Is32BitGuiProgramWithoutMinGwRuntimeDlls) {
  const PeView pe(versiondlls::LauncherExe());
  ASSERT_EQ(pe.nt.Signature, static_cast<DWORD>(IMAGE_NT_SIGNATURE));
  EXPECT_EQ(pe.nt.FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
  EXPECT_EQ(pe.nt.OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR32_MAGIC);
  EXPECT_EQ(pe.nt.OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
  const auto dlls = pe.ImportedDlls();
  EXPECT_FALSE(dlls.empty());
  for (std::string dll : dlls) {
    std::transform(dll.begin(), dll.end(), dll.begin(), [](char c) { return static_cast<char>(::tolower(c)); });
    EXPECT_EQ(dll.find("libgcc"), std::string::npos) << dll;
    EXPECT_EQ(dll.find("libstdc++"), std::string::npos) << dll;
    EXPECT_EQ(dll.find("libwinpthread"), std::string::npos) << dll;
  }
}

TEST(Executable, CarriesItsVersionResource) {
  const std::string exe = versiondlls::LauncherExe();
  ::DWORD handle = 0;
  const DWORD size = ::GetFileVersionInfoSizeA(exe.c_str(), &handle);
  ASSERT_NE(size, 0u);
  std::vector<char> block(size);
  ASSERT_TRUE(::GetFileVersionInfoA(exe.c_str(), handle, size, block.data()));
  DWORD* translation = nullptr;
  UINT length = 0;
  ASSERT_TRUE(::VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
  ASSERT_GE(length, 4u);
  EXPECT_EQ(LOWORD(*translation), 0x0409);
  EXPECT_EQ(HIWORD(*translation), 0x04E4);
  EXPECT_EQ(VersionString(exe, "\\StringFileInfo\\040904E4\\FileVersion"), "1.0.0.0");
  EXPECT_EQ(VersionString(exe, "\\StringFileInfo\\040904E4\\ProductName"), "Pagewick Vantro Viewer");
}

// The shipped program as a file: a 32-bit GUI executable that needs no MinGW run-time DLL, with
// the version resource readers and installers see.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "VersionDlls.h"

namespace {

// Reads the whole file as bytes; a missing file gives an empty vector.
std::vector<char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Copies a T from the offset, or returns a zeroed T when it would run past the end. A short or
// broken file then yields zero fields instead of a read outside the buffer.
template <typename T>
T At(const std::vector<char>& image, size_t offset) {
  T value{};
  if (offset + sizeof(T) <= image.size()) std::memcpy(&value, image.data() + offset, sizeof(T));
  return value;
}

// Parses the file only as a 32-bit PE image: NT headers are read as IMAGE_NT_HEADERS32 whatever
// the optional header's magic says.
struct PeView {
  std::vector<char> image;
  IMAGE_NT_HEADERS32 nt{};
  std::vector<IMAGE_SECTION_HEADER> sections;

  explicit PeView(const std::string& path) : image(ReadAll(path)) {
    const auto dos = At<IMAGE_DOS_HEADER>(image, 0);
    // Without the MZ signature, nt stays zeroed, so the test's signature check fails.
    if (dos.e_magic != IMAGE_DOS_SIGNATURE) return;
    nt = At<IMAGE_NT_HEADERS32>(image, dos.e_lfanew);
    // Section headers follow the optional header, whose length comes from the file header's
    // SizeOfOptionalHeader rather than from sizeof.
    const size_t first = dos.e_lfanew + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) +
                         nt.FileHeader.SizeOfOptionalHeader;
    for (unsigned i = 0; i < nt.FileHeader.NumberOfSections; ++i)
      sections.push_back(At<IMAGE_SECTION_HEADER>(image, first + i * sizeof(IMAGE_SECTION_HEADER)));
  }

  // Maps an RVA to a file offset through the section holding it, using the larger of virtual and
  // raw size as the span. RVA 0x2010 in a section at 0x2000 with raw data at 0x600 gives 0x610. An
  // unmapped RVA returns image.size(), which At treats as out of range.
  size_t Offset(DWORD rva) const {
    for (const auto& s : sections)
      if (rva >= s.VirtualAddress && rva < s.VirtualAddress + std::max(s.Misc.VirtualSize, s.SizeOfRawData))
        return rva - s.VirtualAddress + s.PointerToRawData;
    return image.size();
  }

  // Walks the import descriptors until one has a zero Name, or until a name falls outside the
  // file.
  std::vector<std::string> ImportedDlls() const {
    std::vector<std::string> out;
    const DWORD rva = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    for (size_t at = Offset(rva);; at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
      const auto d = At<IMAGE_IMPORT_DESCRIPTOR>(image, at);
      if (d.Name == 0) break;
      const size_t name = Offset(d.Name);
      if (name >= image.size()) break;
      // strnlen bounds each name by the end of the file, in case it lacks a terminator.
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
  // The length may count a terminator, so strnlen trims the string to its text.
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
    // Names are lower-cased before matching, so any capitalisation of the MinGW run-time DLL names
    // is caught.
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
  // The first translation entry's low word is the language and its high word the code page.
  // "040904E4" in the string paths is those two words in hex, language first.
  ASSERT_GE(length, 4u);
  EXPECT_EQ(LOWORD(*translation), 0x0409);
  EXPECT_EQ(HIWORD(*translation), 0x04E4);
  EXPECT_EQ(VersionString(exe, "\\StringFileInfo\\040904E4\\FileVersion"), "1.0.0.0");
  EXPECT_EQ(VersionString(exe, "\\StringFileInfo\\040904E4\\ProductName"), "Pagewick Vantro Viewer");
}

namespace {

// The program's resources, read as Explorer reads them: the file mapped as data, never run.
struct ResourceImage {
  // Null when the file can't be mapped; each test checks this before reading resources.
  HMODULE module = ::LoadLibraryExA(versiondlls::LauncherExe().c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ~ResourceImage() { if (module) ::FreeLibrary(module); }
  ResourceImage() = default;
  ResourceImage(const ResourceImage&) = delete;
  ResourceImage& operator=(const ResourceImage&) = delete;

  // Returns an empty string when the resource is missing or can't be locked; otherwise exactly
  // SizeofResource bytes.
  std::string Bytes(LPCSTR type, LPCSTR name) const {
    const HRSRC found = ::FindResourceA(module, name, type);
    if (!found) return {};
    const HGLOBAL loaded = ::LoadResource(module, found);
    const auto* data = static_cast<const char*>(::LockResource(loaded));
    return data ? std::string(data, ::SizeofResource(module, found)) : std::string();
  }
};

// An EnumResourceNames callback that stores the first name and returns FALSE to stop after one.
// For an integer ID the name is its MAKEINTRESOURCE value, which is why the test can compare
// pointers.
BOOL CALLBACK FirstName(HMODULE, LPCSTR, LPSTR name, LONG_PTR first) {
  *reinterpret_cast<LPSTR*>(first) = name;
  return FALSE;
}

#pragma pack(push, 2)
// Packing at 2 gives the 14-byte entry layout of an icon group resource, which follows the group's
// 6-byte header.
struct GroupIconEntry {
  BYTE width, height, colours, reserved;
  WORD planes, bitCount;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

}  // namespace

TEST(Executable, ShowsItsOwnIconInEverySizeExplorerAsksFor) {
  const std::string exe = versiondlls::LauncherExe();
  // Index -1 makes ExtractIconEx return the number of icons in the file.
  EXPECT_GE(::ExtractIconExA(exe.c_str(), -1, nullptr, nullptr, 0), 1u);
  HICON large = nullptr;
  HICON smallIcon = nullptr;
  // Asking for one large and one small icon returns 2 when both are extracted.
  ASSERT_EQ(::ExtractIconExA(exe.c_str(), 0, &large, &smallIcon, 1), 2u);
  ICONINFO info{};
  ASSERT_TRUE(::GetIconInfo(large, &info));
  BITMAP colour{};
  ::GetObjectA(info.hbmColor, sizeof colour, &colour);
  EXPECT_EQ(colour.bmWidth, ::GetSystemMetrics(SM_CXICON));
  EXPECT_EQ(colour.bmBitsPixel, 32);
  ::DeleteObject(info.hbmColor);
  ::DeleteObject(info.hbmMask);
  ::DestroyIcon(large);
  ::DestroyIcon(smallIcon);

  const ResourceImage image;
  ASSERT_NE(image.module, nullptr);
  LPSTR first = nullptr;
  ::EnumResourceNamesA(image.module, RT_GROUP_ICON, FirstName, reinterpret_cast<LONG_PTR>(&first));
  EXPECT_EQ(first, MAKEINTRESOURCEA(1)) << "the program's icon must be the first icon group";

  const std::string group = image.Bytes(RT_GROUP_ICON, MAKEINTRESOURCEA(1));
  ASSERT_GE(group.size(), 6u);
  // The entry count is the WORD at offset 4 of the 6-byte group header.
  const WORD count = At<WORD>(std::vector<char>(group.begin(), group.end()), 4);
  // The exact size rules out trailing or missing entries: four entries give 6 + 4 * 14 = 62 bytes.
  ASSERT_EQ(group.size(), 6u + count * sizeof(GroupIconEntry));
  std::vector<int> sizes;
  for (WORD i = 0; i < count; ++i) {
    const auto entry = At<GroupIconEntry>(std::vector<char>(group.begin(), group.end()), 6 + i * sizeof(GroupIconEntry));
    // A width byte of 0 stands for 256 pixels.
    sizes.push_back(entry.width ? entry.width : 256);
    EXPECT_EQ(entry.bitCount, 32);
    // Each entry's recorded byte count must equal the size of the RT_ICON resource it names.
    EXPECT_EQ(image.Bytes(RT_ICON, MAKEINTRESOURCEA(entry.id)).size(), entry.bytes);
  }
  EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48, 256}));

  for (int size : {16, 32, 48, 256}) {
    // Each size is loaded from group 1 and must come back at exactly that width and height.
    const auto icon = static_cast<HICON>(::LoadImageA(image.module, MAKEINTRESOURCEA(1), IMAGE_ICON, size, size, 0));
    ASSERT_NE(icon, nullptr) << size;
    ICONINFO at{};
    ASSERT_TRUE(::GetIconInfo(icon, &at)) << size;
    BITMAP bitmap{};
    ::GetObjectA(at.hbmColor, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, size);
    EXPECT_EQ(bitmap.bmHeight, size);
    ::DeleteObject(at.hbmColor);
    ::DeleteObject(at.hbmMask);
    ::DestroyIcon(icon);
  }
}

// Windows 8.1 and later report their own version only to a program that declares them; the
// engine road's checks need that. DPI awareness is set at run time on that road only.
TEST(Executable, ManifestDeclaresTheSupportedWindowsAndNoDpiAwareness) {
  const ResourceImage image;
  ASSERT_NE(image.module, nullptr);
  const std::string manifest = image.Bytes(RT_MANIFEST, MAKEINTRESOURCEA(1));
  ASSERT_FALSE(manifest.empty());
  // Each ID is matched with this exact attribute spelling, so a differently quoted or spaced entry
  // would not count.
  for (const char* id : {"{e2011457-1546-43c5-a5fe-008deee3d3f0}", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
                         "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
                         "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"})
    EXPECT_NE(manifest.find(std::string("<supportedOS Id=\"") + id + "\"/>"), std::string::npos) << id;
  // The manifest text must not mention dpiAware anywhere.
  EXPECT_EQ(manifest.find("dpiAware"), std::string::npos);
}

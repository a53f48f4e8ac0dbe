// The launching page's settings: its title and a few script variable assignments.
#pragma once
#include <string>
#include <string_view>

struct TLaunchingPageParams {
  std::string BookId;
  std::u16string Title;
  std::string UrlOfFlipBook;
  std::string UrlOfMain;
  std::string BookFilesDir;
  std::string UrlOfAdditionalControl;
  std::string FlatStructure;
  bool UseFullScreen = false;
};

std::u16string ReadPageTitle(std::string_view page);
std::string ReadPageVariable(std::string_view page, std::string_view compactForm,
                             std::string_view spacedForm);
bool ReadLaunchingPageParams(std::string_view page, TLaunchingPageParams& params);

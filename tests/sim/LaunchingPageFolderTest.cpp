/*
 * Checks that reading a launching page sets the book's files folder to the program's own folder
 * plus book_opf_files\, taken from the module file name.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/LaunchingPage.h"
#include "platform/sim/Sim.h"

namespace {

const std::string kPage =
    "<title>T</title>\nurlOfFlipBook = \"book.xml\"\nurlOfMain = \"main.html\"\n";

TEST(LaunchingPageFolder, FollowsTheProgramPath) {
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\Book\\pagewickvantro.exe", "C:\\Book\\book_opf_files\\"},
      {"D:\\Other Place\\sub\\viewer.exe", "D:\\Other Place\\sub\\book_opf_files\\"},
      {"E:viewer.exe", "E:book_opf_files\\"},
      {"viewer.exe", "book_opf_files\\"},
  };
  // A drive-relative or bare program name keeps that prefix, so E:viewer.exe gives
  // E:book_opf_files\.
  for (const auto& [program, folder] : cases) {
    sim::SetModuleFileName(program);
    TLaunchingPageParams params;
    ASSERT_TRUE(ReadLaunchingPageParams(kPage, params)) << program;
    EXPECT_EQ(params.BookFilesDir, folder) << program;
  }
}

}  // namespace

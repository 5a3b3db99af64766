// Reading PDFs back in tests through poppler-utils: the text of every page (pages end with a
// form feed, as pdftotext writes them) and one page rendered to RGB pixels (pdftoppm's PPM).
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace kvtest {

// Runs the program with the arguments and waits; its exit status, -1 when it did not start.
// With an output file its standard output goes there.
inline int RunTool(const std::vector<std::string>& args, const std::string& output = {}) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!output.empty())
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(in ? std::filesystem::file_size(path) : 0, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// The PDF's text in Latin-1 (Windows-1252 for our texts), pages ended by "\f"; with layout the columns as they stand on the page.
inline std::string PdfText(const std::filesystem::path& pdf, bool layout = false) {
  const std::filesystem::path out = pdf.string() + ".txt";
  std::vector<std::string> args{"pdftotext", "-enc", "Latin1"};
  if (layout) args.push_back("-layout");
  args.push_back(pdf.string());
  args.push_back(out.string());
  if (RunTool(args) != 0) return "(pdftotext failed)";
  std::string text = ReadWholeFile(out);
  std::filesystem::remove(out);
  return text;
}

inline std::vector<std::string> PdfPages(const std::filesystem::path& pdf, bool layout = false) {
  std::vector<std::string> pages;
  std::string text = PdfText(pdf, layout);
  std::size_t start = 0;
  for (std::size_t ff = text.find('\f'); ff != std::string::npos; ff = text.find('\f', start)) {
    pages.push_back(text.substr(start, ff - start));
    start = ff + 1;
  }
  return pages;
}

// A page's lines as pdftotext lays them out, blanks between columns made one, empty lines
// dropped.
inline std::vector<std::string> PdfPageLines(const std::string& page) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= page.size()) {
    const std::size_t end = std::min(page.find('\n', start), page.size());
    std::string line;
    for (char c : page.substr(start, end - start)) {
      if (c == ' ' && (line.empty() || line.back() == ' ')) continue;
      line += c;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The pictures a PDF holds, as pdfimages lists them: page and size in pixels, in page order.
struct PdfImage {
  int page = 0, width = 0, height = 0;
  friend bool operator==(const PdfImage&, const PdfImage&) = default;
};

inline std::vector<PdfImage> PdfImages(const std::filesystem::path& pdf) {
  const std::filesystem::path out = pdf.string() + ".images";
  if (RunTool({"pdfimages", "-list", pdf.string()}, out.string()) != 0) return {{-1, -1, -1}};
  std::ifstream in(out);
  std::vector<PdfImage> images;
  std::string line;
  for (int header = 0; header < 2 && std::getline(in, line); ++header) {
  }
  while (std::getline(in, line)) {
    PdfImage image;
    int number = 0;
    std::string type;
    std::istringstream fields(line);
    if (fields >> image.page >> number >> type >> image.width >> image.height) images.push_back(image);
  }
  in.close();
  std::filesystem::remove(out);
  return images;
}

struct RgbImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  bool Dark(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
    return rgb[at] + rgb[at + 1] + rgb[at + 2] < 3 * 128;
  }
};

// Page (1-based) rendered at dpi; empty when pdftoppm failed.
inline RgbImage PdfPageImage(const std::filesystem::path& pdf, int page, int dpi) {
  const std::string prefix = pdf.string() + ".page";
  const std::string number = std::to_string(page);
  if (RunTool({"pdftoppm", "-r", std::to_string(dpi), "-f", number, "-l", number, "-singlefile", pdf.string(),
               prefix}) != 0)
    return {};
  std::ifstream in(prefix + ".ppm", std::ios::binary);
  std::string magic;
  int maxValue = 0;
  RgbImage image;
  in >> magic >> image.width >> image.height >> maxValue;
  in.get();
  if (magic != "P6" || maxValue != 255) return {};
  image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
  in.read(reinterpret_cast<char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size()));
  in.close();
  std::filesystem::remove(prefix + ".ppm");
  return image;
}

}  // namespace kvtest

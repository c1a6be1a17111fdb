// The built program, run headless for 200 frames with the default settings,
// shows the flock on a black sky: the picture holds black and the three bird
// greys of the default brightness and contrast (besides the ground lights
// and the trees, which the night scene test looks at).
#include <gtest/gtest.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Rgb = std::tuple<int, int, int>;

// A 6-bit DAC level as the screenshot's 8-bit component.
int EightBit(int level) {
  return (level << 2) | (level >> 4);
}

Rgb Grey(int level) {
  return {EightBit(level), EightBit(level), EightBit(level)};
}

// The distinct colours of a PNG file; empty when it cannot be read.
std::set<Rgb> ColoursOf(const fs::path& file, png_uint_32& width, png_uint_32& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::set<Rgb> colours;
  if (!png_image_begin_read_from_file(&image, file.c_str())) {
    return colours;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    return colours;
  }
  width = image.width;
  height = image.height;
  for (size_t i = 0; i + 2 < pixels.size(); i += 3) {
    colours.insert({pixels[i], pixels[i + 1], pixels[i + 2]});
  }
  return colours;
}

// Copies the program into a fresh directory (its settings file is created
// beside it) and runs it there; returns the exit status.
int RunCopy(const fs::path& dir, std::vector<std::string> arguments) {
  const char* built = std::getenv("MGLIDE_BIN");
  if (built == nullptr) {
    ADD_FAILURE() << "MGLIDE_BIN is not set";
    return -1;
  }
  const fs::path program = dir / "mglide";
  fs::copy_file(built, program, fs::copy_options::overwrite_existing);
  arguments.insert(arguments.begin(), program.string());
  std::vector<char*> argv;
  for (std::string& argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    ADD_FAILURE() << "cannot start " << program;
    return -1;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SceneBlackBox, HeadlessRunShowsTheFlockInTheThreeBirdGreysOnBlack) {
  const fs::path dir = fs::temp_directory_path() / ("mg_scene_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path shot = dir / "shot.png";
  ASSERT_EQ(RunCopy(dir, {"--headless", "--frames=200", "--screenshot=" + shot.string()}), 0);
  png_uint_32 width = 0, height = 0;
  const std::set<Rgb> colours = ColoursOf(shot, width, height);
  EXPECT_EQ(width, 640u);
  EXPECT_EQ(height, 350u);
  // Brightness 16 and contrast 15 give the greys 41, 37 and 28 of 63.
  for (const Rgb& expected : {Rgb{0, 0, 0}, Grey(41), Grey(37), Grey(28)}) {
    EXPECT_EQ(colours.count(expected), 1u);
  }
  fs::remove_all(dir);
}

}  // namespace

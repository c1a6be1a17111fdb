// MGLIDE_NO_AVX512=1 runs the whole program on the plain twins of its
// AVX-512 paths: the same run must show the same pictures, frame for frame,
// and leave the same settings file, whichever path drew it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/blackbox/saver_in_temp_dir.h"
#include "tests/blackbox/settings_lines.h"
#include "tests/file_bytes.h"

namespace {

using blackbox::DefaultsWith;
using blackbox::SaverInTempDir;
using blackbox::SaverRun;

struct Outcome {
  int exitCode = -1;
  std::string recording;
  std::string settings;
};

Outcome RecordRun(const std::string& settings, const char* avx512Setting) {
  SaverInTempDir saver;
  saver.WriteIni(settings);
  const std::string recording = (saver.dir() / "run.gif").string();
  const SaverRun run = saver.RunWith({std::string("MGLIDE_NO_AVX512=") + avx512Setting},
                                     {"--frames=3000", "--record=" + recording});
  EXPECT_EQ(run.err, "");
  return {run.exitCode, test_files::ReadBytes(recording), saver.ReadIni()};
}

TEST(PlainPaths, ShowTheSamePicturesAndLeaveTheSameSettingsAsTheAvx512Paths) {
  if (!__builtin_cpu_supports("avx512f") || !__builtin_cpu_supports("avx512bw") ||
      !__builtin_cpu_supports("avx512vbmi")) {
    GTEST_SKIP() << "this processor runs the plain paths only";
  }
  const struct {
    const char* name;
    std::string settings;
  } details[] = {
      {"default detail", DefaultsWith({})},
      {"maximum detail", DefaultsWith({{"max_birds", "64"},
                                       {"birds", "64"},
                                       {"max_trees", "40"},
                                       {"trees", "40"},
                                       {"max_ground", "4000"},
                                       {"ground", "4000"},
                                       {"auto_detail", "n"}})},
  };
  for (const auto& detail : details) {
    SCOPED_TRACE(detail.name);
    const Outcome wide = RecordRun(detail.settings, "0");
    const Outcome plain = RecordRun(detail.settings, "1");
    EXPECT_EQ(wide.exitCode, 0);
    EXPECT_EQ(plain.exitCode, 0);
    EXPECT_GT(wide.recording.size(), 3000u * 100);  // every frame recorded
    EXPECT_TRUE(plain.recording == wide.recording) << "the pictures differ";
    EXPECT_EQ(plain.settings, wide.settings);
    EXPECT_NE(wide.settings, detail.settings);  // the run wrote its status
  }
}

}  // namespace

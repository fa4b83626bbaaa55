/*
 * Checks the resources built into the program, reached through Bundle::module(): exact lookup by
 * relative path, listing by prefix, byte-for-byte equality with the source files the build lists,
 * and that each compressed entry is inflated once and then shared by every reader. A zlib helper
 * builds gzip streams so the inflater can be fed damaged input directly. ScopedModuleBundle swaps
 * a MemoryBundle in for the module bundle while it is alive.
 */
#include "platform/data/bundle.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <thread>

#include "platform/data/embedded_resources.hpp"

namespace tivaro::platform {
namespace {

TEST(EmbeddedBundle, FindsResourcesByRelativePath) {
  const auto bundle = Bundle::module();
  const auto regular = bundle->data("fonts/SF-Pro-Text-Regular.otf");
  ASSERT_TRUE(regular);
  EXPECT_GT(regular->size(), 10000u);
  EXPECT_EQ(regular->substr(0, 4), "OTTO");
  // A name and an extension are joined with a dot, so both calls name the same resource.
  EXPECT_EQ(bundle->data("fonts/fonts", "json"), bundle->data("fonts/fonts.json"));
  EXPECT_NE(bundle->data("fonts/fonts.json")->find("SFProText-Bold"), std::string_view::npos);

  // Lookup is an exact match on the stored path, so each of these misses: the empty name, a folder
  // name with or without its slash, a file name without its folder, a different letter case, a
  // leading slash and a ".." segment.
  for (const char* miss : {"", "fonts", "fonts/", "SF-Pro-Text-Regular.otf", "fonts/sf-pro-text-regular.otf",
                           "/fonts/SF-Pro-Text-Regular.otf", "fonts/../fonts/SF-Pro-Text-Regular.otf"}) {
    EXPECT_FALSE(bundle->data(miss)) << miss;
  }
}

TEST(EmbeddedBundle, ListsByPrefix) {
  const auto fonts = Bundle::module()->paths("fonts/SF-Pro");
  // Listing returns full paths in sorted order, and the prefix is matched as plain text, so
  // "fonts/SF-Pro" picks up files by the start of their names.
  EXPECT_EQ(fonts, (std::vector<std::string>{"fonts/SF-Pro-Text-Bold.otf", "fonts/SF-Pro-Text-Italic.ttf",
                                             "fonts/SF-Pro-Text-Regular.otf"}));
  EXPECT_TRUE(Bundle::module()->paths("no-such-folder/").empty());
  EXPECT_GE(Bundle::module()->paths().size(), fonts.size());
}

// The build's list of embedded resources: name, tab, the file it came from.
std::vector<std::pair<std::string, std::string>> embeddedFiles() {
  // TIVARO_RESOURCE_LIST is a path supplied by the build. Each line holds a resource name, a tab
  // and its source file, and lines without a tab are skipped.
  std::ifstream list(TIVARO_RESOURCE_LIST);
  std::vector<std::pair<std::string, std::string>> files;
  for (std::string line; std::getline(list, line);) {
    const auto tab = line.find('\t');
    if (tab != std::string::npos) files.emplace_back(line.substr(0, tab), line.substr(tab + 1));
  }
  return files;
}

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file in binary mode; a file that cannot be opened yields an empty string.
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(EmbeddedBundle, ConcurrentFirstReadsSeeTheSameBytes) {
  // Runs before the test that reads everything, on resources no other test reads, so the two
  // threads race for the first inflate.
  std::vector<std::string> names;
  for (const auto& r : detail::embeddedResources()) {
    // Picks only compressed entries (storedSize not zero) under images/flags/ whose paths sort
    // after "images/flags/M", so the first read of each has to inflate it.
    if (r.storedSize != 0 && r.path.starts_with("images/flags/") && r.path > "images/flags/M") names.emplace_back(r.path);
  }
  ASSERT_FALSE(names.empty());
  const auto bundle = EmbeddedBundle::instance();
  std::vector<std::string_view> seen[2];
  std::vector<std::thread> readers;
  for (auto& out : seen) {
    readers.emplace_back([&] {
      for (const auto& name : names) out.push_back(bundle->data(name).value_or(""));
    });
  }
  for (auto& t : readers) t.join();
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_FALSE(seen[0][i].empty()) << names[i];
    // Both threads must see the same buffer address, so a single inflated copy is kept after the
    // race.
    EXPECT_EQ(seen[0][i].data(), seen[1][i].data()) << names[i];
  }
}

TEST(EmbeddedBundle, EveryResourceReadsBackAsItsFile) {
  const auto files = embeddedFiles();
  ASSERT_GT(files.size(), 100u);  // resources/ and the flags
  const auto bundle = Bundle::module();
  std::vector<std::string> names;
  for (const auto& [name, path] : files) {
    names.push_back(name);
    const auto bytes = bundle->data(name);
    ASSERT_TRUE(bytes) << name;
    EXPECT_TRUE(*bytes == fileBytes(path)) << name << " differs from " << path;
    // Reading one past the end checks that the buffer holds a terminating NUL.
    EXPECT_EQ(bytes->data()[bytes->size()], '\0') << name;  // readers may rely on a NUL after the bytes
    EXPECT_EQ(bundle->data(name)->data(), bytes->data()) << name << " is inflated once, kept for later reads";
  }
  std::sort(names.begin(), names.end());
  // Matching the sorted list shows the bundle holds exactly the listed resources.
  EXPECT_EQ(bundle->paths(), names);

  // Text, vector images and fonts are what makes storing them compressed pay.
  std::size_t compressed = 0;
  // A non-zero storedSize marks an entry stored compressed.
  for (const auto& r : detail::embeddedResources()) compressed += r.storedSize != 0;
  EXPECT_GT(compressed, files.size() / 2);
}

std::string gzip(std::string_view bytes) {
  z_stream stream{};
  // Window bits of 16 + MAX_WBITS make zlib write a gzip wrapper, and deflateBound sizes the
  // output so a single Z_FINISH call finishes the stream.
  EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::string out(deflateBound(&stream, bytes.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

TEST(EmbeddedBundle, DamagedStreamsInflateToNothing) {
  const std::string text(5000, 'x');
  const auto stream = gzip(text);
  const auto inflate = [](std::string_view stored, std::size_t size) {
    // The entry holds a path, the stored bytes, the recorded inflated size and the stored length.
    // An empty optional means the stream was rejected.
    return detail::inflateResource({"a.json", stored.data(), size, stored.size()});
  };
  EXPECT_EQ(inflate(stream, text.size()), text);

  struct Case {
    const char* what;
    std::string stored;
    std::size_t size;
  };
  std::string flipped = stream;
  flipped[flipped.size() / 2] ^= 0x55;
  // The inflated length must equal the recorded size exactly, in either direction. Bytes after the
  // stream's end, a cut-off stream, a flipped middle byte and plain text are all rejected too.
  const Case cases[] = {
      {"truncated", stream.substr(0, stream.size() - 9), text.size()},
      {"longer than recorded", stream, text.size() - 1},
      {"shorter than recorded", stream, text.size() + 1},
      {"trailing bytes", stream + "zz", text.size()},
      {"corrupt", flipped, text.size()},
      {"not gzip", text, text.size()},
  };
  for (const auto& c : cases) EXPECT_FALSE(inflate(c.stored, c.size)) << c.what;
}

TEST(ModuleBundle, TestsCanInstallAnotherBundle) {
  {
    // While scoped lives, Bundle::module() returns the memory bundle, which lacks the embedded
    // fonts; after the block the embedded bundle is back.
    ScopedModuleBundle scoped(std::make_shared<MemoryBundle>(MemoryBundle{{"data/a.json", "[]"}}));
    EXPECT_EQ(Bundle::module()->data("data/a", "json"), "[]");
    EXPECT_FALSE(Bundle::module()->contains("fonts/fonts.json"));
  }
  EXPECT_TRUE(Bundle::module()->contains("fonts/fonts.json"));
}

TEST(ModuleVersion, IsTheProjectVersion) {
  const auto version = embeddedModuleVersion();
  ASSERT_TRUE(version);
  // The version must be three dot-separated runs of digits, matched in full.
  EXPECT_TRUE(std::regex_match(*version, std::regex(R"(\d+\.\d+\.\d+)"))) << *version;
}

}  // namespace
}  // namespace tivaro::platform

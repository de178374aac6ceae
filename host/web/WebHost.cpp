#include "host/web/WebHost.h"

#include <emscripten/emscripten.h>

#include <spawn.h>
#include <sys/stat.h>

#include <cerrno>

#include "engine/core/Log.h"

// The page's half, in snugglo-lib.js.
extern "C" {
void snugglo_page_open_link(const char* url);
void snugglo_page_download(const char* path, const char* name);
void snugglo_page_video(double seconds);
}

namespace host {
namespace {

DesktopHostOptions webOptions() {
  DesktopHostOptions o;
  // Checked by the desktop host (http and https only) before it gets here.
  o.launchLink = [](const std::string& url) { snugglo_page_open_link(url.c_str()); };
  o.picturesDir = "/tmp";  // never written: the web host offers the photo as a download instead
  return o;
}

}  // namespace

WebHost::WebHost() : desktop_(webOptions()) {}

void WebHost::addImageToGallery(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    engine::logWarn("host: addImageToGallery: no picture at %s", path.c_str());
    return;
  }
  engine::logInfo("host: addImageToGallery %s (offered as a download)", path.c_str());
  snugglo_page_download(path.c_str(), "snugglo-photo.png");
}

void WebHost::showRewardedVideo() {
  engine::logInfo("host: showRewardedVideo");
  snugglo_page_video(kVideoSeconds);
}

}  // namespace host

// A page starts no programs. The desktop host's link opener (never used here, links go to a new tab)
// still refers to this, which the browser's C library lacks.
extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[]) {
  return ENOSYS;
}

// The page calls this when the video overlay is closed; `watched` when it had run to its end.
extern "C" EMSCRIPTEN_KEEPALIVE void snugglo_web_video_closed(int watched) {
  if (watched) {
    engine::logInfo("host: rewarded video watched to its end");
    host::postDidWatchedFullVideo();
  } else {
    engine::logInfo("host: rewarded video closed before its end: no reward");
  }
}

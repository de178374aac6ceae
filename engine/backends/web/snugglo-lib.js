// The C++ side's calls into the page (engine/backends/web/page/snugglo-page.js holds the work).
mergeInto(LibraryManager.library, {
  snugglo_page_start: function (width, height) { SnuggloPage.start(Module, width, height); },
  snugglo_page_present: function (pixels, stride, y0, y1) { SnuggloPage.present(pixels, stride, y0, y1); },
  snugglo_page_save_settings: function (path) { SnuggloPage.saveSettings(UTF8ToString(path)); },
  snugglo_page_failed: function (message) { SnuggloPage.fail(UTF8ToString(message)); },
  snugglo_page_open_link: function (url) { SnuggloPage.openLink(UTF8ToString(url)); },
  snugglo_page_download: function (path, name) { SnuggloPage.download(UTF8ToString(path), UTF8ToString(name)); },
  snugglo_page_video: function (seconds) { SnuggloPage.video(seconds); },
  snugglo_audio_music: function (path, loop) { SnuggloPage.audio.music(UTF8ToString(path), loop !== 0); },
  snugglo_audio_music_stop: function () { SnuggloPage.audio.stopMusic(); },
  snugglo_audio_music_pause: function (paused) { SnuggloPage.audio.pauseMusic(paused !== 0); },
  snugglo_audio_music_volume: function (v) { SnuggloPage.audio.musicVolume(v); },
  snugglo_audio_effect: function (id, path, loop) { SnuggloPage.audio.effect(id, UTF8ToString(path), loop !== 0); },
  snugglo_audio_effect_stop: function (id) { SnuggloPage.audio.stopEffect(id); },
  snugglo_audio_effects_volume: function (v) { SnuggloPage.audio.effectsVolume(v); },
  snugglo_audio_effects_stop_all: function () { SnuggloPage.audio.stopAllEffects(); },
  snugglo_audio_effects_pause: function (paused) { SnuggloPage.audio.pauseEffects(paused !== 0); },
});

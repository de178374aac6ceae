/*
 * Hands each event string unchanged to the current host; the single instance is made, with one log
 * line, on first use.
 */
#include "game/shell/AnalyticsManager.h"

#include "engine/core/Log.h"
#include "host/Host.h"

AnalyticsManager* AnalyticsManager::getinstance() {
  static AnalyticsManager* instance = [] {
    engine::logInfo("creating shared instance.........");
    return new AnalyticsManager();  // lives until the process ends
  }();
  return instance;
}

void AnalyticsManager::SendAnalyticsInfo(const std::string& event) { host::current().SendFlurryinfo(event); }

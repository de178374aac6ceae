#pragma once
// Sends the game's analytics events to the host. Stateless; created on first use, never destroyed.
#include <string>

class AnalyticsManager {
 public:
  static AnalyticsManager* getinstance();

  void SendAnalyticsInfo(const std::string& event);

 private:
  AnalyticsManager() = default;
  AnalyticsManager(const AnalyticsManager&) = delete;
  AnalyticsManager& operator=(const AnalyticsManager&) = delete;
};

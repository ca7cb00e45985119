#pragma once
// VelmoraManager: the framework's service locator. The first read of any of its four services
// builds every framework service, in a fixed order, once per process:
//   1-3  ad network factory and ad handler factory; the ad handler ("default": the single-network
//        handler over the network factory's "default" network); the ad facade over it
//   4-5  local and remote notification services ("default"); the notification handler over them
//   6-7  analytics service ("default"); the analytics handler over it (which creates the
//        "AnalyticsBehaviourSession" object in the running engine's active scene)
//   8-10 scene loader ("default") and first loading screen ("nullloadingscreen"); the
//        loading-screen handler over the scene loader, ad handler and analytics handler, with the
//        first loading screen installed
// Only the four services and what they refer to are kept, for the rest of the process. An error
// in the build is kept: that read and every later read throw the same exception again. A read
// made by the build itself (while it runs) sees the services set so far.
#include <exception>
#include <functional>
#include <string_view>

#include "framework/ads/AdInterfaces.h"
#include "framework/analytics/Analytics.h"
#include "framework/common/ServiceRef.h"
#include "framework/loading/SceneLoading.h"
#include "framework/notifications/Notifications.h"

namespace Velmora {

/// The four shared services.
struct FrameworkServices {
    Common::Api::ServiceRef<Ads::Api::IAdvertisement> Advertisement;
    Common::Api::ServiceRef<LoadingScreen::Api::ILoadingScreenHandler> LoadingScreenHandler;
    Common::Api::ServiceRef<Notifications::Api::INotificationHandler> NotificationHandler;
    Common::Api::ServiceRef<Analytics::Api::IAnalyticsHandler> AnalyticsHandler;
};

/// Runs the ten build steps into `services`, setting each service as soon as it exists.
/// `onStep` (optional) is told the number of each step just before it runs. Errors pass through.
/// VelmoraManager runs this once per process; tests run it on services of their own.
void buildFrameworkServices(FrameworkServices& services, const std::function<void(int step)>& onStep = {});

class VelmoraManager {
  public:
    VelmoraManager() = delete;

    /// The identifier that asks a factory for its first real implementation.
    static constexpr std::string_view Default = "default";

    /// The ad facade.
    static Common::Api::ServiceRef<Ads::Api::IAdvertisement> Advertisement();
    /// The loading-screen handler.
    static Common::Api::ServiceRef<LoadingScreen::Api::ILoadingScreenHandler> LoadingScreenHandler();
    /// The notification handler.
    static Common::Api::ServiceRef<Notifications::Api::INotificationHandler> NotificationHandler();
    /// The analytics handler.
    static Common::Api::ServiceRef<Analytics::Api::IAnalyticsHandler> AnalyticsHandler();

  private:
    // The services after the one build (rethrowing its error, if it failed).
    static const FrameworkServices& services();
};

}  // namespace Velmora

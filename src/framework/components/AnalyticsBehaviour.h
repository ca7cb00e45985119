#pragma once
// Scene components over the framework's analytics handler:
//   AnalyticsBehaviourBase      component that takes the shared handler at its start
//   AnalyticsBehaviourSession   starts the session at its start (then persists) and stops it
//                               when destroyed; the analytics handler creates the one
//                               "AnalyticsBehaviourSession" object (addAnalyticsBehaviourSession)
#include "framework/analytics/Analytics.h"
#include "framework/common/ServiceRef.h"
#include "platform/core/Core.h"

namespace Velmora::Analytics::Api {

/// A component that reports to analytics through the shared handler, taken at its start.
class AnalyticsBehaviourBase : public tl::Component {
  public:
    /// Takes VelmoraManager::AnalyticsHandler() (building the framework on first use).
    void start() override;

  protected:
    ServiceRef<IAnalyticsHandler> _analytics;
};

/// Keeps the analytics session open for the life of its object.
class AnalyticsBehaviourSession : public AnalyticsBehaviourBase {
    TL_COMPONENT(AnalyticsBehaviourSession);

  public:
    /// Takes the handler, starts the session and makes its object persist across scene loads.
    void start() override;
    /// Stops the session (when it was started).
    void onDestroy() override;
};

}  // namespace Velmora::Analytics::Api

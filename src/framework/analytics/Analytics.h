#pragma once
// Analytics: one handler in front of one service.
//   IAnalyticsService, IAnalyticsHandler   LogEvent, LogException, LogScreen, LogSocial,
//                                          StartSession, StopSession
//   NullAnalyticsService                   does nothing
//   GoogleAnalyticsService (Impl)          the "default" service; does nothing in this build
//   AnalyticsServiceFactory                registry: GoogleAnalyticsService, NullAnalyticsService
//   AnalyticsHandler                       passes every call to its service; creates the
//                                          "AnalyticsBehaviourSession" object when built
// The components AnalyticsBehaviourBase and AnalyticsBehaviourSession are in
// framework/components/AnalyticsBehaviour.h, above the bootstrap.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/common/Factory.h"
#include "framework/common/ServiceRef.h"
#include "platform/core/Core.h"

namespace Velmora::Analytics::Api {

using Common::Api::ServiceRef;

class IAnalyticsService {
  public:
    virtual ~IAnalyticsService() = default;
    /// An event; a missing label stays missing.
    virtual void LogEvent(const std::string& eventCategory, const std::string& eventAction,
                          const std::optional<std::string>& eventLabel, std::int64_t value) = 0;
    virtual void LogException(const std::string& exceptionDescription, bool isFatal) = 0;
    /// A screen (scene) shown.
    virtual void LogScreen(const std::string& title) = 0;
    virtual void LogSocial(const std::string& socialNetwork, const std::string& socialAction,
                           const std::string& socialTarget) = 0;
    virtual void StartSession() = 0;
    virtual void StopSession() = 0;
};

class IAnalyticsHandler {
  public:
    virtual ~IAnalyticsHandler() = default;
    virtual void LogEvent(const std::string& eventCategory, const std::string& eventAction,
                          const std::optional<std::string>& eventLabel, std::int64_t value) = 0;
    virtual void LogException(const std::string& exceptionDescription, bool isFatal) = 0;
    virtual void LogScreen(const std::string& title) = 0;
    virtual void LogSocial(const std::string& socialNetwork, const std::string& socialAction,
                           const std::string& socialTarget) = 0;
    virtual void StartSession() = 0;
    virtual void StopSession() = 0;
};

/// Accepts every call and does nothing.
class NullAnalyticsService : public IAnalyticsService {
  public:
    void LogEvent(const std::string&, const std::string&, const std::optional<std::string>&,
                  std::int64_t) override {}
    void LogException(const std::string&, bool) override {}
    void LogScreen(const std::string&) override {}
    void LogSocial(const std::string&, const std::string&, const std::string&) override {}
    void StartSession() override {}
    void StopSession() override {}
};

/// Every class implementing IAnalyticsService, in declaration order.
std::vector<Common::Api::ClassEntry<IAnalyticsService>> analyticsServiceClasses();

class AnalyticsServiceFactory : public Common::Impl::DefaultFactoryBase<IAnalyticsService> {
  public:
    AnalyticsServiceFactory();
    /// The identifier of NullAnalyticsService.
    std::string GetNullIdentifier() const override { return _nullService; }

  private:
    std::string _nullService;
};

/// The framework's one way to analytics: every call goes to the service unchanged.
class AnalyticsHandler : public IAnalyticsHandler {
  public:
    /// Keeps `analyticsService`, then creates the scene object "AnalyticsBehaviourSession" with an
    /// AnalyticsBehaviourSession component in the active scene (an engine must be running).
    explicit AnalyticsHandler(ServiceRef<IAnalyticsService> analyticsService);

    /// The service calls go to.
    ServiceRef<IAnalyticsService> AnalyticsService() const { return _analyticsService; }

    void LogEvent(const std::string& eventCategory, const std::string& eventAction,
                  const std::optional<std::string>& eventLabel, std::int64_t value) override;
    void LogException(const std::string& exceptionDescription, bool isFatal) override;
    void LogScreen(const std::string& title) override;
    void LogSocial(const std::string& socialNetwork, const std::string& socialAction,
                   const std::string& socialTarget) override;
    void StartSession() override;
    void StopSession() override;

  private:
    ServiceRef<IAnalyticsService> _analyticsService;
};

/// Adds an AnalyticsBehaviourSession component to `obj`, for the handler's constructor. It is
/// defined with that component (framework/components/AnalyticsBehaviour.cpp), above the
/// bootstrap, since the session takes the handler back from VelmoraManager when it starts.
void addAnalyticsBehaviourSession(tl::SceneObject& obj);

}  // namespace Velmora::Analytics::Api

namespace Velmora::Analytics::Impl {

/// The "default" analytics service; every operation does nothing in this build.
class GoogleAnalyticsService : public Api::IAnalyticsService {
  public:
    void LogEvent(const std::string&, const std::string&, const std::optional<std::string>&,
                  std::int64_t) override {}
    void LogException(const std::string&, bool) override {}
    void LogScreen(const std::string&) override {}
    void LogSocial(const std::string&, const std::string&, const std::string&) override {}
    void StartSession() override {}
    void StopSession() override {}
};

}  // namespace Velmora::Analytics::Impl

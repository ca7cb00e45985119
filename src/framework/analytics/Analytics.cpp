#include "framework/analytics/Analytics.h"

#include "framework/bootstrap/VelmoraManager.h"

namespace Velmora::Analytics::Api {

using Common::Api::ClassEntry;

std::vector<ClassEntry<IAnalyticsService>> analyticsServiceClasses() {
    return {
        ClassEntry<IAnalyticsService>::of<Impl::GoogleAnalyticsService>(),
        ClassEntry<IAnalyticsService>::of<NullAnalyticsService>(),
    };
}

AnalyticsServiceFactory::AnalyticsServiceFactory() : DefaultFactoryBase(analyticsServiceClasses()) {
    _nullService = Common::Api::identifierOf<NullAnalyticsService>();
}

AnalyticsHandler::AnalyticsHandler(ServiceRef<IAnalyticsService> analyticsService)
    : _analyticsService(std::move(analyticsService)) {
    tl::engine().createObject("AnalyticsBehaviourSession").addComponent<AnalyticsBehaviourSession>();
}

void AnalyticsHandler::LogEvent(const std::string& eventCategory, const std::string& eventAction,
                                const std::optional<std::string>& eventLabel, std::int64_t value) {
    _analyticsService->LogEvent(eventCategory, eventAction, eventLabel, value);
}
void AnalyticsHandler::LogException(const std::string& exceptionDescription, bool isFatal) {
    _analyticsService->LogException(exceptionDescription, isFatal);
}
void AnalyticsHandler::LogScreen(const std::string& title) {
    _analyticsService->LogScreen(title);
}
void AnalyticsHandler::LogSocial(const std::string& socialNetwork, const std::string& socialAction,
                                 const std::string& socialTarget) {
    _analyticsService->LogSocial(socialNetwork, socialAction, socialTarget);
}
void AnalyticsHandler::StartSession() {
    _analyticsService->StartSession();
}
void AnalyticsHandler::StopSession() {
    _analyticsService->StopSession();
}

void AnalyticsBehaviourBase::start() {
    _analytics = VelmoraManager::AnalyticsHandler();
}

void AnalyticsBehaviourSession::describe(tl::ClassInfo<AnalyticsBehaviourSession>&) {}

void AnalyticsBehaviourSession::start() {
    AnalyticsBehaviourBase::start();
    _analytics->StartSession();
    engine().dontDestroyOnLoad(object());
}

void AnalyticsBehaviourSession::onDestroy() {
    // A session object destroyed before its start never opened a session.
    if (_analytics) _analytics->StopSession();
}

}  // namespace Velmora::Analytics::Api

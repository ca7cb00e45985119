/*
 * Lists the analytics classes for the factory and passes the handler's calls to the one service it
 * was built with. The factory's constructor gives the list to its base, which the bootstrap then
 * asks for a service to put into AnalyticsHandler.
 */
#include "framework/analytics/Analytics.h"

namespace Velmora::Analytics::Api {

using Common::Api::ClassEntry;

std::vector<ClassEntry<IAnalyticsService>> analyticsServiceClasses() {
    return {
        ClassEntry<IAnalyticsService>::of<Impl::GoogleAnalyticsService>(),
        ClassEntry<IAnalyticsService>::of<NullAnalyticsService>(),
    };
}

// The base is built before _nullService is set, so GetNullIdentifier is meaningful only once this
// constructor ends.
AnalyticsServiceFactory::AnalyticsServiceFactory() : DefaultFactoryBase(analyticsServiceClasses()) {
    _nullService = Common::Api::identifierOf<NullAnalyticsService>();
}

AnalyticsHandler::AnalyticsHandler(ServiceRef<IAnalyticsService> analyticsService)
    : _analyticsService(std::move(analyticsService)) {
    // In the bootstrap, make_shared has not returned yet, so VelmoraManager::AnalyticsHandler() is
    // still empty while the session is being added.
    addAnalyticsBehaviourSession(tl::engine().createObject("AnalyticsBehaviourSession"));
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

}  // namespace Velmora::Analytics::Api

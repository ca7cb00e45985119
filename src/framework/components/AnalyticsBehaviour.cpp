/*
 * Opens the analytics session when its object starts and closes it when the object is destroyed,
 * through the handler the base class fetched.
 */
#include "framework/components/AnalyticsBehaviour.h"

#include "framework/bootstrap/VelmoraManager.h"

namespace Velmora::Analytics::Api {

void addAnalyticsBehaviourSession(tl::SceneObject& obj) {
    obj.addComponent<AnalyticsBehaviourSession>();
}

void AnalyticsBehaviourBase::start() {
    _analytics = VelmoraManager::AnalyticsHandler();
}

void AnalyticsBehaviourSession::describe(tl::ClassInfo<AnalyticsBehaviourSession>&) {}

void AnalyticsBehaviourSession::start() {
    // The base start must run first, since it sets the handler used on the next line.
    AnalyticsBehaviourBase::start();
    _analytics->StartSession();
    engine().dontDestroyOnLoad(object());
}

void AnalyticsBehaviourSession::onDestroy() {
    // A session object destroyed before its start never opened a session.
    if (_analytics) _analytics->StopSession();
}

}  // namespace Velmora::Analytics::Api

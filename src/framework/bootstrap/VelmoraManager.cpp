/*
 * Builds the framework's services on first use and hands out references to them. The four public
 * accessors go through services(), which runs buildFrameworkServices at most once and keeps its
 * outcome in function-local statics. The build fills the shared struct field by field, so its
 * order decides what a nested read can already see.
 */
#include "framework/bootstrap/VelmoraManager.h"

#include <memory>

#include "framework/ads/AdFactories.h"
#include "framework/ads/VelmoraAdvertisement.h"

namespace Velmora {

using Common::Api::ArgList;
using Common::Api::ServiceRef;

void buildFrameworkServices(FrameworkServices& services, const std::function<void(int step)>& onStep) {
    // The check lets callers omit onStep, since calling an empty std::function throws.
    auto step = [&](int n) {
        if (onStep) onStep(n);
    };

    step(1);
    auto adNetworkFactory = std::make_shared<Ads::Api::AdNetworkFactory>();
    Ads::Api::AdHandlerFactory adHandlerFactory;

    step(2);
    // The factory pointer is converted to the interface type before it enters std::any, because
    // any_cast matches only the exact stored type and would not convert from AdNetworkFactory.
    ServiceRef<Ads::Api::IAdHandler> adHandler = adHandlerFactory.GetService(
        std::string(VelmoraManager::Default),
        ArgList{std::any(std::shared_ptr<Ads::Api::IAdNetworkFactory>(adNetworkFactory))});

    step(3);
    services.Advertisement = std::make_shared<Ads::Api::VelmoraAdvertisement>(adHandler);

    step(4);
    Notifications::Api::LocalNotificationFactory localFactory;
    Notifications::Api::RemoteNotificationFactory remoteFactory;
    auto local = localFactory.GetService(std::string(VelmoraManager::Default), ArgList{});
    auto remote = remoteFactory.GetService(std::string(VelmoraManager::Default), ArgList{});

    step(5);
    services.NotificationHandler = std::make_shared<Notifications::Api::NotificationHandler>(local, remote);

    step(6);
    Analytics::Api::AnalyticsServiceFactory analyticsFactory;
    auto analyticsService = analyticsFactory.GetService(std::string(VelmoraManager::Default), ArgList{});

    step(7);
    services.AnalyticsHandler = std::make_shared<Analytics::Api::AnalyticsHandler>(analyticsService);

    step(8);
    SceneLoaderFactory sceneLoaderFactory;
    LoadingScreenFactory loadingScreenFactory;
    auto sceneLoader = sceneLoaderFactory.GetService(std::string(VelmoraManager::Default), ArgList{});
    auto firstLoadingScreen = loadingScreenFactory.GetService("nullloadingscreen", ArgList{});

    step(9);
    // Takes the ad handler itself, not the facade, and reads services.AnalyticsHandler, so step 7
    // must already have run.
    services.LoadingScreenHandler = std::make_shared<LoadingScreen::Api::LoadingScreenHandler>(
        sceneLoader, adHandler, services.AnalyticsHandler);

    step(10);
    services.LoadingScreenHandler->SetLoadingScreenInstance(firstLoadingScreen);
}

const FrameworkServices& VelmoraManager::services() {
    enum class State { NotBuilt, Building, Built, Failed };
    static State state = State::NotBuilt;
    static FrameworkServices built;
    static std::exception_ptr error;

    if (state == State::NotBuilt) {
        // Set before the build starts, so a read made during it skips this block and returns the
        // partly filled struct instead of recursing. In step 7, for example, such a read finds
        // Advertisement set but LoadingScreenHandler empty.
        state = State::Building;
        try {
            buildFrameworkServices(built);
            state = State::Built;
        } catch (...) {
            // The exception_ptr keeps the exception alive after the catch block. Control then
            // falls through to the rethrow below, so the first caller gets the error too, and
            // services set before the failure stay unreachable.
            error = std::current_exception();
            state = State::Failed;
        }
    }
    if (state == State::Failed) std::rethrow_exception(error);
    return built;
}

ServiceRef<Ads::Api::IAdvertisement> VelmoraManager::Advertisement() {
    return services().Advertisement;
}
ServiceRef<LoadingScreen::Api::ILoadingScreenHandler> VelmoraManager::LoadingScreenHandler() {
    return services().LoadingScreenHandler;
}
ServiceRef<Notifications::Api::INotificationHandler> VelmoraManager::NotificationHandler() {
    return services().NotificationHandler;
}
ServiceRef<Analytics::Api::IAnalyticsHandler> VelmoraManager::AnalyticsHandler() {
    return services().AnalyticsHandler;
}

}  // namespace Velmora

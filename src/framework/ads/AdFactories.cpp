/*
 * Builds advert networks and handlers from class lists given to the shared factory base, which
 * does the selection. The two factories differ in where the parameters go: a network receives them
 * through Init after construction, a handler through its constructor.
 */
#include "framework/ads/AdFactories.h"

#include <memory>

#include "framework/ads/NullAds.h"
#include "framework/ads/SingleAdvertisementHandler.h"

namespace Velmora::Ads::Api {

using Common::Api::ClassEntry;
using Common::Api::Ctor;
using Common::Api::identifierOf;

std::vector<ClassEntry<IAdNetwork>> adNetworkClasses() {
    return {ClassEntry<IAdNetwork>::of<NullAdNetwork>()};
}

std::vector<ClassEntry<IAdHandler>> adHandlerClasses() {
    // The Ctor entry states the constructor signature, so the argument passed for it must be a
    // std::shared_ptr<IAdNetworkFactory>.
    return {
        ClassEntry<IAdHandler>::of<NullAdHandler>(),
        ClassEntry<IAdHandler>::of<Impl::SingleAdvertisementHandler,
                                   Ctor<std::shared_ptr<IAdNetworkFactory>>>(),
    };
}

AdNetworkFactory::AdNetworkFactory() : DefaultFactoryBase(adNetworkClasses()) {
    _nullNetwork = identifierOf<NullAdNetwork>();
}

ServiceRef<IAdNetwork> AdNetworkFactory::GetService(const std::string& description,
                                                    const std::optional<ArgList>& parameters) {
    // Creation gets an empty list because the parameters belong to Init.
    ServiceRef<IAdNetwork> network = DefaultFactoryBase::GetService(description, ArgList{});
    // The reference may be empty, so it is tested before Init.
    if (network) network->Init(parameters.value_or(ArgList{}));
    return network;
}

AdHandlerFactory::AdHandlerFactory() : DefaultFactoryBase(adHandlerClasses()) {
    _nullAdHandler = identifierOf<NullAdHandler>();
}

ServiceRef<IAdHandler> AdHandlerFactory::GetService(const std::string& description,
                                                    const std::optional<ArgList>& parameters) {
    return DefaultFactoryBase::GetService(description, parameters);
}

}  // namespace Velmora::Ads::Api

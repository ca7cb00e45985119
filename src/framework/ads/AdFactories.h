#pragma once
// Creation of advert networks and handlers by identifier.
//   AdNetworkFactory   registry: NullAdNetwork; GetService initialises the network it returns
//   AdHandlerFactory   registry: NullAdHandler, SingleAdvertisementHandler ("default" gives the
//                      latter, created with the network factory as its one argument, given as a
//                      std::shared_ptr<IAdNetworkFactory>)
#include <optional>
#include <string>
#include <vector>

#include "framework/ads/AdInterfaces.h"
#include "framework/common/Factory.h"

namespace Velmora::Ads::Api {

/// Every class implementing IAdNetwork, in declaration order.
std::vector<Common::Api::ClassEntry<IAdNetwork>> adNetworkClasses();
/// Every class implementing IAdHandler, in declaration order.
std::vector<Common::Api::ClassEntry<IAdHandler>> adHandlerClasses();

class AdNetworkFactory : public Common::Impl::DefaultFactoryBase<IAdNetwork>, public IAdNetworkFactory {
  public:
    AdNetworkFactory();
    /// The identifier of NullAdNetwork.
    std::string GetNullIdentifier() const override { return _nullNetwork; }
    /// The selected network, created without arguments, then Init(parameters) (none: empty list).
    ServiceRef<IAdNetwork> GetService(const std::string& description,
                                      const std::optional<ArgList>& parameters = std::nullopt) override;

  private:
    std::string _nullNetwork;
};

class AdHandlerFactory : public Common::Impl::DefaultFactoryBase<IAdHandler>, public IAdHandlerFactory {
  public:
    AdHandlerFactory();
    /// The identifier of NullAdHandler.
    std::string GetNullIdentifier() const override { return _nullAdHandler; }
    /// The base selection rule.
    ServiceRef<IAdHandler> GetService(const std::string& description,
                                      const std::optional<ArgList>& parameters = std::nullopt) override;

  private:
    std::string _nullAdHandler;
};

}  // namespace Velmora::Ads::Api

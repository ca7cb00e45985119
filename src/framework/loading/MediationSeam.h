#pragma once
// How the loading screen reaches the game's advert mediation component without knowing its class.
//   IInterstitialSource   what the loading screen asks for: ShowInterstitial()
//   MediationSeam         an engine-wide slot (a tl::System) holding the current source
// The game's mediation handler offers itself when it becomes the instance:
//     tl::engine().system<Velmora::LoadingScreen::Impl::MediationSeam>().offer(*this);
// The slot only watches the component, so it reads as empty once that component is destroyed;
// with no source the loading screen requests no interstitial.
#include "framework/common/ServiceRef.h"
#include "platform/core/Engine.h"

namespace Velmora::LoadingScreen::Impl {

/// Shows an interstitial advert when one is ready; reports nothing back.
class IInterstitialSource {
  public:
    virtual ~IInterstitialSource() = default;
    virtual void ShowInterstitial() = 0;
};

class MediationSeam : public tl::System {
  public:
    /// Makes `component` the source (replacing any earlier one) until it is destroyed.
    template <class C>
    void offer(C& component) {
        source_ = Common::Api::ServiceRef<IInterstitialSource>::watching(component);
    }
    /// Clears the source if it is `source`.
    void withdraw(const IInterstitialSource& source) {
        if (source_.get() == &source) source_ = nullptr;
    }
    /// The current source, or null.
    IInterstitialSource* current() const { return source_.get(); }

    /// The current source of the running engine, or null (no engine, no seam or no source).
    static IInterstitialSource* currentSource() {
        tl::Engine* e = tl::Engine::currentOrNull();
        if (!e) return nullptr;
        MediationSeam* seam = e->findSystem<MediationSeam>();
        return seam ? seam->current() : nullptr;
    }

  private:
    Common::Api::ServiceRef<IInterstitialSource> source_;
};

}  // namespace Velmora::LoadingScreen::Impl

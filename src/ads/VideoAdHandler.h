#pragma once
// VideoAdHandler: the one persistent wrapper that plays a rewarded video through the mediation
// handler and calls back when the reward is earned.
//   Instance, callBack, failedCallback, startCallback   statics (the latest show request's callbacks)
//   IsRewardedVideoAvailable()                          a video is loaded and can be shown
//   ShowRewardVideo(cb) / ShowRewardVideo(cb, fail, start)
//                                                       play one (or request one when none is ready)
//   OnVideoCompleted / OnVideoClosed                    the video's rewarded and closed events
#include <functional>

#include "platform/ads/Ads.h"
#include "platform/core/Core.h"

class VideoAdHandler : public tl::Component {
    TL_COMPONENT(VideoAdHandler);

  public:
    /// A callback without arguments.
    using Callback = std::function<void()>;

    /// The live wrapper.
    static inline tl::Ref<VideoAdHandler> Instance;
    /// Called when the video of the latest show request is watched to its reward.
    static inline Callback callBack;
    /// Kept from the latest show request; nothing calls it (the SDK reports no failed show).
    static inline Callback failedCallback;
    /// Kept from the latest show request; nothing calls it.
    static inline Callback startCallback;

    VideoAdHandler() = default;
    /// A copy is a fresh wrapper (no listeners attached).
    VideoAdHandler(const VideoAdHandler& o) : tl::Component(o) {}

    /// Instance = this; survives scene loads; a second handler destroys itself.
    void awake() override;
    /// Detaches its listeners; clears Instance when it is this one.
    void onDestroy() override;

    /// True when MediationHandler::Instance is set and its rewarded video is loaded.
    bool IsRewardedVideoAvailable() const;
    /// Plays a video with only a completion callback; with none ready, requests one.
    void ShowRewardVideo(Callback cb);
    /// Plays a video: the callbacks belong to this request; with none ready, requests one.
    void ShowRewardVideo(Callback onComplete, Callback onFail, Callback onStart);

    /// The video's rewarded event: calls callBack when set, then clears the three callbacks.
    void OnVideoCompleted(const tl::Reward& reward);
    /// The video's closed event: detaches both listeners, requests the next video, logs.
    void OnVideoClosed();

    /// True while its listeners are attached to the video (between a show and its close).
    bool listening() const { return rewardedId_ != 0; }

  private:
    void detach();
    tl::RewardBasedVideoAd* video_ = nullptr;  // the video the listeners are attached to
    int rewardedId_ = 0;
    int closedId_ = 0;
};

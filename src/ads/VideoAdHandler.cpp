#include "ads/VideoAdHandler.h"

#include "ads/MediationHandler.h"

void VideoAdHandler::describe(tl::ClassInfo<VideoAdHandler>& c) {
    c.method("OnVideoClosed", &VideoAdHandler::OnVideoClosed);
}

void VideoAdHandler::awake() {
    // One handler per run, like the mediation handler it belongs to.
    if (VideoAdHandler* kept = Instance.get(); kept && kept != this) {
        engine().destroy(object());
        return;
    }
    Instance = this;
    engine().dontDestroyOnLoad(object());
}

void VideoAdHandler::onDestroy() {
    detach();
    if (Instance.get() == this) Instance = nullptr;
}

bool VideoAdHandler::IsRewardedVideoAvailable() const {
    MediationHandler* m = MediationHandler::Instance.get();
    return m && m->rewardBasedVideo && m->rewardBasedVideo->isLoaded();
}

void VideoAdHandler::ShowRewardVideo(Callback cb) {
    if (IsRewardedVideoAvailable())
        ShowRewardVideo(std::move(cb), nullptr, nullptr);
    else
        MediationHandler::Instance->RequestRewardBasedVideo();
}

void VideoAdHandler::ShowRewardVideo(Callback onComplete, Callback onFail, Callback onStart) {
    if (!IsRewardedVideoAvailable()) {
        MediationHandler::Instance->RequestRewardBasedVideo();
        return;
    }
    callBack = std::move(onComplete);
    failedCallback = std::move(onFail);
    MediationHandler& m = *MediationHandler::Instance;
    // Attached once per show: a show the SDK refused leaves them attached, and a second attach
    // would run the completion twice for one reward.
    if (!listening()) {
        video_ = m.rewardBasedVideo;
        tl::Ref<VideoAdHandler> self(this);
        rewardedId_ = video_->OnAdRewarded.add([self](const tl::Reward& r) {
            if (VideoAdHandler* h = self.get()) h->OnVideoCompleted(r);
        });
        closedId_ = video_->OnAdClosed.add([self] {
            if (VideoAdHandler* h = self.get()) h->OnVideoClosed();
        });
    }
    m.ShowRewardBasedVideo();
    if (onStart) startCallback = std::move(onStart);
}

void VideoAdHandler::OnVideoCompleted(const tl::Reward&) {
    // Taken out first: the callback may start another request, which must keep its own.
    Callback cb = std::move(callBack);
    callBack = nullptr;
    failedCallback = nullptr;
    startCallback = nullptr;
    if (cb) cb();
}

void VideoAdHandler::OnVideoClosed() {
    detach();
    MediationHandler::Instance->RequestRewardBasedVideo();
    tl::log("VideAdhandler: -OnVideoCompleted");
}

void VideoAdHandler::detach() {
    if (video_) {
        video_->OnAdRewarded.remove(rewardedId_);
        video_->OnAdClosed.remove(closedId_);
    }
    video_ = nullptr;
    rewardedId_ = closedId_ = 0;
}

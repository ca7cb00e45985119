#pragma once
// Framework UI component bases: each wraps one UI element of its own scene object and offers
// callback lists.
//   ITogglable (Velmora::Common::Api)         on/off state with a change event
//   UIComponent                               the state, which also enables or disables the component
//   IButton/ButtonBase, IToggle/ToggleBase, IImage/ImageBase, IText/TextBase
// A ToggleBase listens to its toggle while enabled, as a ButtonBase listens to its button: a change
// of the toggle runs OnValueChanged, then the OnValueChangedEvent subscribers.
#include <string>

#include "framework/common/Event.h"
#include "platform/assets/Sprite.h"
#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

namespace Velmora::Common::Api {

/// Something with an on/off state.
class ITogglable {
  public:
    virtual ~ITogglable() = default;
    /// Subscribes to state changes (called with the new state).
    virtual IEvent<bool>& OnStateChanged() = 0;
    /// The state.
    virtual bool State() const = 0;
    /// Sets the state.
    virtual void SetState(bool state) = 0;
    /// Flips the state.
    virtual void Toggle() = 0;
};

}  // namespace Velmora::Common::Api

namespace Velmora::UI::Api {

/// A framework UI component: its state is also its enabled flag.
class UIComponent : public tl::Component, public Common::Api::ITogglable {
    TL_COMPONENT(UIComponent);

  public:
    Common::Api::IEvent<bool>& OnStateChanged() override { return _onStateChanged; }
    bool State() const override { return _state; }
    /// Sets the state and the enabled flag, then tells the subscribers.
    void SetState(bool state) override;
    void Toggle() override { SetState(!_state); }

  protected:
    bool _state = true;

  private:
    Common::Api::Event<bool> _onStateChanged;
};

class IButton {
  public:
    virtual ~IButton() = default;
    virtual Common::Api::IEvent<>& OnClickedEvent() = 0;
    virtual tl::Button* ButtonComponent() const = 0;
    /// A programmatic click: OnClick, then the subscribers (also while disabled).
    virtual void Click() = 0;
};

/// Wraps the Button of its object; listens to it while enabled.
class ButtonBase : public UIComponent, public IButton {
    TL_COMPONENT(ButtonBase);

  public:
    Common::Api::IEvent<>& OnClickedEvent() override { return _onClicked; }
    tl::Button* ButtonComponent() const override { return _button.get(); }
    void Click() override;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

  protected:
    /// What the subclass does on a click (before the subscribers are told).
    virtual void OnClick() = 0;
    tl::Ref<tl::Button> _button;

  private:
    void Clicked() { _onClicked.raise(); }
    Common::Api::Event<> _onClicked;
    int _onClickId = 0;
    int _clickedId = 0;
};

class IToggle {
  public:
    virtual ~IToggle() = default;
    virtual Common::Api::IEvent<bool>& OnValueChangedEvent() = 0;
    virtual tl::Toggle* ToggleComponent() const = 0;
};

/// Wraps the Toggle of its object; listens to it while enabled.
class ToggleBase : public UIComponent, public IToggle {
    TL_COMPONENT(ToggleBase);

  public:
    Common::Api::IEvent<bool>& OnValueChangedEvent() override { return _onValueChanged; }
    tl::Toggle* ToggleComponent() const override { return _toggle.get(); }

    void awake() override;
    void onEnable() override;
    void onDisable() override;

  protected:
    /// What the subclass does when the toggle changes.
    virtual void OnValueChanged(bool isOn) = 0;
    tl::Ref<tl::Toggle> _toggle;

  private:
    void ValueChanged(bool isOn) { _onValueChanged.raise(isOn); }
    Common::Api::Event<bool> _onValueChanged;
    int _listenerId = 0;
};

class IImage {
  public:
    virtual ~IImage() = default;
    virtual Common::Api::IEvent<std::string>& OnValueChangedEvent() = 0;
    virtual tl::Image* ImageComponent() const = 0;
    virtual void SetSprite(const tl::Sprite& sprite) = 0;
};

/// Wraps the Image of its object.
class ImageBase : public UIComponent, public IImage {
    TL_COMPONENT(ImageBase);

  public:
    Common::Api::IEvent<std::string>& OnValueChangedEvent() override { return _onValueChanged; }
    tl::Image* ImageComponent() const override { return _image.get(); }
    /// Sets the image's sprite (nothing without an image).
    void SetSprite(const tl::Sprite& sprite) override;
    void awake() override;

  protected:
    tl::Ref<tl::Image> _image;

  private:
    Common::Api::Event<std::string> _onValueChanged;  // never raised
};

class IText {
  public:
    virtual ~IText() = default;
    virtual Common::Api::IEvent<std::string>& OnValueChangedEvent() = 0;
    virtual tl::Text* TextComponent() const = 0;
    virtual void SetText(const std::string& text) = 0;
};

/// Wraps the Text of its object.
class TextBase : public UIComponent, public IText {
    TL_COMPONENT(TextBase);

  public:
    Common::Api::IEvent<std::string>& OnValueChangedEvent() override { return _onValueChanged; }
    tl::Text* TextComponent() const override { return _text.get(); }
    /// Sets the label's text (nothing without a label).
    void SetText(const std::string& text) override;
    void awake() override;

  protected:
    tl::Ref<tl::Text> _text;

  private:
    Common::Api::Event<std::string> _onValueChanged;  // never raised
};

}  // namespace Velmora::UI::Api

/*
 * Connects framework UI components to the platform widget on the same object. The widget is looked
 * up in awake, which must run before onEnable, since buttons and toggles attach their listeners
 * there and detach them by stored id in onDisable. Without a widget, those steps and the setters
 * do nothing.
 */
#include "framework/ui/UIComponents.h"

namespace Velmora::UI::Api {

void UIComponent::describe(tl::ClassInfo<UIComponent>& c) {
    c.method("SetState", &UIComponent::SetState).method("Toggle", &UIComponent::Toggle);
}

void UIComponent::SetState(bool state) {
    _state = state;
    // The flag changes before the event is raised, so subscribers already see the new state. They
    // are told even when the state was the same as before.
    setEnabled(state);
    _onStateChanged.raise(_state);
}

void ButtonBase::describe(tl::ClassInfo<ButtonBase>& c) {
    c.base<UIComponent>().method("Click", &ButtonBase::Click);
}

void ButtonBase::awake() {
    _button = getComponent<tl::Button>();
}

void ButtonBase::onEnable() {
    if (!_button) return;
    _onClickId = _button->onClick.addListener([this] { OnClick(); });
    _clickedId = _button->onClick.addListener([this] { Clicked(); });
}

void ButtonBase::onDisable() {
    if (!_button) return;
    _button->onClick.removeListener(_onClickId);
    _button->onClick.removeListener(_clickedId);
}

// Raises both steps directly instead of going through the widget, so it needs no Button.
void ButtonBase::Click() {
    OnClick();
    _onClicked.raise();
}

void ToggleBase::describe(tl::ClassInfo<ToggleBase>& c) {
    c.base<UIComponent>();
}

void ToggleBase::awake() {
    _toggle = getComponent<tl::Toggle>();
}

void ToggleBase::onEnable() {
    if (!_toggle) return;
    _listenerId = _toggle->onValueChanged.addListener([this](const tl::Arg& a) {
        const bool* on = std::get_if<bool>(&a);
        // Falls back to the widget's own value when the event carries no bool, and to false when
        // the widget is gone.
        bool isOn = on ? *on : (_toggle ? _toggle->isOn : false);
        OnValueChanged(isOn);
        ValueChanged(isOn);
    });
}

void ToggleBase::onDisable() {
    if (_toggle) _toggle->onValueChanged.removeListener(_listenerId);
}

void ImageBase::describe(tl::ClassInfo<ImageBase>& c) {
    c.base<UIComponent>();
}

void ImageBase::awake() {
    _image = getComponent<tl::Image>();
}

void ImageBase::SetSprite(const tl::Sprite& sprite) {
    if (_image) _image->sprite = sprite;
}

void TextBase::describe(tl::ClassInfo<TextBase>& c) {
    c.base<UIComponent>().method("SetText", &TextBase::SetText);
}

void TextBase::awake() {
    _text = getComponent<tl::Text>();
}

void TextBase::SetText(const std::string& text) {
    if (_text) _text->text = text;
}

}  // namespace Velmora::UI::Api

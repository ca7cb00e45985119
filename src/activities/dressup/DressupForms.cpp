/*
 * Fills in the steps in which two dress-up managers differ on top of their shared DressupBase: the
 * general one just logs, while the salon one adds a drop sound, a done button and a counter kept
 * in the preferences.
 */
#include "activities/dressup/Dressup.h"
#include "platform/prefs/Prefs.h"
#include "shell/GameState.h"
#include "shell/Settings.h"

// ---------------------------------------------------------------- the general form

void DressupManager::describe(tl::ClassInfo<DressupManager>& c) {
    c.base<DressupBase>();
}

void DressupManager::becomeInstance() {
    instance = this;
}

void DressupManager::categoryChosen(int part) {
    tl::log(std::to_string(part));
}

void DressupManager::dropping() {
    tl::log("CurPartID--------------------------:" + std::to_string(chosenPart()));
}

// ---------------------------------------------------------------- the salon form

void SalonDressupManager::describe(tl::ClassInfo<SalonDressupManager>& c) {
    c.base<DressupBase>()
        .field("DropSnd", &SalonDressupManager::DropSnd)
        .field("DoneBtn", &SalonDressupManager::DoneBtn)
        .method("IncreaseShopCount", &SalonDressupManager::IncreaseShopCount);
}

void SalonDressupManager::becomeInstance() {
    instance = this;
}

std::vector<std::string> SalonDressupManager::extraOwnKeys() const {
    return {std::string(PrefKeys::ShopCount)};
}

// The form's own DropSnd wins; the settings manager's sound is the fallback, and with neither one
// the drop is silent.
void SalonDressupManager::beforeDress() {
    if (DropSnd) {
        DropSnd->play();
    } else if (SettingsManager* s = SettingsManager::Instance.get()) {
        s->DropSnd();
    }
}

void SalonDressupManager::afterDress() {
    if (tl::isSet(DoneBtn, *this, "DoneBtn")) DoneBtn->setActive(true);
}

// Reads the stored count and writes it back one higher, so 4 becomes 5, under the same key that
// extraOwnKeys returns.
void SalonDressupManager::IncreaseShopCount() {
    tl::Prefs& prefs = tl::Prefs::of(engine());
    prefs.setInt(PrefKeys::ShopCount, readPrefInt(prefs, PrefKeys::ShopCount) + 1);
}

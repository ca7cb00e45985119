#pragma once
// The dress-up: the model (the girl) stands in the scene, a paged panel of category buttons
// (panel 2) picks a part of her look, a paged panel of item buttons (panel 3) offers that
// category's items, and an item dragged onto the model's part for the category dresses it. The
// look can be saved per part in the preference store and shown again in any scene of the same
// level name, with or without panels.
//   DressupBase           the mechanism both forms share (not named in scene files)
//   DressupManager        the general form; logs the chosen category and every drop
//   SalonDressupManager   the hair salon's form: drop sound, done button after the first good
//                         drop, the shop counter (IncreaseShopCount); no log lines of its own
// Operations bound in the scene: StartDressup, Panel2BtnPrevNext(0|1), Panel2ButtonClick(button),
// Panel3BtnPrevNext(0|1), BeginDragButton(button), OnDrag, EndDragButton.
//
// Names carry data: category button i is "PartBtn-i"; a shown item button is named by its item
// number (its index in ModelPartsSpr); item buttons not on the page are "Buttons". Layouts are
// strings of decimal digits, one digit per page giving the number of buttons on that page.
// Stored keys: LevelName + part number + "DRESSUP" (the item last dressed on that part), and
// "ShopCount" for the salon form.
//
// Scene data that is short or wrong never reads past a list: one log line names the field, and
// only that step is skipped. A layout of one page shows no next button, pages never go past the
// first or the last, item pages start where the layout's earlier pages end, and a stored item
// that is not an item of its part (another part's item, past the sprite list, a value of another
// type) is one log line and that part keeps its default look. ResetAll removes the dress-up's
// own keys only (its parts, and the salon's shop counter), never settings or unlocks.
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"

/// The dress-up mechanism shared by DressupManager and SalonDressupManager.
class DressupBase : public tl::Component {
    TL_COMPONENT(DressupBase);

  public:
    using ObjList = std::vector<tl::Ref<tl::SceneObject>>;

    /// The category panel.
    tl::Ref<tl::SceneObject> Panel2;
    /// The item panel.
    tl::Ref<tl::SceneObject> Panel3;
    /// Template of a category button (a UI image with a button bound to Panel2ButtonClick with
    /// itself); its parent holds the copies. The template itself is never shown or hidden.
    tl::Ref<tl::SceneObject> Panel2Btn;
    /// Hidden at every drop of an item, successful or not.
    tl::Ref<tl::SceneObject> InvisObj1;
    tl::Ref<tl::SceneObject> InvisObj2;
    /// The model's part images: entry p is the part that category p dresses.
    ObjList ModelParts;
    /// The pool of item buttons inside panel 3 (as many as the largest page holds).
    ObjList Panel3Btns;
    /// Panel 2's previous (entry 0) and next (entry 1) page buttons.
    ObjList Panel2PrevNextBtns;
    /// Panel 3's previous (entry 0) and next (entry 1) page buttons.
    ObjList Panel3PrevNextBtns;
    /// A drop dresses the part when the item is closer than this (world units, x and y only).
    int HitValue = 2;
    /// Item sprites per category in ModelPartsSpr: category p owns p × this onwards.
    int Panel3CountSingle = 8;
    /// Prefix of the stored keys.
    std::string LevelName = "Dress";
    /// Page layout of panel 2 (digit k: category buttons on page k).
    std::string Panel2Breakup = "44";
    /// Page layout of panel 3 for every category.
    std::string Panel3BreakupSingle = "44";
    /// Page layout of panel 3 per category (entry p for category p), used with Panel3MultipleCount.
    std::vector<std::string> Panel3BreakupMultiple;
    /// One sprite per category button; their number is the number of categories.
    std::vector<tl::Sprite> Panel2BtnSpr;
    /// Every item sprite, in blocks of Panel3CountSingle per category; an item's number is its index.
    std::vector<tl::Sprite> ModelPartsSpr;
    /// Starts the dress-up at scene start.
    bool DefaultStart = true;
    /// Shows no panels; only restores the saved look.
    bool isFakeDressup = false;
    /// Takes panel 3's layout from Panel3BreakupMultiple instead of Panel3BreakupSingle.
    bool Panel3MultipleCount = false;
    /// Saves each dressed part and restores the saved look at start.
    bool SaveSpriteMode = false;
    /// At scene start, removes the dress-up's own stored keys (its parts; the salon's counter).
    bool ResetAll = false;

    /// Becomes the instance of its form; ResetAll; hides both panels; StartDressup when DefaultStart.
    void start() override;

    /// Builds and shows panel 2 (unless isFakeDressup) and restores the saved look (with
    /// SaveSpriteMode). Runs once per scene; later calls do nothing.
    void StartDressup();
    /// Pages panel 2: n = 1 next, n = 0 previous; never past the last or the first page.
    void Panel2BtnPrevNext(int n);
    /// A category button (named "PartBtn-<p>") was clicked: category p, panel 3 at its first page.
    void Panel2ButtonClick(tl::SceneObject* obj);
    /// Pages panel 3: n = 1 next, n = 0 previous; never past the last or the first page.
    void Panel3BtnPrevNext(int n);
    /// Drag begin of an item button (obj: the button, named by its item number).
    void BeginDragButton(tl::SceneObject* obj);
    /// Drag movement: the dragged button follows the pointer.
    void OnDrag();
    /// Drag end: closer than HitValue to the chosen category's part dresses it (and stores the
    /// item with SaveSpriteMode); the button always returns to where its drag began in 0.3 s.
    void EndDragButton();

    // ---- state, for the scene's own checks and for tests ----

    /// Current page of panel 2 (from 0) and its number of pages.
    int panel2Page() const { return Panel2Count; }
    int panel2Pages() const { return Panel2MaxCount; }
    /// Current page of panel 3 (from 0) and its number of pages.
    int panel3Page() const { return Panel3Count; }
    int panel3Pages() const { return Panel3MaxCount; }
    /// The chosen category (-1 before the first click).
    int chosenPart() const { return CurPartID; }
    /// The category buttons made from the template, by category.
    const ObjList& categoryButtons() const { return Panel2Btns; }
    /// The stored key of part p.
    std::string partKey(int part) const;

  protected:
    DressupBase() = default;
    DressupBase(const DressupBase&) = default;

    /// Sets the form's static instance to this component.
    virtual void becomeInstance() = 0;
    /// Keys ResetAll removes besides the parts' keys.
    virtual std::vector<std::string> extraOwnKeys() const { return {}; }
    /// Called with the chosen category after a category click (the general form logs it).
    virtual void categoryChosen(int part) { (void)part; }
    /// Called first at every drop (the general form logs the category).
    virtual void dropping() {}
    /// Called on a good drop before the part takes the item's picture (the salon's sound).
    virtual void beforeDress() {}
    /// Called on a good drop after the part took the picture (the salon's done button).
    virtual void afterDress() {}

  private:
    // Panel 2 page starts: entry 0 is 0, entry k the sum of the first k layout digits.
    std::vector<int> Panel2SlideIndex;
    // Panel 3 page sizes: entry k is digit k of the active layout.
    std::vector<int> Panel3SlideIndex;
    // The category buttons made from the template.
    ObjList Panel2Btns;
    // The item button being dragged (empty when none, or after a refused drag).
    tl::Ref<tl::SceneObject> CurObj;
    // Its world position when the drag began.
    glm::vec3 Pos{0.0f};
    int Panel2Count = 0;
    int Panel2MaxCount = 0;
    int Panel3Count = 0;
    int Panel3MaxCount = 0;
    int CurPartID = -1;
    int CurDragIndex = 0;

    bool started_ = false;
    // The button last sent back and where it was sent, so that a button caught again while it
    // is still returning keeps its slot as the place to return to.
    tl::Ref<tl::SceneObject> returning_;
    glm::vec3 returnTo_{0.0f};

    // Digits of a layout, or nothing (one line) when it is empty or holds another character.
    std::optional<std::vector<int>> layoutDigits(const std::string& layout, const std::string& field) const;
    // The page a pager call n (0 back, 1 forward) leads to from `page` of `pages`, or -1 with
    // one line for any other n and for a page past the first or the last.
    int pageAfter(const char* op, int n, int page, int pages) const;
    void buildPanel2();
    void showCategoryPage();
    bool resetPanel3();
    void fillPanel3();
    void restoreLook();
    void showPager(const ObjList& pager, const char* field, bool prev, bool next);
    void show(const tl::Ref<tl::SceneObject>& r, bool on, const char* field);
    int categoryCount() const;
};

/// The general dress-up form.
class DressupManager : public DressupBase {
    TL_COMPONENT(DressupManager);

  public:
    /// The general form's manager of the running scene.
    static inline tl::Ref<DressupManager> instance;

  protected:
    void becomeInstance() override;
    void categoryChosen(int part) override;
    void dropping() override;
};

/// The hair salon's dress-up form.
class SalonDressupManager : public DressupBase {
    TL_COMPONENT(SalonDressupManager);

  public:
    /// The salon form's manager of the running scene.
    static inline tl::Ref<SalonDressupManager> instance;

    /// Played from its start at every good drop. Left unset, the drop plays the shared audio
    /// manager's drop sound (SettingsManager::Instance), which follows the sound settings.
    tl::Ref<tl::AudioSource> DropSnd;
    /// Shown at every good drop (it leads on).
    tl::Ref<tl::SceneObject> DoneBtn;

    /// Adds 1 to the stored "ShopCount".
    void IncreaseShopCount();

  protected:
    void becomeInstance() override;
    std::vector<std::string> extraOwnKeys() const override;
    void beforeDress() override;
    void afterDress() override;
};

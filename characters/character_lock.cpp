/*
 * Turns a tap on a locked character into a stored unlock. TryRemoveLock puts up the parental gate,
 * whose answer reaches OnGateAnswered; a pass starts the rewarded advert, whose outcome reaches
 * OnAdvertDone and from there Unlock or the error pop-up. `waiting` is set from the tap until the
 * gate fails or the advert reports, so further taps start no second flow. The gate and advert
 * callbacks hold a Ref instead of `this`, because the component may be gone when they are called.
 */
#include "characters/character_lock.h"

#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/random.h"
#include "platform/engine/data/document.h"
#include "platform/engine/device/preferences.h"
#include "platform/engine/drawing/sprite_renderer.h"
#include "platform/engine/engine.h"
#include "services/ads/ad_manager.h"
#include "services/dialogs/ui_manager.h"
#include "services/plugin/plugin_manager.h"

namespace Core::Enitites::Character {

using ToviPlugin::PluginManager;

CharacterLock::CharacterLock(engine::Node& node) : ICharacterLock(node) {}

void CharacterLock::Fields(engine::FieldVisitor& visitor) {
    ICharacterLock::Fields(visitor);
    visitor.Field("lockSprite", lockSprite);
    visitor.Field("errorUI", errorUI);
}

void CharacterLock::Start() {
    engine::Engine& engine = GetEngine();
    engine::Node* node = GetNode();
    // A missing value reads as LOCKED, so only a stored number other than 1, such as the 0 that
    // Unlock writes, opens the character. The key is the node's name: renaming the node loses the
    // stored unlock, and two characters of one name share it.
    if (engine.Prefs().GetInt(node->Name(), LOCKED) != LOCKED) {
        unlocked = true;
        engine.Destroy(this);
        return;
    }
    engine::Node* padlock = engine.CreateNode(BADGE_NODE_NAME, node);
    auto* sprite = padlock->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = lockSprite;
    sprite->sortingOrder = BADGE_SORTING_ORDER;
    padlock->SetLocalPosition({0.0f, BADGE_HEIGHT, 0.0f});
    badge = engine::Ref<engine::Node>(padlock);
}

void CharacterLock::TryRemoveLock() {
    // Counted before the early returns, so ignored taps show up in UnlockRequests too.
    ++unlockRequests;
    if (unlocked || waiting) return;
    engine::Engine& engine = GetEngine();
    PluginManager* plugin = PluginManager::Instance(engine);
    if (!plugin) return;  // the plugin has said why
    waiting = true;
    engine::Random& random = engine.GetRandom();
    // Range leaves out its upper bound, so the bounds 3 and 7 + 1 = 8 draw from 3 to 7.
    const int num1 = random.Range(GATE_MIN, GATE_MAX + 1);
    const int num2 = random.Range(GATE_MIN, GATE_MAX + 1);
    engine::Ref<CharacterLock> self(this);
    plugin->ui()->showParentalDialog(num1, num2, [self](bool passed) {
        if (CharacterLock* lock = self.Get()) lock->OnGateAnswered(passed);
    });
}

void CharacterLock::OnGateAnswered(bool passed) {
    PluginManager* plugin = PluginManager::Existing();
    if (!passed || !plugin) {
        waiting = false;
        return;
    }
    engine::Ref<CharacterLock> self(this);
    StartTask(plugin->adManager()->ShowRewardAd([self](bool shown, bool errorToPlay) {
        if (CharacterLock* lock = self.Get()) lock->OnAdvertDone(shown, errorToPlay);
    }));
}

void CharacterLock::OnAdvertDone(bool shown, bool errorToPlay) {
    waiting = false;
    if (shown) {
        Unlock();
    } else if (errorToPlay) {
        // `waiting` is already false here, so a new tap can open the gate while the pop-up is
        // still up.
        StartTask(ShowErrorPopUp());
    }
}

void CharacterLock::Unlock() {
    engine::Engine& engine = GetEngine();
    engine::Node* node = GetNode();
    unlocked = true;
    engine.Prefs().SetInt(node->Name(), 0);
    // Saved at once: the advert has been watched, the unlock must not be lost.
    if (!engine.Prefs().Save()) engine.GetLog().Error("The unlock of " + node->Name() + " could not be saved");
    if (engine::Node* padlock = badge.Get()) engine.Destroy(padlock);
    engine.Destroy(this);
}

engine::Task CharacterLock::ShowErrorPopUp() {
    engine::Engine& engine = GetEngine();
    engine::LoadResult loaded = engine::Documents(engine).Instantiate(errorUI);
    if (!loaded) co_return;  // the document reader has logged why
    loaded.node->SetPosition({0.0f, 0.0f, 0.0f});
    // Taken down however the task ends: the lock's node may go before the time is up.
    struct TakeDown {
        engine::Engine& engine;
        engine::Ref<engine::Node> popUp;
        ~TakeDown() {
            if (engine::Node* node = popUp.Get()) engine.Destroy(node);
        }
    } takeDown{engine, engine::Ref<engine::Node>(loaded.node)};
    // takeDown lives in the coroutine's frame, so the pop-up stays through this wait and its
    // destructor runs when the frame ends.
    co_await engine::WaitSeconds{ERROR_SECONDS};
}

}  // namespace Core::Enitites::Character

/*
 * Turns switch signals, watched states and zone contacts into event list calls. OnToggle(false)
 * means on; the timer and the repeater then wait in routines, while the sequence and the state
 * check work in Update. The state check and the zone set isShutdown before they invoke, because a
 * list runs at once and may lead back to them.
 */
#include "game/world/LogicElements.h"

#include "engine/Time.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(LogicTimer)
BRAZIER_REGISTER_COMPONENT(LogicRepeater)
BRAZIER_REGISTER_COMPONENT(LogicCircleTimer)
BRAZIER_REGISTER_COMPONENT(LogicEqualStatus)
BRAZIER_REGISTER_COMPONENT(LogicEnterZone)

// ---- LogicTimer

void LogicTimer::Describe(engine::Describer& d) {
    Interactable::Describe(d);
    d.Field("timerTime", timerTime);
    d.Field("logicEvents", logicEvents);
}

void LogicTimer::OnToggle(bool toggle) {
    // Switching off never cancels a running wait, and a second switch-on is ignored.
    if (!toggle && !timer.IsRunning()) timer = StartRoutine(Wait());
}

engine::Routine LogicTimer::Wait() {
    co_await engine::WaitForSeconds(timerTime);
    // Cleared before the list fires, so an entry that switches this timer on again finds no
    // running wait and can start a new one.
    timer = {};
    logicEvents.Invoke();
}

// ---- LogicRepeater

void LogicRepeater::Describe(engine::Describer& d) {
    Interactable::Describe(d);
    d.Field("toggleRepeatDelay", toggleRepeatDelay);
    d.Field("repeatTimeOut", repeatTimeOut);
    d.Field("logicEvents", logicEvents);
}

void LogicRepeater::OnToggle(bool toggle) {
    // Set before the routine starts, since Repeat loops only while this is false.
    isShutdown = toggle;
    if (toggle) {
        StopRoutine(timer);
        timer = {};
    } else {
        // A routine already running goes on; only the newest handle is kept.
        timer = StartRoutine(Repeat());
    }
}

// The delay is counted again on every round, so it adds to the timeout. With a delay of 0.5 and a
// timeout of 1, pulses come at about 0.5, 2.0 and 3.5 seconds.
engine::Routine LogicRepeater::Repeat() {
    while (!isShutdown) {
        _toggleRepeatDelay = toggleRepeatDelay;
        while (_toggleRepeatDelay > 0) {
            _toggleRepeatDelay -= engine::Time::deltaTime;
            co_await engine::WaitForEndOfFrame();
        }
        logicEvents.Invoke();
        co_await engine::WaitForSeconds(repeatTimeOut);
    }
}

// ---- LogicCircleTimer

void LogicCircleTimer::Describe(engine::Describer& d) {
    Interactable::Describe(d);
    d.Field("delayBeforeTrigger", delayBeforeTrigger);
    d.Field("timerPerObject", timerPerObject);
    d.Field("logicEvents", logicEvents);
}

void LogicCircleTimer::OnToggle(bool toggle) {
    // Switching off is ignored, so a started sequence runs on; switching on in the middle restarts
    // it from the first list.
    if (toggle) return;
    objectID = 0;
    isShutdown = false;
    // Zero makes the first list fire in the frame the initial delay runs out. With both times at
    // 1, the lists fire at about 1, 2 and 3 seconds.
    _timerPerObject = 0;
    _delayBeforeTrigger = delayBeforeTrigger;
}

void LogicCircleTimer::Update() {
    if (isShutdown || logicEvents.empty()) return;
    float dt = engine::Time::deltaTime;
    _delayBeforeTrigger -= dt;
    if (_delayBeforeTrigger > 0) return;
    _timerPerObject -= dt;
    if (_timerPerObject <= 0) {
        _timerPerObject = timerPerObject;
        // Fire, then advance: a list that restarts this very timer is advanced past, as authored data expects.
        if (objectID >= 0 && objectID < static_cast<int>(logicEvents.size())) logicEvents[objectID].Invoke();
        // After a restart from inside a list, objectID goes from 0 to 1 here, so the new run
        // begins with the second list.
        ++objectID;
    }
    if (objectID >= static_cast<int>(logicEvents.size())) isShutdown = true;
}

// ---- LogicEqualStatus

void LogicEqualStatus::Describe(engine::Describer& d) {
    Interactable::Describe(d);
    d.Field("equalsDatas", equalsDatas);
    d.Field("logicEvents", logicEvents);
}

void LogicEqualStatus::Update() {
    if (isShutdown) return;
    for (auto& e : equalsDatas) {
        // An empty Ref counts as matching, and with no entries at all the list fires on the first
        // Update.
        Interactable* i = e.interactable.get();
        if (i && i->isShutdown != e.waitingShutdownStatus) return;
    }
    isShutdown = true;
    logicEvents.Invoke();
}

// ---- LogicEnterZone

void LogicEnterZone::Describe(engine::Describer& d) {
    Interactable::Describe(d);
    d.Field("logicEvents", logicEvents);
}

void LogicEnterZone::OnCharacterTrigger() {
    if (isShutdown) return;
    isShutdown = true;
    logicEvents.Invoke();
}

}  // namespace game

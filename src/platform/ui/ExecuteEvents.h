#pragma once
#include <exception>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/ui/PointerEventData.h"

namespace hideout {

// Pointer and selection handlers a component can implement. The event system delivers each event
// to every enabled component of one object: the nearest object, from the hit upwards, that has a
// handler for it.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IPointerMoveHandler {
public:
    virtual ~IPointerMoveHandler() = default;
    virtual void OnPointerMove(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(BaseEventData& eventData) = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(BaseEventData& eventData) = 0;
};

// Delivery of events to the handlers on objects.
class ExecuteEvents {
public:
    // True when an enabled component of the object implements Handler.
    template <class Handler>
    static bool CanHandle(const GameObject* go) {
        if (!go || go->IsDestroyPending() || !go->activeInHierarchy()) return false;
        for (const auto& c : go->components())
            if (!c->IsDestroyPending() && c->enabled() && dynamic_cast<Handler*>(c.get())) return true;
        return false;
    }

    // The object itself or its nearest ancestor that can handle the event; null when none.
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* start) {
        for (GameObject* go = start; go; go = go->parentObject())
            if (CanHandle<Handler>(go)) return go;
        return nullptr;
    }

    // Calls `call(handler)` on every enabled handler component of `target`. A handler that throws
    // is logged; the others still run. True when at least one handler ran.
    template <class Handler, class Call>
    static bool Execute(GameObject* target, Call&& call) {
        if (!CanHandle<Handler>(target)) return false;
        std::vector<Ref<Component>> handlers;
        for (const auto& c : target->components())
            if (dynamic_cast<Handler*>(c.get())) handlers.emplace_back(c.get());
        bool ran = false;
        for (const Ref<Component>& ref : handlers) {
            Component* c = ref.get();
            if (!c || c->IsDestroyPending() || !c->isActiveAndEnabled()) continue;
            ran = true;
            try {
                call(*dynamic_cast<Handler*>(c));
            } catch (const std::exception& e) {
                Log::Error(std::string("Interface event handler failed on '") + target->name() + "': " + e.what());
            } catch (...) { Log::Error("Interface event handler failed on '" + target->name() + "'"); }
        }
        return ran;
    }

    // Delivers to the nearest handler from `start` upwards; returns the object that handled it.
    template <class Handler, class Call>
    static GameObject* ExecuteHierarchy(GameObject* start, Call&& call) {
        GameObject* target = GetEventHandler<Handler>(start);
        if (target) Execute<Handler>(target, call);
        return target;
    }
};

} // namespace hideout
